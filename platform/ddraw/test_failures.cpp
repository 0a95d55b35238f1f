// The failure switches chosen by tests.

#include "test_failures.h"

#include <atomic>
#include <cstddef>

namespace ddraw_internal {
namespace {

// Holds one switch per call, which tests set with FailCall and clear with Reset, and which
// ShouldFail reads without clearing.
constexpr std::size_t kCallCount = static_cast<std::size_t>(ddraw_testing::Call::CreateSample) + 1;

// Indexed by the enumerator's value, so a Call valued above CreateSample would fall outside the
// array.
std::atomic<bool> failing[kCallCount];

} // namespace

bool ShouldFail(ddraw_testing::Call call) {
    return failing[static_cast<std::size_t>(call)].load();
}

} // namespace ddraw_internal

namespace ddraw_testing {

void FailCall(Call call) {
    ddraw_internal::failing[static_cast<std::size_t>(call)] = true;
}

void Reset() {
    for (std::atomic<bool>& flag : ddraw_internal::failing) {
        flag = false;
    }
}

} // namespace ddraw_testing
