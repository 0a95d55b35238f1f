#include <climits>

#include <gtest/gtest.h>

#include "win32/win32.h"

namespace {

struct MulDivCase {
    int number;
    int numerator;
    int denominator;
    int expected;
};

TEST(MulDiv, RoundsHalfAwayFromZeroAndReportsFailureAsMinusOne) {
    const MulDivCase cases[] = {
        // Exact and plain rounding to nearest.
        {65536, 100, 65536, 100},
        {0, 5, 7, 0},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {-2, 1, 3, -1},
        {7, 1, 4, 2},
        // Halves go away from zero, whichever operand carries the sign.
        {-32768, 1, 65536, -1},
        {32768, 1, 65536, 1},
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {5, -1, 2, -3},
        {5, 1, -2, -3},
        {-5, -1, -2, -3},
        {-5, 1, -2, 3},
        {6, 1, 4, 2},
        {-6, 1, 4, -2},
        // The product is taken in 64 bits.
        {65536, 65536, 65536, 65536},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {INT_MIN, 1, 1, INT_MIN},
        {INT_MAX, -1, 1, -INT_MAX},
        // Zero divisor and results outside 32 bits.
        {1, 1, 0, -1},
        {0, 0, 0, -1},
        {INT_MIN, -1, 1, -1},
        {INT_MAX, 2, 1, -1},
        {INT_MIN, INT_MIN, 1, -1},
        {INT_MIN, INT_MIN, -1, -1},
        {INT_MAX, 3, -2, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << "MulDiv(" << c.number << ", " << c.numerator << ", " << c.denominator << ")";
    }
}

} // namespace
