// Eight-pixel forms of the span loops for processors with AVX2, chosen at run time (the
// build targets baseline x86-64). Each does the whole multiples of eight it can and
// returns how many it did; the caller's four-pixel and one-pixel loops do the rest.
// Without AVX2 (or off x86) they do nothing and return 0.
#pragma once

#include <cstdint>

#include "d3d8/span_plan.h"

namespace d3d8_internal {

bool HasAvx2();

// Lerp(top[k], bottom[k], w) for k < count.
int FilterColumnsAvx2(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t w,
                      int count, std::uint32_t* out);

// CombineRow for A8R8G8B8 (padding false) or X8R8G8B8 (padding true) targets.
int CombineAvx2(const Combiner& combiner, bool padding, const std::uint32_t* texels, int n,
                std::uint8_t* out);

} // namespace d3d8_internal
