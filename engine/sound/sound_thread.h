// The sound thread: all DirectSound work of the engine runs on it. It makes the DirectSound
// object and the primary buffer, and carries out every load, play, stop, volume, pan, effect
// and loop-point command on CSound objects. Other threads post commands into its ring of 63
// slots (command_ring.h) and return at once: a creating call returns the sound before it is
// loaded. Commands run in posting order and none is lost (a poster waits while the ring is
// full); a command holds its sound, so an owner may release a sound whose commands still
// wait. Started by the module order for the sound bit.
#pragma once

#include <cstdint>

#include "dsound/dsound.h"
#include "frame/list_base.h"
#include "frame/module_steps.h"
#include "sound/command_ring.h"

class CSound;

inline constexpr int kSoundRingSlots = 63;

using SoundCommand = RingCommand;

// Command codes. Codes above kSoundQuit are taken and ignored.
enum SoundCommandCode : std::uint32_t {
    kSoundLoadFile = 0, // parameters: the name (NUL-terminated, at most 255 bytes)
    kSoundLoadPack = 1, // the pack path at 0, the entry name at 128 (at most 127 bytes each)
    kSoundRelease = 2,  // drops the owner's reference on the sound thread
    kSoundPlay = 3,     // int32 loop
    kSoundNothing = 4,
    kSoundStop = 5,
    kSoundPause = 6,
    kSoundVolume = 7, // float 0..100
    kSoundPan = 8,    // float -100..100
    kSoundRemoveFx = 9,
    kSoundReverb = 10, // int32 preset
    kSoundEcho = 11,
    kSoundChorus = 12,
    kSoundCompressor = 13,
    kSoundDistortion = 14,
    kSoundFlanger = 15,
    kSoundGargle = 16,
    kSoundParamEq = 17,
    kSoundLoop = 18, // the sound pointer, then float start and end seconds
    kSoundQuit = 19, // ends the thread (no target)
};

// Offsets in the parameter area.
inline constexpr std::size_t kSoundNameBytes = kRingParameterBytes;         // code 0, with its zero
inline constexpr std::size_t kSoundPackNameBytes = kRingParameterBytes / 2; // code 1, each half
inline constexpr std::size_t kSoundLoopStartOffset = sizeof(void*);
inline constexpr std::size_t kSoundLoopEndOffset = kSoundLoopStartOffset + sizeof(float);

// ---------------------------------------------------------------------------------------
// The module.

// Logs "Initialize DirectSound", starts the sound thread and returns once it has made
// DirectSound, the primary buffer and its ring. 1 (also when DirectSound could not be made:
// the thread then serves its ring without it, and loads fail). A second call while the
// thread runs does nothing more.
int InitializeDirectSound();
// Logs "Destroy DirectSound" and quits the sound thread. Harmless when it never started.
void DestroyDirectSound();

inline constexpr ModuleSteps kDirectSoundModule = {
    .name = "DirectSound", .start = &InitializeDirectSound, .stop = &DestroyDirectSound};

// Posts the quit behind every command posted before it, waits for the thread to end and
// forgets it; the thread releases every sound still listed. Nothing when the thread does not
// run (before the start, or a second time).
void QuitSoundThread();

// Queues a copy of the record; dropped (without touching its target) when the thread does
// not run or is quitting. Waits while the ring is full.
void PostSoundCommand(const SoundCommand* command);

// ---------------------------------------------------------------------------------------
// Posters: each returns at once (unless the ring is full) and does nothing for a null sound.

// A new unloaded sound, with its load posted. Null, with nothing posted, for a null name or
// one that does not fit its parameter area.
CSound* CreateSoundFromFile(const char* name);
CSound* CreateSoundFromPack(const char* pack, const char* entry);
void ReleaseSoundObject(CSound* sound);
void PlaySoundObject(CSound* sound, int loop);
void StopSound(CSound* sound);
void PauseSound(CSound* sound); // a toggle
void SetSoundVolume(CSound* sound, float volume);
void SetSoundPan(CSound* sound, float pan);
void RemoveSoundFX(CSound* sound);
void SetSoundReverb(CSound* sound, int preset);
void SetSoundEcho(CSound* sound);
void SetSoundChorus(CSound* sound);
void SetSoundCompressor(CSound* sound);
void SetSoundDistortion(CSound* sound);
void SetSoundFlanger(CSound* sound);
void SetSoundGargle(CSound* sound);
void SetSoundParamEq(CSound* sound);
// Registers the sound's loop points (seconds) on the sound thread, replacing the loop sound
// registered before, and sets its notification at `end` (0: the end of its data).
void SetSoundLoop(CSound* sound, float start, float end);

// The sound's IsPlay under the queue lock; 0 for null and while the thread does not run (the
// sound is not touched then: after the stop it may be gone).
int IsPlaySound(CSound* sound);
// Returns once every command posted so far has been carried out (and a loop notify that the
// mixer set before they were done has been served); at once when nothing waits or the thread
// does not run.
void WaitSoundIdle();
// The same within `milliseconds`: 1 once everything posted so far has been carried out, 0
// when the time passed first (a stalled or suspended sound thread).
int WaitSoundIdleFor(DWORD milliseconds);
// The DirectSound object, null when the thread does not run or could not make it.
IDirectSound8* GetDirectSound();

// ---------------------------------------------------------------------------------------
// For CSound and tests.

// The queue lock (recursive): the sound thread holds it while it carries out a command.
void LockSoundQueue();
void UnlockSoundQueue();
// The sound list (under the queue lock).
CObjectList* GetSoundList();
// Forgets the loop registration when it names `sound` (its destructor, under the lock).
void ForgetLoopSound(const CSound* sound);
