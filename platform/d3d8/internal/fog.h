// The fog factor: 1 keeps the colour, 0 is wholly the fog colour.
#pragma once

#include <cmath>

#include "d3d8/d3d8.h"

namespace d3d8_internal {

// The factor of `mode` (D3DFOG_LINEAR, EXP or EXP2) at `distance`, clamped to 0..1. Linear
// fog whose start equals its end fogs what lies beyond the end, and nothing else.
inline float FogFactor(DWORD mode, float distance, float start, float end, float density) {
    float f;
    switch (mode) {
    case D3DFOG_LINEAR:
        f = end != start ? (end - distance) / (end - start) : (distance > end ? 0.0f : 1.0f);
        break;
    case D3DFOG_EXP:
        f = std::exp(-distance * density);
        break;
    case D3DFOG_EXP2:
        f = std::exp(-(distance * density) * (distance * density));
        break;
    default:
        return 1.0f;
    }
    return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f; // NaN gives 0
}

} // namespace d3d8_internal
