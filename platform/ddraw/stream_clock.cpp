// The stream clock.

#include "stream_clock.h"

namespace ddraw_internal {

// Computes stream time as a base plus the counter's progress since the last start. It has no lock
// of its own; the stream code calls it under the Movie's lock.
LONGLONG StreamClock::Counter() {
    LARGE_INTEGER count{};
    LARGE_INTEGER frequency{};
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    const LONGLONG hertz = frequency.QuadPart;
    const LONGLONG seconds = count.QuadPart / hertz;
    // Splitting off whole seconds keeps the products small: 25 ticks at 10 Hz give 20000000 +
    // 5000000.
    return seconds * 10000000 + (count.QuadPart - seconds * hertz) * 10000000 / hertz;
}

LONGLONG StreamClock::Now() const {
    return running_ ? base_ + (Counter() - started_) : base_;
}

void StreamClock::Start() {
    if (!running_) {
        started_ = Counter();
        running_ = true;
    }
}

void StreamClock::Stop() {
    // Must come before running_ is cleared, or the time since the start would be lost.
    base_ = Now();
    running_ = false;
}

void StreamClock::Set(LONGLONG time) {
    base_ = time;
    // Restarts the measurement, so a running clock continues from exactly `time`.
    started_ = Counter();
}

} // namespace ddraw_internal
