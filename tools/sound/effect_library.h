// The game's 49 sound effects, in the order of the effect list: mono, 22050 Hz, each at
// least 150 ms long and sounding from its first milliseconds.
#pragma once

#include <vector>

#include "sound/signal.h"

namespace velkan::sound {

inline constexpr float kMinimumEffectSeconds = 0.16f;

// Effect `index` (0..48), already levelled for playing at the game's effect volume.
Mono RenderEffect(int index);

} // namespace velkan::sound
