// The levels of the game's music and effects as a player hears them: loudness (EBU R 128),
// true peak and spectral balance of every track's loop and of every effect at the game's
// effect volume, with the bounds the shipped sounds keep (a guard against a mix that drifts).
#pragma once

#include <string>
#include <vector>

#include "check/pack_check.h"
#include "sound/loudness.h"

namespace velkan::check {

// Bounds of the music, measured over each track's loop.
inline constexpr double kTrackLoudness = -16.0;        // LUFS, integrated
inline constexpr double kTrackLoudnessTolerance = 0.5; // LU either side
inline constexpr double kTruePeakCeiling = -1.0;       // dBTP, music and effects
inline constexpr double kTrackLowShareMax = 0.35;      // of the energy below 120 Hz
inline constexpr double kTrackPresenceShareMin = 0.15; // between 1 and 4 kHz
inline constexpr double kTrackCentroidMin = 1000.0;    // Hz
inline constexpr double kTrackCentroidMax = 3000.0;

// The game sets every effect to volume 72: -7.83 dB (the engine's volume law).
inline constexpr double kEffectVolumeDb = -7.83;
// An effect is heard over the music when its loudest 100 ms at that volume come within this
// much of the music's loudness, and it does not drown the music when they stay below the
// upper bound.
inline constexpr double kEffectOverMusicMin = -6.0; // LU against kTrackLoudness
inline constexpr double kEffectOverMusicMax = 6.0;
// Small speakers play little below 120 Hz: an effect needs some energy above it.
inline constexpr double kEffectLowShareMax = 0.85;

struct SoundLevels {
    double loudness = 0; // LUFS: integrated (tracks), loudest 100 ms (effects)
    double truePeak = 0; // dBTP
    sound::SpectralBalance balance{};
};

// A track over its loop (loop start to loop end, as the engine computes the frames).
SoundLevels MeasureTrack(const PackSound& sound, const TrackRule& track);
// An effect as stored (the game's volume is not applied).
SoundLevels MeasureEffect(const PackSound& sound);

// Every track of `tracks` and every effect of `keys` that is present in 16-bit PCM, measured
// (in parallel) and held to the bounds above; missing ones are CheckMusic's and CheckEffects'.
void CheckMusicLevels(const std::vector<PackSound>& sounds, const std::vector<TrackRule>& tracks,
                      Problems& problems);
void CheckEffectLevels(const std::vector<PackSound>& sounds, const std::vector<std::string>& keys,
                       Problems& problems);

} // namespace velkan::check
