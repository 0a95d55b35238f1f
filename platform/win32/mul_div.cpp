// MulDiv: a * b / c through a 64-bit product, rounded half away from zero.

#include <cstdint>
#include <limits>

#include "win32/win32.h"

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    // Magnitudes: |product| <= 2^62 and |denominator| <= 2^31, so 2|product| + |denominator|
    // fits in 64 unsigned bits and the rounding needs no floating point.
    const std::uint64_t magnitude =
        product < 0 ? static_cast<std::uint64_t>(-product) : static_cast<std::uint64_t>(product);
    const std::uint64_t divisor =
        denominator < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(denominator))
                        : static_cast<std::uint64_t>(denominator);
    const std::uint64_t quotient = (2 * magnitude + divisor) / (2 * divisor);

    constexpr std::uint64_t kMaxPositive = std::numeric_limits<int>::max();
    constexpr std::uint64_t kMaxNegative = kMaxPositive + 1;
    if (quotient > (negative ? kMaxNegative : kMaxPositive)) {
        return -1;
    }
    return negative ? static_cast<int>(-static_cast<std::int64_t>(quotient))
                    : static_cast<int>(quotient);
}
