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
    plan.fast = state.fast2D && !s.perspective && !(state.fastFactorIsDiffuse && !s.constantDiffuse);
    if (!plan.fast) return;
    const StageState& st = state.stages[0];
    plan.linear = (s.minify[0] ? st.minFilter : st.magFilter) >= D3DTEXF_LINEAR;
    const auto& uv = s.tex[st.texCoordSet];
    plan.du = ToFixed32(uv[0].dx * st.width);
    plan.dv = ToFixed32(uv[1].dx * st.height);
    constexpr std::int64_t kSteepest = std::int64_t(1) << 44;
    plan.steep = plan.du > kSteepest || plan.du < -kSteepest || plan.dv > kSteepest ||
                 plan.dv < -kSteepest;
    plan.combiner =
        MakeCombiner(state, state.fastFactorIsDiffuse ? s.diffuse : state.fastConstant);
    plan.combine = ChooseCombine(plan.combiner);
    Surface& target = *state.target;
    plan.bits = target.Bits();
    plan.pitch = target.Pitch();
    plan.bytes = BytesPerPixel(target.Format());
}

void FastSpan(const PipelineState& state, const PrimitiveSetup& s, int y, int x0, int x1) {
    const SpanPlan& plan = s.plan;
    const StageState& st = state.stages[0];
    const auto& uv = s.tex[st.texCoordSet];
    RowStep first;
    first.u = ToFixed32(uv[0].At(x0, y) * st.width);
    first.v = ToFixed32(uv[1].At(x0, y) * st.height);
    first.du = plan.du;
    first.dv = plan.dv;

    // Whether the whole span steps from its first pixel: not too steep, and inside.
    bool continuous = !plan.steep;
    if (continuous) {
        const int n = x1 - x0;
        const std::int64_t shift = plan.linear ? 0x8000 : 0, reach = plan.linear ? 1 : 0;
        const std::int64_t uFirst = ((first.u + 0x8000) >> 16) - shift;
        const std::int64_t uLast = ((first.u + first.du * (n - 1) + 0x8000) >> 16) - shift;
        const std::int64_t vFirst = ((first.v + 0x8000) >> 16) - shift;
        const std::int64_t vLast = ((first.v + first.dv * (n - 1) + 0x8000) >> 16) - shift;
        continuous = (std::min(uFirst, uLast) >> 16) >= 0 &&
                     (std::max(uFirst, uLast) >> 16) + reach < st.width &&
                     (std::min(vFirst, vLast) >> 16) >= 0 &&
                     (std::max(vFirst, vLast) >> 16) + reach < st.height;
    }

    std::uint8_t* row = plan.bits + std::size_t(y) * plan.pitch;
    std::uint32_t texels[kChunk];
    for (int x = x0; x < x1; x += kChunk) {
        const int n = std::min(kChunk, x1 - x);
        RowStep step = first;
        if (continuous) {
            step.u += first.du * (x - x0);
            step.v += first.dv * (x - x0);
        } else if (x != x0) {
            step.u = ToFixed32(uv[0].At(x, y) * st.width);
            step.v = ToFixed32(uv[1].At(x, y) * st.height);
        }
        const std::uint32_t* sampled = SampleRow(st, plan.linear, step, n, texels);
        plan.combine(plan.combiner, sampled, n, row + std::size_t(x) * plan.bytes);
    }
}

} // namespace d3d8_internal
