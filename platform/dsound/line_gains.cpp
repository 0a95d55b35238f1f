// The mixer's line gains, shared by every output of the process.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>

#include "dsound/dsound_stream.h"

namespace dsound_stream {
namespace {

std::array<std::atomic<float>, 4> gains{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

void SetLineGain(Line line, float gain) {
    // NaN counts as silence.
    gains[static_cast<std::size_t>(line)].store(gain > 0.0f ? std::min(gain, 1.0f) : 0.0f,
                                                std::memory_order_relaxed);
}

float GetLineGain(Line line) {
    return gains[static_cast<std::size_t>(line)].load(std::memory_order_relaxed);
}

} // namespace dsound_stream
