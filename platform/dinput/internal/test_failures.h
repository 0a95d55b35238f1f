// The switches of dinput_testing.h as the layer reads them. Internal to platform/dinput.
#pragma once

#include "dinput/dinput_testing.h"

namespace dinput_internal {

// Whether `call` on `device` (dinput_testing::kKeyboard or a controller index) must fail.
bool ShouldFail(dinput_testing::Call call, int device);
// The range a test gave to an axis of a controller; false when none.
bool ReportedAxisRange(int controller, int axis, LONG* minimum, LONG* maximum);
UINT JoystickSlotCount();

} // namespace dinput_internal
