// The game's 14 music tracks: their styles and their rendering into stereo audio whose loop
// (from the track's loop start to its loop end) repeats seamlessly.
#pragma once

#include <cstdint>

#include "sound/signal.h"
#include "sound/song.h"

namespace velkan::sound {

// Seconds the audio runs on past the loop end, continuing as from the loop start.
inline constexpr double kTailSeconds = 4.0;

const TrackStyle& TrackStyleFor(int track);

struct RenderedTrack {
    Stereo audio;            // 22050 Hz, mastered (mastering.h)
    std::uint32_t loopStart; // sample frames, as the game computes them
    std::uint32_t loopEnd;
};

RenderedTrack RenderTrack(int track);

} // namespace velkan::sound
