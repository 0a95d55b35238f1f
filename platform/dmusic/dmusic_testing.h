// Hooks that let tests choose the SoundFont and make the DirectMusic layer fail where a
// real machine can. Programs never use them. Process-wide; Reset restores everything.
#pragma once

#include <string>

#include "dmusic/dmusic.h"

namespace dmusic_testing {

// The SoundFont that InitAudio and new audio paths read from now on (a POSIX path); an
// empty path stands for a machine without one. Until set, the first of the General MIDI
// SoundFonts that Debian installs is used (see soundfont.cpp).
void SetSoundFontPath(const std::string& posixPath);
// The SoundFont found by the default search, or empty.
std::string DefaultSoundFontPath();

// Calls that can be made to fail, each from now on until Reset.
enum class Call {
    CreateLoader,            // CoCreateInstance(CLSID_DirectMusicLoader): REGDB_E_CLASSNOTREG
    CreatePerformance,       // CoCreateInstance(CLSID_DirectMusicPerformance): the same
    InitAudio,               // DMUS_E_SYNTHNOTCONFIGURED
    CreateStandardAudioPath, // E_OUTOFMEMORY
    GetPathBuffer,           // GetObjectInPath of the path's buffer: DMUS_E_NOT_FOUND
};
void FailCall(Call call);

// The default SoundFont search, no failures.
void Reset();

} // namespace dmusic_testing
