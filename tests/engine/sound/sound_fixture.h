// What the sound tests build: sample data, sound packs and RIFF images written by the test, and
// the sound module running on DirectSound's memory output in a program folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dsound/dsound.h"
#include "dsound/dsound_testing.h"
#include "engine/frame/program_folder.h"
#include "formats/qwx.h"
#include "frame/app_settings.h"
#include "frame/log.h"
#include "sound/sound.h"
#include "sound/sound_thread.h"
#include "support/file_text.h"
#include "win32/win32_testing.h"

namespace sound_test {

constexpr DWORD kWaitMs = 10000;

using Bytes = std::vector<std::uint8_t>;

// 16-bit PCM as WAVEFORMATEX.
inline WAVEFORMATEX Pcm16(DWORD rate, WORD channels) {
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.nBlockAlign = static_cast<WORD>(channels * 2);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    format.wBitsPerSample = 16;
    return format;
}

// The 16 bytes of a PCM "fmt " chunk.
inline Bytes PcmFormatBytes(DWORD rate, WORD channels) {
    const WAVEFORMATEX format = Pcm16(rate, channels);
    Bytes bytes(16);
    std::memcpy(bytes.data(), &format, 16);
    return bytes;
}

// `count` 16-bit samples, different for every `seed`, none of them 0.
inline std::vector<std::int16_t> Samples(std::size_t count, int seed) {
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<std::int16_t>(1000 + seed * 317 + static_cast<int>(i % 97) * 89);
    }
    return samples;
}

inline Bytes AsBytes(const std::vector<std::int16_t>& samples) {
    Bytes bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// A RIFF image, chunk by chunk; odd chunks get their pad byte.
class Riff {
public:
    Riff& Chunk(const char* id, const Bytes& content) {
        return SizedChunk(id, static_cast<std::uint32_t>(content.size()), content);
    }
    // A chunk whose size field says `size`, whatever follows it.
    Riff& SizedChunk(const char* id, std::uint32_t size, const Bytes& content) {
        body_.insert(body_.end(), id, id + 4);
        PutU32(body_, size);
        body_.insert(body_.end(), content.begin(), content.end());
        if (content.size() % 2 != 0) {
            body_.push_back(0);
        }
        return *this;
    }
    Riff& RiffSize(std::uint32_t size) {
        riffSize_ = size;
        sizeSet_ = true;
        return *this;
    }
    Riff& Magic(const char* magic) {
        magic_ = magic;
        return *this;
    }
    Riff& Form(const char* form) {
        form_ = form;
        return *this;
    }
    Bytes Image() const {
        Bytes image(magic_.begin(), magic_.end());
        PutU32(image, sizeSet_ ? riffSize_ : static_cast<std::uint32_t>(4 + body_.size()));
        image.insert(image.end(), form_.begin(), form_.end());
        image.insert(image.end(), body_.begin(), body_.end());
        return image;
    }

private:
    static void PutU32(Bytes& bytes, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    Bytes body_;
    std::string magic_ = "RIFF";
    std::string form_ = "WAVE";
    std::uint32_t riffSize_ = 0;
    bool sizeSet_ = false;
};

// A WAVE image of 16-bit PCM samples.
inline Bytes WaveImage(DWORD rate, WORD channels, const std::vector<std::int16_t>& samples) {
    return Riff()
        .Chunk("fmt ", PcmFormatBytes(rate, channels))
        .Chunk("data", AsBytes(samples))
        .Image();
}

// A sound pack, entry by entry.
class Pack {
public:
    // An entry named by its 32 raw bytes (a name of 32 characters has no zero).
    Pack& RawEntry(const std::string& name32, std::uint32_t size, const WAVEFORMATEX& format,
                   const Bytes& data) {
        formats::qwx::EntryHeader header;
        for (std::size_t i = 0; i < header.name.size() && i < name32.size(); ++i) {
            header.name[i] = name32[i];
        }
        header.dataSize = size;
        header.format = {format.wFormatTag,      format.nChannels,   format.nSamplesPerSec,
                         format.nAvgBytesPerSec, format.nBlockAlign, format.wBitsPerSample,
                         format.cbSize};
        const auto bytes = formats::qwx::EncodeEntryHeader(header);
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        return *this;
    }
    Pack& Entry(const std::string& name, const WAVEFORMATEX& format, const Bytes& data) {
        return RawEntry(name, static_cast<std::uint32_t>(data.size()), format, data);
    }
    Pack& Magic(std::uint8_t fourth) {
        bytes_[3] = fourth;
        return *this;
    }
    const Bytes& Data() const { return bytes_; }

private:
    Bytes bytes_ = {'Q', 'W', 'X', 0};
};

inline std::string AsString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The gain DirectSound gives a volume in hundredths of a decibel.
inline double GainOf(LONG millibels) {
    return std::pow(10.0, millibels / 2000.0);
}

// The sound module on DirectSound's memory output (44100 Hz once the primary buffer's format
// is set), logging into debug.log of a fresh program folder, with a main window handle for
// the cooperative level. Boxes are captured.
class SoundModule {
public:
    SoundModule() {
        dsound_testing::SetOutputKind(dsound_testing::OutputKind::Memory);
        win32_testing::SetMessageBoxHook([this](const win32_testing::MessageBoxCall& call) {
            boxes.push_back(call);
            return IDOK;
        });
        SetWindowHandle(reinterpret_cast<HWND>(&windowStandIn_));
        EXPECT_EQ(SetLogFile("debug.log"), 1);
    }
    ~SoundModule() {
        DestroyDirectSound();
        SetWindowHandle(nullptr);
        win32_testing::SetMessageBoxHook({});
        win32_testing::ClearAddedResources();
        dsound_testing::Reset();
    }
    SoundModule(const SoundModule&) = delete;
    SoundModule& operator=(const SoundModule&) = delete;

    void Start() { ASSERT_EQ(InitializeDirectSound(), 1); }

    // Writes a file into the program folder.
    void WriteFile(const std::string& name, const Bytes& bytes) {
        ASSERT_TRUE(test_support::WriteFileBytes(folder.File(name), AsString(bytes)));
    }
    std::string LogText() const {
        return test_support::ReadFileBytes(folder.File("debug.log")).value_or("");
    }
    // The next frames of the output, interleaved left and right.
    std::vector<float> Render(std::size_t frames) {
        return dsound_testing::Render(GetDirectSound(), frames);
    }

    // A sound made and loaded from a pack (waits for the load).
    CSound* LoadFromPack(const char* pack, const char* entry) {
        CSound* sound = CreateSoundFromPack(pack, entry);
        WaitSoundIdle();
        return sound;
    }

    test_support::ProgramFolder folder;
    std::vector<win32_testing::MessageBoxCall> boxes;

private:
    int windowStandIn_ = 0;
};

// Returns once the sound thread has served everything, a loop notify that the mixer has just
// set included: a command posted now is done only after it.
inline void WaitSoundThreadServed() {
    SoundCommand nothing;
    nothing.code = kSoundNothing;
    PostSoundCommand(&nothing);
    WaitSoundIdle();
}

// The output frames of `samples` (mono or stereo 16-bit at the output's rate) played at
// `millibels`: left and right interleaved.
inline std::vector<float> Expected(const std::vector<std::int16_t>& samples, int channels,
                                   LONG millibels, std::size_t frames, std::size_t from = 0) {
    const double gain = GainOf(millibels);
    std::vector<float> out;
    for (std::size_t i = 0; i < frames; ++i) {
        for (int side = 0; side < 2; ++side) {
            const std::size_t index = (from + i) * channels + (channels == 2 ? side : 0);
            out.push_back(static_cast<float>(samples[index] / 32768.0 * gain));
        }
    }
    return out;
}

// Compares rendered frames, sample by sample, within float rounding.
inline void ExpectFrames(const std::vector<float>& rendered, const std::vector<float>& expected,
                         const char* what) {
    ASSERT_EQ(rendered.size(), expected.size()) << what;
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        ASSERT_NEAR(rendered[i], expected[i], 2e-6) << what << ", sample " << i;
    }
}

} // namespace sound_test
