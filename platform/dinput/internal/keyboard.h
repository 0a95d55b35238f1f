// The system keyboard and the controllers as DirectInput devices. Internal to
// platform/dinput.
#pragma once

#include "dinput/dinput.h"

namespace dinput_internal {

IDirectInputDevice8A* CreateKeyboardDevice();
// The SDL joystick with this device index; null when SDL cannot open it.
IDirectInputDevice8A* CreateJoystickDevice(int deviceIndex);

// The instance GUID of the SDL joystick with this instance id, and back (false for a GUID
// that names no joystick).
GUID JoystickInstanceGuid(int instanceId);
bool JoystickInstanceIdOf(const GUID& guid, int* instanceId);

} // namespace dinput_internal
