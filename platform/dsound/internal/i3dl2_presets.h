// The environment presets of the I3DL2 reverb.
#pragma once

#include "dsound/dsound.h"

namespace dsound_internal {

inline constexpr DWORD kI3DL2PresetCount = 30;
// The parameters of preset `preset` (DSFX_I3DL2_ENVIRONMENT_PRESET_*), or null.
const DSFXI3DL2Reverb* I3DL2Preset(DWORD preset);

} // namespace dsound_internal
