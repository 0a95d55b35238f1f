/*
 * Turns clock durations into fractional milliseconds and picks percentiles by rank from a sorted
 * copy, without interpolating.
 */
#include "bench_timing.h"

#include <algorithm>

namespace bench_support {

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // For 4 values, p = 0.5 gives index 2; p = 1 gives 4, which is clamped to 3.
    const std::size_t at = std::min(values.size() - 1, std::size_t(p * double(values.size())));
    return values[at];
}

} // namespace bench_support
