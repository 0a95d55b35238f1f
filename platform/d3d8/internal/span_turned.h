// Turned point-sampled quads of the one-pass path: both triangles of a quad walked row by
// row with the least work a row, where the whole quad is known to read inside its texture.
#pragma once

#include "rasterizer.h"

namespace d3d8_internal {

// Draws the pair (both plans fast, `first` drawn before `second`) on their rows and the
// state's clip columns where both triangles are point-sampled without a depth buffer and
// every texel coordinate either of them can step to, from any span start, lies inside
// the texture; returns false, having changed nothing, where that does not hold. Every
// pixel gets the texel, and the target the value, that FastSpan and FastSpanPair give.
bool DrawTurnedPair(const PipelineState& state, PreparedTriangle& first, PreparedTriangle& second);

} // namespace d3d8_internal
