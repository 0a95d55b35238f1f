/*
 * Holds the volume and pan laws to exact whole numbers. Volume 80 leaves 20 to square and gives
 * -400, yet 72 leaves 28 and gives -783, one short of 784, so a plain integer square would fail
 * these tables.
 */
#include "sound/volume_law.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct LawCase {
    float in;
    LONG out;
};

TEST(VolumeLawTest, SquaresTheAttenuationAsTheFloatPowerLandsAndClampsOutsideTheRange) {
    const LawCase cases[] = {
        {100.0f, 0},    {80.0f, -400},       {72.0f, -783},   {50.0f, -2499},
        {0.0f, -10000}, {100.5f, 0},         {-0.5f, -10000}, {1000.0f, 0},
        {NAN, -10000},  {-INFINITY, -10000}, {INFINITY, 0},
    };
    for (const LawCase& c : cases) {
        EXPECT_EQ(VolumeLaw(c.in), c.out) << "volume " << c.in;
    }
}

TEST(PanLawTest, IsSignedSquareOfThePanClampedToEitherSide) {
    // NaN lands in the centre here, while the volume law sends it to its lower bound.
    const LawCase cases[] = {
        {28.0f, 783},      {-28.0f, -783}, {-50.0f, -2499}, {100.0f, 10000}, {150.0f, 10000},
        {-150.0f, -10000}, {0.0f, 0},      {-0.0f, 0},      {NAN, 0},
    };
    for (const LawCase& c : cases) {
        EXPECT_EQ(PanLaw(c.in), c.out) << "pan " << c.in;
    }
}

} // namespace
