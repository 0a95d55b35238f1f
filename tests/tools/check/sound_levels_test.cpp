// The level guard of the music and effects: a track built to the bounds passes, and each way
// a mix can drift (too loud, peaks over the ceiling, muffled, thin) is named; effects too
// quiet or too loud against the music at the game's volume are named.
#include "check/sound_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "sound/signal.h"

namespace velkan::check {
namespace {

constexpr int kRate = 22050;

bool Mentions(const Problems& problems, const std::string& what) {
    for (const auto& p : problems)
        if (p.find(what) != std::string::npos) return true;
    return false;
}

std::string Joined(const Problems& problems) {
    std::string all;
    for (const auto& p : problems)
        all += p + "\n";
    return all;
}

struct Partial {
    double frequency, amplitude;
};

// One channel of float samples: a sum of sines.
std::vector<float> Tones(const std::vector<Partial>& partials, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double s = 0.0;
        for (const Partial& p : partials)
            s += p.amplitude * std::sin(2.0 * sound::kPi * p.frequency * i / kRate + p.frequency);
        out[i] = static_cast<float>(s);
    }
    return out;
}

// 16-bit PCM at `gainDb` above the loudness `target` (measured before rounding).
PackSound Pcm(const std::string& name, std::vector<float> mono, int channels, double target,
              double gainDb, const std::function<double(const sound::AudioView&)>& measure) {
    std::vector<float> interleaved;
    for (float s : mono)
        for (int c = 0; c < channels; ++c)
            interleaved.push_back(s);
    const double now = measure({interleaved.data(), mono.size(), channels, kRate});
    const double scale = sound::FromDecibels(target + gainDb - now);
    PackSound sound;
    sound.name = name;
    sound.format = {1,
                    static_cast<std::uint16_t>(channels),
                    kRate,
                    static_cast<std::uint32_t>(kRate * 2 * channels),
                    static_cast<std::uint16_t>(2 * channels),
                    16,
                    0};
    for (float s : interleaved)
        sound.samples.push_back(static_cast<std::int16_t>(
            std::lround(std::clamp(s * scale, -1.0, 32767.0 / 32768.0) * 32768.0)));
    sound.dataSize = static_cast<std::uint32_t>(2 * sound.samples.size());
    return sound;
}

// A balanced spectrum: a quarter of the power at 60 Hz, the rest at 500 Hz, 2 kHz and 5 kHz.
const std::vector<Partial> kBalanced = {{60, 0.5}, {500, 0.55}, {2000, 0.55}, {5000, 0.39}};

PackSound Track(const std::vector<Partial>& partials, double gainDb = 0.0) {
    return Pcm("01", Tones(partials, 6.0), 2, kTrackLoudness, gainDb, sound::IntegratedLoudness);
}

TEST(SoundLevels, TracksAreHeldToLoudnessPeakAndBalance) {
    const std::vector<TrackRule> rules = {{"01", 1.0f, 5.0f}};
    auto check = [&](const PackSound& track) {
        Problems problems;
        CheckMusicLevels({track}, rules, problems);
        return problems;
    };
    const Problems clean = check(Track(kBalanced));
    EXPECT_TRUE(clean.empty()) << Joined(clean);

    EXPECT_TRUE(Mentions(check(Track(kBalanced, 1.0)), "LUFS, not -16 LUFS"));
    EXPECT_TRUE(Mentions(check(Track(kBalanced, -1.0)), "LUFS, not -16 LUFS"));
    PackSound spiky = Track(kBalanced);
    spiky.samples[2 * kRate] = 32767;
    EXPECT_TRUE(Mentions(check(spiky), "true peak"));
    const Problems muffled = check(Track({{60, 1.0}, {500, 0.3}, {2000, 0.4}, {5000, 0.3}}));
    EXPECT_TRUE(Mentions(muffled, "below 120 Hz")) << Joined(muffled);
    const Problems thin = check(Track({{60, 0.5}, {500, 0.8}, {2000, 0.1}, {5000, 0.2}}));
    EXPECT_TRUE(Mentions(thin, "between 1 and 4 kHz")) << Joined(thin);
    EXPECT_TRUE(Mentions(thin, "spectral centroid")) << Joined(thin);
    const Problems harsh = check(Track({{60, 0.4}, {2000, 0.4}, {8000, 0.8}}));
    EXPECT_TRUE(Mentions(harsh, "spectral centroid")) << Joined(harsh);
    // Measured over the loop only: a loud intro does not count.
    PackSound intro = Track(kBalanced);
    for (std::size_t i = 0; i < 2 * kRate / 2; ++i)
        intro.samples[i] = static_cast<std::int16_t>(intro.samples[i] * 2);
    EXPECT_TRUE(check(intro).empty()) << Joined(check(intro));
}

TEST(SoundLevels, EffectsAreHeardOverTheMusicWithoutDrowningIt) {
    const double atVolume = kTrackLoudness - kEffectVolumeDb; // the effect at 0 LU
    auto check = [&](double overMusic) {
        Problems problems;
        const PackSound effect =
            Pcm("a1_02040", Tones({{1500, 0.3}}, 0.2), 1, atVolume, overMusic,
                [](const sound::AudioView& v) { return sound::LoudestWindow(v, 100); });
        CheckEffectLevels({effect}, {"a1_02040"}, problems);
        return problems;
    };
    struct Case {
        double overMusic;
        bool fine;
    };
    for (const Case& c : {Case{0.0, true}, Case{-5.0, true}, Case{5.0, true}, Case{-7.0, false},
                          Case{7.5, false}}) {
        const Problems problems = check(c.overMusic);
        EXPECT_EQ(problems.empty(), c.fine) << c.overMusic << ": " << Joined(problems);
        if (!c.fine) {
            EXPECT_TRUE(Mentions(problems, "against the music"));
        }
    }
    // An effect all below 120 Hz is lost on small speakers.
    Problems rumble;
    CheckEffectLevels({Pcm("a1_02040", Tones({{60, 0.5}, {1500, 0.05}}, 0.3), 1, atVolume, 0.0,
                           [](const sound::AudioView& v) { return sound::LoudestWindow(v, 100); })},
                      {"a1_02040"}, rumble);
    EXPECT_TRUE(Mentions(rumble, "below 120 Hz")) << Joined(rumble);
    // Effects missing from the pack are CheckEffects' to report.
    Problems problems;
    CheckEffectLevels({}, {"a1_02040"}, problems);
    EXPECT_TRUE(problems.empty());
}

} // namespace
} // namespace velkan::check
