// Writes the game's two sound packs: <folder>/sound/sound_p.qwx (the 49 effects, mono) and
// <folder>/music/music.qwx (the 14 tracks, stereo), both 16-bit PCM at 22050 Hz (the paths:
// formats::qwx::kEffectPackPath and kMusicPackPath).
#pragma once

#include <string>

namespace velkan::sound {

// Creates the folders as needed; false with a reason in `error` when a file cannot be written.
bool BuildEffectPack(const std::string& folder, std::string& error);
bool BuildMusicPack(const std::string& folder, std::string& error);

} // namespace velkan::sound
