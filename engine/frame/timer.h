// The timer service beside the frame clock: the 1 ms multimedia timer resolution and the
// high-resolution tick counter.
#pragma once

#include <cstdint>

#include "frame/module_steps.h"

// Logs its banner, sets the 1 ms timer resolution, chooses the performance counter when
// there is one (else the millisecond clock) and logs its frequency, and restarts the frame
// clock. Returns 1.
int InitializeTimer();

// Ends the 1 ms timer resolution; nothing when InitializeTimer did not set it.
void DestroyTimer();

inline constexpr ModuleSteps kTimerModule = {
    .name = "timer", .start = &InitializeTimer, .stop = &DestroyTimer};

// The performance counter when it is used, else timeGetTime widened.
std::uint64_t GetTimerCount();
// Ticks per second of GetTimerCount (1000 until InitializeTimer chooses the counter).
std::uint64_t GetTimerFrequency();
int IsPerformanceCounterUsed();
