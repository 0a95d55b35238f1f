/*
 * Checks the Windows time functions against a clock the tests control. Most tests build a
 * FakeClock and install it with a ScopedClock, then move it by hand or through Sleep and read it
 * back through timeGetTime and the performance counter. Both readings come from one nanosecond
 * count, the first cut to 32 bits of milliseconds. One test removes the fake clock and compares
 * with the system's monotonic clock.
 */
#include <cstdint>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

constexpr std::uint64_t kMs = 1000000; // nanoseconds per millisecond

TEST(Clock, FakeClockDrivesTimeAndCounter) {
    win32_testing::FakeClock clock(5 * kMs + 250);
    win32_testing::ScopedClock scoped(clock);

    LARGE_INTEGER frequency{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    // One billion ticks a second: a counter tick is one nanosecond.
    EXPECT_EQ(frequency.QuadPart, 1000000000);

    LARGE_INTEGER count{};
    ASSERT_TRUE(QueryPerformanceCounter(&count));
    EXPECT_EQ(count.QuadPart, static_cast<LONGLONG>(5 * kMs + 250));
    EXPECT_EQ(timeGetTime(), 5u); // milliseconds cut, not rounded

    // 5,000,250 + 999,749 = 5,999,999 ns, one short of the sixth millisecond; the next nanosecond
    // completes it.
    clock.AdvanceNanoseconds(kMs - 251);
    EXPECT_EQ(timeGetTime(), 5u);
    clock.AdvanceNanoseconds(1);
    EXPECT_EQ(timeGetTime(), 6u);
    ASSERT_TRUE(QueryPerformanceCounter(&count));
    EXPECT_EQ(count.QuadPart, static_cast<LONGLONG>(6 * kMs));
}

TEST(Clock, SleepIsRecordedAndMovesTheFakeClock) {
    win32_testing::FakeClock clock;
    win32_testing::ScopedClock scoped(clock);

    Sleep(16);
    Sleep(0);
    Sleep(1000);
    // Sleep(0) is recorded although it moves no time. The clock ends at 16 + 0 + 1000 = 1016 ms.
    EXPECT_EQ(clock.Sleeps(), (std::basic_string<DWORD>{16, 0, 1000}));
    EXPECT_EQ(timeGetTime(), 1016u);
}

TEST(Clock, TimeGetTimeWrapsAtTwoToThe32Milliseconds) {
    constexpr std::uint64_t kWrap = std::uint64_t{1} << 32;
    // Two milliseconds before the wrap, which reads as 0xFFFFFFFE. Five more reach 2^32 + 3, of
    // which the low 32 bits are 3.
    win32_testing::FakeClock clock((kWrap - 2) * kMs);
    win32_testing::ScopedClock scoped(clock);

    const DWORD before = timeGetTime();
    EXPECT_EQ(before, 0xFFFFFFFEu);
    clock.AdvanceMilliseconds(5);
    const DWORD after = timeGetTime();
    EXPECT_EQ(after, 3u);
    // Unsigned differences stay right across the wrap, as callers compute them.
    EXPECT_EQ(static_cast<DWORD>(after - before), 5u);

    // The performance counter does not wrap.
    LARGE_INTEGER count{};
    ASSERT_TRUE(QueryPerformanceCounter(&count));
    EXPECT_EQ(static_cast<std::uint64_t>(count.QuadPart), (kWrap + 3) * kMs);
}

TEST(Clock, NullRestoresTheMonotonicClock) {
    win32_testing::FakeClock clock(0);
    // Set directly and not through ScopedClock, so that the null call below is what brings the
    // real clock back.
    win32_testing::SetClock(&clock);
    win32_testing::SetClock(nullptr);

    auto monotonicNs = [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<std::uint64_t>(now.tv_sec) * 1000000000 +
               static_cast<std::uint64_t>(now.tv_nsec);
    };
    // The two direct readings enclose the tested calls, so both results must lie between them
    // however long the calls take.
    const std::uint64_t low = monotonicNs();
    LARGE_INTEGER count{};
    ASSERT_TRUE(QueryPerformanceCounter(&count));
    const DWORD ms = timeGetTime();
    const std::uint64_t high = monotonicNs();

    EXPECT_GE(static_cast<std::uint64_t>(count.QuadPart), low);
    EXPECT_LE(static_cast<std::uint64_t>(count.QuadPart), high);
    // The bounds are cut to 32 bits as timeGetTime is, because the uptime in milliseconds may be
    // larger than that.
    EXPECT_GE(ms, static_cast<DWORD>(low / kMs));
    EXPECT_LE(ms, static_cast<DWORD>(high / kMs));
}

TEST(Clock, NullResultPointersFail) {
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
    EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
}

} // namespace
