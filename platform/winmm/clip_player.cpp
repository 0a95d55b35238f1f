// Clips and their plays through the mixer's stream buffers.

#include <algorithm>
#include <atomic>
#include <cstring>

#include "clip_player.h"

namespace winmm_internal {
namespace {

// Supplies clips as float samples and streams them through DirectSound buffers. ClipPlayer::Play
// wraps a stretch of the clip in a Source, which the mixer's thread reads while other threads
// follow its atomic progress. While a Source exists it owns the position; Halt copies that back
// into position_ and drops the Source. A play that runs out signals the Wakeup, and TakeEnd then
// finishes it.
constexpr float kScale16 = 1.0f / 32768.0f;
constexpr float kScale8 = 1.0f / 128.0f;

class WaveClip final : public Clip {
public:
    // The frame size is read from wave_, since wave has been moved from by then; this relies on
    // wave_ being declared before frameBytes_. Stereo at 16 bits gives 2 * 2 = 4 bytes.
    explicit WaveClip(WaveData wave)
        : wave_(std::move(wave)), frameBytes_(std::size_t{wave_.channels} * (wave_.bits / 8)) {}

    WORD Channels() const override { return wave_.channels; }
    DWORD Rate() const override { return wave_.rate; }
    // Integer division leaves out an incomplete frame at the end of the data.
    std::uint64_t Frames() const override { return wave_.samples.size() / frameBytes_; }
    void Fill(float* samples, std::uint64_t first, std::size_t count) const override {
        const std::size_t values = count * wave_.channels;
        const std::uint8_t* from = wave_.samples.data() + first * frameBytes_;
        if (wave_.bits == 16) {
            for (std::size_t i = 0; i < values; ++i) {
                std::int16_t value = 0;
                // Copied bytewise because the sample bytes need not be aligned for a 16-bit read.
                // The scale maps -32768 to -1.0 and 32767 to just under 1.0.
                std::memcpy(&value, from + 2 * i, 2);
                samples[i] = static_cast<float>(value) * kScale16;
            }
        } else {
            // 8-bit samples are unsigned around 128.
            for (std::size_t i = 0; i < values; ++i) {
                // 0 becomes -1.0, 128 becomes 0.0 and 255 becomes about 0.992.
                samples[i] = static_cast<float>(static_cast<int>(from[i]) - 128) * kScale8;
            }
        }
    }

private:
    const WaveData wave_;
    const std::size_t frameBytes_;
};

class SilentClip final : public Clip {
public:
    SilentClip(DWORD rate, WORD channels, std::uint64_t frames)
        : rate_(rate), channels_(channels), frames_(frames) {}

    WORD Channels() const override { return channels_; }
    DWORD Rate() const override { return rate_; }
    std::uint64_t Frames() const override { return frames_; }
    void Fill(float* samples, std::uint64_t /*first*/, std::size_t count) const override {
        std::fill_n(samples, count * channels_, 0.0f);
    }

private:
    const DWORD rate_;
    const WORD channels_;
    const std::uint64_t frames_;
};

} // namespace

std::shared_ptr<const Clip> MakeWaveClip(WaveData wave) {
    return std::make_shared<WaveClip>(std::move(wave));
}

std::shared_ptr<const Clip> MakeSilentClip(DWORD rate, WORD channels, std::uint64_t frames) {
    return std::make_shared<SilentClip>(rate, channels, frames);
}

// Adding 999 rounds up. At 44100 Hz, 1 ms is 44.1 frames and becomes 45, which MillisecondsOf
// turns back into 1; rounding down to 44 would read back as 0.
std::uint64_t FramesOf(DWORD milliseconds, DWORD rate) {
    return (std::uint64_t{milliseconds} * rate + 999) / 1000;
}

// Rounds down, and caps at the largest DWORD instead of wrapping. The rate must not be 0.
DWORD MillisecondsOf(std::uint64_t frames, DWORD rate) {
    return static_cast<DWORD>(std::min<std::uint64_t>(frames * 1000 / rate, 0xFFFFFFFFu));
}

// One play: hands the mixer frames [from, to) of the clip and wakes the watcher when it has
// handed out the last one. Read runs on the mixer's thread; the others read its progress.
class ClipPlayer::Source final : public dsound_stream::Source {
public:
    Source(std::shared_ptr<const Clip> clip, std::uint64_t from, std::uint64_t to,
           std::shared_ptr<Wakeup> wakeup)
        : clip_(std::move(clip)), to_(to), wakeup_(std::move(wakeup)), next_(from) {}

    std::size_t Read(float* samples, std::size_t frames) override {
        // Relaxed is enough here, as Read is the only writer of next_.
        const std::uint64_t next = next_.load(std::memory_order_relaxed);
        // The subtraction is unsigned, so a Source needs from <= to. At the end the count is 0 and
        // nothing more is filled.
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(frames, to_ - next));
        clip_->Fill(samples, next, count);
        next_.store(next + count, std::memory_order_release);
        // The end shows only when a read asks for more than is left. With 1000 frames read 500 at
        // a time, the second read is still full, and the third returns 0 and signals. The exchange
        // keeps later short reads from signalling again.
        if (count < frames && !ended_.exchange(true) && wakeup_ != nullptr) {
            wakeup_->Signal();
        }
        return count;
    }

    std::uint64_t Next() const { return next_.load(std::memory_order_acquire); }
    std::uint64_t To() const { return to_; }
    bool Ended() const { return ended_.load(std::memory_order_acquire); }

private:
    const std::shared_ptr<const Clip> clip_;
    const std::uint64_t to_;
    const std::shared_ptr<Wakeup> wakeup_;
    std::atomic<std::uint64_t> next_;
    std::atomic<bool> ended_{false};
};

ClipPlayer::ClipPlayer(std::shared_ptr<const Clip> clip, dsound_stream::Line line)
    : clip_(std::move(clip)), line_(line) {}

ClipPlayer::~ClipPlayer() {
    Halt();
}

bool ClipPlayer::Play(const Playback& playback, std::uint64_t to) {
    // Brings position_ up to where the old play had come, which is where the new Source starts.
    Halt();
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = clip_->Channels();
    format.nSamplesPerSec = clip_->Rate();
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(format.nChannels * 2);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    const DSBUFFERDESC description{sizeof(DSBUFFERDESC), 0, 0, 0, &format, {}};
    auto source =
        std::make_shared<Source>(clip_, position_, std::min(to, clip_->Frames()), playback.wakeup);
    ComRef<IDirectSoundBuffer8> buffer;
    // The buffer and source stay local until the buffer is playing. On failure the members remain
    // empty, so Playing() is false and the position is unchanged.
    if (FAILED(dsound_stream::CreateStreamBuffer(playback.directSound, description, source, line_,
                                                 buffer.Put())) ||
        FAILED(buffer->Play(0, 0, 0))) {
        return false;
    }
    buffer_ = std::move(buffer);
    source_ = std::move(source);
    return true;
}

// Stops the buffer before reading the Source's progress into position_. The position counts frames
// handed to the mixer. With no play running it changes nothing, so it can be called repeatedly.
void ClipPlayer::Halt() {
    if (buffer_) {
        buffer_->Stop();
        buffer_.Reset();
    }
    if (source_ != nullptr) {
        position_ = source_->Next();
        source_.reset();
    }
}

// Halt drops the Source, so the same ended play is reported only once.
bool ClipPlayer::TakeEnd() {
    if (source_ == nullptr || !source_->Ended()) {
        return false;
    }
    Halt();
    return true;
}

std::uint64_t ClipPlayer::Position() const {
    return source_ != nullptr ? source_->Next() : position_;
}

void ClipPlayer::SetPosition(std::uint64_t frame) {
    // Must come before the assignment, because Halt writes the old play's progress into position_
    // and would overwrite the new value.
    Halt();
    position_ = std::min(frame, clip_->Frames());
}

} // namespace winmm_internal
