// The game's two sound lists: the 49 effect keys of "sound_p.qwx" and the 14 music keys of
// "music.qwx" with their loop points (seconds, as the game passes them: 32-bit floats).
#pragma once

#include <array>
#include <cstdint>

namespace velkan::sound {

inline constexpr int kEffectCount = 49;
inline constexpr int kTrackCount = 14;

extern const std::array<const char*, kEffectCount> kEffectKeys;

struct TrackLoop {
    const char* key;
    float loopStart; // seconds
    float loopEnd;   // seconds
    int bars;        // 4/4 bars that fill the loop exactly
};

extern const std::array<TrackLoop, kTrackCount> kTracks;

// The sample the game seeks to or stops at for `seconds`: the frame count per second times
// the seconds in single precision, truncated, as the engine computes its loop positions.
std::uint32_t LoopSample(std::uint32_t samplesPerSecond, float seconds);

} // namespace velkan::sound
