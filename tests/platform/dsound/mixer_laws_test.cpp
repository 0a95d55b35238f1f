/*
 * Checks how the mixer turns volume, pan and line gains into output levels. Looping buffers of a
 * constant level make any rendered frame show the gain directly, so a test changes a setting,
 * renders one frame and compares its two sides with the expected product. Voices keep playing
 * until they are stopped, and all of those still running add to the next frame.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "dsound/dsound.h"
#include "dsound/dsound_stream.h"
#include "dsound_fixture.h"

namespace {

using dsound_test::Stored;

constexpr DWORD kRate = 22050;
// Both controls must be requested when the buffer is made; without them SetVolume and SetPan
// answer DSERR_CONTROLUNAVAIL.
constexpr DWORD kFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;

class MixerLawsTest : public dsound_test::DirectSoundTest {
protected:
    void SetUp() override { Open(kRate); }

    // A looping buffer of the constant `level` on every channel.
    IDirectSoundBuffer8* Constant(float level, WORD channels = 1, DWORD flags = kFlags) {
        // A constant loops without a seam, so the play position never affects what Levels reads.
        IDirectSoundBuffer8* buffer =
            MakeBuffer(std::vector<float>(256 * channels, level), kRate, channels, flags);
        EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        return buffer;
    }

    // The left and right levels of the next frame.
    std::pair<float, float> Levels() {
        const std::vector<float> frame = Render(1);
        return {frame[0], frame[1]};
    }
};

// Hundredths of a decibel become 10^(mB / 2000); -10000 is silence.
TEST_F(MixerLawsTest, VolumeInHundredthsOfADecibel) {
    struct Case {
        LONG volume;
        float gain;
    };
    // For example, -400 gives 10^(-0.2) = 0.630957 and -6000 gives 10^(-3) = 0.001.
    const Case cases[] = {{0, 1.0f},          {-400, 0.630957f}, {-783, 0.40598f},
                          {-2499, 0.056299f}, {-6000, 0.001f},   {-10000, 0.0f}};
    IDirectSoundBuffer8* buffer = Constant(0.5f);
    for (const Case& c : cases) {
        ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
        const auto [left, right] = Levels();
        EXPECT_NEAR(left, Stored(0.5f) * c.gain, 2e-5f) << c.volume;
        EXPECT_EQ(left, right) << c.volume;
    }
    // Volume can only attenuate: 0 is the maximum and -10000 the minimum, and one step beyond
    // either is refused.
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
    IDirectSoundBuffer8* fixed = Constant(0.5f, 1, 0);
    EXPECT_EQ(fixed->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(fixed->SetPan(100), DSERR_CONTROLUNAVAIL);
}

// A pan turns down the other side by its hundredths of a decibel and leaves its own side.
TEST_F(MixerLawsTest, PanAttenuatesTheOtherSide) {
    struct Case {
        LONG pan;
        float left;
        float right;
    };
    // A positive pan lowers the left side and a negative one the right. With the volume at -400, a
    // pan of 783 leaves the left at 0.5 * 0.630957 * 0.40598, about 0.128.
    const Case cases[] = {{0, 1.0f, 1.0f},
                          {783, 0.40598f, 1.0f},
                          {-2499, 1.0f, 0.056299f},
                          {10000, 0.0f, 1.0f},
                          {-10000, 1.0f, 0.0f}};
    for (const WORD channels : {WORD{1}, WORD{2}}) {
        IDirectSoundBuffer8* buffer = Constant(0.5f, channels);
        ASSERT_EQ(buffer->SetVolume(-400), DS_OK); // volume and pan multiply
        for (const Case& c : cases) {
            ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
            const auto [left, right] = Levels();
            EXPECT_NEAR(left, Stored(0.5f) * 0.630957f * c.left, 2e-5f) << c.pan;
            EXPECT_NEAR(right, Stored(0.5f) * 0.630957f * c.right, 2e-5f) << c.pan;
        }
        EXPECT_EQ(buffer->SetPan(10001), DSERR_INVALIDPARAM);
        // The mono voice has to stop here, or it would add to the stereo voice of the next round.
        buffer->Stop();
    }
}

TEST_F(MixerLawsTest, VoicesAddUpAndTheSumIsClipped) {
    Constant(0.25f);
    IDirectSoundBuffer8* second = Constant(0.5f);
    EXPECT_NEAR(Levels().first, Stored(0.25f) + Stored(0.5f), 1e-6f);
    // The sum would now be 1.25 and is held at 1.
    Constant(0.5f);
    EXPECT_EQ(Levels().first, 1.0f);
    ASSERT_EQ(second->Stop(), DS_OK);
    // Back at 0.75: clipping acts on the sum of a frame and leaves the voices themselves
    // unchanged.
    EXPECT_NEAR(Levels().first, Stored(0.25f) + Stored(0.5f), 1e-6f);
}

TEST_F(MixerLawsTest, LineGainsScaleTheirVoices) {
    Constant(0.5f);
    dsound_stream::SetLineGain(dsound_stream::Line::Wave, 0.5f);
    EXPECT_NEAR(Levels().first, Stored(0.5f) * 0.5f, 1e-6f);
    // The line gains multiply, 0.5 * 0.5 = 0.25, on top of the voice's own level.
    dsound_stream::SetLineGain(dsound_stream::Line::Master, 0.5f);
    EXPECT_NEAR(Levels().first, Stored(0.5f) * 0.25f, 1e-6f);
    dsound_stream::SetLineGain(dsound_stream::Line::Master, 7.0f); // kept within [0, 1]
    EXPECT_EQ(dsound_stream::GetLineGain(dsound_stream::Line::Master), 1.0f);
    // NaN can't be clamped by ordinary comparisons; it must come out as silence and not spread
    // into the mix.
    dsound_stream::SetLineGain(dsound_stream::Line::Wave, NAN);
    EXPECT_EQ(Levels().first, 0.0f);
}

} // namespace
