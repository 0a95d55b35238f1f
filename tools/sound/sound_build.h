// Writes the game's two sound packs: <folder>/sound/sound_p.qwx (the 49 effects, mono) and
// <folder>/music/music.qwx (the 14 tracks, stereo), both 16-bit PCM at 22050 Hz.
#pragma once

#include <string>

namespace velkan::sound {

inline constexpr const char* kEffectPackPath = "sound/sound_p.qwx";
inline constexpr const char* kMusicPackPath = "music/music.qwx";

// Creates the folders as needed; false with a reason in `error` when a file cannot be written.
bool BuildEffectPack(const std::string& folder, std::string& error);
bool BuildMusicPack(const std::string& folder, std::string& error);

} // namespace velkan::sound
