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

// SampleRow's texels for a row with dv != 0 known to stay inside the texture (its texel
// pairs included when `linear`), without checking it again.
void SampleInside(const StageState& st, bool linear, const RowStep& step, int n,
                  std::uint32_t* out);

// Fills setup.plan for the primitive's spans: whether they take the one-pass path, and
// what every span of the primitive shares. The spans lie in rows below `rowEnd`, and their
// loops may rewrite (unchanged) target pixels after a span up to the start of that row, no
// further: the rows from there on may belong to another raster thread. `choice`, where
// given, holds what was derived from this same state before (valid) and is filled for the
// next primitive; the caller clears `valid` whenever the state may have changed.
void PrepareSpans(const PipelineState& state, PrimitiveSetup& setup, int rowEnd,
                  CombineChoice* choice = nullptr);
Combiner MakeCombiner(const PipelineState& state, std::uint32_t factor);

// The combine loop for the combiner's blend, modulation and target format.
CombineFunction ChooseCombine(const Combiner& combiner);

// The depth plan of a primitive's spans (off where the draw has no depth buffer).
void PrepareDepth(const PipelineState& state, const PrimitiveSetup& setup, DepthPlan& depth);

// The plan's combine of n texels into the target pixels from `out`, pixels (x + i, y),
// through its depth test and write (plan.depth.on); `z` gives the pixels' depth unless
// the plan's depth is constant.
void CombineWithDepth(const SpanPlan& plan, const Plane* z, int y, int x,
                      const std::uint32_t* texels, int n, std::uint8_t* out);

// Shades a span by the one-pass path (setup.plan.fast is set).
void FastSpan(const PipelineState& state, const PrimitiveSetup& s, int y, int x0, int x1);

// Shades [x0, xm) of `left` and [xm, x1) of `right`, two primitives' spans that meet in
// row y (both plans fast), as one span where that gives the same pixels.
void FastSpanPair(const PipelineState& state, const PrimitiveSetup& left,
                  const PrimitiveSetup& right, int y, int x0, int xm, int x1);

// An upright quad drawn one texel a pixel: pixels [left, right) x [top, bottom) read the
// texels (x + texelX, y + texelY), row by row from pointers.
struct QuadBlit {
    int left = 0, right = 0, top = 0, bottom = 0;
    std::int64_t texelX = 0, texelY = 0;
    const SpanPlan* plan = nullptr;
};

// Whether the two triangles (both plans fast, drawn as a pair) are the two halves of an
// upright rectangle whose every pixel, in whichever triangle and from whichever span
// start, reads texel (x + texelX, y + texelY) with point sampling, on the rows
// [rowBegin, rowEnd): then `out` draws them with exactly their pixels. The bound on the
// rounding of the texel coordinates is proven from the planes, not assumed; a quad that
// comes within it of a texel edge is not taken.
bool PlanQuadBlit(const PipelineState& state, const PreparedTriangle& a, const PreparedTriangle& b,
                  int rowBegin, int rowEnd, QuadBlit& out);
void DrawQuadBlit(const PipelineState& state, const QuadBlit& quad);

} // namespace d3d8_internal
