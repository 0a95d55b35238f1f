// The one-pass path's quickest loop for its commonest combine: the Normal blend into a
// 32-bit target under an alpha test that passes every alpha but 0.
#pragma once

#include "span_plan.h"

namespace d3d8_internal {

// The AVX2 Normal-blend loop for the combiner, or null where it does not apply (no AVX2 or
// the wide loops off, another blend, target format or alpha test).
CombineFunction ChooseNormalAvx2(const Combiner& combiner);

} // namespace d3d8_internal
