/*
 * Plays one sound from a DirectSound buffer that arrives through FinishLoad; until then the play,
 * volume, pan and effect calls do nothing. Four flags (loaded, playing, loop, paused) carry the
 * state between calls, and since a one-shot sound that ends leaves its playing flag set, IsPlay
 * also asks the buffer. Effect changes halt the buffer, swap the effect and restart a sound that
 * was heard. For loops inside the data, SetLoopNotify arms an event at a byte offset while the
 * sound is stopped, and SeekLoopStart moves the play cursor; both convert seconds through
 * OffsetAt.
 */
#include "sound/sound.h"

#include <cmath>
#include <cstdint>

#include "frame/log.h"
#include "sound/sound_thread.h"
#include "sound/volume_law.h"

namespace {

// DSEFFECTDESC as a 32-bit program fills it in.
constexpr DWORD kEffectDescriptionSize = 32;

// Keeps the low 32 bits of the address for the log: 0x123456789 becomes 0x23456789.
unsigned AddressId(const void* object) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(object));
}

} // namespace

CSound::CSound() {
    LockSoundQueue();
    GetSoundList()->InsertTop(this);
    UnlockSoundQueue();
    Log("○ CreateSound   / ID [0x%08X] / ", AddressId(this));
}

CSound::~CSound() {
    // Runs inside Release, under the queue lock.
    DropBuffer();
    ForgetLoopSound(this);
    Log("● ReleaseSound / ID [0x%08X]\n", AddressId(this));
}

// After the base call the object may be deleted, so only the local count and the free unlock
// function are used.
std::int32_t CSound::Release() {
    LockSoundQueue();
    const std::int32_t count = CListBase::Release(); // 0: this object is gone
    UnlockSoundQueue();
    return count;
}

void CSound::AddRef() {
    LockSoundQueue();
    CListBase::AddRef();
    UnlockSoundQueue();
}

// Stops first, while the buffer still exists. Works on a sound that was never loaded and may be
// called twice.
void CSound::DropBuffer() {
    if (playing_ != 0) {
        Stop();
    }
    if (buffer_ != nullptr) {
        buffer_->Release();
        buffer_ = nullptr;
    }
    loaded_ = 0;
    playing_ = 0;
    loop_ = 0;
    paused_ = 0;
}

// Keeps the caller's reference without an AddRef; DropBuffer releases it. An earlier buffer must
// be dropped first, as the pointer is simply overwritten.
void CSound::FinishLoad(IDirectSoundBuffer8* buffer, const WAVEFORMATEX& format,
                        std::uint32_t dataSize) {
    buffer_ = buffer;
    format_ = format;
    dataSize_ = dataSize;
    loaded_ = 1;
    playing_ = 0;
    loop_ = 0;
    paused_ = 0;
    buffer_->SetCurrentPosition(0);
    // DirectSound counts volume in hundredths of a decibel of attenuation, so 0 is full volume,
    // not silence.
    buffer_->SetVolume(0);
    buffer_->SetPan(0);
}

void CSound::Play(int loop) {
    if (loaded_ == 0) {
        return;
    }
    // Rewinds a sound that was playing, paused or had run out. With playing_ at 0 it returns
    // early, and the cursor stays where SeekLoopStart put it.
    Stop();
    buffer_->Play(0, 0, loop != 0 ? DSBPLAY_LOOPING : 0);
    playing_ = 1;
    loop_ = loop;
    // A new play is not paused: the next Pause pauses it.
    paused_ = 0;
}

void CSound::Stop() {
    if (loaded_ == 0 || playing_ == 0) {
        return;
    }
    buffer_->Stop();
    buffer_->SetCurrentPosition(0);
    playing_ = 0;
    loop_ = 0;
}

int CSound::IsPlay() {
    if (playing_ == 0 || buffer_ == nullptr) {
        return 0;
    }
    DWORD status = 0;
    if (FAILED(buffer_->GetStatus(&status))) {
        return 0;
    }
    return (status & DSBSTATUS_PLAYING) != 0 ? 1 : 0;
}

void CSound::Pause() {
    if (playing_ == 0) {
        return;
    }
    if (paused_ != 0) {
        buffer_->Play(0, 0, loop_ != 0 ? DSBPLAY_LOOPING : 0);
    } else {
        // The buffer's own Stop leaves the cursor in place, so the next Pause goes on from there.
        buffer_->Stop();
    }
    paused_ = paused_ != 0 ? 0 : 1;
}

void CSound::SetVolume(float volume) {
    if (loaded_ != 0) {
        buffer_->SetVolume(VolumeLaw(volume));
    }
}

void CSound::SetPan(float pan) {
    if (loaded_ != 0) {
        buffer_->SetPan(PanLaw(pan));
    }
}

void CSound::RemoveFX() {
    if (loaded_ == 0) {
        return;
    }
    // Only a sound that is heard is restarted: a one-shot sound that has ended keeps its
    // playing flag but stays silent.
    const int wasPlaying = IsPlay();
    // Not the class's Stop: the cursor and the flags survive, so a paused sound can still be
    // resumed.
    buffer_->Stop();
    buffer_->SetFX(0, nullptr, nullptr);
    if (wasPlaying != 0) {
        // loop_ is passed by value, so the Stop inside Play cannot clear it first.
        Play(loop_);
    }
}

void CSound::ApplyEffect(const GUID& effectClass, const GUID& interfaceId, int preset) {
    if (loaded_ == 0) {
        return;
    }
    // Read before Stop, which halts the buffer and clears loop_. DirectSound refuses SetFX on a
    // playing buffer.
    const int wasPlaying = IsPlay();
    const int loop = loop_;
    Stop();
    DSEFFECTDESC description = {};
    description.dwSize = kEffectDescriptionSize;
    description.guidDSFXClass = effectClass;
    buffer_->SetFX(1, &description, nullptr);
    IUnknown* effect = nullptr;
    if (SUCCEEDED(buffer_->GetObjectInPath(GUID_All_Objects, 0, interfaceId,
                                           reinterpret_cast<LPVOID*>(&effect))) &&
        effect != nullptr) {
        // The other effects pass a preset of 0, which is ignored.
        if (interfaceId == IID_IDirectSoundFXI3DL2Reverb8) {
            static_cast<IDirectSoundFXI3DL2Reverb8*>(effect)->SetPreset(static_cast<DWORD>(preset));
        }
        effect->Release();
    }
    if (wasPlaying != 0) {
        Play(loop);
    }
}

void CSound::SetReverbI3DL2(int preset) {
    ApplyEffect(GUID_DSFX_STANDARD_I3DL2REVERB, IID_IDirectSoundFXI3DL2Reverb8, preset);
}

void CSound::SetEcho() {
    ApplyEffect(GUID_DSFX_STANDARD_ECHO, IID_IDirectSoundFXEcho8, 0);
}

void CSound::SetChorus() {
    ApplyEffect(GUID_DSFX_STANDARD_CHORUS, IID_IDirectSoundFXChorus8, 0);
}

void CSound::SetCompressor() {
    ApplyEffect(GUID_DSFX_STANDARD_COMPRESSOR, IID_IDirectSoundFXCompressor8, 0);
}

void CSound::SetDistortion() {
    ApplyEffect(GUID_DSFX_STANDARD_DISTORTION, IID_IDirectSoundFXDistortion8, 0);
}

void CSound::SetFlanger() {
    ApplyEffect(GUID_DSFX_STANDARD_FLANGER, IID_IDirectSoundFXFlanger8, 0);
}

void CSound::SetGargle() {
    ApplyEffect(GUID_DSFX_STANDARD_GARGLE, IID_IDirectSoundFXGargle8, 0);
}

void CSound::SetParamEq() {
    ApplyEffect(GUID_DSFX_STANDARD_PARAMEQ, IID_IDirectSoundFXParamEq8, 0);
}

// Turns seconds into a byte offset on a whole frame. With 176400 bytes a second and blocks of 4,
// 1.5 seconds is 44100 * 1.5 = 66150 frames, or byte 264600.
bool CSound::OffsetAt(float seconds, DWORD* offset) const {
    const DWORD blockAlign = format_.nBlockAlign;
    if (blockAlign == 0) {
        return false;
    }
    // Frames a second in unsigned integer division, times the seconds in single precision,
    // truncated; a negative or unmeasurable time is no offset.
    const float frames = static_cast<float>(format_.nAvgBytesPerSec / blockAlign) * seconds;
    // Written as a negation so that NaN fails too. The upper bound keeps the product within 32
    // bits: with blocks of 4, frames must stay below 1073741824.
    if (!(frames >= 0.0f) || frames >= 4294967296.0f / static_cast<float>(blockAlign)) {
        return false;
    }
    *offset = static_cast<DWORD>(frames) * blockAlign;
    return true;
}

void CSound::SetLoopNotify(float endSeconds, HANDLE event) {
    // DirectSound accepts notification positions only while the buffer is stopped.
    if (loaded_ == 0 || playing_ != 0 || event == nullptr) {
        return;
    }
    DWORD position = 0;
    if (!OffsetAt(endSeconds, &position)) {
        return;
    }
    if (position == 0) {
        position = dataSize_; // the end of the data
    }
    IDirectSoundNotify* notify = nullptr;
    if (FAILED(
            buffer_->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<LPVOID*>(&notify))) ||
        notify == nullptr) {
        return;
    }
    const DSBPOSITIONNOTIFY point = {position, event};
    notify->SetNotificationPositions(1, &point);
    // Only this interface reference goes; the position stays set on the buffer.
    notify->Release();
}

// A time that OffsetAt refuses leaves the cursor where it is.
void CSound::SeekLoopStart(float startSeconds) {
    DWORD position = 0;
    if (loaded_ != 0 && OffsetAt(startSeconds, &position)) {
        buffer_->SetCurrentPosition(position);
    }
}
