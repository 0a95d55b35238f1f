// Secondary buffers: their memory (or a stream), play state, volume, pan and frequency,
// effects and position notifications, all kept in their voice under the mixer's lock.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "device.h"
#include "dsp.h"
#include "effect.h"
#include "sample_format.h"
#include "test_failures.h"
#include "voice.h"

namespace dsound_internal {
namespace {

// Implements buffers over their own memory or over a stream as a layer that checks arguments and
// then drives one Voice. The voice and the state that goes with it are guarded by the mixer's
// lock, which is taken after the checks that don't need it. The two create functions validate the
// description first and return an object whose single reference belongs to the caller. Stream
// buffers share the class but refuse the calls that need memory or positions.
constexpr DWORD kSecondaryFlags =
    DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
    DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLFX | DSBCAPS_STICKYFOCUS |
    DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
// DSEFFECTDESC as a 32-bit program fills it in.
constexpr DWORD kEffectDescriptionSize32 = 32;
constexpr DWORD kMostNotifications = 100000;

// Stop calls this after it has released the mixer's lock, so a thread woken by an event can call
// back into the buffer without first waiting for that lock.
void SetEvents(const std::vector<HANDLE>& events) {
    for (HANDLE event : events) {
        SetEvent(event);
    }
}

// Deleted only through Release, as the destructor is private. Both interfaces share one reference
// count, so a pointer to either keeps the whole buffer alive.
class SecondaryBuffer final : public IDirectSoundBuffer8, public IDirectSoundNotify {
public:
    // Over `bytes` of its own silent memory.
    SecondaryBuffer(std::shared_ptr<Mixer> mixer, DWORD flags, const SampleFormat& format,
                    DWORD bytes)
        : mixer_(std::move(mixer)), flags_(flags), format_(format), bytes_(bytes),
          memory_(std::make_unique<std::uint8_t[]>(bytes)) {
        // 8-bit samples are unsigned with their middle at 0x80, while 16-bit ones are signed
        // around 0, so the byte that means silence depends on the format.
        std::memset(memory_.get(), format.bitsPerSample == 8 ? 0x80 : 0, bytes);
        // Uses mixer_, because the parameter has been moved from. The voice is given the bare
        // memory pointer, so memory_ has to outlive it.
        voice_.emplace(*mixer_, format, memory_.get(), bytes, dsound_stream::Line::Wave);
    }
    // Over a stream.
    SecondaryBuffer(std::shared_ptr<Mixer> mixer, DWORD flags, const SampleFormat& format,
                    std::shared_ptr<dsound_stream::Source> source, dsound_stream::Line line)
        : mixer_(std::move(mixer)), flags_(flags), format_(format) {
        // memory_ stays null and bytes_ 0 on this path, which is what makes IsStream true.
        voice_.emplace(*mixer_, format, std::move(source), line);
    }
    SecondaryBuffer(const SecondaryBuffer&) = delete;
    SecondaryBuffer& operator=(const SecondaryBuffer&) = delete;

    HRESULT QueryInterface(REFIID interfaceId, LPVOID* result) override {
        if (result == nullptr) {
            return E_INVALIDARG;
        }
        *result = nullptr;
        if (interfaceId == IID_IDirectSoundBuffer8 &&
            ShouldFail(dsound_testing::Call::QueryBuffer8)) {
            return E_NOINTERFACE;
        }
        // IUnknown goes through the IDirectSoundBuffer8 base whichever interface is asked, since
        // COM programs compare IUnknown pointers to tell whether two interfaces are the same
        // object.
        if (interfaceId == IID_IDirectSoundBuffer8 || interfaceId == IID_IDirectSoundBuffer ||
            interfaceId == IID_IUnknown) {
            *result = static_cast<IDirectSoundBuffer8*>(this);
        } else if (interfaceId == IID_IDirectSoundNotify &&
                   (flags_ & DSBCAPS_CTRLPOSITIONNOTIFY) != 0) {
            *result = static_cast<IDirectSoundNotify*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override {
        if (IsStream()) {
            return DSERR_INVALIDCALL;
        }
        std::lock_guard lock(mixer_->Lock());
        // The voice counts frames and the caller bytes: play frame 100 of 16-bit stereo is
        // reported as 400. Both cursors are read in one hold of the lock, so they belong to the
        // same moment.
        const auto align = static_cast<DWORD>(format_.blockAlign);
        if (playCursor != nullptr) {
            *playCursor = voice_->PlayFrame() * align;
        }
        if (writeCursor != nullptr) {
            *writeCursor = voice_->WriteFrame() * align;
        }
        return DS_OK;
    }

    HRESULT GetStatus(DWORD* status) override {
        if (status == nullptr) {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard lock(mixer_->Lock());
        *status = 0;
        if (voice_->IsPlaying()) {
            *status = DSBSTATUS_PLAYING | (voice_->IsLooping() ? DSBSTATUS_LOOPING : 0);
        }
        return DS_OK;
    }

    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, DWORD* bytes1, LPVOID* part2,
                 DWORD* bytes2, DWORD flags) override {
        if (IsStream() || ShouldFail(dsound_testing::Call::Lock)) {
            return DSERR_INVALIDCALL;
        }
        if (part1 == nullptr || bytes1 == nullptr || (part2 != nullptr && bytes2 == nullptr)) {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard lock(mixer_->Lock());
        if ((flags & DSBLOCK_FROMWRITECURSOR) != 0) {
            offset = voice_->WriteFrame() * static_cast<DWORD>(format_.blockAlign);
        }
        if ((flags & DSBLOCK_ENTIREBUFFER) != 0) {
            offset = 0;
            bytes = bytes_;
        }
        // Checked only after the flags have replaced the caller's values. An offset below bytes_
        // also keeps the unsigned bytes_ - offset from wrapping round.
        if (offset >= bytes_ || bytes == 0 || bytes > bytes_) {
            return DSERR_INVALIDPARAM;
        }
        // A range may run past the end and go on at the start. In a buffer of 1000 bytes, offset
        // 900 with 300 bytes gives 100 bytes at 900 as part 1 and 200 bytes at 0 as part 2. A
        // caller that passes no part2 learns from bytes1 that it got only the first piece.
        const DWORD first = std::min(bytes, bytes_ - offset);
        *part1 = memory_.get() + offset;
        *bytes1 = first;
        if (part2 != nullptr) {
            *part2 = bytes > first ? memory_.get() : nullptr;
            *bytes2 = bytes - first;
        }
        // The mixer's lock is not kept while the program writes; this count records the open locks
        // for Unlock and SetFX.
        ++locks_;
        return DS_OK;
    }

    HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) override {
        if (IsStream()) {
            return DSERR_INVALIDCALL;
        }
        const auto* first = static_cast<const std::uint8_t*>(part1);
        const std::uint8_t* begin = memory_.get();
        // Part 1 may start anywhere in the memory but must end within it. Part 2, when given, must
        // be the start of the memory, the one place where Lock puts it.
        if (first < begin || first >= begin + bytes_ ||
            bytes1 > static_cast<DWORD>(begin + bytes_ - first) ||
            (part2 != nullptr && (part2 != begin || bytes2 > bytes_))) {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard lock(mixer_->Lock());
        if (locks_ == 0) {
            return DSERR_INVALIDCALL;
        }
        --locks_;
        return DS_OK;
    }

    HRESULT Play(DWORD reserved, DWORD /*priority*/, DWORD flags) override {
        if (reserved != 0 || (flags & ~DSBPLAY_LOOPING) != 0) {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard lock(mixer_->Lock());
        voice_->Play((flags & DSBPLAY_LOOPING) != 0);
        return DS_OK;
    }

    HRESULT SetCurrentPosition(DWORD position) override {
        if (IsStream()) {
            return DSERR_INVALIDCALL;
        }
        // Rounds down to a whole frame: with 4-byte frames, position 10 seeks to frame 2.
        const DWORD frame = position / static_cast<DWORD>(format_.blockAlign);
        std::lock_guard lock(mixer_->Lock());
        if (frame >= voice_->FrameCount()) {
            return DSERR_INVALIDPARAM;
        }
        voice_->Seek(frame);
        return DS_OK;
    }

    HRESULT SetFormat(const WAVEFORMATEX*) override { return DSERR_INVALIDCALL; }

    HRESULT SetVolume(LONG volume) override {
        if ((flags_ & DSBCAPS_CTRLVOLUME) == 0) {
            return DSERR_CONTROLUNAVAIL;
        }
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard lock(mixer_->Lock());
        // Kept as well as applied, because a later SetPan has to work out the gains from volume
        // and pan together.
        volume_ = volume;
        ApplyGains();
        return DS_OK;
    }

    HRESULT SetPan(LONG pan) override {
        if ((flags_ & DSBCAPS_CTRLPAN) == 0) {
            return DSERR_CONTROLUNAVAIL;
        }
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard lock(mixer_->Lock());
        pan_ = pan;
        ApplyGains();
        return DS_OK;
    }

    HRESULT SetFrequency(DWORD frequency) override {
        if ((flags_ & DSBCAPS_CTRLFREQUENCY) == 0) {
            return DSERR_CONTROLUNAVAIL;
        }
        // DSBFREQUENCY_ORIGINAL is 0, below the allowed range, so it has to be let through
        // separately.
        if (frequency != DSBFREQUENCY_ORIGINAL &&
            (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)) {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard lock(mixer_->Lock());
        voice_->SetFrequency(frequency);
        return DS_OK;
    }

    HRESULT Stop() override {
        std::vector<HANDLE> events;
        {
            std::lock_guard lock(mixer_->Lock());
            voice_->Stop(events);
        }
        SetEvents(events);
        return DS_OK;
    }

    HRESULT SetFX(DWORD count, const DSEFFECTDESC* effects, DWORD* results) override {
        if ((flags_ & DSBCAPS_CTRLFX) == 0) {
            return DSERR_CONTROLUNAVAIL;
        }
        // No effects and a null array together remove the chain; either one without the other is
        // an error.
        if ((count == 0) != (effects == nullptr)) {
            return DSERR_INVALIDPARAM;
        }
        // Every size is checked before any effect is made, so a wrong one leaves `results`
        // untouched.
        for (DWORD i = 0; i < count; ++i) {
            if (effects[i].dwSize != sizeof(DSEFFECTDESC) &&
                effects[i].dwSize != kEffectDescriptionSize32) {
                return DSERR_INVALIDPARAM;
            }
        }
        // The new chain is made outside the mixer's lock (delay lines take memory).
        std::vector<ChainEntry> chain;
        bool failed = false;
        const EffectFormat format{static_cast<float>(format_.rate), format_.channels};
        for (DWORD i = 0; i < count; ++i) {
            std::shared_ptr<Effect> effect;
            DWORD result = DSFXR_LOCSOFTWARE;
            // A failure does not end the loop, so `results` gets an entry for each effect. A
            // demand for hardware fails without creating anything.
            if ((effects[i].dwFlags & DSFX_LOCHARDWARE) != 0) {
                result = DSFXR_FAILED;
            } else if ((effect = CreateStandardEffect(effects[i].guidDSFXClass, format)) ==
                       nullptr) {
                result = DSFXR_UNKNOWN;
            }
            failed = failed || effect == nullptr;
            if (results != nullptr) {
                results[i] = result;
            }
            // Added even when the effect is null, so that chain[i] stays in step with results[i]
            // below.
            chain.push_back({effects[i].guidDSFXClass, std::move(effect)});
        }
        // The chain is taken whole or not at all. If only the second of three effects is unknown,
        // the results end as DSFXR_UNALLOCATED, DSFXR_UNKNOWN, DSFXR_UNALLOCATED, and the chain in
        // use stays as it was.
        if (failed) {
            if (results != nullptr) {
                for (DWORD i = 0; i < count; ++i) {
                    if (chain[i].effect != nullptr) {
                        results[i] = DSFXR_UNALLOCATED;
                    }
                }
            }
            return DSERR_FXUNAVAILABLE;
        }

        std::vector<std::shared_ptr<Effect>> running;
        for (const ChainEntry& entry : chain) {
            running.push_back(entry.effect);
        }
        // Declared after `chain` and so destroyed before it: the mixer's lock is already released
        // when the old entries are dropped.
        std::lock_guard lock(mixer_->Lock());
        // Tested under the same hold of the lock as the swap, so playback or a Lock cannot begin
        // in between.
        if (voice_->IsPlaying() || locks_ > 0) {
            return DSERR_INVALIDCALL;
        }
        // The old chain goes when `chain` does, after the swap.
        chain_.swap(chain);
        voice_->SetEffects(std::move(running));
        return DS_OK;
    }

    HRESULT GetObjectInPath(REFGUID object, DWORD index, REFGUID interfaceId,
                            LPVOID* result) override {
        if (result == nullptr) {
            return DSERR_INVALIDPARAM;
        }
        *result = nullptr;
        std::lock_guard lock(mixer_->Lock());
        DWORD seen = 0;
        for (const ChainEntry& entry : chain_) {
            if (object != GUID_All_Objects && object != entry.effectClass) {
                continue;
            }
            // The index counts matching entries only. With classes A, B, A in the chain, asking
            // for A at index 1 passes the first A (seen becomes 1), skips B and stops at the third
            // entry.
            if (seen++ != index) {
                continue;
            }
            IUnknown* opened = entry.effect->OpenInterface(interfaceId, mixer_);
            if (opened == nullptr) {
                return E_NOINTERFACE;
            }
            *result = opened;
            return DS_OK;
        }
        return DSERR_OBJECTNOTFOUND;
    }

    HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) override {
        if (IsStream()) {
            return DSERR_INVALIDCALL;
        }
        if ((count > 0 && positions == nullptr) || count > kMostNotifications) {
            return DSERR_INVALIDPARAM;
        }
        // Built in full before the lock is taken, so a bad entry leaves the present notifications
        // alone. A count of 0 hands the voice an empty list.
        std::vector<Notification> notifications;
        for (DWORD i = 0; i < count; ++i) {
            const DSBPOSITIONNOTIFY& position = positions[i];
            if (position.hEventNotify == nullptr ||
                (position.dwOffset != DSBPN_OFFSETSTOP && position.dwOffset > bytes_)) {
                return DSERR_INVALIDPARAM;
            }
            // Offsets become whole frames, rounded down: offset 10 with 4-byte frames is frame 2.
            // A stop entry has no position, so it carries frame 0 and is told apart by atStop.
            const bool atStop = position.dwOffset == DSBPN_OFFSETSTOP;
            // The size itself is the end, whatever is left of a frame before it.
            const DWORD frame = atStop ? 0
                                : position.dwOffset == bytes_
                                    ? bytes_ / static_cast<DWORD>(format_.blockAlign)
                                    : position.dwOffset / static_cast<DWORD>(format_.blockAlign);
            notifications.push_back({frame, atStop, position.hEventNotify});
        }
        std::lock_guard lock(mixer_->Lock());
        if (voice_->IsPlaying()) {
            return DSERR_INVALIDCALL;
        }
        voice_->SetNotifications(std::move(notifications));
        return DS_OK;
    }

private:
    struct ChainEntry {
        GUID effectClass;
        std::shared_ptr<Effect> effect;
    };

    ~SecondaryBuffer() {
        // The voice goes under the mixer's lock, while the memory it was given still exists. The
        // guard then lets go before the members are destroyed, when mixer_ may drop the last
        // reference to the mixer and its lock.
        std::lock_guard lock(mixer_->Lock());
        voice_.reset();
    }

    bool IsStream() const { return memory_ == nullptr; }

    // Needs the mixer's lock held by the caller. Volume scales both sides and pan lowers one of
    // them: a volume gain of 0.5 with pan gains of 1.0 and 0.5 sets 0.5 and 0.25.
    void ApplyGains() {
        float left = 1.0f;
        float right = 1.0f;
        PanGains(pan_, left, right);
        const float volume = VolumeGain(volume_);
        voice_->SetGains(volume * left, volume * right);
    }

    const std::shared_ptr<Mixer> mixer_;
    const DWORD flags_;
    const SampleFormat format_;
    const DWORD bytes_ = 0;
    // Null for a stream; IsStream relies on this.
    const std::unique_ptr<std::uint8_t[]> memory_;
    std::atomic<ULONG> references_{1};
    // Under the mixer's lock:
    std::optional<Voice> voice_;
    std::vector<ChainEntry> chain_;
    LONG volume_ = DSBVOLUME_MAX;
    LONG pan_ = DSBPAN_CENTER;
    // Lock calls not yet matched by an Unlock. SetFX refuses to change the chain while it is above
    // 0.
    int locks_ = 0;
};

// The flags and format of a secondary buffer's description; DS_OK when we can make it.
HRESULT CheckDescription(const DSBUFFERDESC& description, SampleFormat& format) {
    const DWORD flags = description.dwFlags;
    // Comes before the mask test, which would also reject this flag but with DSERR_INVALIDPARAM.
    if ((flags & DSBCAPS_LOCHARDWARE) != 0) {
        return DSERR_INVALIDCALL; // there is no hardware mixing
    }
    if ((flags & ~kSecondaryFlags) != 0 || description.lpwfxFormat == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    const std::optional<SampleFormat> read = ReadSampleFormat(*description.lpwfxFormat);
    if (!read) {
        return DSERR_BADFORMAT;
    }
    format = *read;
    return DS_OK;
}

} // namespace

float VolumeGain(LONG volume) {
    return MillibelsToGain(volume);
}

void PanGains(LONG pan, float& left, float& right) {
    // Pan only ever attenuates the side it moves away from: pan 600 gives the left side the gain
    // for -600 and leaves the right at 1.0, and 0 leaves both at 1.0.
    left = pan > 0 ? MillibelsToGain(-pan) : 1.0f;
    right = pan < 0 ? MillibelsToGain(pan) : 1.0f;
}

HRESULT CreateSecondaryBuffer(const std::shared_ptr<Device>& device,
                              const DSBUFFERDESC& description, IDirectSoundBuffer** buffer) {
    if (ShouldFail(dsound_testing::Call::CreateSoundBuffer)) {
        return DSERR_OUTOFMEMORY;
    }
    SampleFormat format;
    if (const HRESULT checked = CheckDescription(description, format); FAILED(checked)) {
        return checked;
    }
    const DWORD bytes = description.dwBufferBytes;
    // The last test makes sure that the memory holds at least one whole frame.
    if (bytes < DSBSIZE_MIN || bytes > DSBSIZE_MAX ||
        bytes < static_cast<DWORD>(format.blockAlign)) {
        return DSERR_INVALIDPARAM;
    }
    // Effects need DSBSIZE_FX_MIN milliseconds of sound to work on.
    const std::uint64_t fxMinimum = static_cast<std::uint64_t>(format.rate) *
                                    static_cast<std::uint64_t>(format.blockAlign) * DSBSIZE_FX_MIN /
                                    1000;
    // For 16-bit stereo at 44100 Hz, DSBSIZE_FX_MIN of 150 makes the minimum 44100 * 4 * 150 /
    // 1000 = 26460 bytes.
    if ((description.dwFlags & DSBCAPS_CTRLFX) != 0 && bytes < fxMinimum) {
        return DSERR_BUFFERTOOSMALL;
    }
    *buffer = static_cast<IDirectSoundBuffer8*>(
        new SecondaryBuffer(device->mixer, description.dwFlags, format, bytes));
    return DS_OK;
}

HRESULT CreateStreamBuffer(const std::shared_ptr<Device>& device, const DSBUFFERDESC& description,
                           std::shared_ptr<dsound_stream::Source> source, dsound_stream::Line line,
                           IDirectSoundBuffer8** buffer) {
    SampleFormat format;
    if (const HRESULT checked = CheckDescription(description, format); FAILED(checked)) {
        return checked;
    }
    // dwBufferBytes is not looked at here, since the sound comes from the source. On every failure
    // *buffer is left as the caller set it.
    if (source == nullptr || line == dsound_stream::Line::Master) {
        return DSERR_INVALIDPARAM;
    }
    *buffer =
        new SecondaryBuffer(device->mixer, description.dwFlags, format, std::move(source), line);
    return DS_OK;
}

} // namespace dsound_internal
