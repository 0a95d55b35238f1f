// CMusic: one piece of MIDI music on its own DirectMusic performance and audio path. Its
// operations are called by the music thread when it carries out a command (music_thread.h),
// with the queue lock held; only IsPlay is called on the asking thread (through IsPlayMusic,
// under the same lock). A music that is not loaded (still queued, or its load failed) does
// nothing but report 0.
//
// AddRef and Release take the queue lock, so that the owner's last Release, the commands that
// still hold the music and the music thread's work on it never meet.
#pragma once

#include <cstdint>
#include <optional>

#include "dmusic/dmusic.h"
#include "frame/list_base.h"

class CMusic : public CListBase {
public:
    // Links the music at the head of the music list (under the queue lock) and logs
    // "○ CreateMusic   / ID [0x%08X] / "; the load that follows completes the line.
    CMusic();
    // Stops the music when it plays, releases its DirectMusic objects and logs
    // "● ReleaseMusic / ID [0x%08X]\n".
    ~CMusic() override;

    std::int32_t Release() override;
    void AddRef() override;

    // A "MIDI" resource, else an RT_RCDATA resource, else a MIDI file, on a performance and
    // audio path of its own: 1 when loaded. A failing step logs its line, gives back what the
    // load made and returns 0.
    virtual int Load(const char* name);
    // Stops, then plays from the beginning (looping when `loop` is not 0).
    virtual void Play(int loop);
    // When playing: stops.
    virtual void Stop();
    // 1 while playing: the playing flag and the path buffer's PLAYING status. A paused music
    // and a one-shot music that has run to its end report 0.
    virtual int IsPlay();
    // When playing: a toggle that stops in place and goes on from there.
    virtual void Pause();
    virtual void SetVolume(float volume); // 0..100, the law of CSound
    virtual void SetPan(float pan);       // -100..100, the law of CSound
    // Effects on the path's buffer, one at a time: each replaces the one before and restarts
    // a music that plays from its beginning, with its loop flag.
    virtual void RemoveFX();
    virtual void SetReverbI3DL2(int preset); // DSFX_I3DL2_ENVIRONMENT_PRESET_*
    virtual void SetEcho();
    virtual void SetChorus();
    virtual void SetCompressor();
    virtual void SetDistortion();
    virtual void SetFlanger();
    virtual void SetGargle();
    virtual void SetParamEq();

private:
    // Replaces the buffer's effects by `effectClass` (none when null; the reverb takes
    // `preset`), restarting a playing piece from its beginning with its loop flag.
    void ChangeEffect(const GUID* effectClass, const GUID* interfaceId,
                      std::optional<DWORD> preset);
    // Lets go of every DirectMusic object the load made.
    void ReleaseObjects();

    IDirectMusicPerformance8* performance_ = nullptr;
    IDirectMusicSegment8* segment_ = nullptr;
    IDirectMusicSegmentState* segmentState_ = nullptr;
    IDirectMusicAudioPath8* audioPath_ = nullptr;
    IDirectSoundBuffer8* buffer_ = nullptr;
    int loaded_ = 0;
    int playing_ = 0;
    int loop_ = 0;
    int paused_ = 0;
};
