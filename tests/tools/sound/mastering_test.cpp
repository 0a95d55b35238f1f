// The master bus: the limiter holds true peaks under its ceiling and leaves the rest alone,
// a looping passage comes out at the house loudness and still loops, and effects reach the
// loudness asked of them unless they are too peaky to.
#include "sound/mastering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound/loudness.h"

namespace velkan::sound {
namespace {

std::vector<float> Interleaved(const Stereo& audio, std::size_t from, std::size_t to) {
    std::vector<float> out;
    for (std::size_t i = from; i < to; ++i) {
        out.push_back(audio.left[i]);
        out.push_back(audio.right[i]);
    }
    return out;
}

double TruePeakOf(const Stereo& audio) {
    const std::vector<float> all = Interleaved(audio, 0, audio.Frames());
    return TruePeak({all.data(), audio.Frames(), 2, kSampleRate});
}

// One second that repeats: a quiet tone and a loud, falling low thump at its start.
float Passage(std::size_t i) {
    const double t = static_cast<double>(i % kSampleRate) / kSampleRate;
    return static_cast<float>(0.05 * std::sin(2.0 * kPi * 1000.0 * t) +
                              0.9 * std::exp(-t / 0.08) * std::sin(2.0 * kPi * 70.0 * t));
}

TEST(Limiter, HoldsTruePeaksUnderTheCeilingAndLeavesQuietPassagesAlone) {
    // A quiet tone with a loud click at 1 s and one at 2 s.
    Stereo audio(3 * kSampleRate);
    for (std::size_t i = 0; i < audio.Frames(); ++i) {
        const float tone = 0.1f * static_cast<float>(std::sin(2.0 * kPi * 440.0 * i / kSampleRate));
        const bool click = i == kSampleRate || i == 2 * kSampleRate;
        audio.left[i] = tone + (click ? 0.95f : 0.0f);
        audio.right[i] = tone - (click ? 0.95f : 0.0f);
    }
    const Stereo before = audio;
    LimitTruePeaks(audio, -6.0);
    EXPECT_LT(TruePeakOf(audio), -5.7);
    for (std::size_t i = 0; i < audio.Frames(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Untouched until a few milliseconds before the first click; recovered half a second
        // after it.
        if (t < 0.99) {
            ASSERT_EQ(audio.left[i], before.left[i]) << i;
        } else if (t > 1.5 && t < 1.99) {
            ASSERT_NEAR(audio.left[i], before.left[i], 1e-4f) << i;
        }
    }
}

TEST(Mastering, LoopComesOutAtTheHouseLoudnessAndStillRepeats) {
    const std::size_t period = kSampleRate;
    Stereo audio(6 * period);
    for (std::size_t i = 0; i < audio.Frames(); ++i)
        audio.left[i] = audio.right[i] = Passage(i);
    const std::size_t start = 2 * period, end = 4 * period;
    const double reached = MasterTrack(audio, start, end);
    const std::vector<float> loop = Interleaved(audio, start, end);
    const double loudness = IntegratedLoudness({loop.data(), end - start, 2, kSampleRate});
    EXPECT_NEAR(loudness, kMusicLoudness, 0.1);
    EXPECT_NEAR(reached, loudness, 0.01);
    EXPECT_LT(TruePeakOf(audio), -1.0);
    float largest = 0.0f;
    for (std::size_t i = start; i < end; ++i)
        largest = std::max(largest, std::fabs(audio.left[i + period] - audio.left[i]));
    EXPECT_LT(largest, 1e-4f);
}

TEST(Mastering, EffectsReachTheirLoudnessUnlessTooPeaky) {
    Mono zap(SamplesFor(0.25));
    for (std::size_t i = 0; i < zap.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        zap[i] = static_cast<float>(0.3 * std::exp(-t / 0.08) * std::sin(2.0 * kPi * 900.0 * t));
    }
    EXPECT_NEAR(MasterEffect(zap, -8.0), -8.0, 0.1);
    EXPECT_NEAR(LoudestWindow({zap.data(), zap.size(), 1, kSampleRate}, 100), -8.0, 0.1);
    EXPECT_LT(TruePeak({zap.data(), zap.size(), 1, kSampleRate}), -1.0);

    // A lone click would need far more than the limiter may take: it stays quieter.
    Mono click(SamplesFor(0.2), 0.0f);
    click[10] = 0.5f;
    const double reached = MasterEffect(click, -8.0);
    EXPECT_LT(reached, -15.0);
    EXPECT_LT(TruePeak({click.data(), click.size(), 1, kSampleRate}), -1.0);
}

} // namespace
} // namespace velkan::sound
