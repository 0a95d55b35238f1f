// The one-pass path's quickest loop for its commonest combine: the Normal blend into a
// 32-bit target under an alpha test that passes every alpha but 0.
#pragma once

#include "span_plan.h"

namespace d3d8_internal {

// The AVX2 Normal-blend loop for the combiner, or null where it does not apply (no AVX2 or
// the wide loops off, another blend, target format or alpha test).
CombineFunction ChooseNormalAvx2(const Combiner& combiner);

// A combine over the rows of an upright quad: `rows` rows of n texels from `texels`, each
// row `texelPitch` texels after the last, into the target pixels from `out`, each row
// `pitch` bytes after the last.
using RowsFunction = void (*)(const Combiner& combiner, const std::uint32_t* texels,
                              std::size_t texelPitch, int n, int rows, std::uint8_t* out,
                              std::size_t pitch);

// The rows loop that combines each row as `combine` does, where `combine` is one of the
// AVX2 Normal loops; else null.
RowsFunction NormalRowsAvx2(CombineFunction combine);

} // namespace d3d8_internal
