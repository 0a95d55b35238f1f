// Which General MIDI SoundFont the synthesisers read.
#pragma once

#include <string>

namespace dmusic_internal {

// The SoundFont to read (a POSIX path to a readable file), or empty when there is none.
std::string SoundFontPath();

} // namespace dmusic_internal
