// Eight-pixel forms of the span loops for processors with AVX2, chosen at run time (the
// build targets baseline x86-64). They handle whole rows: the last pixels load through
// masks, and store whole into room after the row (FilterColumns) or into the target where
// it has room, masked only at its very end (masked stores are slow). Without AVX2 (or off
// x86) the SSE2 and one-pixel loops serve.
#pragma once

#include <cstdint>

#include "span_plan.h"

namespace d3d8_internal {

// Whether the AVX2 loops run: the processor has AVX2 and they have not been switched off.
extern bool gWideSpanLoops;
inline bool HasAvx2() {
    return gWideSpanLoops;
}
// Switches the AVX2 loops on (where the processor has AVX2) or off; only while nothing
// draws (tests: d3d8_testing::SetWideSpanLoops).
void UseWideSpanLoops(bool enabled);

// Lerp(top[k], bottom[k], w) for k < count.
void FilterColumnsAvx2(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t w,
                       int count, std::uint32_t* out);

// Bilinear filtering along a row that stays inside the texture (its texel pairs and the
// row below them included), as AffineLoop's: four pixels a time through gathers.
void SampleLinearAvx2(const std::uint32_t* texels, int width, std::int64_t u, std::int64_t du,
                      std::int64_t v, std::int64_t dv, int n, std::uint32_t* out);

// Lerp(columns[k], columns[k + 1], w) for pixel i, with k = (u + i du) >> 32 and w the
// weight of (u + i du) >> 16: neighbouring filtered columns, eight pixels a time where
// they share few columns, else four. Only the `count` columns are read.
void LerpColumnsAvx2(const std::uint32_t* columns, int count, std::int64_t u, std::int64_t du,
                     int n, std::uint32_t* out);

// The combine loop for A8R8G8B8 (padding false) or X8R8G8B8 (padding true) targets.
CombineFunction CombineAvx2(const Combiner& combiner, bool padding);

} // namespace d3d8_internal
