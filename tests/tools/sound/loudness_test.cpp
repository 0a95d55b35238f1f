// The loudness meter and spectral balance on signals whose figures are known: EBU R 128's
// reference sine, a short burst, an inter-sample peak, and tones in each band.
#include "sound/loudness.h"
#include "sound/signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velkan::sound {
namespace {

constexpr int kRate = 22050;

// `seconds` of a sine of `amplitude` on every one of `channels`, interleaved.
std::vector<float> Sine(double frequency, double amplitude, double seconds, int channels,
                        double phase = 0.0) {
    const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> out(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<float>(
                    amplitude *
                    std::sin(2.0 * kPi * frequency * static_cast<double>(i) / kRate + phase));
    return out;
}

AudioView View(const std::vector<float>& samples, int channels) {
    return {samples.data(), samples.size() / static_cast<std::size_t>(channels), channels, kRate};
}

TEST(Loudness, ReferenceSineMeasuresItsLevelInStereoAndAsDualMono) {
    // A 997 Hz sine at -20 dBFS in both channels is -20 LUFS; a mono sound plays on both.
    const std::vector<float> stereo = Sine(997.0, 0.1, 5.0, 2);
    EXPECT_NEAR(IntegratedLoudness(View(stereo, 2)), -20.0, 0.2);
    const std::vector<float> mono = Sine(997.0, 0.1, 5.0, 1);
    EXPECT_NEAR(IntegratedLoudness(View(mono, 1)), -20.0, 0.2);
    const std::vector<float> silence(2 * kRate, 0.0f);
    EXPECT_LE(IntegratedLoudness(View(silence, 2)), -70.0);
}

TEST(Loudness, LoudestWindowHearsAShortBurstOverItsWindow) {
    // 50 ms of the reference sine fill half of a 100 ms window: 3 dB under the sine's level.
    std::vector<float> burst = Sine(997.0, 0.1, 0.05, 1);
    EXPECT_NEAR(LoudestWindow(View(burst, 1), 100), -23.0, 0.5);
    burst.resize(kRate, 0.0f); // the same burst followed by silence measures the same
    EXPECT_NEAR(LoudestWindow(View(burst, 1), 100), -23.0, 0.5);
    const std::vector<float> longer = Sine(997.0, 0.1, 0.5, 1);
    EXPECT_NEAR(LoudestWindow(View(longer, 1), 100), -20.0, 0.3);
}

TEST(Loudness, TruePeakFindsThePeakBetweenTheSamples) {
    // A quarter of the sample rate at 45 degrees: every sample at 0.707, the wave at 1.0.
    const std::vector<float> between = Sine(kRate / 4.0, 1.0, 1.0, 2, kPi / 4.0);
    float samplePeak = 0.0f;
    for (float s : between)
        samplePeak = std::max(samplePeak, std::fabs(s));
    EXPECT_NEAR(Decibels(samplePeak), -3.01, 0.05);
    EXPECT_NEAR(TruePeak(View(between, 2)), 0.0, 0.3);
    const std::vector<float> low = Sine(440.0, 0.5, 1.0, 1);
    EXPECT_NEAR(TruePeak(View(low, 1)), -6.02, 0.1);
}

TEST(Loudness, BalanceSharesTheEnergyByBand) {
    struct Case {
        std::vector<double> frequencies; // equal amplitudes
        double low, presence, centroid;
    };
    const Case cases[] = {
        {{60.0}, 1.0, 0.0, 60.0},
        {{2000.0}, 0.0, 1.0, 2000.0},
        {{60.0, 2000.0}, 0.5, 0.5, 1030.0},
        {{500.0, 6000.0}, 0.0, 0.0, 3250.0},
    };
    for (const Case& c : cases) {
        std::vector<float> mix(2 * 4 * kRate, 0.0f);
        for (double f : c.frequencies) {
            const std::vector<float> tone = Sine(f, 0.2, 4.0, 2);
            for (std::size_t i = 0; i < mix.size(); ++i)
                mix[i] += tone[i];
        }
        const SpectralBalance balance = MeasureBalance(View(mix, 2));
        SCOPED_TRACE(c.centroid);
        EXPECT_NEAR(balance.low, c.low, 0.01);
        EXPECT_NEAR(balance.presence, c.presence, 0.01);
        EXPECT_NEAR(balance.centroid, c.centroid, 0.02 * c.centroid);
    }
}

} // namespace
} // namespace velkan::sound
