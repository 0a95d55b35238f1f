// The failure switches and the output kind chosen by tests.

#include <atomic>
#include <cstddef>

#include "dsound/dsound_stream.h"
#include "test_failures.h"

namespace dsound_internal {
namespace {

// Keeps one failure flag per Call and the chosen output kind; tests set them through
// dsound_testing, and dsound_internal hands them out. The flags are indexed by enumerator value,
// so Call::Lock has to stay the highest one or the array is too short.
constexpr std::size_t kCallCount = static_cast<std::size_t>(dsound_testing::Call::Lock) + 1;

std::atomic<bool> failing[kCallCount];
std::atomic<dsound_testing::OutputKind> outputKind{dsound_testing::OutputKind::Sdl};

} // namespace

bool ShouldFail(dsound_testing::Call call) {
    // Reading does not clear the flag, so the call goes on failing until Reset.
    return failing[static_cast<std::size_t>(call)].load();
}

dsound_testing::OutputKind ChosenOutputKind() {
    return outputKind.load();
}

} // namespace dsound_internal

namespace dsound_testing {

void FailCall(Call call) {
    dsound_internal::failing[static_cast<std::size_t>(call)] = true;
}

void SetOutputKind(OutputKind kind) {
    dsound_internal::outputKind = kind;
}

void Reset() {
    for (std::atomic<bool>& flag : dsound_internal::failing) {
        flag = false;
    }
    dsound_internal::outputKind = OutputKind::Sdl;
    // The line gains are kept by dsound_stream, so they are put back separately.
    for (const auto line : {dsound_stream::Line::Master, dsound_stream::Line::Wave,
                            dsound_stream::Line::Synthesizer, dsound_stream::Line::CompactDisc}) {
        dsound_stream::SetLineGain(line, 1.0f);
    }
}

} // namespace dsound_testing
