// A multimedia stream's clock: stream time that runs with the performance counter while the
// stream runs and stands still while it is stopped.
#pragma once

#include "win32/win32.h"

namespace ddraw_internal {

class StreamClock {
public:
    // 100-nanosecond units.
    LONGLONG Now() const;
    void Start(); // nothing when running
    void Stop();  // keeps the time reached
    void Set(LONGLONG time);

private:
    static LONGLONG Counter();

    LONGLONG base_ = 0;    // the stream time at startCounter_ (or while stopped)
    LONGLONG started_ = 0; // the counter when the clock last started, in 100 ns
    bool running_ = false;
};

} // namespace ddraw_internal
