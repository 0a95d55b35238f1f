// Angle tables and random numbers.
#include "frame/math_table.h"

#include <array>
#include <cmath>
#include <ctime>
#include <utility>

#include "win32/win32.h"

namespace {

constexpr int kAngleMask = 0xFFFF;
constexpr int kQuarterTurn = 0x4000;
constexpr int kAngleCount = 65536;
constexpr int kAtanShift = 13; // arctangent index = (smaller << 13) / larger
constexpr int kAtanCount = (1 << kAtanShift) + 1;
// Components below this keep (component << 13) inside a signed 32-bit value.
constexpr std::uint32_t kAtanInputLimit = 1u << 18;
// 2 pi as the float constant the tables and conversions were built with, widened.
constexpr double kTwoPi = static_cast<double>(6.2831855f);
constexpr double kAtanStep = 0.0001220703125; // 1 / 8192
constexpr double kInverseTwoPi = 0.15915493866300567;

struct MathTables {
    std::array<std::int32_t, kAngleCount> fixedSine{};
    std::array<float, kAngleCount> floatSine{};
    std::array<std::int32_t, kAtanCount> arctangent{};
};

MathTables g_math;

// The angle of the table entry as a float, as the sine tables take it.
float EntryRadians(int i) {
    return static_cast<float>(i * kTwoPi / 65536.0);
}

} // namespace

void InitializeMathTable() {
    for (int i = 0; i < kAngleCount; ++i) {
        const float sine = static_cast<float>(std::sin(static_cast<double>(EntryRadians(i))));
        g_math.fixedSine[i] = static_cast<std::int32_t>(sine * 65536.0f);
        g_math.floatSine[i] = sine;
    }
    for (int i = 0; i < kAtanCount; ++i) {
        g_math.arctangent[i] =
            static_cast<std::int32_t>(std::atan(i * kAtanStep) * 65536 * kInverseTwoPi);
    }
    RandomSeed(static_cast<unsigned int>(std::time(nullptr)));
}

void DestroyMathTable() {}

std::int32_t FixedSin(int angle) {
    return g_math.fixedSine[angle & kAngleMask];
}

std::int32_t FixedCos(int angle) {
    // Added as unsigned: any integer is an angle, and only the low 16 bits count.
    return g_math.fixedSine[(static_cast<unsigned>(angle) + kQuarterTurn) & kAngleMask];
}

std::int32_t FixedSinMul(int angle, int n) {
    return MulDiv(FixedSin(angle), n, 65536);
}

std::int32_t FixedCosMul(int angle, int n) {
    return MulDiv(FixedCos(angle), n, 65536);
}

float FastSin(int angle) {
    return g_math.floatSine[angle & kAngleMask];
}

float FastCos(int angle) {
    return g_math.floatSine[(static_cast<unsigned>(angle) + kQuarterTurn) & kAngleMask];
}

void FastSinCos(int angle, float* sine, float* cosine) {
    *sine = FastSin(angle);
    *cosine = FastCos(angle);
}

void RotatePoint(int* x, int* y, int angle) {
    const int oldX = *x;
    const int oldY = *y;
    *x = FixedCosMul(angle, oldX) - FixedSinMul(angle, oldY);
    *y = FixedSinMul(angle, oldX) + FixedCosMul(angle, oldY);
}

void RotatePointFloat(float* x, float* y, int angle) {
    const float sine = FastSin(angle);
    const float cosine = FastCos(angle);
    const float oldX = *x;
    const float oldY = *y;
    *x = cosine * oldX - sine * oldY;
    *y = sine * oldX + cosine * oldY;
}

int FastAtan2(int x, int y) {
    if (x == 0) {
        return y < 0 ? 0xC000 : 0x4000;
    }
    if (y == 0) {
        return x < 0 ? 0x8000 : 0;
    }
    // Magnitudes as unsigned, so that INT_MIN has one; large vectors are shortened
    // (direction kept) until the index computation fits.
    std::uint32_t ax = x < 0 ? 0u - static_cast<std::uint32_t>(x) : static_cast<std::uint32_t>(x);
    std::uint32_t ay = y < 0 ? 0u - static_cast<std::uint32_t>(y) : static_cast<std::uint32_t>(y);
    while (ax >= kAtanInputLimit || ay >= kAtanInputLimit) {
        ax >>= 1;
        ay >>= 1;
    }
    const auto& table = g_math.arctangent;
    if (ax >= ay) {
        const int t = table[(ay << kAtanShift) / ax];
        if (x > 0) {
            return y > 0 ? t : 0x10000 - t;
        }
        return y > 0 ? 0x8000 - t : 0x8000 + t;
    }
    const int t = table[(ax << kAtanShift) / ay];
    if (x > 0) {
        return y > 0 ? 0x4000 - t : 0xC000 + t;
    }
    return y > 0 ? 0x4000 + t : 0xC000 - t;
}

float AngleToRadian(int angle) {
    return static_cast<float>((angle & kAngleMask) * kTwoPi / 65536.0);
}

int RadianToAngle(float radians) {
    const double units = static_cast<double>(radians) * 65536.0 / kTwoPi;
    // The negated test also catches NaN.
    if (!(units > -2147483649.0 && units < 2147483648.0)) {
        return 0;
    }
    return static_cast<int>(units) & kAngleMask;
}

int DegreeToAngle(int degrees) {
    // The product wraps in 32 bits (well defined as unsigned), then divides signed.
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(degrees) << 16);
    return product / 360;
}

int NormalizeAngle(int angle) {
    return angle & kAngleMask;
}

void RandomSeed(unsigned int seed) {
    crt_srand(seed);
}

int RandomRaw() {
    // At most 32767 * 32767, which fits; unsigned all the same.
    const auto first = static_cast<std::uint32_t>(crt_rand());
    const auto second = static_cast<std::uint32_t>(crt_rand());
    return static_cast<int>(first * second);
}

int Random(int a, int b) {
    if (b < a) {
        std::swap(a, b);
    }
    // The span is taken in 64 bits: Random(INT_MIN, INT_MAX) has 2^32 values.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
    const auto offset = static_cast<std::uint64_t>(static_cast<std::uint32_t>(RandomRaw())) % span;
    return static_cast<int>(a + static_cast<std::int64_t>(offset));
}

float RandomUnit() {
    return static_cast<float>(crt_rand()) / static_cast<float>(CRT_RAND_MAX);
}

float RandomFloat(float a, float b) {
    return a + RandomUnit() * (b - a);
}
