// The posting calls of the sound module: each builds one command record and posts it.

#include <cstring>
#include <new>

#include "sound/sound.h"
#include "sound/sound_thread.h"

namespace {

// Leaves the parameters to the caller. The creating calls pass a null target, which CreateAndPost
// fills in.
SoundCommand CommandFor(CSound* sound, std::uint32_t code) {
    SoundCommand command;
    command.code = code;
    command.target = sound;
    return command;
}

void Post(CSound* sound, std::uint32_t code) {
    if (sound != nullptr) {
        const SoundCommand command = CommandFor(sound, code);
        PostSoundCommand(&command);
    }
}

// The value goes to offset 0, where CarryOut reads it back, so T must be exactly the type read
// there: std::int32_t or float.
template <class T> void Post(CSound* sound, std::uint32_t code, T value) {
    if (sound != nullptr) {
        SoundCommand command = CommandFor(sound, code);
        PutRingParameter(command, 0, value);
        PostSoundCommand(&command);
    }
}

// Copies `text` with its zero into `room` bytes of the parameter area; false when it does not
// fit (a cut name would load another file).
bool PutName(SoundCommand& command, std::size_t offset, std::size_t room, const char* text) {
    if (text == nullptr) {
        return false;
    }
    std::size_t length = 0;
    while (length < room && text[length] != '\0') {
        ++length;
    }
    // No zero was found within the room: a field of 128 bytes takes a name of 127 characters and
    // refuses one of 128.
    if (length == room) {
        return false;
    }
    std::memcpy(command.parameters + offset, text, length);
    return true;
}

// A new sound with its load posted, or null (nothing posted).
CSound* CreateAndPost(SoundCommand& command) {
    // Runs only after the names have been accepted, so a refused name leaves no sound behind. A
    // load that fails later does not turn the returned pointer into null.
    auto* sound = new (std::nothrow) CSound;
    if (sound != nullptr) {
        command.target = sound;
        PostSoundCommand(&command);
    }
    return sound;
}

} // namespace

CSound* CreateSoundFromFile(const char* name) {
    SoundCommand command = CommandFor(nullptr, kSoundLoadFile);
    if (!PutName(command, 0, kSoundNameBytes, name)) {
        return nullptr;
    }
    return CreateAndPost(command);
}

CSound* CreateSoundFromPack(const char* pack, const char* entry) {
    SoundCommand command = CommandFor(nullptr, kSoundLoadPack);
    // The pack name fills the first half of the parameter area and the entry name the second, from
    // 128 on.
    if (!PutName(command, 0, kSoundPackNameBytes, pack) ||
        !PutName(command, kSoundPackNameBytes, kSoundPackNameBytes, entry)) {
        return nullptr;
    }
    return CreateAndPost(command);
}

// Posted rather than released here, so that commands already queued for the sound run first. The
// caller gives up its reference with this call and must not use the pointer afterwards.
void ReleaseSoundObject(CSound* sound) {
    Post(sound, kSoundRelease);
}

void PlaySoundObject(CSound* sound, int loop) {
    Post(sound, kSoundPlay, static_cast<std::int32_t>(loop));
}

void StopSound(CSound* sound) {
    Post(sound, kSoundStop);
}

// For a playing sound two posts in a row cancel out, since each is carried out on its own.
void PauseSound(CSound* sound) {
    Post(sound, kSoundPause);
}

// The range is not checked here; the value reaches CSound::SetVolume as given.
void SetSoundVolume(CSound* sound, float volume) {
    Post(sound, kSoundVolume, volume);
}

void SetSoundPan(CSound* sound, float pan) {
    Post(sound, kSoundPan, pan);
}

// Effects do not add up: of several queued in a row, the last one carried out replaces the others.
void RemoveSoundFX(CSound* sound) {
    Post(sound, kSoundRemoveFx);
}

void SetSoundReverb(CSound* sound, int preset) {
    Post(sound, kSoundReverb, static_cast<std::int32_t>(preset));
}

void SetSoundEcho(CSound* sound) {
    Post(sound, kSoundEcho);
}

void SetSoundChorus(CSound* sound) {
    Post(sound, kSoundChorus);
}

void SetSoundCompressor(CSound* sound) {
    Post(sound, kSoundCompressor);
}

void SetSoundDistortion(CSound* sound) {
    Post(sound, kSoundDistortion);
}

void SetSoundFlanger(CSound* sound) {
    Post(sound, kSoundFlanger);
}

void SetSoundGargle(CSound* sound) {
    Post(sound, kSoundGargle);
}

void SetSoundParamEq(CSound* sound) {
    Post(sound, kSoundParamEq);
}

void SetSoundLoop(CSound* sound, float start, float end) {
    if (sound == nullptr) {
        return;
    }
    SoundCommand command = CommandFor(sound, kSoundLoop);
    // CarryOut takes the sound from the target, not from this copy, but the pointer's size sets
    // the offsets after it: with 8-byte pointers, start lies at 8 and end at 12.
    PutRingParameter(command, 0, sound);
    PutRingParameter(command, kSoundLoopStartOffset, start);
    PutRingParameter(command, kSoundLoopEndOffset, end);
    PostSoundCommand(&command);
}
