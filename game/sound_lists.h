// The game's sound lists over the engine's CSound: the music list of 14 tracks, one loaded at
// a time and played looping between its loop points, and the effect list of 49 short sounds,
// all loaded at start-up. Their operations post commands to the sound thread; only a track
// change waits for it, and never longer than the wait limit.
#pragma once

#include <cstdint>

class CSound;

inline constexpr int kMusicTracks = 14;
inline constexpr int kEffects = 49;

// An entry of a sound pack.
struct SoundEntry {
    const char* pack;
    const char* key;
};

struct LoopPoints {
    float start; // seconds
    float end;
};

// One loaded sound out of `count` entries.
class Sound {
public:
    explicit Sound(int entryCount);
    virtual bool Load(int index) = 0;
    virtual bool Play(int loop) = 0;
    virtual ~Sound();

    // Loads `index` unless it is the current entry, then plays it. false for an index outside
    // the entries (compared unsigned) and for a failed load (then no entry is current).
    bool Play(int index, int loop);

    int count;
    int current; // the loaded entry, -1 none
};

// `count` sounds that are played by index.
class StoredSound {
public:
    explicit StoredSound(int entryCount);
    virtual bool Play(int index) = 0;
    virtual bool Stop(int index) = 0;
    virtual ~StoredSound();

    void StopAll();

    int count;
};

class WaveSound : public Sound {
public:
    WaveSound(int entryCount, const SoundEntry* entryTable);
    // Releases the loaded sound (commands still queued for it hold their own references),
    // makes the entry's sound and, once the sound thread has worked off its queue, sets its
    // volume to 100. false (logged) when no sound could be made.
    bool Load(int index) override;
    bool Play(int loop) override; // posts play (looping when loop is not 0)
    ~WaveSound() override;        // releases the sound

    using Sound::Play;
    bool Stop();
    bool Pause(); // a toggle
    bool IsPlay();

    const SoundEntry* entries;
    CSound* sound; // null when none
};

class BGMusic : public WaveSound {
public:
    BGMusic(int entryCount, const SoundEntry* entryTable, const LoopPoints* loopTable);

    // The track `index` looping between loopStart and loopEnd: a track that is not current is
    // loaded first and gets its loop points; the current one only gets the play again.
    bool Play(int index, float loopStart, float loopEnd);
    using WaveSound::Play;

    const LoopPoints* loopPoints;
};

class WaveStoredSound : public StoredSound {
public:
    // Makes every entry's sound (posted loads, nothing waits), each at volume `volume`; an
    // entry whose sound cannot be made is logged and stays null.
    WaveStoredSound(int entryCount, const SoundEntry* entryTable, float volume);
    bool Play(int index) override; // once, not looping; false for a null sound
    bool Stop(int index) override;
    ~WaveStoredSound() override; // releases every sound

    CSound** sounds;
};

// The two tables.
extern const SoundEntry kMusicEntries[kMusicTracks];
extern const LoopPoints kMusicLoopPoints[kMusicTracks];
extern const SoundEntry kEffectEntries[kEffects];
inline constexpr float kEffectVolume = 72.0f;
inline constexpr float kMusicVolume = 100.0f;

// ---------------------------------------------------------------------------------------
// What the scenes call (main thread).

bool CreateSoundLists(); // both lists into the game state; nothing of the music is loaded
void DeleteSoundLists(); // the effect list, then the music list
bool PlayEffect(int n);  // false outside 0-48, for a null effect, and without the lists
bool PlayMusic(int n);   // false outside 0-13 and for a track that cannot be made
bool StopMusic();        // the music list's sound, when there is one; true

// How long a track change waits at most for the sound thread to work off its queue before it
// goes on without it (logged): 3000 ms unless a test sets another limit.
void SetSoundWaitLimit(std::uint32_t milliseconds);
std::uint32_t GetSoundWaitLimit();
// Waits for the sound thread within the limit: true when its queue was worked off, false
// (logged) when the limit passed first.
bool WaitSoundQueue();
