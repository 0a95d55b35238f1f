// The posting calls of the audio module: each builds one command record and posts it.

#include <cstring>
#include <new>

#include "sound/audio.h"
#include "sound/audio_thread.h"

namespace {

AudioCommand CommandFor(CAudio* audio, std::uint32_t code) {
    AudioCommand command;
    command.code = code;
    command.target = audio;
    return command;
}

// The target goes in as a plain pointer; the ring adds its own reference when it queues the
// record, so the caller's reference stays the caller's.
void Post(CAudio* audio, std::uint32_t code) {
    if (audio != nullptr) {
        const AudioCommand command = CommandFor(audio, code);
        PostAudioCommand(&command);
    }
}

// T must be the type CarryOut reads back from offset 0: std::int32_t for the loop flag, float for
// rate, volume and pan.
template <class T> void Post(CAudio* audio, std::uint32_t code, T value) {
    if (audio != nullptr) {
        AudioCommand command = CommandFor(audio, code);
        PutRingParameter(command, 0, value);
        PostAudioCommand(&command);
    }
}

} // namespace

CAudio* CreateAudioFromFile(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    AudioCommand command = CommandFor(nullptr, kAudioLoad);
    // A name cut to fit would load another file.
    const std::size_t length = strnlen(name, kAudioNameBytes);
    // strnlen returns kAudioNameBytes only when no zero lies within the field, so a name of
    // kAudioNameBytes - 1 characters still passes. Refusing before the audio exists leaves nothing
    // to undo.
    if (length == kAudioNameBytes) {
        return nullptr;
    }
    std::memcpy(command.parameters, name, length);
    auto* audio = new (std::nothrow) CAudio;
    if (audio != nullptr) {
        command.target = audio;
        PostAudioCommand(&command);
    }
    return audio;
}

// Runs behind the audio's earlier commands; the caller must not use the pointer afterwards.
void ReleaseAudioObject(CAudio* audio) {
    Post(audio, kAudioRelease);
}

void PlayAudio(CAudio* audio, int loop) {
    Post(audio, kAudioPlay, static_cast<std::int32_t>(loop));
}

void StopAudio(CAudio* audio) {
    Post(audio, kAudioStop);
}

void PauseAudio(CAudio* audio) {
    Post(audio, kAudioPause);
}

void SetAudioRate(CAudio* audio, float percent) {
    Post(audio, kAudioRate, percent);
}

void SetAudioVolume(CAudio* audio, float volume) {
    Post(audio, kAudioVolume, volume);
}

void SetAudioPan(CAudio* audio, float pan) {
    Post(audio, kAudioPan, pan);
}
