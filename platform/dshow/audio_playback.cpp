// Audio heard through the renderer: the decoder as the source of a stream buffer.

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "dshow/dshow_media.h"
#include "dsound/dsound_stream.h"
#include "renderer.h"

namespace dshow_media {
namespace {

// Plays a decoder through a DirectSound stream buffer. Create wraps the decoder in a
// DecoderSource, which the mixer pulls for samples, while Seek and Position reach the same decoder
// from the caller's side; the source's mutex keeps them apart. Run and Stop act only on the
// buffer, so the decoder's position is kept between them. The end of the audio is reported through
// onEnd from inside the pull, and the buffer goes on with silence.
constexpr DWORD kBufferFlags = DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN |
                               DSBCAPS_CTRLFREQUENCY | DSBCAPS_GLOBALFOCUS |
                               DSBCAPS_GETCURRENTPOSITION2;

// The decoder in the mixer's pull. Past the end it plays silence (the buffer keeps
// playing), so that a seek back makes it heard again at once.
class DecoderSource final : public dsound_stream::Source {
public:
    DecoderSource(std::unique_ptr<AudioDecoder> decoder, std::function<void()> onEnd)
        : decoder_(std::move(decoder)), onEnd_(std::move(onEnd)), channels_(decoder_->Channels()) {}

    std::size_t Read(float* samples, std::size_t frames) override {
        bool endedNow = false;
        std::size_t got = 0;
        {
            // The pull does not wait for a Seek or Position in progress: it plays silence this
            // once and leaves the decoder where it is.
            std::unique_lock lock(lock_, std::try_to_lock);
            if (lock.owns_lock() && !ended_) {
                got = decoder_->Read(samples, frames);
                // Asked for 480 and given 300, it zeroes frames 300 to 479 below and reports the
                // end.
                if (got < frames) {
                    ended_ = true;
                    endedNow = true;
                }
            }
        }
        std::fill(samples + got * channels_, samples + frames * channels_, 0.0f);
        // Called with the lock released, so the callback may call Seek or Position, which take the
        // same mutex. Later pulls find ended_ set and do not report again until a Seek clears it.
        if (endedNow && onEnd_) {
            onEnd_();
        }
        return frames;
    }

    void Seek(REFERENCE_TIME time) {
        std::lock_guard lock(lock_);
        decoder_->Seek(time);
        ended_ = false;
    }

    REFERENCE_TIME Position() {
        std::lock_guard lock(lock_);
        return decoder_->Position();
    }

private:
    std::mutex lock_;
    const std::unique_ptr<AudioDecoder> decoder_;
    const std::function<void()> onEnd_;
    // Read from decoder_ in the constructor, so it must stay declared after it.
    const std::size_t channels_;
    bool ended_ = false;
};

} // namespace

struct AudioPlayback::State {
    std::shared_ptr<dshow_internal::Renderer> renderer;
    std::shared_ptr<DecoderSource> source;
    IDirectSoundBuffer8* buffer = nullptr;
    DWORD rate = 0;
    REFERENCE_TIME duration = 0;

    // Runs before source and renderer are let go, so the buffer is stopped and released first.
    ~State() {
        if (buffer != nullptr) {
            buffer->Stop();
            buffer->Release();
        }
    }
};

AudioPlayback::AudioPlayback(std::unique_ptr<State> state) : state_(std::move(state)) {}
AudioPlayback::~AudioPlayback() = default;

std::unique_ptr<AudioPlayback> AudioPlayback::Create(std::unique_ptr<AudioDecoder> decoder,
                                                     std::function<void()> onEnd,
                                                     HRESULT* failure) {
    auto state = std::make_unique<State>();
    state->renderer = dshow_internal::Renderer::Acquire(failure);
    if (state->renderer == nullptr || decoder == nullptr) {
        return nullptr;
    }
    // Taken before the decoder moves into the source; later these are read without its lock.
    state->rate = decoder->Rate();
    state->duration = decoder->Duration();
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = decoder->Channels();
    format.nSamplesPerSec = decoder->Rate();
    format.wBitsPerSample = 16;
    // Stereo at 44100 gives blocks of 4 bytes and 176400 bytes a second.
    format.nBlockAlign = static_cast<WORD>(2 * format.nChannels);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    const DSBUFFERDESC description{sizeof(DSBUFFERDESC), kBufferFlags, 0, 0, &format, {}};
    state->source = std::make_shared<DecoderSource>(std::move(decoder), std::move(onEnd));
    const HRESULT made =
        dsound_stream::CreateStreamBuffer(state->renderer->DirectSound(), description,
                                          state->source, dsound_stream::Line::Wave, &state->buffer);
    if (FAILED(made)) {
        *failure = made;
        return nullptr;
    }
    *failure = S_OK;
    return std::unique_ptr<AudioPlayback>(new AudioPlayback(std::move(state)));
}

void AudioPlayback::Run() {
    state_->buffer->Play(0, 0, DSBPLAY_LOOPING);
}

void AudioPlayback::Stop() {
    state_->buffer->Stop();
}

void AudioPlayback::Seek(REFERENCE_TIME time) {
    state_->source->Seek(time);
}

REFERENCE_TIME AudioPlayback::Position() {
    return state_->source->Position();
}

REFERENCE_TIME AudioPlayback::Duration() const {
    return state_->duration;
}

DWORD AudioPlayback::Rate() const {
    return state_->rate;
}

HRESULT AudioPlayback::SetVolume(LONG volume) {
    return state_->buffer->SetVolume(volume);
}

HRESULT AudioPlayback::SetPan(LONG pan) {
    return state_->buffer->SetPan(pan);
}

HRESULT AudioPlayback::SetRate(double rate) {
    // Based on the decoder's rate, not the current frequency, so calls do not add up: 1.5 at 44100
    // gives 66150.
    const double hertz = std::round(rate * state_->rate);
    // Written as a negated test so that NaN is refused too.
    if (!(hertz >= DSBFREQUENCY_MIN && hertz <= DSBFREQUENCY_MAX)) {
        return DSERR_INVALIDPARAM;
    }
    return state_->buffer->SetFrequency(static_cast<DWORD>(hertz));
}

} // namespace dshow_media
