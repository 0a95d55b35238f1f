/*
 * Plays secondary DirectSound buffers and compares what the mixer renders, the cursors and the
 * events with values worked out by hand. Playback advances by the frames a test asks Render for,
 * so positions are exact and no test waits for real time. With the output at the buffers' own
 * rate, one rendered frame is one source frame, and samples can be compared for equality. The
 * resampling test uses a different output rate and therefore measures tone amplitudes instead.
 * Render returns interleaved stereo, while cursors and lock offsets are in bytes.
 */
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "dsound/dsound.h"
#include "dsound_fixture.h"
#include "win32/win32.h"

namespace {

using dsound_test::Channel;
using dsound_test::PcmFormat;
using dsound_test::Stored;

constexpr DWORD kRate = 22050;
// Software, pan, volume and notifications: the engine's flags but effects, which would need
// 150 ms of sound.
constexpr DWORD kFlags = 0x1C8;

// 0, 1/64, 2/64, ... so that every frame can be told apart.
std::vector<float> Ramp(std::size_t frames) {
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // One step of 1/64 is 512 steps of 16 bits, so the values survive storage exactly. They
        // run up to 63/64 and start again every 64 frames.
        samples[i] = static_cast<float>(i % 64) / 64.0f;
    }
    return samples;
}

class BufferTest : public dsound_test::DirectSoundTest {
protected:
    // The output runs at the buffers' rate, so each rendered frame is one buffer frame.
    void SetUp() override { Open(kRate); }

    HANDLE NewEvent() {
        // The second argument makes the event auto-reset and the third leaves it unset at first.
        // The handle is kept so that TearDown can close it.
        HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        events_.push_back(event);
        return event;
    }
    void TearDown() override {
        for (HANDLE event : events_) {
            CloseHandle(event);
        }
        DirectSoundTest::TearDown();
    }

    // A timeout of zero polls without blocking. A successful wait also resets the event, so a true
    // answer uses up the signal and the next true answer needs a new one.
    static bool IsSet(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

    std::vector<HANDLE> events_;
};

TEST_F(BufferTest, NewBuffersAreSilent) {
    IDirectSoundBuffer8* sixteen = MakeBuffer(PcmFormat(kRate, 2), 3308, kFlags);
    IDirectSoundBuffer8* eight = MakeBuffer(PcmFormat(kRate, 1, 8), 3308, kFlags);
    for (IDirectSoundBuffer8* buffer : {sixteen, eight}) {
        LPVOID part = nullptr;
        DWORD bytes = 0;
        // With DSBLOCK_ENTIREBUFFER the zero length is ignored; without the flag a length of zero
        // is refused, as the next test shows.
        ASSERT_EQ(buffer->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        // 8-bit samples are unsigned with their middle at 0x80, 16-bit samples are signed with
        // theirs at 0.
        const std::uint8_t silence = buffer == eight ? 0x80 : 0x00;
        std::vector<std::uint8_t> expected(bytes, silence);
        EXPECT_EQ(std::memcmp(part, expected.data(), bytes), 0);
        ASSERT_EQ(buffer->Unlock(part, bytes, nullptr, 0), DS_OK);
        ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    }
    // Both buffers are looping, so an exact zero also shows that 0x80 is mixed as silence and not
    // as an offset.
    EXPECT_EQ(dsound_test::Peak(Render(2000)), 0.0f);
}

TEST_F(BufferTest, LockWrapsIntoASecondPart) {
    IDirectSoundBuffer8* buffer = MakeBuffer(PcmFormat(kRate, 1), 100, 0); // 200 bytes
    LPVOID part1 = nullptr;
    LPVOID part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    // From byte 150 of 200 there are 50 bytes to the end, and the other 50 come from the start.
    ASSERT_EQ(buffer->Lock(150, 100, &part1, &bytes1, &part2, &bytes2, 0), DS_OK);
    LPVOID whole = nullptr;
    DWORD wholeBytes = 0;
    // A second lock may be taken while the first is held. Its pointer gives the start of the
    // memory against which both parts are checked.
    ASSERT_EQ(buffer->Lock(0, 0, &whole, &wholeBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER),
              DS_OK);
    EXPECT_EQ(part1, static_cast<std::uint8_t*>(whole) + 150);
    EXPECT_EQ(bytes1, 50u);
    EXPECT_EQ(part2, whole);
    EXPECT_EQ(bytes2, 50u);
    // The buffer was created without the effects control, and that decides the answer even while
    // it is locked.
    EXPECT_EQ(buffer->SetFX(0, nullptr, nullptr), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(buffer->Unlock(part1, bytes1, part2, bytes2), DS_OK);
    EXPECT_EQ(buffer->Unlock(whole, wholeBytes, nullptr, 0), DS_OK);
    EXPECT_EQ(buffer->Unlock(whole, wholeBytes, nullptr, 0), DSERR_INVALIDCALL); // not locked

    // Without a second pointer the lock ends at the buffer's end.
    ASSERT_EQ(buffer->Lock(150, 100, &part1, &bytes1, nullptr, nullptr, 0), DS_OK);
    EXPECT_EQ(bytes1, 50u);
    EXPECT_EQ(buffer->Unlock(part1, bytes1, nullptr, 0), DS_OK);

    struct Case {
        DWORD offset;
        DWORD bytes;
    };
    // Offset 200 is one past the last byte, a length of 0 asks for nothing, and 201 is more than
    // the buffer holds.
    for (const Case c : {Case{200, 10}, Case{0, 0}, Case{0, 201}}) {
        EXPECT_EQ(buffer->Lock(c.offset, c.bytes, &part1, &bytes1, &part2, &bytes2, 0),
                  DSERR_INVALIDPARAM)
            << c.offset << " " << c.bytes;
    }
    std::uint8_t outside[4];
    // No lock is held here, yet the result is not DSERR_INVALIDCALL as it was above: a pointer
    // outside the buffer is reported first.
    EXPECT_EQ(buffer->Unlock(outside, 4, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(BufferTest, OneShotPlaysItsSamplesOnceAndStopsAtItsEnd) {
    const std::vector<float> samples = Ramp(1000);
    IDirectSoundBuffer8* buffer = MakeBuffer(samples, kRate, 1, kFlags);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);

    const std::vector<float> first = Render(600);
    EXPECT_EQ(PlayCursor(buffer), 1200u); // bytes: 600 frames of 2 bytes
    DWORD write = 0;
    ASSERT_EQ(buffer->GetCurrentPosition(nullptr, &write), DS_OK);
    EXPECT_GE(write, 1200u); // the mixer has read ahead of the cursor
    // Of these 600 frames the first 400 finish the sound and the last 200 are silence.
    const std::vector<float> rest = Render(600);
    EXPECT_EQ(Status(buffer), 0u);
    EXPECT_EQ(PlayCursor(buffer), 0u); // back at the start

    // At the buffer's own rate every frame comes through unchanged, on both sides.
    for (std::size_t i = 0; i < 600; ++i) {
        // The mono source arrives at full level on the left, at 2 * i, and on the right, at 2 * i
        // + 1.
        ASSERT_EQ(first[2 * i], Stored(samples[i])) << i;
        ASSERT_EQ(first[2 * i + 1], Stored(samples[i])) << i;
    }
    for (std::size_t i = 0; i < 600; ++i) {
        ASSERT_EQ(rest[2 * i], i < 400 ? Stored(samples[600 + i]) : 0.0f) << i;
    }
}

TEST_F(BufferTest, LoopingWrapsAndStopKeepsThePosition) {
    // As 300 is no multiple of 64, the wrap breaks the ramp, from 43/64 in frame 299 to 0, and a
    // misplaced loop point would show.
    const std::vector<float> samples = Ramp(300);
    IDirectSoundBuffer8* buffer = MakeBuffer(samples, kRate, 1, kFlags);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    const std::vector<float> left = Channel(Render(1000), 0);
    for (std::size_t i = 0; i < left.size(); ++i) {
        ASSERT_EQ(left[i], Stored(samples[i % 300])) << i;
    }
    EXPECT_EQ(PlayCursor(buffer), 2u * (1000 % 300));

    ASSERT_EQ(buffer->Stop(), DS_OK);
    EXPECT_EQ(Status(buffer), 0u);
    EXPECT_EQ(dsound_test::Peak(Render(100)), 0.0f);
    // Stop leaves the cursor at frame 100, byte 200, and rendering while stopped does not move it.
    // Reaching the end of a one-shot rewinds instead.
    EXPECT_EQ(PlayCursor(buffer), 200u);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Channel(Render(1), 0)[0], Stored(samples[100])); // on from where it stopped

    // A seek while playing: the next frame is the one sought.
    ASSERT_EQ(buffer->SetCurrentPosition(2 * 250 + 1), DS_OK); // rounded down to frame 250
    EXPECT_EQ(Channel(Render(1), 0)[0], Stored(samples[250]));
    // Byte 600 is the size of the buffer, one past the last valid position.
    EXPECT_EQ(buffer->SetCurrentPosition(600), DSERR_INVALIDPARAM);
    // Play on a playing buffer takes the new flag and goes on.
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // The cursor stands at frame 251, so 49 frames remain. Rendering 60 runs over the end, where
    // the buffer now stops because looping was switched off.
    Render(60);
    EXPECT_EQ(Status(buffer), 0u);
}

TEST_F(BufferTest, NotificationsAreSetWhenTheCursorReachesThem) {
    IDirectSoundBuffer8* buffer = MakeBuffer(Ramp(400), kRate, 1, kFlags);
    IDirectSoundNotify* notify = nullptr;
    ASSERT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<LPVOID*>(&notify)),
              DS_OK);
    HANDLE at100 = NewEvent();
    HANDLE atEnd = NewEvent();
    HANDLE atStop = NewEvent();
    // Offsets are in bytes, so 200 means frame 100. An offset equal to the size is valid and
    // stands for the end.
    const DSBPOSITIONNOTIFY positions[] = {
        {200, at100}, {800, atEnd}, {DSBPN_OFFSETSTOP, atStop}}; // 800 bytes: the size
    ASSERT_EQ(notify->SetNotificationPositions(3, positions), DS_OK);
    const DSBPOSITIONNOTIFY beyond[] = {{802, at100}};
    // The refused call leaves the earlier positions in force; the checks below still rely on them.
    EXPECT_EQ(notify->SetNotificationPositions(1, beyond), DSERR_INVALIDPARAM);

    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Positions can be set only while the buffer is stopped.
    EXPECT_EQ(notify->SetNotificationPositions(3, positions), DSERR_INVALIDCALL);
    Render(99);
    EXPECT_FALSE(IsSet(at100));
    Render(1); // the cursor reaches frame 100
    EXPECT_TRUE(IsSet(at100));
    Render(299);
    EXPECT_FALSE(IsSet(atEnd));
    Render(1); // the wrap
    EXPECT_TRUE(IsSet(atEnd));
    // The checks above reset both events, so finding them set again proves a second signal in this
    // lap.
    Render(400); // once a lap
    EXPECT_TRUE(IsSet(at100));
    EXPECT_TRUE(IsSet(atEnd));
    EXPECT_FALSE(IsSet(atStop));
    ASSERT_EQ(buffer->Stop(), DS_OK);
    EXPECT_TRUE(IsSet(atStop));

    // A one-shot end sets both the end and the stop notifications.
    ASSERT_EQ(buffer->SetCurrentPosition(0), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // The 400 frames of the buffer fit into these 500, so the end is passed.
    Render(500);
    EXPECT_TRUE(IsSet(at100));
    EXPECT_TRUE(IsSet(atEnd));
    EXPECT_TRUE(IsSet(atStop));
    notify->Release();
}

TEST_F(BufferTest, FrequencyNeedsItsControlAndChangesTheSpeed) {
    IDirectSoundBuffer8* fixed = MakeBuffer(Ramp(4000), kRate, 1, kFlags);
    EXPECT_EQ(fixed->SetFrequency(44100), DSERR_CONTROLUNAVAIL);
    IDirectSoundBuffer8* buffer = MakeBuffer(Ramp(4000), kRate, 1, DSBCAPS_CTRLFREQUENCY);
    EXPECT_EQ(buffer->SetFrequency(99), DSERR_INVALIDPARAM);
    ASSERT_EQ(buffer->SetFrequency(2 * kRate), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    Render(1000);
    // At double frequency each output frame uses up two source frames: 1000 rendered are 2000
    // played, or 4000 bytes.
    EXPECT_EQ(PlayCursor(buffer), 2u * 2000);
    // This restores the rate of the format while the buffer plays on, so the next 1000 frames move
    // the cursor by 1000.
    ASSERT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    Render(1000);
    EXPECT_EQ(PlayCursor(buffer), 2u * 3000);
}

// 22050 Hz sources resampled to 48000 Hz keep their pitch and come through clean.
TEST(ResamplingTest, ToneKeepsItsFrequencyAtAnotherRate) {
    struct Case {
        WORD channels;
        float hertz;
        // The unwanted tones must stay below the amplitude divided by this: about 0.0017 for 300
        // and 0.005 for 100, given a tone of 0.5.
        double rejection; // of the images and the interpolation error
    };
    // Cubic interpolation: -50 dB for a tone at 1/22 of the source rate, -40 dB at 3/22.
    for (const Case c : {Case{1, 1000.0f, 300}, Case{2, 3000.0f, 100}}) {
        dsound_test::Mixing output;
        output.Open(48000);
        // One second holds a whole number of cycles, so the looped buffer has no click at its
        // seam.
        const std::vector<float> tone = dsound_test::Sine(c.hertz, 0.5f, kRate, kRate);
        std::vector<float> samples;
        for (const float sample : tone) {
            for (WORD ch = 0; ch < c.channels; ++ch) {
                samples.push_back(sample);
            }
        }
        IDirectSoundBuffer8* buffer = output.MakeBuffer(samples, kRate, c.channels, kFlags);
        ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        const std::vector<float> left = Channel(output.Render(48000), 0);
        EXPECT_NEAR(dsound_test::ToneAmplitude(left, c.hertz, 48000), 0.5, 0.01) << c.hertz;
        double residual = 0;
        const double amplitude = dsound_test::ToneAmplitude(left, c.hertz, 48000);
        // The candidates are the second harmonic and the images on either side of the source rate:
        // for 1000 Hz these are 2000, 21050 and 23050 Hz.
        for (const double other : {c.hertz * 2.0, 22050.0 - c.hertz, 22050.0 + c.hertz}) {
            residual = std::max(residual, dsound_test::ToneAmplitude(left, other, 48000));
        }
        EXPECT_LT(residual, amplitude / c.rejection) << c.hertz;
    }
}

} // namespace
