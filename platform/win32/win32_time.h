// Time (winmm and kernel32). All readings come from one replaceable clock
// (win32_testing.h); the real one is CLOCK_MONOTONIC.
#pragma once

#include "win32/win32_types.h"

using MMRESULT = UINT;

DWORD timeGetTime();  // milliseconds, wraps at 2^32
void Sleep(DWORD milliseconds);  // Sleep(0) yields the processor
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);  // nanoseconds
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);  // always 1000000000

// Multimedia timer resolution: the clocks are exact already, so these only succeed.
inline constexpr MMRESULT TIMERR_NOERROR = 0;
MMRESULT timeBeginPeriod(UINT milliseconds);
MMRESULT timeEndPeriod(UINT milliseconds);

// ---------------------------------------------------------------------------------------
// The calendar time (the system's clock and time zone, not the replaceable clock above).

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;     // 1-12
    WORD wDayOfWeek; // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// The local time from CLOCK_REALTIME and localtime_r (the TZ rules of the C library).
void GetLocalTime(SYSTEMTIME* time);
