/*
 * Renders each music track and measures its loop, then builds the whole pack in a temporary folder
 * and reads it back. The expected keys and loop points are a second copy held here, so a change to
 * the tracks' own list has to be repeated in kExpected. Seconds become frames through one float
 * product, and the loop checks compare what sounds after the end frame with what sounds after the
 * start frame. The pack test relies on order: entry i must be the track at index i.
 */
#include "sound/music_tracks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "clean_pack.h"
#include "formats/qwx.h"
#include "sound/sound_build.h"
#include "sound/sound_lists.h"
#include "support/temp_dir.h"

namespace velkan::sound {
namespace {

struct Expected {
    const char* key;
    float loopStart, loopEnd;
};

// The music list: keys and loop points in seconds.
constexpr std::array<Expected, 14> kExpected{{
    {"01", 11.681f, 46.523f},
    {"02", 14.667f, 43.955f},
    {"03", 28.809f, 82.832f},
    {"04", 38.161f, 94.548f},
    {"05", 33.757f, 89.825f},
    {"06", 11.413f, 79.087f},
    {"07", 20.375f, 76.761f},
    {"08", 33.190f, 115.471f},
    {"09", 127.731f, 241.262f},
    {"10", 26.887f, 105.849f},
    {"11", 59.724f, 144.844f},
    {"12", 17.207f, 131.408f},
    {"13", 34.146f, 90.879f},
    {"14", 55.453f, 149.089f},
}};

// The engine's loop position: frames per second times the float seconds, truncated.
std::size_t FrameOf(float seconds) {
    // Both factors are floats, so the product is rounded to single precision before it is cut:
    // 22050 * 11.681 is about 257566.05, which gives frame 257566.
    return static_cast<std::size_t>(static_cast<float>(22050) * seconds);
}

TEST(LoopSample, TruncatesTheSingleProductLikeTheEngine) {
    EXPECT_EQ(LoopSample(44100, 11.681f), 515132u);
    // Above 2^23 a float holds whole numbers only, so here the product is already rounded before
    // the cut: about 10639654.2 becomes 10639654.
    EXPECT_EQ(LoopSample(44100, 241.262f), 10639654u);
    EXPECT_EQ(LoopSample(22050, 0.0f), 0u);
}

class Track : public ::testing::TestWithParam<int> {};

TEST_P(Track, LoopsSeamlesslyWithHeadroomAndNoSilentStretch) {
    const int index = GetParam();
    const Expected& expected = kExpected[static_cast<std::size_t>(index)];
    EXPECT_STREQ(kTracks[static_cast<std::size_t>(index)].key, expected.key);
    const RenderedTrack track = RenderTrack(index);
    const std::size_t start = FrameOf(expected.loopStart);
    const std::size_t end = FrameOf(expected.loopEnd);
    ASSERT_EQ(track.loopStart, start);
    ASSERT_EQ(track.loopEnd, end);
    // This has to stop the test on failure, because the tail loop reads x[end + k] for two whole
    // seconds past the loop end.
    ASSERT_GT(track.audio.Frames(), end + 2 * 22050);

    for (const Mono* channel : {&track.audio.left, &track.audio.right}) {
        const Mono& x = *channel;
        // What follows the loop end (heard while the seek is late) is the loop start again.
        float tail = 0.0f;
        for (std::size_t k = 0; k < 2 * 22050; ++k)
            tail = std::max(tail, std::fabs(x[end + k] - x[start + k]));
        EXPECT_LT(tail, 0.005f);
        // The jump back joins like the music's own next sample does.
        float largestStep = 0.0f;
        for (std::size_t i = start + 1; i < end; ++i)
            largestStep = std::max(largestStep, std::fabs(x[i] - x[i - 1]));
        const float seam = std::fabs(x[start] - x[end - 1]);
        // x[end] may differ from x[start] by up to 0.005, so the step across the jump may exceed
        // the music's own next step by that much.
        EXPECT_LE(seam, std::fabs(x[end] - x[end - 1]) + 0.005f);
        EXPECT_LE(seam, largestStep);
    }

    EXPECT_LE(Peak(track.audio), 0.85f); // the limiter's ceiling, -1.5 dBTP, holds the samples too
    const std::size_t second = 22050;
    double sum = 0.0;
    // Only whole seconds are measured: track 01 loops for 34.842 s, which gives 34 windows, and
    // the part-second left over is not tested for silence.
    for (std::size_t at = start; at + second <= end; at += second) {
        double window = 0.0;
        for (std::size_t i = at; i < at + second; ++i)
            window += track.audio.left[i] * track.audio.left[i] +
                      track.audio.right[i] * track.audio.right[i];
        sum += window;
        // The window adds the squares of both channels, hence the 2 in the divisor.
        EXPECT_GT(std::sqrt(window / (2.0 * second)), 0.01) << "quiet second at frame " << at;
    }
    const double rms = std::sqrt(sum / (2.0 * static_cast<double>(end - start)));
    EXPECT_GT(rms, 0.07); // about -23 dBFS
    EXPECT_LT(rms, 0.25); // about -12 dBFS
}

// Range leaves out its upper end, so the indices run from 0 to 13, the positions in kExpected; a
// track added there needs this bound raised too.
INSTANTIATE_TEST_SUITE_P(AllTracks, Track, ::testing::Range(0, 14));

TEST(MusicPack, HoldsTheFourteenTracksAsStereoPcmLongerThanTheirLoops) {
    test_support::TempDir dir;
    std::string error;
    ASSERT_TRUE(BuildMusicPack(dir.Path(), error)) << error;
    const auto entries = sound_test::ReadCleanPack(dir.File(formats::qwx::kMusicPackPath));
    ASSERT_EQ(entries.size(), kExpected.size());
    for (std::size_t i = 0; i < kExpected.size(); ++i) {
        const sound_test::PackSound& entry = entries[i];
        SCOPED_TRACE(kExpected[i].key);
        EXPECT_EQ(entry.name, kExpected[i].key);
        // 88200 bytes a second is 22050 frames of 4 bytes, each frame holding two 16-bit channels.
        EXPECT_EQ(entry.format, (formats::qwx::WaveFormat{1, 2, 22050, 88200, 4, 16, 0}));
        EXPECT_GE(entry.Seconds(), kExpected[i].loopEnd + 2.0);
        const auto clipped =
            std::count_if(entry.samples.begin(), entry.samples.end(),
                          [](std::int16_t s) { return s >= 32767 || s <= -32767; });
        EXPECT_LE(static_cast<double>(clipped), 0.001 * static_cast<double>(entry.samples.size()));
    }
}

} // namespace
} // namespace velkan::sound
