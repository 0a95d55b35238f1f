// Angle tables and random numbers.
//
// Angles are integers, 65536 units to a full turn (0x4000 is a quarter turn, from the
// positive x axis toward the positive y axis). Every table lookup masks the angle to its
// low 16 bits, so any integer is a valid angle. Sines, cosines and arctangents come from
// tables built once by InitializeMathTable; lookups before it read zeros.
//
// Random numbers come from the C run-time generator (15-bit values, 0 to 32767).
#pragma once

#include <cstdint>

#include "frame/module_steps.h"

void InitializeMathTable(); // builds the tables, then seeds the generator with time(nullptr)
void DestroyMathTable();    // nothing to release

inline constexpr ModuleSteps kMathTableModule = {.name = "math table",
                                                 .start =
                                                     [] {
                                                         InitializeMathTable();
                                                         return 1;
                                                     },
                                                 .stop = &DestroyMathTable};

// Fixed point: 65536 is 1.0.
std::int32_t FixedSin(int angle);
std::int32_t FixedCos(int angle);
// n * sine (or cosine), rounded to nearest (MulDiv by 65536).
std::int32_t FixedSinMul(int angle, int n);
std::int32_t FixedCosMul(int angle, int n);

float FastSin(int angle);
float FastCos(int angle);
void FastSinCos(int angle, float* sine, float* cosine);

// Rotates (x, y) by the angle; both results come from the old x and y.
void RotatePoint(int* x, int* y, int angle);
void RotatePointFloat(float* x, float* y, int angle);

// The angle of the vector (x, y), from 0 to 0x10000 inclusive, not masked: a vector just
// below the positive x axis gives 0x10000. (0, 0) gives 0x4000. Vectors with a component
// of 2^18 or more are scaled down (both components shifted alike) before the lookup.
int FastAtan2(int x, int y);

float AngleToRadian(int angle);
// Masked. NaN and values whose angle does not fit in 32 bits give 0, as x86's
// out-of-range conversion (0x80000000) masked does.
int RadianToAngle(float radians);
// (degrees * 65536) / 360, cut toward zero, not masked (-90 gives -16384). The product is
// taken in 32 bits, so only the low 16 bits of the degrees count (as a signed 16-bit value).
int DegreeToAngle(int degrees);
int NormalizeAngle(int angle);

void RandomSeed(unsigned int seed);
// rand() * rand(): 0 to 32767 * 32767.
int RandomRaw();
// a + RandomRaw() % (b - a + 1): a value in [a, b]. Bounds given the wrong way round are
// swapped, so Random(a, b) with b < a gives a value in [b, a].
int Random(int a, int b);
float RandomUnit();                  // rand() / 32767, in [0, 1]
float RandomFloat(float a, float b); // a + RandomUnit() * (b - a)
