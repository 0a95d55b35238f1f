// A performance on the memory output with one dry stereo path and its buffer, a loader,
// and the measures the tests take of what the mixer renders.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "dmusic/dmusic.h"
#include "dmusic/dmusic_testing.h"
#include "dsound/dsound_testing.h"
#include "win32/win32.h"

namespace dmusic_test {

// SetUp checks that the output really runs at this rate, since every conversion from seconds to
// frames depends on it. At two quarters per second a quarter is 22050 frames.
inline constexpr DWORD kRate = 44100;
// At the default 120 quarters per minute.
inline constexpr std::size_t kFramesPerQuarter = kRate / 2;
inline constexpr std::uint16_t kDivision = 96; // of the test files

// Cuts off any fraction of a frame; Frames(0.5) is 22050.
inline std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(seconds * kRate);
}

// The amplitude of the component at `hertz` in the left channel of `stereo` from frame
// `from` to `to` (a single-bin DFT with a Hann window).
inline double ToneAmplitude(const std::vector<float>& stereo, double hertz, std::size_t from,
                            std::size_t to) {
    // `stereo` is interleaved, so the left sample of frame i is at 2 * i and the vector must hold
    // at least 2 * to samples. The range has to span two frames or more: the window is 0 at its
    // first frame, and a sum of 0 would make the result NaN.
    double re = 0;
    double im = 0;
    double windowSum = 0;
    const auto n = static_cast<double>(to - from);
    for (std::size_t i = from; i < to; ++i) {
        const double k = static_cast<double>(i - from);
        // The window rises from 0 to 1 in the middle and falls again. This keeps a tone whose
        // cycles do not fit the range from spreading far into neighbouring frequencies.
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * k / n);
        const double phase = 2 * std::numbers::pi * hertz * k / kRate;
        re += w * stereo[2 * i] * std::cos(phase);
        im += w * stereo[2 * i] * std::sin(phase);
        windowSum += w;
    }
    // Correlating with a sine of amplitude A gives about A * windowSum / 2, so this scaling
    // returns A itself.
    return 2 * std::sqrt(re * re + im * im) / windowSum;
}

// Looks at both channels. An empty vector gives 0, the same as silence.
inline float Peak(const std::vector<float>& stereo) {
    float peak = 0;
    for (float sample : stereo) {
        peak = std::fmax(peak, std::fabs(sample));
    }
    return peak;
}

// Base of the tests that need sound. Time moves by rendering: a test plays a segment, renders a
// number of frames and then looks at the samples, the seek or the buffer status.
class MusicTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dmusic_testing::DefaultSoundFontPath().empty())
            << "no General MIDI SoundFont: install timgm6mb-soundfont (scripts/setup packages)";
        // The output kind is chosen before InitAudio, which makes the sound device that Render
        // reads from.
        dsound_testing::SetOutputKind(dsound_testing::OutputKind::Memory);
        ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_ALL,
                                   IID_IDirectMusicLoader8, reinterpret_cast<LPVOID*>(&loader_)),
                  S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_ALL,
                                   IID_IDirectMusicPerformance8,
                                   reinterpret_cast<LPVOID*>(&performance_)),
                  S_OK);
        // music_ and sound_ are null here, so InitAudio makes both and hands each back with a
        // reference that TearDown releases.
        ASSERT_EQ(performance_->InitAudio(&music_, &sound_, nullptr,
                                          DMUS_APATH_SHARED_STEREOPLUSREVERB, 64, DMUS_AUDIOF_ALL,
                                          nullptr),
                  S_OK);
        ASSERT_NE(sound_, nullptr);
        ASSERT_EQ(dsound_testing::OutputRate(sound_), kRate);
        ASSERT_EQ(
            performance_->CreateStandardAudioPath(DMUS_APATH_DYNAMIC_STEREO, 64, TRUE, &path_),
            S_OK);
        // buffer_ is the buffer that path_ plays into, so its status, volume and effects are those
        // of the music.
        ASSERT_EQ(path_->GetObjectInPath(DMUS_PCHANNEL_ALL, DMUS_PATH_BUFFER, 0, GUID_NULL, 0,
                                         IID_IDirectSoundBuffer8,
                                         reinterpret_cast<void**>(&buffer_)),
                  S_OK);
    }

    // Segments and states go first, then the buffer and the path, and the performance is closed
    // down before its release. The device goes after everything that plays on it. The null checks
    // cover a SetUp that stopped halfway, and the resets at the end undo what a test set in the
    // hooks.
    void TearDown() override {
        for (IUnknown* object : released_) {
            object->Release();
        }
        for (IUnknown* object : std::initializer_list<IUnknown*>{buffer_, path_}) {
            if (object != nullptr) object->Release();
        }
        if (performance_ != nullptr) {
            performance_->CloseDown();
            performance_->Release();
        }
        for (IUnknown* object : std::initializer_list<IUnknown*>{loader_, music_, sound_}) {
            if (object != nullptr) object->Release();
        }
        dsound_testing::Reset();
        dmusic_testing::Reset();
    }

    // A segment of the file's bytes (released by the fixture).
    IDirectMusicSegment8* Segment(std::vector<std::uint8_t> bytes) {
        // `bytes` is a local copy that is gone when this method returns, so a segment that plays
        // later cannot depend on the memory described here.
        DMUS_OBJECTDESC description{};
        description.dwSize = sizeof(DMUS_OBJECTDESC);
        description.dwValidData = DMUS_OBJ_CLASS | DMUS_OBJ_MEMORY;
        description.guidClass = CLSID_DirectMusicSegment;
        description.pbMemData = bytes.data();
        description.llMemLength = static_cast<LONGLONG>(bytes.size());
        IDirectMusicSegment8* segment = nullptr;
        EXPECT_EQ(loader_->GetObject(&description, IID_IDirectMusicSegment8,
                                     reinterpret_cast<void**>(&segment)),
                  S_OK);
        // The vector takes over the reference from GetObject. A test must not release the segment
        // itself, or TearDown would do it a second time.
        if (segment != nullptr) released_.push_back(segment);
        return segment;
    }

    // Plays on the fixture's path; the state is released by the fixture.
    IDirectMusicSegmentState* Play(IDirectMusicSegment8* segment) {
        // Starts at once, with neither flags nor a start time. The result may be null after a
        // failure, and the EXPECT alone does not stop the test.
        IDirectMusicSegmentState* state = nullptr;
        EXPECT_EQ(
            performance_->PlaySegmentEx(segment, nullptr, nullptr, 0, 0, &state, nullptr, path_),
            S_OK);
        if (state != nullptr) released_.push_back(state);
        return state;
    }

    // Also moves the music on by `frames`, so each call continues where the last one ended.
    std::vector<float> Render(std::size_t frames) { return dsound_testing::Render(sound_, frames); }

    static MUSIC_TIME Seek(IDirectMusicSegmentState* state) {
        // Preset to -1 so that a call which fills in nothing is not taken for a seek of 0.
        MUSIC_TIME seek = -1;
        EXPECT_EQ(state->GetSeek(&seek), S_OK);
        return seek;
    }

    // Tells whether the path still counts as playing, which is not the same as being silent:
    // released notes can ring on after the flag is gone.
    bool BufferPlays() {
        DWORD status = 0;
        EXPECT_EQ(buffer_->GetStatus(&status), DS_OK);
        return (status & DSBSTATUS_PLAYING) != 0;
    }

    IDirectMusicLoader8* loader_ = nullptr;
    IDirectMusicPerformance8* performance_ = nullptr;
    IDirectMusic* music_ = nullptr;
    IDirectSound8* sound_ = nullptr;
    IDirectMusicAudioPath8* path_ = nullptr;
    IDirectSoundBuffer8* buffer_ = nullptr;
    std::vector<IUnknown*> released_;
};

} // namespace dmusic_test
