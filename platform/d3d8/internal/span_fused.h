// The one-pass loops of the one-pass path: where the processor has AVX2 and the target has
// 32-bit pixels, the depth test, alpha test, depth write and blend of a row of texels go
// through one loop over the target and a 16-bit depth buffer, and a bilinear row with
// dv != 0 that stays inside the texture is sampled straight into that loop. They give
// exactly the pixels and depths of the loops they stand in for.
#pragma once

#include "rasterizer.h"

namespace d3d8_internal {

// Sets s.plan.fused and s.plan.depthCombine for the plan (filled but for them), or null
// where the plan takes the separate loops.
void ChooseFusedLoops(PrimitiveSetup& s);

} // namespace d3d8_internal
