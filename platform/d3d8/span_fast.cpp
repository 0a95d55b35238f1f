// The one-pass path of 2D drawing: one affine texture, taken as it is or modulated by a
// constant colour, the alpha test, and a preset blend without depth (ChooseFastPath picks
// the draws). A span goes through in pieces of kChunk pixels: sample, then combine.
//
// The texel coordinates match the general pipeline's exactly. A span that stays inside
// the texture (and steps less than 4096 texels a pixel) steps from its first pixel to its
// last; any other span restarts the stepping every kChunk pixels from the planes, as the
// general pipeline's chunks do.

#include <algorithm>

#include "formats.h"
#include "pixel_math.h"
#include "span.h"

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
    plan.uByColumn = uv[0].dy == 0.0;
    plan.lastColumn = -1;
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

// Whether texel coordinates stepping from `first` for n pixels stay inside the texture.
// The rounding to texels is monotonic and the stepping linear, so the first and last
// pixels bound all the others.
bool Inside(const StageState& st, const SpanPlan& plan, const RowStep& first, int n) {
    const std::int64_t shift = plan.linear ? 0x8000 : 0, reach = plan.linear ? 1 : 0;
    const std::int64_t uFirst = ((first.u + 0x8000) >> 16) - shift;
    const std::int64_t uLast = ((first.u + first.du * (n - 1) + 0x8000) >> 16) - shift;
    const std::int64_t vFirst = ((first.v + 0x8000) >> 16) - shift;
    const std::int64_t vLast = ((first.v + first.dv * (n - 1) + 0x8000) >> 16) - shift;
    return (std::min(uFirst, uLast) >> 16) >= 0 &&
           (std::max(uFirst, uLast) >> 16) + reach < st.width &&
           (std::min(vFirst, vLast) >> 16) >= 0 &&
           (std::max(vFirst, vLast) >> 16) + reach < st.height;
}

// The texel coordinates of pixel (x0, y), in 32.32 fixed point, with the plan's steps:
// exactly the values of the planes, some of them known without computing them again.
// A u plane with dy == 0 gives the same u in every row (dy * y is a zero, which leaves
// the sum as it is or changes only the sign of a zero, and either zero converts to 0),
// so a span starting in the same column as the last one takes its u. Where `other` is
// given, `otherV` is the v of its span in this row, taken when the two v planes are
// equal and neither changes along the row (dx == 0): v is then the same sum in both.
RowStep FirstOf(const StageState& st, const PrimitiveSetup& s, int y, int x0,
                const PrimitiveSetup* other = nullptr, std::int64_t otherV = 0) {
    const SpanPlan& plan = s.plan;
    const auto& uv = s.tex[st.texCoordSet];
    RowStep first;
    if (plan.uByColumn && plan.lastColumn == x0) {
        first.u = plan.lastU;
    } else {
        first.u = ToFixed32(uv[0].At(x0, y) * st.width);
        plan.lastColumn = x0;
        plan.lastU = first.u;
    }
    const Plane& v = uv[1];
    const Plane* ov = other != nullptr ? &other->tex[st.texCoordSet][1] : nullptr;
    if (ov != nullptr && v.dx == 0.0 && ov->dx == 0.0 && v.at0 == ov->at0 && v.dy == ov->dy) {
        first.v = otherV;
    } else {
        first.v = ToFixed32(v.At(x0, y) * st.height);
    }
    first.du = plan.du;
    first.dv = plan.dv;
    return first;
}

SpanStart StartOf(const PipelineState& state, const PrimitiveSetup& s, int y, int x0, int x1) {
    const StageState& st = state.stages[0];
    SpanStart start;
    start.first = FirstOf(st, s, y, x0);
    start.continuous = !s.plan.steep && Inside(st, s.plan, start.first, x1 - x0);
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
    const StageState& st = state.stages[0];
    const SpanPlan& pa = left.plan;
    const SpanPlan& pb = right.plan;
    SpanStart a, b;
    a.first = FirstOf(st, left, y, x0);
    b.first = FirstOf(st, right, y, xm, &left, a.first.v);
    // One span when the left one's stepping reaches the right one's start exactly, with
    // the same steps and the same per-pixel work, and both stay inside the texture: every
    // pixel then gets its own values. Both halves stay inside exactly when the whole span
    // does, as they step alike, so one test serves.
    if (!pa.steep && !pb.steep && pa.du == pb.du && pa.dv == pb.dv && pa.linear == pb.linear &&
        pa.combiner.factor == pb.combiner.factor &&
        a.first.u + a.first.du * (xm - x0) == b.first.u &&
        a.first.v + a.first.dv * (xm - x0) == b.first.v && Inside(st, pa, a.first, x1 - x0)) {
        a.continuous = true;
        RunSpan(state, left, a, y, x0, x1);
        return;
    }
    a.continuous = !pa.steep && Inside(st, pa, a.first, xm - x0);
    b.continuous = !pb.steep && Inside(st, pb, b.first, x1 - xm);
    RunSpan(state, left, a, y, x0, xm);
    RunSpan(state, right, b, y, xm, x1);
}

} // namespace d3d8_internal
