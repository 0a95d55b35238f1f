// CSound: one DirectSound secondary buffer with its play state. The sound thread calls its
// operations when it carries out a command (sound_thread.h), with the queue lock held; only
// IsPlay is called on the asking thread (through IsPlaySound, under the same lock). A sound
// that is not loaded (still queued, or its load failed) does nothing but report 0.
//
// AddRef and Release take the queue lock, so that the owner's last Release, the commands that
// still hold the sound and the sound thread's work on it never meet; the last Release stops
// the sound, releases its buffer and forgets a loop registration that names it.
#pragma once

#include <cstdint>

#include "dsound/dsound.h"
#include "frame/list_base.h"

// Every secondary buffer: software, pan, volume, position notify and effects (0x3C8).
inline constexpr DWORD kSoundBufferFlags = DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLPAN |
                                           DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY |
                                           DSBCAPS_CTRLFX;
// A sound is at least this long, so that the effects have room to work.
inline constexpr DWORD kSoundMinimumMilliseconds = 150;

class CSound : public CListBase {
public:
    // Links the sound at the head of the sound list (under the queue lock) and logs
    // "○ CreateSound   / ID [0x%08X] / "; the load that follows completes the line.
    CSound();
    // Stops the sound when it plays, releases its buffer, forgets the loop registration when
    // it names this sound, and logs "● ReleaseSound / ID [0x%08X]\n".
    ~CSound() override;

    std::int32_t Release() override;
    void AddRef() override;

    // An entry of a sound pack: 1 when loaded (sound_loaders.cpp).
    virtual int LoadFromPack(const char* pack, const char* entry);
    // A "WAVE" resource, else an RT_RCDATA resource, else a WAVE file: 1 when loaded.
    virtual int LoadFromFile(const char* name);
    // Stops, then plays from the beginning (looping when `loop` is not 0).
    virtual void Play(int loop);
    // When playing: stops and rewinds.
    virtual void Stop();
    // 1 while playing: the playing flag and the buffer's PLAYING status. A paused sound and a
    // one-shot sound that has run to its end report 0.
    virtual int IsPlay();
    // When playing: a toggle that stops in place and goes on from there.
    virtual void Pause();
    virtual void SetVolume(float volume); // 0..100 (volume_law.h)
    virtual void SetPan(float pan);       // -100..100
    // Effects, one at a time: each replaces the one before and restarts a sound that plays
    // from its beginning, with its loop flag.
    virtual void RemoveFX();
    virtual void SetReverbI3DL2(int preset); // DSFX_I3DL2_ENVIRONMENT_PRESET_*
    virtual void SetEcho();
    virtual void SetChorus();
    virtual void SetCompressor();
    virtual void SetDistortion();
    virtual void SetFlanger();
    virtual void SetGargle();
    virtual void SetParamEq();

    // Loop points, in seconds of the sound's own format. SetLoopNotify (loaded and not
    // playing only) sets `event` to be signalled when the play cursor passes `endSeconds`
    // (0: the end of the data); SeekLoopStart moves the cursor to `startSeconds`.
    void SetLoopNotify(float endSeconds, HANDLE event);
    void SeekLoopStart(float startSeconds);

    // For tests and the loaders.
    IDirectSoundBuffer8* GetBuffer() const { return buffer_; }
    int IsLoaded() const { return loaded_; }
    int IsPaused() const { return paused_; }
    const WAVEFORMATEX& GetFormat() const { return format_; }
    std::uint32_t GetDataSize() const { return dataSize_; }

private:
    // A byte offset at `seconds` of the format, in whole frames; false when there is none.
    bool OffsetAt(float seconds, DWORD* offset) const;
    // The effect pattern: stop, set the one effect, open its interface, restart.
    void ApplyEffect(const GUID& effectClass, const GUID& interfaceId, int preset);
    // Takes a freshly made buffer as the loaded state of the sound.
    void FinishLoad(IDirectSoundBuffer8* buffer, const WAVEFORMATEX& format,
                    std::uint32_t dataSize);
    // Gives up the buffer (stopping it first).
    void DropBuffer();

    IDirectSoundBuffer8* buffer_ = nullptr;
    int loaded_ = 0;
    int playing_ = 0; // set by Play, cleared by Stop; a sound that ends by itself keeps it
    int loop_ = 0;    // the loop argument of the last Play
    int paused_ = 0;
    WAVEFORMATEX format_ = {};
    std::uint32_t dataSize_ = 0;
};
