// CAudio: one audio file played through its own DirectShow filter graph. Its operations are
// called by the audio thread when it carries out a command (audio_thread.h), with the queue
// lock held; IsPlay is called on the asking thread and HandleGraphEvents on the main thread,
// both under the same lock. An audio that is not loaded (still queued, or its load failed)
// does nothing but report 0.
//
// AddRef and Release take the queue lock, so that the owner's last Release, the commands that
// still hold the audio and the audio thread's work on it never meet.
#pragma once

#include <cstdint>

#include "dshow/dshow.h"
#include "frame/list_base.h"

class CAudio : public CListBase {
public:
    // Links the audio at the head of the audio list (under the queue lock) and logs
    // "○ CreateAudio   / ID [0x%08X] / "; the load that follows completes the line.
    CAudio();
    // Stops the audio when it plays, hides the video window and takes its owner away,
    // releases every interface and logs "● ReleaseAudio / ID [0x%08X]\n".
    ~CAudio() override;

    std::int32_t Release() override;
    void AddRef() override;

    // Builds a filter graph for the file and takes its interfaces: 1 when loaded. A file with
    // video is refused. Each failing step logs its line and returns 0; the interfaces taken
    // so far stay until the audio is destroyed.
    virtual int Load(const char* name);
    // Stops, then runs from the beginning (looping when `loop` is not 0).
    virtual void Play(int loop);
    // When playing: stops and rewinds to the beginning.
    virtual void Stop();
    // The playing flag: a file that ended without looping reads 1 until its end has been
    // handled (HandleGraphEvents).
    virtual int IsPlay();
    // When playing: a toggle between pausing and running on from there.
    virtual void Pause();
    virtual void SetRate(float percent);  // 100 is normal speed, 200 double
    virtual void SetVolume(float volume); // 0..100, the law of CSound
    virtual void SetPan(float pan);       // -100..100, the law of CSound

    // Takes every event the graph has queued; at the end of the file rewinds to the earliest
    // position and runs on (looping) or stops. Nothing for an audio not loaded.
    void HandleGraphEvents();

private:
    template <class Interface> void ReleaseInterface(Interface*& object);

    IGraphBuilder* graph_ = nullptr;
    IMediaSeeking* seeking_ = nullptr;
    IMediaEventEx* event_ = nullptr;
    IVideoWindow* videoWindow_ = nullptr;
    IMediaControl* control_ = nullptr;
    IBasicAudio* basicAudio_ = nullptr;
    LONGLONG earliest_ = 0;
    LONGLONG latest_ = 0;
    std::int32_t loaded_ = 0;
    std::int32_t playing_ = 0;
    std::int32_t loop_ = 0;
    std::int32_t paused_ = 0;
};
