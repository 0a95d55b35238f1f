// The benchmarks' timing: the steady clock, a 60 Hz frame, a step's time in milliseconds, and
// a percentile of a set of times.
#pragma once

#include <chrono>
#include <vector>

namespace bench_support {

using Clock = std::chrono::steady_clock;

// A frame at 60 Hz, in milliseconds.
inline constexpr double kFrameMs = 1000.0 / 60.0;

double Milliseconds(Clock::duration d);

// The value at `p` (0 to 1) of the sorted `values`; 0 for none.
double Percentile(std::vector<double> values, double p);

} // namespace bench_support
