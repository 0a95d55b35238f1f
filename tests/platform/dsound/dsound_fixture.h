// A DirectSound object on the memory output, buffers made from samples, and the measures
// the tests take of what the mixer renders.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "dsound/dsound.h"
#include "dsound/dsound_testing.h"

namespace dsound_test {

// With 2 channels of 16 bits a block is 4 bytes, so 22050 Hz gives 88200 bytes a second.
// MakeBuffer turns frames into bytes with the same nBlockAlign.
inline WAVEFORMATEX PcmFormat(DWORD rate, WORD channels, WORD bits = 16) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

// The clamp comes before the scaling, so a level past 1 cannot wrap around in 16 bits. The result
// stays within -32767 and 32767, and lround takes halves away from zero: 0.5 gives 16383.5, stored
// as 16384.
inline std::int16_t ToSample(float value) {
    return static_cast<std::int16_t>(std::lround(std::fmax(-1.0f, std::fmin(value, 1.0f)) * 32767));
}

// A sine of `hertz` at `amplitude`, `frames` long.
inline std::vector<float> Sine(float hertz, float amplitude, DWORD rate, std::size_t frames) {
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = amplitude * std::sin(2 * std::numbers::pi_v<float> * hertz *
                                          static_cast<float>(i) / static_cast<float>(rate));
    }
    return samples;
}

// Every other sample of an interleaved stereo block: channel 0 (left) or 1 (right).
inline std::vector<float> Channel(const std::vector<float>& stereo, int channel) {
    std::vector<float> out(stereo.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = stereo[2 * i + channel];
    }
    return out;
}

// The amplitude of the component at `hertz` (a single-bin DFT with a Hann window).
inline double ToneAmplitude(const std::vector<float>& samples, double hertz, double rate) {
    double re = 0;
    double im = 0;
    double windowSum = 0;
    const auto n = static_cast<double>(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The window falls to zero at the ends, so a tone that doesn't fit a whole number of
        // cycles into the samples leaks little into other frequencies.
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / n);
        const double phase = 2 * std::numbers::pi * hertz * static_cast<double>(i) / rate;
        re += w * samples[i] * std::cos(phase);
        im += w * samples[i] * std::sin(phase);
        windowSum += w;
    }
    // A real sine puts half its amplitude at +hertz and half at -hertz, hence the 2. Dividing by
    // the window's sum undoes its attenuation. An empty vector gives 0/0, which is NaN.
    return 2 * std::sqrt(re * re + im * im) / windowSum;
}

// A `from` past the end gives 0. Tests pass it to skip the time an effect needs to settle.
inline float Peak(const std::vector<float>& samples, std::size_t from = 0) {
    float peak = 0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        peak = std::fmax(peak, std::fabs(samples[i]));
    }
    return peak;
}

// A DirectSound object on a memory output, with buffers it releases at the end.
class Mixing {
public:
    Mixing() = default;
    // Copying is off because two copies would release the same interface pointers in Close.
    Mixing(const Mixing&) = delete;
    Mixing& operator=(const Mixing&) = delete;
    ~Mixing() { Close(); }

    // A memory output at `rate` Hz.
    void Open(DWORD rate) {
        // The output kind is chosen first, so that the object created next finds the memory output
        // in place.
        dsound_testing::SetOutputKind(dsound_testing::OutputKind::Memory);
        ASSERT_EQ(DirectSoundCreate8(nullptr, &ds_, nullptr), DS_OK);
        // No window is involved: the fixture's own address serves as a handle that isn't null.
        ASSERT_EQ(ds_->SetCooperativeLevel(reinterpret_cast<HWND>(this), DSSCL_PRIORITY), DS_OK);
        // The primary buffer is described with no size and no format. Its format comes from
        // SetFormat below.
        DSBUFFERDESC description{sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, {}};
        ASSERT_EQ(ds_->CreateSoundBuffer(&description, &primary_, nullptr), DS_OK);
        const WAVEFORMATEX format = PcmFormat(rate, 2);
        ASSERT_EQ(primary_->SetFormat(&format), DS_OK);
    }

    // Releases the buffers before the object that made them and resets the testing state last.
    // Emptying the vector and nulling the pointers lets it run twice, as it does when TearDown and
    // then the destructor call it.
    void Close() {
        for (IDirectSoundBuffer8* buffer : buffers_) {
            buffer->Release();
        }
        buffers_.clear();
        if (primary_ != nullptr) {
            primary_->Release();
            primary_ = nullptr;
        }
        if (ds_ != nullptr) {
            ds_->Release();
            ds_ = nullptr;
        }
        dsound_testing::Reset();
    }

    // A secondary buffer of `frames` silent frames.
    IDirectSoundBuffer8* MakeBuffer(const WAVEFORMATEX& format, DWORD frames, DWORD flags) {
        DSBUFFERDESC description{sizeof(DSBUFFERDESC),
                                 flags,
                                 frames * format.nBlockAlign,
                                 0,
                                 const_cast<WAVEFORMATEX*>(&format),
                                 {}};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(ds_->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
        if (buffer == nullptr) {
            return nullptr;
        }
        IDirectSoundBuffer8* buffer8 = nullptr;
        EXPECT_EQ(
            buffer->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<LPVOID*>(&buffer8)),
            DS_OK);
        // QueryInterface added a reference of its own, so the first one is dropped here. The one
        // left belongs to `buffers_` and Close releases it; a test must not release the buffer
        // itself.
        buffer->Release();
        buffers_.push_back(buffer8);
        return buffer8;
    }

    // A 16-bit buffer holding `samples` (interleaved when `channels` is 2).
    IDirectSoundBuffer8* MakeBuffer(const std::vector<float>& samples, DWORD rate, WORD channels,
                                    DWORD flags) {
        const WAVEFORMATEX format = PcmFormat(rate, channels);
        IDirectSoundBuffer8* buffer =
            MakeBuffer(format, static_cast<DWORD>(samples.size() / channels), flags);
        if (buffer != nullptr) {
            Fill(buffer, samples);
        }
        return buffer;
    }

    static void Fill(IDirectSoundBuffer8* buffer, const std::vector<float>& samples) {
        LPVOID part = nullptr;
        DWORD bytes = 0;
        // DSBLOCK_ENTIREBUFFER locks from the start to the end in one piece, so no second part is
        // asked for.
        ASSERT_EQ(buffer->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        // The copy below relies on this equality: two bytes a sample, with `samples` filling the
        // buffer exactly.
        ASSERT_EQ(bytes, samples.size() * 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const std::int16_t sample = ToSample(samples[i]);
            std::memcpy(static_cast<std::uint8_t*>(part) + 2 * i, &sample, 2);
        }
        ASSERT_EQ(buffer->Unlock(part, bytes, nullptr, 0), DS_OK);
    }

    std::vector<float> Render(std::size_t frames) { return dsound_testing::Render(ds_, frames); }

    static DWORD Status(IDirectSoundBuffer* buffer) {
        // Starts at a value no test expects, so a call that writes nothing isn't taken for a
        // status of 0.
        DWORD status = 0xFFFFFFFF;
        EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
        return status;
    }

    static DWORD PlayCursor(IDirectSoundBuffer* buffer) {
        DWORD play = 0xFFFFFFFF;
        EXPECT_EQ(buffer->GetCurrentPosition(&play, nullptr), DS_OK);
        return play;
    }

protected:
    IDirectSound8* ds_ = nullptr;
    IDirectSoundBuffer* primary_ = nullptr;
    std::vector<IDirectSoundBuffer8*> buffers_;
};

// Opens nothing itself: a derived fixture calls Open with its rate in SetUp.
class DirectSoundTest : public testing::Test, public Mixing {
protected:
    void TearDown() override { Close(); }
};

} // namespace dsound_test

namespace dsound_test {
// What a float sample reads back as after a trip through a 16-bit buffer.
inline float Stored(float value) {
    // Samples are scaled by 32767 on the way in and divided by 32768 on the way out, so full scale
    // returns as 32767/32768, about 0.99997, while 0.5 returns exactly. Expected levels use this
    // instead of the raw value.
    return static_cast<float>(ToSample(value)) / 32768.0f;
}
} // namespace dsound_test
