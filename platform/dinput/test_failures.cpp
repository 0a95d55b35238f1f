// The test switches of the DirectInput layer.

#include "test_failures.h"

#include <algorithm>
#include <vector>

#include "input_tracking.h"

namespace dinput_internal {
namespace {

struct Failure {
    dinput_testing::Call call;
    int device;
};

struct AxisRange {
    int controller;
    int axis;
    LONG minimum;
    LONG maximum;
};

constexpr UINT kDefaultJoystickSlots = 16;

struct Switches {
    std::vector<Failure> failures;
    std::vector<AxisRange> ranges;
    UINT joystickSlots = kDefaultJoystickSlots;
};

// The one set of switches, shared by the queries and the setters. As a local static it is built on
// first use, so it is ready even for a call made during static initialisation.
Switches& State() {
    static Switches switches;
    return switches;
}

} // namespace

// A matching entry isn't used up: the call keeps failing until Reset. An entry for kAnyDevice
// matches whatever device is passed.
bool ShouldFail(dinput_testing::Call call, int device) {
    const auto& failures = State().failures;
    return std::any_of(failures.begin(), failures.end(), [&](const Failure& failure) {
        return failure.call == call &&
               (failure.device == dinput_testing::kAnyDevice || failure.device == device);
    });
}

// Leaves both outputs untouched when it returns false, so a caller can fill in its own defaults
// beforehand.
bool ReportedAxisRange(int controller, int axis, LONG* minimum, LONG* maximum) {
    for (const AxisRange& range : State().ranges) {
        if (range.controller == controller && range.axis == axis) {
            *minimum = range.minimum;
            *maximum = range.maximum;
            return true;
        }
    }
    return false;
}

UINT JoystickSlotCount() {
    return State().joystickSlots;
}

} // namespace dinput_internal

namespace dinput_testing {

void FailCall(Call call, int device) {
    dinput_internal::State().failures.push_back({call, device});
}

void SetReportedAxisRange(int controller, int axis, LONG minimum, LONG maximum) {
    dinput_internal::State().ranges.push_back({controller, axis, minimum, maximum});
}

void SetJoystickSlotCount(UINT count) {
    dinput_internal::State().joystickSlots = count;
}

void Reset() {
    // Assigning a fresh object empties both lists and brings the slot count back to 16 in one
    // step.
    dinput_internal::State() = dinput_internal::Switches{};
    dinput_internal::ResetInputTracking();
}

} // namespace dinput_testing
