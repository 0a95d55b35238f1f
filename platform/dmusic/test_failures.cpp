// The failure switches chosen by tests.

#include <atomic>
#include <cstddef>

#include "test_failures.h"

namespace dmusic_internal {
namespace {

// Keeps one atomic flag per Call, indexed by its value. A flag set by FailCall stays set through
// repeated ShouldFail checks until Reset clears them all. GetPathBuffer must remain the highest
// Call, or an index would run past the array.
constexpr std::size_t kCallCount =
    static_cast<std::size_t>(dmusic_testing::Call::GetPathBuffer) + 1;

std::atomic<bool> failing[kCallCount];

} // namespace

bool ShouldFail(dmusic_testing::Call call) {
    return failing[static_cast<std::size_t>(call)].load();
}

} // namespace dmusic_internal

namespace dmusic_testing {

void FailCall(Call call) {
    dmusic_internal::failing[static_cast<std::size_t>(call)] = true;
}

void Reset() {
    for (std::atomic<bool>& flag : dmusic_internal::failing) {
        flag = false;
    }
    dmusic_internal::ResetSoundFontChoice();
}

} // namespace dmusic_testing
