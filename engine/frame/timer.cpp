/*
 * Supplies a tick count together with its rate. InitializeTimer asks for 1 ms resolution, then
 * picks the performance counter or the millisecond clock and records the choice in g_timer.
 * GetTimerCount and GetTimerFrequency both read that state, so a tick difference divided by the
 * frequency is a time in seconds with either source. Ticks taken before InitializeTimer must not
 * be compared with later ones, because the source may have changed.
 */
#include "frame/timer.h"

#include "frame/log.h"
#include "frame/message_loop.h"
#include "frame/startup_text.h"
#include "win32/win32.h"

namespace {

constexpr std::uint64_t kMillisecondsPerSecond = 1000;

struct TimerState {
    bool periodSet = false;
    bool performanceCounterUsed = false;
    std::uint64_t frequency = kMillisecondsPerSecond;
};

TimerState g_timer;

} // namespace

int InitializeTimer() {
    Log("\n============================================== Initialize MultiMediaTimer\n");
    DrawStartupText(" -> Initialize MultimediaTimer...");
    g_timer.periodSet = timeBeginPeriod(1) == TIMERR_NOERROR;

    LARGE_INTEGER frequency{};
    if (QueryPerformanceFrequency(&frequency) != FALSE && frequency.QuadPart > 0) {
        g_timer.performanceCounterUsed = true;
        g_timer.frequency = static_cast<std::uint64_t>(frequency.QuadPart);
        Log("  ■ Performance Counter : %lld/s\n", static_cast<long long>(frequency.QuadPart));
    } else {
        g_timer.performanceCounterUsed = false;
        g_timer.frequency = kMillisecondsPerSecond;
        Log("  ■ MultiMediaTimer     : %lld/s\n", static_cast<long long>(kMillisecondsPerSecond));
    }
    StartFrameClock();
    return 1;
}

void DestroyTimer() {
    // Only a resolution that was set is ended: the stop sequence also runs after a start
    // that never reached InitializeTimer.
    if (g_timer.periodSet) {
        // The argument must equal the one given to timeBeginPeriod, so the two calls change
        // together.
        timeEndPeriod(1);
        g_timer.periodSet = false;
    }
}

std::uint64_t GetTimerCount() {
    if (g_timer.performanceCounterUsed) {
        LARGE_INTEGER count{};
        QueryPerformanceCounter(&count);
        return static_cast<std::uint64_t>(count.QuadPart);
    }
    return timeGetTime();
}

std::uint64_t GetTimerFrequency() {
    return g_timer.frequency;
}

int IsPerformanceCounterUsed() {
    return g_timer.performanceCounterUsed ? 1 : 0;
}
