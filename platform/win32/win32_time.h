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
