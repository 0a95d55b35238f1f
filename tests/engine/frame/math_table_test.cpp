/*
 * Pins down the exact results of the table-based trigonometry, the angle conversions and the
 * pseudo-random generator. Angles are integers with 65536 units to a full turn, so 0x4000 is a
 * quarter turn, and fixed-point results use 65536 for 1.0. The fixture fills the table before each
 * test, and the lookups depend on that. The random tests share one generator state, so they reseed
 * it and then rely on the order of the draws.
 */
#include "frame/math_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

class MathTableTest : public ::testing::Test {
protected:
    void SetUp() override { InitializeMathTable(); }
};

// 0x2000 is 45 degrees, where the sine times 65536 is 46340.95; the expected 46340 drops the
// fraction. The neighbours 5461 and 5462 lie on either side of 30 degrees, and their sines on
// either side of one half, which the rounding test below uses.
TEST_F(MathTableTest, FixedSineAndCosineExactValues) {
    struct Case {
        int angle;
        std::int32_t sine;
        std::int32_t cosine;
    };
    const Case cases[] = {
        {0, 0, 65536},
        // A double-precision sine of the float angle gives 65535 here.
        {0x4000, 65536, 0},
        {0x8000, 0, -65536},
        {0xC000, -65536, 0},
        {0x14000, 65536, 0}, // masked
        {-0x4000, -65536, 0},
        {0x2000, 46340, 46340},
        {5461, 32766, 56756},
        {5462, 32771, 56753},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(FixedSin(c.angle), c.sine);
        EXPECT_EQ(FixedCos(c.angle), c.cosine);
    }
    // 0x7FFFFFFF + 0x4000 wraps to 0x80003FFF, whose low 16 bits are 0x3FFF.
    EXPECT_EQ(FixedCos(INT_MAX), FixedSin(0x3FFF)); // the quarter turn added to INT_MAX wraps
}

TEST_F(MathTableTest, FloatSineTable) {
    EXPECT_EQ(FastSin(0x4000), 1.0f);
    EXPECT_EQ(FastCos(0x8000), -1.0f);
    // Exact equality at 45 degrees needs both functions to yield the same float, and 0x12000 to be
    // masked to 0x2000.
    EXPECT_EQ(FastSin(0x10000 + 0x2000), FastCos(0x2000));
    float sine = 0;
    float cosine = 0;
    FastSinCos(0x4000, &sine, &cosine);
    EXPECT_EQ(sine, 1.0f);
    EXPECT_NEAR(cosine, 0.0f, 1e-6f);
}

TEST_F(MathTableTest, FixedMulRoundsToNearest) {
    // 32771 / 65536 = 0.50005 rounds up; 32766 / 65536 = 0.49997 rounds to 0 on both
    // sides (a shift by 16 would give -1 for the negative product).
    EXPECT_EQ(FixedSinMul(5462, 1), 1);
    EXPECT_EQ(FixedSinMul(-5462, 1), -1);
    EXPECT_EQ(FixedSinMul(5461, 1), 0);
    EXPECT_EQ(FixedSinMul(5461, -1), 0);
    EXPECT_EQ(FixedSinMul(0xC000, 3), -3);
    EXPECT_EQ(FixedCosMul(0, 100), 100);
    // 46340 * 1000 / 65536 = 707.09, which rounds to 707.
    EXPECT_EQ(FixedCosMul(0x2000, 1000), 707);
}

TEST_F(MathTableTest, RotatePointUsesOldCoordinates) {
    struct Case {
        int x, y, angle, wantX, wantY;
    };
    // The row (100, 50) by a quarter turn shows why both old coordinates are needed: y becomes 100
    // * 1 + 50 * 0 = 100. Using the already updated x of -50 would give -50.
    const Case cases[] = {
        {100, 0, 0x4000, 0, 100}, {100, 50, 0x4000, -50, 100}, {100, 0, 0x8000, -100, 0},
        {3, 4, -0x4000, 4, -3},   {7, -2, 0x10000, 7, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " by " << c.angle);
        int x = c.x;
        int y = c.y;
        RotatePoint(&x, &y, c.angle);
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(y, c.wantY);
    }
    float fx = 100.0f;
    float fy = 50.0f;
    RotatePointFloat(&fx, &fy, 0x4000);
    EXPECT_NEAR(fx, -50.0f, 1e-4f);
    EXPECT_NEAR(fy, 100.0f, 1e-4f);
}

TEST_F(MathTableTest, FastAtan2AxesAndOctants) {
    struct Case {
        int x, y, angle;
    };
    // (9000, -1), just below the x axis, is a full turn: the result is not masked.
    const Case cases[] = {
        {0, 0, 0x4000},   {0, 5, 0x4000},  {0, -5, 0xC000},     {5, 0, 0},
        {-1, 0, 0x8000},  {1, 1, 0x1FFF},  {9000, -1, 0x10000}, {2, 1, 0x12E4},
        {1, 2, 0x2D1C},   {-1, 2, 0x52E4}, {-2, 1, 0x6D1C},     {-2, -1, 0x92E4},
        {-1, -2, 0xAD1C}, {1, -2, 0xD2E4}, {2, -1, 0xED1C},     {3, 4, 0x25C9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        // FastAtan2 takes x first, the reverse of std::atan2.
        EXPECT_EQ(FastAtan2(c.x, c.y), c.angle);
        // The origin has no direction: the table expects 0x4000 there, but std::atan2(0, 0) is 0,
        // so the comparison would fail.
        if (c.x != 0 || c.y != 0) {
            // Within a unit or two of the true angle: catches a swapped octant formula.
            const double exact = std::atan2(c.y, c.x) * 65536.0 / (2.0 * std::numbers::pi);
            EXPECT_NEAR(c.angle, exact < 0 ? exact + 65536.0 : exact, 2.0);
        }
    }
}

TEST_F(MathTableTest, FastAtan2ScalesLargeVectors) {
    // Power-of-two multiples scale back to exactly the same index.
    const int small[][2] = {{2, 1}, {1, 2}, {-1, 2}, {-2, -1}, {1, -2}, {3, 4}};
    for (const auto& v : small) {
        SCOPED_TRACE(testing::Message() << "(" << v[0] << ", " << v[1] << ")");
        EXPECT_EQ(FastAtan2(v[0] * (1 << 20), v[1] * (1 << 20)), FastAtan2(v[0], v[1]));
    }
    struct Case {
        int x, y, angle;
    };
    // INT_MIN has no positive counterpart in an int, so plain negation cannot give its magnitude.
    // Both coordinates at INT_MIN must still land in the third quadrant, at 0x8000 + 0x1FFF.
    const Case cases[] = {
        {262144, 262144, 0x1FFF},   {300000, 299999, 0x1FFF}, {INT_MIN, INT_MIN, 0x9FFF},
        {INT_MAX, INT_MAX, 0x1FFF}, {INT_MAX, 1, 0},          {9000000, -1, 0x10000},
        {1, INT_MIN, 0xC000},       {INT_MIN, 1, 0x8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(FastAtan2(c.x, c.y), c.angle);
    }
}

TEST_F(MathTableTest, AngleConversions) {
    struct Case {
        int degrees, angle;
    };
    // The result is degrees * 65536 / 360, truncated toward zero: 1 gives 182.04, so 182. The
    // 16-bit limit keeps the product within an int, as -32768 * 65536 is exactly INT_MIN. INT_MAX
    // has the low bits 0xFFFF, which count as -1 and give -182.
    const Case degrees[] = {
        {360, 65536},
        {1, 182},
        {-90, -16384},
        {0, 0},
        {32767, 5965050},
        {-32768, -5965232},
        // Only the low 16 bits of the degrees count, as a signed value.
        {65536 + 90, 16384},
        {32768, -5965232},
        {INT_MAX, -182},
        {INT_MIN, 0},
    };
    for (const Case& c : degrees) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(DegreeToAngle(c.degrees), c.angle);
    }

    EXPECT_EQ(RadianToAngle(1.5707964f), 0x4000);
    EXPECT_EQ(RadianToAngle(-1.5707964f), 0xC000);
    EXPECT_EQ(RadianToAngle(6.2831855f * 3 + 1.5707964f), 0x4000);
    // Out of range: the masked x86 out-of-range value, not undefined behaviour.
    EXPECT_EQ(RadianToAngle(1e30f), 0);
    EXPECT_EQ(RadianToAngle(-1e30f), 0);
    EXPECT_EQ(RadianToAngle(std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(RadianToAngle(std::numeric_limits<float>::quiet_NaN()), 0);

    EXPECT_FLOAT_EQ(AngleToRadian(0x4000), 1.5707964f);
    // A negative angle is masked before conversion, so -0x4000 gives three quarters of a turn, not
    // minus one quarter.
    EXPECT_FLOAT_EQ(AngleToRadian(-0x4000), AngleToRadian(0xC000));
    EXPECT_EQ(NormalizeAngle(-1), 0xFFFF);
    EXPECT_EQ(NormalizeAngle(0x12345), 0x2345);
}

TEST_F(MathTableTest, GeneratorFollowsTheWindowsRuntime) {
    // After srand(1) the run-time gives 41, 18467, 6334, 26500, 19169.
    RandomSeed(1);
    // RandomRaw multiplies two successive draws and RandomUnit uses one, so these three checks
    // consume the five listed values in order.
    EXPECT_EQ(RandomRaw(), 41 * 18467);
    EXPECT_EQ(RandomRaw(), 6334 * 26500);
    EXPECT_EQ(RandomUnit(), 19169.0f / 32767.0f);

    RandomSeed(1);
    // Random also takes two draws: 41 * 18467 = 757147, modulo the span of 10 leaves 7, so the
    // result is 17.
    EXPECT_EQ(Random(10, 19), 10 + 41 * 18467 % 10);
    RandomSeed(1);
    EXPECT_FLOAT_EQ(RandomFloat(2.0f, 4.0f), 2.0f + 41.0f / 32767.0f * 2.0f);
}

TEST_F(MathTableTest, RandomStaysInItsRange) {
    RandomSeed(7);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(Random(3, 3), 3);
        const int r = Random(-5, 5);
        ASSERT_GE(r, -5);
        ASSERT_LE(r, 5);
        const float u = RandomUnit();
        ASSERT_GE(u, 0.0f);
        // The upper bound is inclusive, because a draw of 32767 gives exactly 1.
        ASSERT_LE(u, 1.0f);
        // The whole int range has 2^32 values: no overflow in the span.
        (void)Random(INT_MIN, INT_MAX);
    }
}

TEST_F(MathTableTest, RandomWithReversedBoundsSwapsThem) {
    RandomSeed(1);
    const int forward = Random(10, 19);
    RandomSeed(1);
    EXPECT_EQ(Random(19, 10), forward);
    for (int i = 0; i < 2000; ++i) {
        // Random(0, n - 1) on an empty list: no division by zero.
        const int empty = Random(0, -1);
        ASSERT_TRUE(empty == 0 || empty == -1) << empty;
        const int r = Random(5, -5);
        ASSERT_GE(r, -5);
        ASSERT_LE(r, 5);
    }
}

} // namespace
