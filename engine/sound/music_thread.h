// The music thread: all DirectMusic work of the engine runs on it. It makes the loader and
// the module's performance, and carries out every load, play, stop, pause, volume, pan and
// effect command on CMusic objects. Other threads post commands into its ring of 64 slots
// (command_ring.h) and return at once: a creating call returns the music before it is
// loaded. Commands run in posting order and none is lost (a poster waits while the ring is
// full); a command holds its music, so an owner may release a music whose commands still
// wait. Started by the module order for the DirectMusic bit.
#pragma once

#include <cstdint>

#include "dmusic/dmusic.h"
#include "frame/list_base.h"
#include "frame/module_steps.h"
#include "sound/command_ring.h"

class CMusic;

inline constexpr int kMusicRingSlots = 64;

using MusicCommand = RingCommand;

// Command codes. Codes above kMusicQuit are taken and ignored.
enum MusicCommandCode : std::uint32_t {
    kMusicLoad = 0,        // parameters: the name (NUL-terminated, at most 255 bytes)
    kMusicRelease = 1,     // drops the owner's reference on the music thread
    kMusicPlay = 2,        // int32 loop
    kMusicStop = 3,        //
    kMusicPause = 4,       //
    kMusicVolume = 5,      // float 0..100
    kMusicPan = 6,         // float -100..100
    kMusicRemoveFx = 7,    //
    kMusicReverb = 8,      // int32 preset
    kMusicEcho = 9,        //
    kMusicChorus = 10,     //
    kMusicCompressor = 11, //
    kMusicDistortion = 12, //
    kMusicFlanger = 13,    //
    kMusicGargle = 14,     //
    kMusicParamEq = 15,    //
    kMusicQuit = 16,       // ends the thread (no target)
};

inline constexpr std::size_t kMusicNameBytes = kRingParameterBytes; // code 0, with its zero

// ---------------------------------------------------------------------------------------
// The module.

// Logs "Initialize DirectMusic", starts the music thread and returns once it has made the
// loader, the performance and its ring. 1 (also when DirectMusic could not be made: the
// thread then serves its ring without it, and loads fail). A second call while the thread
// runs does nothing more.
int InitializeDirectMusic();
// Logs "Destroy DirectMusic" and quits the music thread. Harmless when it never started.
void DestroyDirectMusic();

inline constexpr ModuleSteps kDirectMusicModule = {
    .name = "DirectMusic", .start = &InitializeDirectMusic, .stop = &DestroyDirectMusic};

// Posts the quit behind every command posted before it, waits for the thread to end and
// forgets it; the thread releases every music still listed and the DirectMusic objects.
// Nothing when the thread does not run (before the start, or a second time).
void QuitMusicThread();

// Queues a copy of the record; dropped (without touching its target) when the thread does
// not run or is quitting. Waits while the ring is full.
void PostMusicCommand(const MusicCommand* command);

// ---------------------------------------------------------------------------------------
// Posters: each returns at once (unless the ring is full) and does nothing for a null music.

// A new unloaded music, with its load posted. Null, with nothing posted, for a null name or
// one that does not fit its parameter area.
CMusic* CreateMusicFromFile(const char* name);
void ReleaseMusicObject(CMusic* music);
void PlayMusicObject(CMusic* music, int loop);
void StopMusicObject(CMusic* music);
void PauseMusicObject(CMusic* music); // a toggle
void SetMusicVolume(CMusic* music, float volume);
void SetMusicPan(CMusic* music, float pan);
void RemoveMusicFX(CMusic* music);
void SetMusicReverb(CMusic* music, int preset);
void SetMusicEcho(CMusic* music);
void SetMusicChorus(CMusic* music);
void SetMusicCompressor(CMusic* music);
void SetMusicDistortion(CMusic* music);
void SetMusicFlanger(CMusic* music);
void SetMusicGargle(CMusic* music);
void SetMusicParamEq(CMusic* music);

// The music's IsPlay under the queue lock; 0 for null and while the thread does not run (the
// music is not touched then: after the stop it may be gone).
int IsPlayMusic(CMusic* music);
// Returns once every command posted so far has been carried out; at once when nothing waits
// or the thread does not run.
void WaitMusicIdle();
// The DirectSound object the music plays through (the one the module's performance made),
// null when the thread does not run or could not make it.
IDirectSound8* GetMusicDirectSound();

// ---------------------------------------------------------------------------------------
// For CMusic and tests.

// The queue lock (recursive): the music thread holds it while it carries out a command.
void LockMusicQueue();
void UnlockMusicQueue();
// The music list (under the queue lock).
CObjectList* GetMusicList();
// The module's loader (null when it could not be made), and the module's DirectMusic and
// DirectSound variables that every performance's InitAudio shares: the music thread only.
IDirectMusicLoader8* GetMusicLoader();
IDirectMusic** GetModuleDirectMusic();
IDirectSound8** GetModuleDirectSound();
