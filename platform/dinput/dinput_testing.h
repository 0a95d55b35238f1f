// Hooks that let tests make the DirectInput layer fail where a real machine can. Programs
// never use them. Process-wide; Reset restores everything.
#pragma once

#include "dinput/dinput.h"

namespace dinput_testing {

// Calls that can be made to fail.
enum class Call {
    CoCreateInstance,    // REGDB_E_CLASSNOTREG
    Initialize,          // DIERR_NOTINITIALIZED
    CreateDevice,        // DIERR_DEVICENOTREG
    EnumDevices,         // DIERR_GENERIC, before any callback
    EnumObjects,         // DIERR_GENERIC, before any callback
    GetProperty,         // DIERR_GENERIC
    SetDataFormat,       // DIERR_INVALIDPARAM
    SetCooperativeLevel, // DIERR_INVALIDPARAM
    SetProperty,         // DIERR_INVALIDPARAM
    GetDeviceState,      // DIERR_INPUTLOST
};

// Which device a failure applies to.
inline constexpr int kAnyDevice = -2;
inline constexpr int kKeyboard = -1; // controllers are 0, 1, ... in enumeration order

// Makes `call` fail from now on for `device`. For CreateDevice, the controller is the one
// with that enumeration index.
void FailCall(Call call, int device = kAnyDevice);
// Makes GetProperty(DIPROP_RANGE) of one axis (instance 0 = X, 1 = Y, ...) of controller
// `controller` report [minimum, maximum] and its readings follow that range (an empty range
// reads its minimum). Applies to devices created afterwards.
void SetReportedAxisRange(int controller, int axis, LONG minimum, LONG maximum);
// What joyGetNumDevs reports (16 by default).
void SetJoystickSlotCount(UINT count);
// Clears the failures and overrides, and the key and mouse state taken from events.
void Reset();

} // namespace dinput_testing
