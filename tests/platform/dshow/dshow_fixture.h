// Audio files and movies written by the tests, the audio renderer on the memory output, and
// the measures taken of what it renders.
#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dshow/dshow.h"
#include "dshow/dshow_testing.h"
#include "dsound/dsound_testing.h"
#include "support/media_writer.h"
#include "support/temp_dir.h"
#include "win32/platform_text.h"

namespace dshow_test {

inline constexpr int kRate = 44100; // the files' rate and the memory output's

inline std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// The amplitude at `hertz` in one channel of interleaved stereo (a single-bin DFT with a
// Hann window over the whole block).
inline double Level(const std::vector<float>& stereo, double hertz, int channel = 0) {
    double re = 0;
    double im = 0;
    double windowSum = 0;
    const std::size_t frames = stereo.size() / 2;
    const auto n = static_cast<double>(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto k = static_cast<double>(i);
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * k / n);
        const double phase = 2 * std::numbers::pi * hertz * k / kRate;
        re += w * stereo[2 * i + static_cast<std::size_t>(channel)] * std::cos(phase);
        im += w * stereo[2 * i + static_cast<std::size_t>(channel)] * std::sin(phase);
        windowSum += w;
    }
    return windowSum > 0 ? 2 * std::sqrt(re * re + im * im) / windowSum : 0;
}

// The largest magnitude in a block.
inline float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (const float s : samples) {
        peak = std::fmax(peak, std::fabs(s));
    }
    return peak;
}

inline std::u16string Wide(const std::string& path) {
    return win32_internal::Utf8ToUtf16(path);
}

class MediaTest : public testing::Test {
protected:
    void SetUp() override { dsound_testing::SetOutputKind(dsound_testing::OutputKind::Memory); }
    void TearDown() override {
        dshow_testing::Reset();
        dsound_testing::Reset();
    }

    // A mono tone file of the tests' rate; its POSIX path.
    std::string WriteTone(const std::string& name, double hertz, double seconds,
                          const std::string& container = "wav",
                          const std::string& codec = "pcm_s16le", int channels = 1) const {
        const std::string path = dir_.File(name);
        EXPECT_TRUE(test_support::WriteAudioFile(
            path, container, codec, test_support::Tone(hertz, seconds, kRate, channels)))
            << name;
        return path;
    }
    // `frames` frames of the renderer's output (empty while there is no renderer).
    static std::vector<float> Render(std::size_t frames) {
        return dsound_testing::Render(dshow_testing::RendererDirectSound(), frames);
    }

    test_support::TempDir dir_;
};

} // namespace dshow_test
