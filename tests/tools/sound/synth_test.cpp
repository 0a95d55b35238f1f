// The synthesiser's building blocks: pitch, filtering, envelopes, saturation and noise.
#include <gtest/gtest.h>

#include <cmath>

#include "sound/envelope.h"
#include "sound/filter.h"
#include "sound/noise.h"
#include "sound/oscillator.h"
#include "sound/signal.h"

namespace velkan::sound {
namespace {

// The oscillator is taken by value, so each call runs on its own copy and leaves the caller's
// phase where it was.
Mono Generate(Oscillator osc, double frequency, std::size_t frames) {
    Mono out(frames);
    for (float& s : out)
        s = osc.Next(frequency);
    return out;
}

int RisingZeroCrossings(const Mono& x) {
    int count = 0;
    // A sample exactly at zero ends a rise but cannot start one, so -0.1, 0, 0.1 counts once.
    for (std::size_t i = 1; i < x.size(); ++i)
        count += x[i - 1] < 0.0f && x[i] >= 0.0f;
    return count;
}

// Sums in double to keep rounding small over a second of samples; an empty signal would divide
// zero by zero.
double Mean(const Mono& x) {
    double sum = 0.0;
    for (float s : x)
        sum += s;
    return sum / static_cast<double>(x.size());
}

TEST(Oscillator, EveryWaveformRunsAtItsFrequencyWithinRangeAndWithoutOffset) {
    for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle}) {
        // With a duty of 0.25 a pulse between -1 and 1 averages -0.5; taking that offset out lifts
        // its top to 1.5, so the limit below is 1.6, against 1.1 for a duty of 0.5.
        for (float duty : {0.5f, 0.25f}) {
            SCOPED_TRACE(static_cast<int>(wave) * 10 + (duty == 0.5f ? 0 : 1));
            const Mono x = Generate(Oscillator(wave, duty, 0.1), 441.0, kSampleRate); // one second
            // Over exactly one second the number of rising crossings is the frequency; one may be
            // gained or lost at the edges.
            EXPECT_NEAR(RisingZeroCrossings(x), 441, 1);
            // A pulse without offset swings 2*duty around 0; band-limited steps overshoot a little.
            EXPECT_LE(Peak(x), wave == Waveform::Square ? 2.0f - 2.0f * duty + 0.1f : 1.1f);
            EXPECT_NEAR(Mean(x), 0.0, 0.01);
        }
    }
}

TEST(Oscillator, FmOperatorWithoutModulationIsASine) {
    FmOperator fm(3.5);
    Oscillator sine(Waveform::Sine);
    for (int i = 0; i < 1000; ++i)
        ASSERT_NEAR(fm.Next(500.0, 0.0f), sine.Next(500.0), 1e-4f);
}

// Measures the gain at one frequency as the peak of a filtered full-scale sine. The filter is a
// copy, so no state carries over between measurements.
float Gain(Biquad filter, float frequency) {
    Oscillator sine(Waveform::Sine);
    Mono out(kSampleRate / 2);
    for (float& s : out)
        s = filter.Process(sine.Next(frequency));
    return Peak(Mono(out.begin() + kSampleRate / 4, out.end())); // after settling
}

TEST(Filter, BiquadsPassTheirBandAndStopTheRest) {
    using Kind = Biquad::Kind;
    EXPECT_NEAR(Gain(Biquad(Kind::LowPass, 1000.0f, 0.707f), 100.0f), 1.0f, 0.05f);
    // 8000 Hz lies three octaves above the cutoff, where a two-pole slope leaves about 1/64, or
    // 0.016.
    EXPECT_LT(Gain(Biquad(Kind::LowPass, 1000.0f, 0.707f), 8000.0f), 0.03f);
    EXPECT_NEAR(Gain(Biquad(Kind::HighPass, 1000.0f, 0.707f), 8000.0f), 1.0f, 0.05f);
    // A tenth of the cutoff leaves about 1/100 through two poles.
    EXPECT_LT(Gain(Biquad(Kind::HighPass, 1000.0f, 0.707f), 100.0f), 0.02f);
    EXPECT_NEAR(Gain(Biquad(Kind::BandPass, 2000.0f, 2.0f), 2000.0f), 1.0f, 0.05f);
    EXPECT_LT(Gain(Biquad(Kind::BandPass, 2000.0f, 2.0f), 200.0f), 0.1f);
    // Out-of-range settings are clamped rather than made unstable.
    EXPECT_LT(Gain(Biquad(Kind::LowPass, 50000.0f, 0.0f), 1000.0f), 1.5f);

    OnePole pole(200.0f);
    Oscillator sine(Waveform::Sine);
    float high = 0.0f;
    for (int i = 0; i < kSampleRate; ++i) {
        const float s = pole.HighPass(sine.Next(20.0));
        // The first half second is left out while the filter settles. One pole at 200 Hz lets
        // about a tenth of a 20 Hz tone through, hence the limit of 0.15.
        if (i > kSampleRate / 2) high = std::max(high, std::fabs(s));
    }
    EXPECT_LT(high, 0.15f);
}

TEST(Envelope, AdsrPassesItsStagesAndEndsAtZero) {
    const Adsr env{0.1f, 0.2f, 0.5f, 0.4f};
    EXPECT_FLOAT_EQ(AdsrLevel(env, -0.01f, 1.0f), 0.0f);
    EXPECT_NEAR(AdsrLevel(env, 0.05f, 1.0f), 0.5f, 1e-5f);
    EXPECT_NEAR(AdsrLevel(env, 0.1f, 1.0f), 1.0f, 1e-5f);
    // Halfway through the 0.2 s decay, between the peak of 1 and the sustain of 0.5.
    EXPECT_NEAR(AdsrLevel(env, 0.2f, 1.0f), 0.75f, 1e-5f);
    EXPECT_NEAR(AdsrLevel(env, 0.9f, 1.0f), 0.5f, 1e-5f);
    EXPECT_NEAR(AdsrLevel(env, 1.0f, 1.0f), 0.5f, 1e-5f); // release starts from the held level
    // Only a fall is asked for here, so the shape of the release curve is left open.
    EXPECT_LT(AdsrLevel(env, 1.2f, 1.0f), 0.5f);
    EXPECT_NEAR(AdsrLevel(env, 1.4f, 1.0f), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(AdsrLevel(env, 1.5f, 1.0f), 0.0f);
    // Released during the attack: from the level reached, not from the sustain.
    EXPECT_NEAR(AdsrLevel(env, 0.05f, 0.05f), 0.5f, 1e-5f);
    // The held second plus the 0.4 s release.
    EXPECT_FLOAT_EQ(AdsrLength(env, 1.0f), 1.4f);

    EXPECT_FLOAT_EQ(ExpSweep(0.0f, 0.5f, 100.0f, 400.0f), 100.0f);
    // The sweep moves by equal ratios: 100 * (400 / 100)^0.5 is 200, where a straight line would
    // give 250.
    EXPECT_NEAR(ExpSweep(0.25f, 0.5f, 100.0f, 400.0f), 200.0f, 1e-3f); // halfway is an octave
    EXPECT_FLOAT_EQ(ExpSweep(9.0f, 0.5f, 100.0f, 400.0f), 400.0f);
    EXPECT_FLOAT_EQ(AttackDecay(0.0f, 0.01f, 0.1f), 0.0f);
    // The 0.01 s attack is over and 0.1 s of decay has passed, one time constant, so the level is
    // 1/e.
    EXPECT_NEAR(AttackDecay(0.11f, 0.01f, 0.1f), std::exp(-1.0f), 1e-5f);
}

TEST(Signal, SoftClipIsTransparentBelowItsKneeAndNeverExceedsFullScale) {
    EXPECT_FLOAT_EQ(SoftClip(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(SoftClip(-0.3f), -0.3f);
    float previous = 0.0f;
    EXPECT_LT(SoftClip(1.0f), 0.95f);
    for (float x = 0.0f; x < 20.0f; x += 0.01f) {
        const float y = SoftClip(x);
        // Equal neighbours are allowed, because the curve flattens towards full scale until floats
        // no longer tell its steps apart.
        ASSERT_GE(y, previous);
        ASSERT_LE(y, 1.0f);
        ASSERT_FLOAT_EQ(SoftClip(-x), -y);
        previous = y;
    }
    // Samples beyond full scale stop at the ends of the 16-bit range; wrapping round would turn
    // them into loud clicks of the opposite sign.
    const std::vector<std::int16_t> pcm = ToPcm16(Mono{1.5f, -1.5f, 0.5f, 0.0f});
    EXPECT_EQ(pcm, (std::vector<std::int16_t>{32767, -32768, 16384, 0}));
}

TEST(Signal, MixingPlacesAndPansWithEqualPower) {
    Stereo out(2);
    // Two samples placed at frame 3 need five frames, so the mix grows from two and the gap at
    // frame 2 stays silent. Centred, each side gets sqrt(0.5), whose squares add up to 1.
    MixPanned(out, Mono{1.0f, 1.0f}, 3, 1.0f, 0.0f);
    ASSERT_EQ(out.Frames(), 5u);
    EXPECT_FLOAT_EQ(out.left[2], 0.0f);
    EXPECT_NEAR(out.left[3], std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(out.right[4], std::sqrt(0.5f), 1e-6f);
    MixPanned(out, Mono{1.0f}, 0, 2.0f, -1.0f);
    EXPECT_NEAR(out.left[0], 2.0f, 1e-6f);
    EXPECT_NEAR(out.right[0], 0.0f, 1e-6f);
}

TEST(Noise, IsRepeatableBoundedAndNotStuck) {
    Noise a(7), b(7), c(8);
    bool differs = false;
    double sum = 0.0;
    for (int i = 0; i < 10000; ++i) {
        const float x = a.Next();
        ASSERT_EQ(x, b.Next());
        ASSERT_GE(x, -1.0f);
        ASSERT_LE(x, 1.0f);
        // Once a difference is found, the short circuit stops drawing from c; until then both
        // generators advance in step.
        differs = differs || x != c.Next();
        sum += x;
    }
    EXPECT_TRUE(differs);
    EXPECT_NEAR(sum / 10000.0, 0.0, 0.03);
    Noise zero(0); // a zero seed would stick at zero in a shift register: it is replaced
    EXPECT_NE(zero.Next(), zero.Next());
}

} // namespace
} // namespace velkan::sound
