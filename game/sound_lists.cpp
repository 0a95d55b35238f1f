/*
 * Plays the game's music and effects by number through two lists held in the game state. The
 * scenes' calls record the request, check the list and the index, and pass it on to the list.
 * Music keeps one sound loaded and remembers which entry it is, so asking for the same track again
 * skips the load and the waiting; effects are all made at once and stay until the list is deleted.
 * CreateSoundLists has to run before anything is heard, and until then the play calls return
 * false.
 */
#include "game/sound_lists.h"

#include "frame/log.h"
#include "game/sound_recorder.h"
#include "game/state.h"
#include "sound/sound.h"
#include "sound/sound_thread.h"

namespace {

std::uint32_t soundWaitLimit = 3000;

// An index outside 0..count - 1, negative ones included.
bool OutOfRange(int index, int count) {
    // One comparison covers both ends: -1 converts to the largest unsigned value and fails like 14
    // does in a list of 14. The count has to be at least 1.
    return static_cast<unsigned>(index) > static_cast<unsigned>(count - 1);
}

} // namespace

void SetSoundWaitLimit(std::uint32_t milliseconds) {
    soundWaitLimit = milliseconds;
}

std::uint32_t GetSoundWaitLimit() {
    return soundWaitLimit;
}

bool WaitSoundQueue() {
    // Running out of time is only reported; the loading code ignores the result and carries on.
    if (WaitSoundIdleFor(soundWaitLimit) != 0) {
        return true;
    }
    Log("error: MirelSound : the sound thread did not work off its queue in %u ms\n",
        static_cast<unsigned>(soundWaitLimit));
    return false;
}

// ---------------------------------------------------------------------------------------

Sound::Sound(int entryCount) : count(entryCount), current(-1) {}

Sound::~Sound() = default;

bool Sound::Play(int index, int loop) {
    if (OutOfRange(index, count)) {
        return false;
    }
    if (index != current) {
        if (!Load(index)) {
            // Load has already let go of the old sound, so the old index must not stay current, or
            // the next request for it would skip the load.
            current = -1;
            return false;
        }
        current = index;
    }
    return Play(loop);
}

StoredSound::StoredSound(int entryCount) : count(entryCount) {}

StoredSound::~StoredSound() = default;

void StoredSound::StopAll() {
    for (int i = 0; i < count; ++i) {
        // Virtual, and its result is ignored: an entry without a sound just returns false and the
        // loop goes on.
        Stop(i);
    }
}

// ---------------------------------------------------------------------------------------

WaveSound::WaveSound(int entryCount, const SoundEntry* entryTable)
    : Sound(entryCount), entries(entryTable), sound(nullptr) {}

WaveSound::~WaveSound() {
    if (sound != nullptr) {
        sound->Release();
        sound = nullptr;
    }
}

bool WaveSound::Load(int index) {
    // The sound thread's commands hold their own references: a play or stop still queued
    // for the old sound keeps it alive until it has been carried out.
    if (sound != nullptr) {
        sound->Release();
        sound = nullptr;
    }
    sound = CreateSoundFromPack(entries[index].pack, entries[index].key);
    if (sound == nullptr) {
        Log("error: MirelSound::Load()\n");
        return false;
    }
    WaitSoundQueue();
    SetSoundVolume(sound, kMusicVolume);
    return true;
}

bool WaveSound::Play(int loop) {
    PlaySoundObject(sound, loop != 0 ? 1 : 0);
    return true;
}

bool WaveSound::Stop() {
    StopSound(sound);
    return true;
}

bool WaveSound::Pause() {
    PauseSound(sound);
    return true;
}

bool WaveSound::IsPlay() {
    return IsPlaySound(sound) == 1;
}

BGMusic::BGMusic(int entryCount, const SoundEntry* entryTable, const LoopPoints* loopTable)
    : WaveSound(entryCount, entryTable), loopPoints(loopTable) {}

// Hides nothing from the base overloads but adds the loop points. They are used only when the
// track changes; for the current track the passed values are ignored.
bool BGMusic::Play(int index, float loopStart, float loopEnd) {
    if (OutOfRange(index, count)) {
        return false;
    }
    if (index != current) {
        if (!Load(index)) {
            current = -1;
            return false;
        }
        current = index;
        SetSoundLoop(sound, loopStart, loopEnd);
        // A second wait after the one in Load, each with its own limit, so a track change can hold
        // the caller for up to twice the limit: 6000 ms at 3000.
        WaitSoundQueue();
    }
    return WaveSound::Play(1);
}

// ---------------------------------------------------------------------------------------

WaveStoredSound::WaveStoredSound(int entryCount, const SoundEntry* entryTable, float volume)
    : StoredSound(entryCount), sounds(new CSound*[static_cast<std::size_t>(entryCount)]) {
    for (int i = 0; i < entryCount; ++i) {
        sounds[i] = CreateSoundFromPack(entryTable[i].pack, entryTable[i].key);
        if (sounds[i] != nullptr) {
            SetSoundVolume(sounds[i], volume);
        } else {
            // The null stays in its slot so that the later effects keep their numbers; Play, Stop
            // and the destructor test for it.
            Log("error:  MirelSound::Load((%s,%s)\n", entryTable[i].pack, entryTable[i].key);
        }
    }
}

WaveStoredSound::~WaveStoredSound() {
    for (int i = 0; i < count; ++i) {
        if (sounds[i] != nullptr) {
            sounds[i]->Release();
        }
    }
    delete[] sounds;
}

// Does not check the index itself: PlayEffect does so beforehand, and StopAll stays below count.
bool WaveStoredSound::Play(int index) {
    if (sounds[index] == nullptr) {
        return false;
    }
    PlaySoundObject(sounds[index], 0);
    return true;
}

bool WaveStoredSound::Stop(int index) {
    if (sounds[index] == nullptr) {
        return false;
    }
    StopSound(sounds[index]);
    return true;
}

// ---------------------------------------------------------------------------------------

bool CreateSoundLists() {
    // Overwrites the pointers without deleting, so lists made earlier must go through
    // DeleteSoundLists first.
    game.musicList = new BGMusic(kMusicTracks, kMusicEntries, kMusicLoopPoints);
    game.effectList = new WaveStoredSound(kEffects, kEffectEntries, kEffectVolume);
    return true;
}

void DeleteSoundLists() {
    delete game.effectList;
    // With the pointers null, later play calls return false and a second delete does nothing.
    game.effectList = nullptr;
    delete game.musicList;
    game.musicList = nullptr;
}

bool PlayEffect(int n) {
    // Recorded before the checks, so a request shows up even when there is no list or the number
    // is out of range.
    RecordSound(SoundRequest::kEffect, n);
    if (game.effectList == nullptr || OutOfRange(n, game.effectList->count)) {
        return false;
    }
    return game.effectList->Play(n);
}

bool PlayMusic(int n) {
    RecordSound(SoundRequest::kMusic, n);
    if (game.musicList == nullptr || OutOfRange(n, game.musicList->count)) {
        return false;
    }
    // Reads the loop points by n, which is why the range check has to come first.
    return game.musicList->Play(n, game.musicList->loopPoints[n].start,
                                game.musicList->loopPoints[n].end);
}

bool StopMusic() {
    RecordSound(SoundRequest::kStopMusic, 0);
    if (game.musicList != nullptr) {
        // The track stays loaded and current, so playing it again needs no load.
        StopSound(game.musicList->sound);
    }
    return true;
}
