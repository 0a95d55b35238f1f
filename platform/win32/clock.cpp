// timeGetTime, Sleep and the performance counter, all read from one replaceable clock.

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include <sched.h>

#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

// Time reads and sleeps go through CurrentClock, which uses the clock given to SetClock or, while
// that pointer is null, realClock. timeGetTime and QueryPerformanceCounter scale the same
// nanosecond count, so replacing the clock moves both together. The release store in SetClock
// pairs with the acquire load in CurrentClock: a thread that sees a new clock also sees the set-up
// done before it was installed.
constexpr std::uint64_t kNanosecondsPerMillisecond = 1000000;
constexpr std::uint64_t kNanosecondsPerSecond = 1000000000;

// CLOCK_MONOTONIC, and nanosleep for the sleeps.
class RealClock final : public win32_testing::Clock {
public:
    std::uint64_t NowNanoseconds() override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<std::uint64_t>(now.tv_sec) * kNanosecondsPerSecond +
               static_cast<std::uint64_t>(now.tv_nsec);
    }

    void SleepMilliseconds(DWORD milliseconds) override {
        if (milliseconds == 0) {
            sched_yield();
            return;
        }
        timespec left{};
        // Split because nanosleep rejects a tv_nsec of a full second or more: 2500 ms becomes 2 s
        // and 500000000 ns.
        left.tv_sec = static_cast<std::time_t>(milliseconds / 1000);
        left.tv_nsec = static_cast<long>((milliseconds % 1000) * kNanosecondsPerMillisecond);
        // A signal cuts nanosleep short; sleep the rest.
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }
};

RealClock realClock;
std::atomic<win32_testing::Clock*> installedClock{nullptr};

win32_testing::Clock& CurrentClock() {
    win32_testing::Clock* clock = installedClock.load(std::memory_order_acquire);
    return clock != nullptr ? *clock : realClock;
}

} // namespace

DWORD timeGetTime() {
    // Only the low 32 bits of the millisecond count: it wraps every 49.7 days as on Windows.
    return static_cast<DWORD>(CurrentClock().NowNanoseconds() / kNanosecondsPerMillisecond);
}

void Sleep(DWORD milliseconds) {
    CurrentClock().SleepMilliseconds(milliseconds);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (count == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    count->QuadPart = static_cast<LONGLONG>(CurrentClock().NowNanoseconds());
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The counter is in nanoseconds, so this must stay one second's worth of them: a difference of
    // 1000000 counts is 1 ms.
    frequency->QuadPart = static_cast<LONGLONG>(kNanosecondsPerSecond);
    return TRUE;
}

namespace win32_testing {

// Records the request, zero included, and moves the fake time on.
void FakeClock::SleepMilliseconds(DWORD milliseconds) {
    sleeps_.push_back(milliseconds);
    AdvanceMilliseconds(milliseconds);
}

// Null brings realClock back. Only the pointer is kept, so the clock must outlive its use by other
// calls.
void SetClock(Clock* clock) {
    installedClock.store(clock, std::memory_order_release);
}

} // namespace win32_testing
