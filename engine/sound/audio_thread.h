// The audio thread: all DirectShow work of the engine runs on it. It carries out every load,
// play, stop, pause, rate, volume and pan command on CAudio objects. Other threads post
// commands into its ring of 64 slots (command_ring.h) and return at once: a creating call
// returns the audio before it is loaded. Commands run in posting order and none is lost (a
// poster waits while the ring is full); a command holds its audio, so an owner may release an
// audio whose commands still wait. The end of a file comes back to the main window as
// WM_USER + 1, which the window procedure hands to AudioOnGraphNotify. No audio-thread call
// needs the main thread to finish. Started by the module order for the DirectShow bit.
#pragma once

#include <cstdint>

#include "frame/list_base.h"
#include "frame/module_steps.h"
#include "sound/command_ring.h"

class CAudio;

inline constexpr int kAudioRingSlots = 64;

using AudioCommand = RingCommand;

// Command codes. Code 3 and codes above kAudioQuit are taken and ignored.
enum AudioCommandCode : std::uint32_t {
    kAudioLoad = 0,    // parameters: the name (NUL-terminated, at most 255 bytes)
    kAudioRelease = 1, // drops the owner's reference on the audio thread
    kAudioPlay = 2,    // int32 loop
    kAudioStop = 4,    //
    kAudioPause = 5,   //
    kAudioRate = 6,    // float percent
    kAudioVolume = 7,  // float 0..100
    kAudioPan = 8,     // float -100..100
    kAudioQuit = 9,    // ends the thread (no target)
};

inline constexpr std::size_t kAudioNameBytes = kRingParameterBytes; // code 0, with its zero

// The message the filter graphs post to the main window.
inline constexpr UINT kAudioGraphMessage = WM_USER + 1;

// ---------------------------------------------------------------------------------------
// The module.

// Logs "Initialize DirectShow(Audio)", starts the audio thread and returns once its ring is
// open. 1. A second call while the thread runs does nothing more.
int InitializeDirectShow();
// Logs "Destroy DirectShow(Audio)" and quits the audio thread. Harmless when it never
// started.
void DestroyDirectShow();

inline constexpr ModuleSteps kDirectShowModule = {
    .name = "DirectShow", .start = &InitializeDirectShow, .stop = &DestroyDirectShow};

// Posts the quit behind every command posted before it, waits for the thread to end and
// forgets it; the thread releases every audio still listed. Nothing when the thread does not
// run (before the start, or a second time).
void QuitAudioThread();

// Queues a copy of the record; dropped (without touching its target) when the thread does
// not run or is quitting. Waits while the ring is full.
void PostAudioCommand(const AudioCommand* command);

// For WM_USER + 1, on the main thread: every listed audio handles its graph's events, under
// the queue lock.
void AudioOnGraphNotify();

// ---------------------------------------------------------------------------------------
// Posters: each returns at once (unless the ring is full) and does nothing for a null audio.

// A new unloaded audio, with its load posted. Null, with nothing posted, for a null name or
// one that does not fit its parameter area.
CAudio* CreateAudioFromFile(const char* name);
void ReleaseAudioObject(CAudio* audio);
void PlayAudio(CAudio* audio, int loop);
void StopAudio(CAudio* audio);
void PauseAudio(CAudio* audio); // a toggle
void SetAudioRate(CAudio* audio, float percent);
void SetAudioVolume(CAudio* audio, float volume);
void SetAudioPan(CAudio* audio, float pan);

// The audio's IsPlay under the queue lock; 0 for null and while the thread does not run (the
// audio is not touched then: after the stop it may be gone).
int IsPlayAudio(CAudio* audio);
// Returns once every command posted so far has been carried out; at once when nothing waits
// or the thread does not run.
void WaitAudioIdle();

// ---------------------------------------------------------------------------------------
// For CAudio and tests.

// The queue lock (recursive): the audio thread holds it while it carries out a command.
void LockAudioQueue();
void UnlockAudioQueue();
// The audio list (under the queue lock).
CObjectList* GetAudioList();
