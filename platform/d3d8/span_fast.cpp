// The one-pass path of 2D drawing: one affine texture, taken as it is or modulated by a
// constant colour, the alpha test, and a preset blend without depth (ChooseFastPath picks
// the draws). A span goes through in pieces of kChunk pixels: sample, then combine.
//
// The texel coordinates match the general pipeline's exactly. A span that stays inside
// the texture (and steps less than 4096 texels a pixel) steps from its first pixel to its
// last; any other span restarts the stepping every kChunk pixels from the planes, as the
// general pipeline's chunks do.

#include <algorithm>

#include "d3d8/formats.h"
#include "d3d8/pixel_math.h"
#include "d3d8/span.h"

namespace d3d8_internal {

void PrepareSpans(const PipelineState& state, PrimitiveSetup& s) {
    SpanPlan& plan = s.plan;
    plan.fast =
        state.fast2D && !s.perspective && !(state.fastFactorIsDiffuse && !s.constantDiffuse);
    if (!plan.fast) return;
    const StageState& st = state.stages[0];
    plan.linear = (s.minify[0] ? st.minFilter : st.magFilter) >= D3DTEXF_LINEAR;
    const auto& uv = s.tex[st.texCoordSet];
    plan.du = ToFixed32(uv[0].dx * st.width);
    plan.dv = ToFixed32(uv[1].dx * st.height);
    constexpr std::int64_t kSteepest = std::int64_t(1) << 44;
    plan.steep =
        plan.du > kSteepest || plan.du < -kSteepest || plan.dv > kSteepest || plan.dv < -kSteepest;
    plan.combiner = MakeCombiner(state, state.fastFactorIsDiffuse ? s.diffuse : state.fastConstant);
    plan.combine = ChooseCombine(plan.combiner);
    if (plan.combine == nullptr) {
        plan.fast = false; // a target format without a codec: the general path
        return;
    }
    Surface& target = *state.target;
    plan.bits = target.Bits();
    plan.pitch = target.Pitch();
    plan.bytes = BytesPerPixel(target.Format());
    plan.combiner.targetEnd = target.Bits() + std::size_t(target.Pitch()) * target.Height();
}

namespace {

// Where a span's texel coordinates start, and whether they step from there to its end.
struct SpanStart {
    RowStep first;
    bool continuous = false; // not too steep, and inside the texture all along
};

SpanStart StartOf(const PipelineState& state, const PrimitiveSetup& s, int y, int x0, int x1) {
    const SpanPlan& plan = s.plan;
    const StageState& st = state.stages[0];
    const auto& uv = s.tex[st.texCoordSet];
    SpanStart start;
    RowStep& first = start.first;
    first.u = ToFixed32(uv[0].At(x0, y) * st.width);
    first.v = ToFixed32(uv[1].At(x0, y) * st.height);
    first.du = plan.du;
    first.dv = plan.dv;
    if (plan.steep) return start;
    const int n = x1 - x0;
    const std::int64_t shift = plan.linear ? 0x8000 : 0, reach = plan.linear ? 1 : 0;
    const std::int64_t uFirst = ((first.u + 0x8000) >> 16) - shift;
    const std::int64_t uLast = ((first.u + first.du * (n - 1) + 0x8000) >> 16) - shift;
    const std::int64_t vFirst = ((first.v + 0x8000) >> 16) - shift;
    const std::int64_t vLast = ((first.v + first.dv * (n - 1) + 0x8000) >> 16) - shift;
    start.continuous = (std::min(uFirst, uLast) >> 16) >= 0 &&
                       (std::max(uFirst, uLast) >> 16) + reach < st.width &&
                       (std::min(vFirst, vLast) >> 16) >= 0 &&
                       (std::max(vFirst, vLast) >> 16) + reach < st.height;
    return start;
}

void RunSpan(const PipelineState& state, const PrimitiveSetup& s, const SpanStart& start, int y,
             int x0, int x1) {
    const SpanPlan& plan = s.plan;
    const StageState& st = state.stages[0];
    const auto& uv = s.tex[st.texCoordSet];
    std::uint8_t* row = plan.bits + std::size_t(y) * plan.pitch;
    // The row below is likely next: start fetching its target pixels.
    Prefetch(row, plan.pitch + std::size_t(x0) * plan.bytes, std::size_t(x1 - x0) * plan.bytes);
    std::uint32_t texels[kChunk + kRowSlack];
    for (int x = x0; x < x1; x += kChunk) {
        const int n = std::min(kChunk, x1 - x);
        RowStep step = start.first;
        if (start.continuous) {
            step.u += step.du * (x - x0);
            step.v += step.dv * (x - x0);
        } else if (x != x0) {
            step.u = ToFixed32(uv[0].At(x, y) * st.width);
            step.v = ToFixed32(uv[1].At(x, y) * st.height);
        }
        const std::uint32_t* sampled = SampleRow(st, plan.linear, step, n, texels);
        plan.combine(plan.combiner, sampled, n, row + std::size_t(x) * plan.bytes);
    }
}

} // namespace

void FastSpan(const PipelineState& state, const PrimitiveSetup& s, int y, int x0, int x1) {
    RunSpan(state, s, StartOf(state, s, y, x0, x1), y, x0, x1);
}

void FastSpanPair(const PipelineState& state, const PrimitiveSetup& left,
                  const PrimitiveSetup& right, int y, int x0, int xm, int x1) {
    const SpanStart a = StartOf(state, left, y, x0, xm);
    const SpanStart b = StartOf(state, right, y, xm, x1);
    // One span when the left one's stepping reaches the right one's start exactly, with
    // the same steps and the same per-pixel work: every pixel then gets its own values.
    const SpanPlan& pa = left.plan;
    const SpanPlan& pb = right.plan;
    if (a.continuous && b.continuous && pa.du == pb.du && pa.dv == pb.dv &&
        pa.linear == pb.linear && pa.combiner.factor == pb.combiner.factor &&
        a.first.u + a.first.du * (xm - x0) == b.first.u &&
        a.first.v + a.first.dv * (xm - x0) == b.first.v) {
        RunSpan(state, left, a, y, x0, x1);
        return;
    }
    RunSpan(state, left, a, y, x0, xm);
    RunSpan(state, right, b, y, xm, x1);
}

} // namespace d3d8_internal
