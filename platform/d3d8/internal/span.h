// Row-at-a-time pieces of the pixel pipeline: affine texture sampling along a row, and the
// one-pass path of 2D drawing (PipelineState::fast2D), which samples up to kChunk texels
// of a span into a row and then modulates, alpha-tests and blends the row into the target.
// Every piece gives exactly the general pipeline's results; they only do it faster.
#pragma once

#include <cstdint>

#include "rasterizer.h"

namespace d3d8_internal {

// Texel coordinates along a row in 32.32 fixed point, in texels: pixel i of the row
// samples (u + i * du, v + i * dv).
struct RowStep {
    std::int64_t u = 0, du = 0, v = 0, dv = 0;
};

// The affine sampler of the general pipeline, texel by texel: n <= kChunk texels of one
// stage with its filter, addressing and border colour.
void SampleAffine(const StageState& st, bool linear, const RowStep& step, int n,
                  std::uint32_t* out);

// The same texels as SampleAffine, by the quickest sampler that gives them: rows whose v
// does not change (every axis-aligned quad) filter each texel column once and share it
// between the pixels that use it. Returns `out`, or the texture's own row where the
// texels are its texels unchanged.
const std::uint32_t* SampleRow(const StageState& st, bool linear, const RowStep& step, int n,
                               std::uint32_t* out);

// Fills setup.plan for the primitive's spans: whether they take the one-pass path, and
// what every span of the primitive shares.
void PrepareSpans(const PipelineState& state, PrimitiveSetup& setup);
Combiner MakeCombiner(const PipelineState& state, std::uint32_t factor);

// The combine loop for the combiner's blend, modulation and target format.
CombineFunction ChooseCombine(const Combiner& combiner);

// Shades a span by the one-pass path (setup.plan.fast is set).
void FastSpan(const PipelineState& state, const PrimitiveSetup& s, int y, int x0, int x1);

// Shades [x0, xm) of `left` and [xm, x1) of `right`, two primitives' spans that meet in
// row y (both plans fast), as one span where that gives the same pixels.
void FastSpanPair(const PipelineState& state, const PrimitiveSetup& left,
                  const PrimitiveSetup& right, int y, int x0, int xm, int x1);

} // namespace d3d8_internal
