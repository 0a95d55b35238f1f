// The failure switches chosen by tests, and the tests' access to the renderer.

#include "test_failures.h"

#include <atomic>
#include <cstddef>

#include "renderer.h"

namespace dshow_internal {
namespace {

constexpr std::size_t kCallCount =
    static_cast<std::size_t>(dshow_testing::Call::SetNotifyWindow) + 1;

std::atomic<bool> failing[kCallCount];

} // namespace

bool ShouldFail(dshow_testing::Call call) {
    return failing[static_cast<std::size_t>(call)].load();
}

} // namespace dshow_internal

namespace dshow_testing {

void FailCall(Call call) {
    dshow_internal::failing[static_cast<std::size_t>(call)] = true;
}

IDirectSound8* RendererDirectSound() {
    return dshow_internal::LiveRendererDirectSound();
}

void Reset() {
    for (std::atomic<bool>& flag : dshow_internal::failing) {
        flag = false;
    }
}

} // namespace dshow_testing
