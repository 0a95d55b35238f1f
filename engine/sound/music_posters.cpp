// The posting calls of the music module: each builds one command record and posts it.

#include <cstring>
#include <new>

#include "sound/music.h"
#include "sound/music_thread.h"

namespace {

MusicCommand CommandFor(CMusic* music, std::uint32_t code) {
    MusicCommand command;
    command.code = code;
    command.target = music;
    return command;
}

// For commands without a parameter. A null music is dropped here, so the posters below need no
// check.
void Post(CMusic* music, std::uint32_t code) {
    if (music != nullptr) {
        const MusicCommand command = CommandFor(music, code);
        PostMusicCommand(&command);
    }
}

// T must be the type CarryOut reads back for this code: std::int32_t for loop and preset, float
// for volume and pan.
template <class T> void Post(CMusic* music, std::uint32_t code, T value) {
    if (music != nullptr) {
        MusicCommand command = CommandFor(music, code);
        PutRingParameter(command, 0, value);
        PostMusicCommand(&command);
    }
}

} // namespace

// The name is checked before the object is made, because the constructor already lists and logs
// the music. The caller gets the pointer while the load may still be waiting.
CMusic* CreateMusicFromFile(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    MusicCommand command = CommandFor(nullptr, kMusicLoad);
    // A name cut to fit would load another file.
    const std::size_t length = strnlen(name, kMusicNameBytes);
    // strnlen stops at the limit, so reaching it means there is no room for the zero. With 256
    // bytes, a name of 255 passes and one of 256 is refused.
    if (length == kMusicNameBytes) {
        return nullptr;
    }
    std::memcpy(command.parameters, name, length);
    auto* music = new (std::nothrow) CMusic;
    if (music != nullptr) {
        command.target = music;
        PostMusicCommand(&command);
    }
    return music;
}

// Queued like the rest, so commands posted earlier still find the music.
void ReleaseMusicObject(CMusic* music) {
    Post(music, kMusicRelease);
}

void PlayMusicObject(CMusic* music, int loop) {
    Post(music, kMusicPlay, static_cast<std::int32_t>(loop));
}

void StopMusicObject(CMusic* music) {
    Post(music, kMusicStop);
}

void PauseMusicObject(CMusic* music) {
    Post(music, kMusicPause);
}

// The value travels as given; SetVolume converts it on the music thread.
void SetMusicVolume(CMusic* music, float volume) {
    Post(music, kMusicVolume, volume);
}

void SetMusicPan(CMusic* music, float pan) {
    Post(music, kMusicPan, pan);
}

void RemoveMusicFX(CMusic* music) {
    Post(music, kMusicRemoveFx);
}

void SetMusicReverb(CMusic* music, int preset) {
    Post(music, kMusicReverb, static_cast<std::int32_t>(preset));
}

void SetMusicEcho(CMusic* music) {
    Post(music, kMusicEcho);
}

void SetMusicChorus(CMusic* music) {
    Post(music, kMusicChorus);
}

void SetMusicCompressor(CMusic* music) {
    Post(music, kMusicCompressor);
}

void SetMusicDistortion(CMusic* music) {
    Post(music, kMusicDistortion);
}

void SetMusicFlanger(CMusic* music) {
    Post(music, kMusicFlanger);
}

void SetMusicGargle(CMusic* music) {
    Post(music, kMusicGargle);
}

void SetMusicParamEq(CMusic* music) {
    Post(music, kMusicParamEq);
}
