/*
 * Checks stream buffers, which pull their sound from a Source object while the mixer renders
 * instead of holding it in memory of their own. Each test wraps a vector of mono samples in a
 * Samples source, makes a buffer over it and drives it with Play, Stop and Render. The test keeps
 * its own pointer to the source where it needs to see how far the mixer has read. The checks cover
 * the rendered samples, the calls a stream refuses, and the volume, line gain and effect applied
 * on the way out.
 */
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "dsound/dsound.h"
#include "dsound/dsound_stream.h"
#include "dsound_fixture.h"

namespace {

using dsound_test::Channel;

constexpr DWORD kRate = 22050;

// Hands out `samples` (mono) and ends after them.
class Samples final : public dsound_stream::Source {
public:
    explicit Samples(std::vector<float> samples) : samples_(std::move(samples)) {}
    // Returns fewer frames than asked for once the samples run short, and 0 after that. With 1000
    // samples left, a request for 1500 copies 1000 and leaves next_ at the end. next_ never passes
    // samples_.size(), so the subtraction cannot wrap.
    std::size_t Read(float* out, std::size_t frames) override {
        ++reads;
        const std::size_t count = std::min(frames, samples_.size() - next_);
        std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(next_), count, out);
        next_ += count;
        return count;
    }
    std::size_t Taken() const { return next_; }
    // Counts calls, including those that return nothing, so a test can tell a mixer that stopped
    // asking from one that asked and got no samples.
    int reads = 0;

private:
    std::vector<float> samples_;
    std::size_t next_ = 0;
};

class StreamTest : public dsound_test::DirectSoundTest {
protected:
    void SetUp() override { Open(kRate); }

    // This returns a value, so it cannot use ASSERT macros; a failed creation is recorded by
    // EXPECT and comes back as null.
    IDirectSoundBuffer8* Stream(std::shared_ptr<Samples> source,
                                dsound_stream::Line line = dsound_stream::Line::Synthesizer,
                                DWORD flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFX) {
        WAVEFORMATEX format = dsound_test::PcmFormat(kRate, 1);
        // The buffer size is 0 because the sound comes from the source.
        const DSBUFFERDESC description{sizeof(DSBUFFERDESC), flags, 0, 0, &format, {}};
        IDirectSoundBuffer8* buffer = nullptr;
        EXPECT_EQ(
            dsound_stream::CreateStreamBuffer(ds_, description, std::move(source), line, &buffer),
            DS_OK);
        if (buffer != nullptr) {
            buffers_.push_back(buffer);
        }
        return buffer;
    }
};

TEST_F(StreamTest, PlaysItsSourceAndStopsAfterItsEnd) {
    const std::vector<float> tone = dsound_test::Sine(1000, 0.5f, kRate, 3000);
    auto source = std::make_shared<Samples>(tone);
    IDirectSoundBuffer8* buffer = Stream(source);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    const std::vector<float> rendered = Render(2000);
    // The output is interleaved stereo, so frame i sits at 2 * i and 2 * i + 1. A mono stream at
    // the output's own rate must reach both sides bit for bit, hence the exact comparison.
    for (std::size_t i = 0; i < 2000; ++i) {
        ASSERT_EQ(rendered[2 * i], tone[i]) << i;
        ASSERT_EQ(rendered[2 * i + 1], tone[i]) << i;
    }
    // Stop stops taking samples; Play goes on with the next ones.
    ASSERT_EQ(buffer->Stop(), DS_OK);
    const int reads = source->reads;
    EXPECT_EQ(dsound_test::Peak(Render(500)), 0.0f);
    EXPECT_EQ(source->reads, reads);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // The source holds 3000 samples and 2000 were rendered before the stop, so this block covers
    // the remaining 1000 and then falls silent.
    const std::vector<float> rest = Channel(Render(2000), 0);
    EXPECT_EQ(Status(buffer), 0u);
    EXPECT_EQ(source->Taken(), tone.size());
    EXPECT_EQ(rest.back(), 0.0f);
    EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK); // an ended stream does not start again
    EXPECT_EQ(Status(buffer), 0u);
}

TEST_F(StreamTest, HasNoMemoryOfItsOwn) {
    IDirectSoundBuffer8* buffer =
        Stream(std::make_shared<Samples>(std::vector<float>(100)), dsound_stream::Line::CompactDisc,
               DSBCAPS_CTRLPOSITIONNOTIFY);
    LPVOID part = nullptr;
    DWORD bytes = 0;
    EXPECT_EQ(buffer->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER),
              DSERR_INVALIDCALL);
    EXPECT_EQ(buffer->SetCurrentPosition(0), DSERR_INVALIDCALL);
    EXPECT_EQ(buffer->GetCurrentPosition(&bytes, nullptr), DSERR_INVALIDCALL);
    IDirectSoundNotify* notify = nullptr;
    ASSERT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<LPVOID*>(&notify)),
              DS_OK);
    // The interface itself is available, but even an empty list of positions is refused.
    EXPECT_EQ(notify->SetNotificationPositions(0, nullptr), DSERR_INVALIDCALL);
    notify->Release();

    WAVEFORMATEX format = dsound_test::PcmFormat(kRate, 1);
    const DSBUFFERDESC description{sizeof(DSBUFFERDESC), 0, 0, 0, &format, {}};
    IDirectSoundBuffer8* refused = nullptr;
    // A stream needs a source, and Line::Master is not accepted as the line of a single stream.
    EXPECT_EQ(dsound_stream::CreateStreamBuffer(ds_, description, nullptr,
                                                dsound_stream::Line::Wave, &refused),
              DSERR_INVALIDPARAM);
    EXPECT_EQ(dsound_stream::CreateStreamBuffer(ds_, description,
                                                std::make_shared<Samples>(std::vector<float>(1)),
                                                dsound_stream::Line::Master, &refused),
              DSERR_INVALIDPARAM);
    EXPECT_EQ(refused, nullptr);
}

TEST_F(StreamTest, VolumeEffectsAndItsLineApply) {
    IDirectSoundBuffer8* buffer =
        Stream(std::make_shared<Samples>(std::vector<float>(kRate, 0.5f)));
    ASSERT_EQ(buffer->SetVolume(-400), DS_OK);
    dsound_stream::SetLineGain(dsound_stream::Line::Synthesizer, 0.5f);
    dsound_stream::SetLineGain(dsound_stream::Line::Wave, 0.0f); // not this stream's line
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // -400 is -4 dB, a factor of 10^(-4/20) = 0.630957, and the line halves that again: about
    // 0.158. Index 18 is the left side of frame 9, the last one rendered.
    EXPECT_NEAR(Render(10)[18], 0.5f * 0.630957f * 0.5f, 1e-6f);
    ASSERT_EQ(buffer->Stop(), DS_OK);

    // A square gargle at 50 Hz: on for the first 10 ms of each period, off for the next.
    const DSEFFECTDESC gargle{sizeof(DSEFFECTDESC), 0, GUID_DSFX_STANDARD_GARGLE, 0, 0};
    ASSERT_EQ(buffer->SetFX(1, &gargle, nullptr), DS_OK);
    IDirectSoundFXGargle8* effect = nullptr;
    ASSERT_EQ(buffer->GetObjectInPath(GUID_All_Objects, 0, IID_IDirectSoundFXGargle8,
                                      reinterpret_cast<LPVOID*>(&effect)),
              DS_OK);
    const DSFXGargle square{50, DSFXGARGLE_WAVE_SQUARE};
    ASSERT_EQ(effect->SetAllParameters(&square), DS_OK);
    effect->Release();
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // At 22050 Hz one 50 Hz period is 441 frames. Frame 100 is about 4.5 ms in, within the on
    // half, and frame 330 about 15 ms in, within the off half. The source holds a full second, so
    // the silence cannot come from its end.
    const std::vector<float> left = Channel(Render(441), 0);
    EXPECT_GT(left[100], 0.0f);
    EXPECT_EQ(left[330], 0.0f);
}

} // namespace
