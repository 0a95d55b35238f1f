// The music's master bus: a fixed equaliser that keeps the low end from masking the melody and
// lifts the presence band, then levelling to the house loudness with a look-ahead limiter that
// keeps the true peaks under the ceiling. Everything it does either is time-invariant or
// forgets within a fraction of a second, so a loop that repeated identically before mastering
// still repeats identically.
#pragma once

#include <cstddef>

#include "sound/signal.h"

namespace velkan::sound {

inline constexpr double kMusicLoudness = -16.0;   // LUFS over the loop (EBU R 128)
inline constexpr double kMusicPeakCeiling = -1.5; // dBTP the limiter aims under (-1 is the bound)

// The fixed equaliser of the master bus (high-pass, low shelf, presence and air).
void EqualiseMaster(Stereo& audio);

// Reduces the gain wherever the 4 times oversampled peak of `audio` (found with the loudness
// meter's interpolator, so it is the true peak the meter reads) would pass `ceilingDb`:
// the reduction starts a few milliseconds ahead of each peak and recovers over about 60 ms.
void LimitTruePeaks(Stereo& audio, double ceilingDb);

// Scales and limits `audio` so that frames [loopStart, loopEnd) measure kMusicLoudness with
// true peaks under kMusicPeakCeiling. Returns the loudness reached.
double MasterTrack(Stereo& audio, std::size_t loopStart, std::size_t loopEnd);

// The game plays every effect at volume 72: 7.83 dB under full scale (the engine's volume law).
inline constexpr double kEffectVolumeDb = -7.83;

// Scales and limits an effect so that its loudest 100 ms measure `loudness` LUFS with true
// peaks under kMusicPeakCeiling; an effect so peaky that it would need more than 6 dB of
// limiting stays quieter. Returns the loudness reached.
double MasterEffect(Mono& effect, double loudness);

} // namespace velkan::sound
