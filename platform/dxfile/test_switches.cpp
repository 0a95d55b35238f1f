// The failure switches of dxfile_testing.h.

#include <array>

#include "test_switches.h"

namespace dxfile_internal {
namespace {

// Lets tests make a chosen call fail, at once or after a number of successes; the Call value is
// the index into a table of two switches, so it must be 0 or 1.
struct Switch {
    bool armed = false;
    int succeedFirst = 0;
};

std::array<Switch, 2>& Switches() {
    static std::array<Switch, 2> switches;
    return switches;
}

} // namespace

bool ShouldFail(dxfile_testing::Call call) {
    Switch& s = Switches()[static_cast<std::size_t>(call)];
    if (!s.armed) {
        return false;
    }
    // Armed with 2, the switch lets two calls pass and fails the later ones until it is set again
    // or reset.
    if (s.succeedFirst > 0) {
        --s.succeedFirst;
        return false;
    }
    return true;
}

} // namespace dxfile_internal

void dxfile_testing::FailCall(Call call, int succeedFirst) {
    dxfile_internal::Switches()[static_cast<std::size_t>(call)] = {true, succeedFirst};
}

void dxfile_testing::Reset() {
    dxfile_internal::Switches() = {};
}
