// The one-pass path of 2D drawing: one affine texture, taken as it is or modulated by a
// constant colour, the alpha test, a preset blend, and the depth test and write
// (span_depth.cpp; ChooseFastPath picks the draws). A span goes through in pieces of
// kChunk pixels: sample, then combine.
//
// The texel coordinates match the general pipeline's exactly. A span that stays inside
// the texture (and steps less than 4096 texels a pixel) steps from its first pixel to its
// last; any other span restarts the stepping every kChunk pixels from the planes, as the
// general pipeline's chunks do.

#include <algorithm>
#include <cmath>
#include <bit>

#include "formats.h"
#include "pixel_math.h"
#include "span.h"
#include "span_avx2.h"
#include "span_fused.h"
#include "span_normal.h"

namespace d3d8_internal {

void PrepareSpans(const PipelineState& state, PrimitiveSetup& s, int rowEnd,
                  CombineChoice* choice) {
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
    const std::uint32_t factor = state.fastFactorIsDiffuse ? s.diffuse : state.fastConstant;
    const bool wide = HasAvx2();
    CombineChoice::Loops* known = nullptr;
    if (choice != nullptr) {
        if (!choice->valid || choice->wide != wide) {
            choice->valid = true;
            choice->wide = wide;
            choice->combiner = MakeCombiner(state, 0xFFFFFFFFu);
            choice->loops[0] = choice->loops[1] = CombineChoice::Loops{};
        }
        // MakeCombiner(state, factor): the factor and whether it modulates differ.
        plan.combiner = choice->combiner;
        plan.combiner.factor = factor;
        plan.combiner.modulate = factor != 0xFFFFFFFFu;
        known = &choice->loops[plan.combiner.modulate ? 1 : 0];
    } else {
        plan.combiner = MakeCombiner(state, factor);
    }
    if (known != nullptr && known->combine != nullptr) {
        plan.combine = known->combine;
    } else {
        plan.combine = ChooseCombine(plan.combiner);
        if (CombineFunction normal = ChooseNormalAvx2(plan.combiner)) plan.combine = normal;
        if (known != nullptr) known->combine = plan.combine;
    }
    if (plan.combine == nullptr) {
        plan.fast = false; // a target format without a codec: the general path
        return;
    }
    Surface& target = *state.target;
    plan.bits = target.Bits();
    plan.pitch = target.Pitch();
    plan.bytes = BytesPerPixel(target.Format());
    const UINT rows = std::min<UINT>(target.Height(), UINT(std::max(rowEnd, 0)));
    plan.combiner.targetEnd = target.Bits() + std::size_t(target.Pitch()) * rows;
    PrepareDepth(state, s, plan.depth);
    if (known != nullptr && known->loopsKnown && known->linear == plan.linear) {
        plan.fused = known->fused;
        plan.depthCombine = known->depthCombine;
        return;
    }
    ChooseFusedLoops(s);
    if (known == nullptr) return;
    // Depth is on or off by the state alone; with it the loops also follow the z plane.
    known->loopsKnown = !plan.depth.on;
    known->linear = plan.linear;
    known->fused = plan.fused;
    known->depthCombine = plan.depthCombine;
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
    // The whole span in one pass where the plan has it for this kind of row.
    if (plan.fused != nullptr && start.continuous && plan.dv != 0) {
        plan.fused(plan, st, start.first, s.z, y, x0, x1 - x0, row + std::size_t(x0) * plan.bytes);
        return;
    }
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
        // A continuous span is inside the texture all along, so each chunk of it is too.
        const std::uint32_t* sampled = texels;
        if (start.continuous && step.dv != 0) {
            SampleInside(st, plan.linear, step, n, texels);
        } else {
            sampled = SampleRow(st, plan.linear, step, n, texels);
        }
        if (plan.depth.on) {
            CombineWithDepth(plan, &s.z, y, x, sampled, n, row + std::size_t(x) * plan.bytes);
        } else {
            plan.combine(plan.combiner, sampled, n, row + std::size_t(x) * plan.bytes);
        }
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
    // does, as they step alike, so one test serves. With a depth buffer the right pixels
    // must also get their own depth from the left plane.
    const bool sameDepth =
        !pa.depth.on ||
        (pa.depth.constant && pb.depth.constant && pa.depth.value == pb.depth.value) ||
        (!pa.depth.constant && !pb.depth.constant && left.z.at0 == right.z.at0 &&
         left.z.dx == right.z.dx && left.z.dy == right.z.dy);
    if (sameDepth && !pa.steep && !pb.steep && pa.du == pb.du && pa.dv == pb.dv &&
        pa.linear == pb.linear && pa.combiner.factor == pb.combiner.factor &&
        a.first.u + a.first.du * (xm - x0) == b.first.u &&
        a.first.v + a.first.dv * (xm - x0) == b.first.v && Inside(st, pa, a.first, x1 - x0)) {
        a.continuous = true;
        RunSpan(state, left, a, y, x0, x1);
        return;
    }
    a.continuous = !pa.steep && Inside(st, pa, a.first, xm - x0);
    b.continuous = !pb.steep && Inside(st, pb, b.first, x1 - xm);
    // A turned point-sampled quad's row, both halves inside the texture and stepping in v,
    // under one combine without depth: the halves' texels side by side and one combine for
    // the row (a pixel's result depends only on its texel and its target pixel), as RunSpan
    // gives each half.
    if (a.continuous && b.continuous && !pa.linear && !pb.linear && pa.dv != 0 && pb.dv != 0 &&
        !pa.depth.on && !pb.depth.on && pa.combine == pb.combine &&
        pa.combiner.factor == pb.combiner.factor && x1 - x0 <= kChunk) {
        std::uint32_t texels[kChunk + kRowSlack];
        SampleInside(st, false, a.first, xm - x0, texels);
        SampleInside(st, false, b.first, x1 - xm, texels + (xm - x0));
        pa.combine(pa.combiner, texels, x1 - x0,
                   pa.bits + std::size_t(y) * pa.pitch + std::size_t(x0) * pa.bytes);
        return;
    }
    RunSpan(state, left, a, y, x0, xm);
    RunSpan(state, right, b, y, xm, x1);
}

} // namespace d3d8_internal

namespace d3d8_internal {
namespace {

constexpr std::int64_t kTexel = std::int64_t(1) << 32; // one texel in 32.32 fixed point

// Whether ToFixed32((plane at c) * size), stepped on by `step` per pixel, rounds to texel
// c + j + offset at pixel c + j for every start c in [first, last] and every j up to
// last - c. `along` tells which coordinate c is (x: the plane's dx, else its dy) and
// `other` the fixed value of the other one, whose term must be zero. The coordinates are
// affine in c but for the rounding of their evaluation, bounded here by `slack` (a few
// units of 2^-32 texel for any coordinates that a picture uses); the affine part takes
// its extremes at the ends of the range, so the two ends decide for all.
bool MapsOneToOne(const Plane& plane, bool along, double other, int size, std::int64_t step,
                  int first, int last, std::int64_t& offset) {
    const double slope = along ? plane.dx : plane.dy;
    const double fixedTerm = along ? plane.dy : plane.dx;
    if (fixedTerm != 0.0 || !std::isfinite(slope) || !std::isfinite(plane.at0)) return false;
    auto value = [&](int c) {
        return ToFixed32((along ? plane.At(c, other) : plane.At(other, c)) * size);
    };
    const double reach =
        std::fabs(plane.at0) + 2.0 * std::fabs(slope) * std::max(std::abs(first), std::abs(last));
    // Far coordinates are not converted (ToFixed32 gives 0 beyond 2^20 texels).
    if (!(reach * size < double(1 << 19))) return false;
    const double slack = 4.0 + 4.0 * size * reach * 0x1p-21;
    const std::int64_t atFirst = value(first), atLast = value(last);
    offset = ((atFirst + 0x8000) >> 32) - first;
    // The position within the texel, 0 <= g < 2^32, at each end.
    const std::int64_t gFirst = atFirst + 0x8000 - (first + offset) * kTexel;
    const std::int64_t gLast = atLast + 0x8000 - (last + offset) * kTexel;
    const std::int64_t drift = (step - kTexel) * std::int64_t(last - first);
    const double low =
        double(std::min(gFirst, gLast)) - 2 * slack + double(std::min<std::int64_t>(drift, 0));
    const double high =
        double(std::max(gFirst, gLast)) + 2 * slack + double(std::max<std::int64_t>(drift, 0));
    return low >= 0.0 && high < double(kTexel);
}

// Bit for bit the same plane: MapsOneToOne gives both the same answer.
bool SamePlane(const Plane& p, const Plane& q) {
    return std::bit_cast<std::uint64_t>(p.at0) == std::bit_cast<std::uint64_t>(q.at0) &&
           std::bit_cast<std::uint64_t>(p.dx) == std::bit_cast<std::uint64_t>(q.dx) &&
           std::bit_cast<std::uint64_t>(p.dy) == std::bit_cast<std::uint64_t>(q.dy);
}

} // namespace

bool PlanQuadBlit(const PipelineState& state, const PreparedTriangle& a, const PreparedTriangle& b,
                  int rowBegin, int rowEnd, QuadBlit& out) {
    const SpanPlan& pa = a.setup.plan;
    const SpanPlan& pb = b.setup.plan;
    if (!pa.fast || !pb.fast || pa.linear || pb.linear || pa.dv != 0 || pb.dv != 0 ||
        pa.combine != pb.combine || pa.combiner.factor != pb.combiner.factor) {
        return false;
    }
    // With a depth buffer, only quads of one depth all over.
    if (pa.depth.on &&
        !(pa.depth.constant && pb.depth.constant && pa.depth.value == pb.depth.value)) {
        return false;
    }
    const std::int64_t near = std::int64_t(1) << 24; // steps within 2^-8 texel of one
    if (pa.du - kTexel > near || kTexel - pa.du > near || pb.du - kTexel > near ||
        kTexel - pb.du > near) {
        return false;
    }
    // The six corners (fixed point): two x values and two y values, each triangle three
    // of the four corners, and the corners they leave out opposite: the triangles then
    // split the rectangle along its diagonal, each pixel in exactly one of them.
    std::int64_t xs[2] = {a.edges[0].ax, a.edges[0].ax}, ys[2] = {a.edges[0].ay, a.edges[0].ay};
    for (const PreparedTriangle* t : {&a, &b}) {
        for (const PreparedTriangle::Edge& e : t->edges) {
            if (e.ax != xs[0] && e.ax != xs[1]) {
                if (xs[0] != xs[1]) return false;
                xs[1] = e.ax;
            }
            if (e.ay != ys[0] && e.ay != ys[1]) {
                if (ys[0] != ys[1]) return false;
                ys[1] = e.ay;
            }
        }
    }
    if (xs[0] == xs[1] || ys[0] == ys[1]) return false;
    // Each triangle's three vertices are three different corners (its area is not zero), so
    // of their x values one differs from the other two, and so of their y values: the corner
    // it leaves out has those two.
    auto missing = [](const PreparedTriangle& t, std::int64_t& mx, std::int64_t& my) {
        mx = t.edges[0].ax ^ t.edges[1].ax ^ t.edges[2].ax;
        my = t.edges[0].ay ^ t.edges[1].ay ^ t.edges[2].ay;
    };
    std::int64_t ax = 0, ay = 0, bx = 0, by = 0;
    missing(a, ax, ay);
    missing(b, bx, by);
    if (ax == bx || ay == by) return false;

    // The pixels: centres on the left and top edges are in, those on the right and bottom
    // edges out.
    const std::int64_t sub = 256;
    auto ceilDiv = [](std::int64_t n, std::int64_t d) {
        return n >= 0 ? (n + d - 1) / d : -((-n) / d);
    };
    const std::int64_t x0 = std::min(xs[0], xs[1]), x1 = std::max(xs[0], xs[1]);
    const std::int64_t y0 = std::min(ys[0], ys[1]), y1 = std::max(ys[0], ys[1]);
    out.left = int(std::max<std::int64_t>(ceilDiv(x0, sub), state.clipX0));
    out.right = int(std::min<std::int64_t>(ceilDiv(x1, sub), state.clipX1));
    out.top = int(std::max<std::int64_t>(ceilDiv(y0, sub), rowBegin));
    out.bottom = int(std::min<std::int64_t>(ceilDiv(y1, sub), rowEnd));
    if (out.left >= out.right || out.top >= out.bottom) {
        out.plan = &pa; // nothing to draw, and that is exact too
        return true;
    }
    const StageState& st = state.stages[0];
    const int set = st.texCoordSet;
    std::int64_t ua = 0, ub = 0, va = 0, vb = 0;
    const double anyRow = out.top, anyColumn = out.left;
    // The two triangles of a quad usually fit the same planes to the bit: the second
    // one's check would then give the first one's answer.
    const Plane &uA = a.setup.tex[set][0], &uB = b.setup.tex[set][0];
    const Plane &vA = a.setup.tex[set][1], &vB = b.setup.tex[set][1];
    if (!MapsOneToOne(uA, true, anyRow, st.width, pa.du, out.left, out.right - 1, ua)) return false;
    if (SamePlane(uA, uB) && pa.du == pb.du) {
        ub = ua;
    } else if (!MapsOneToOne(uB, true, anyRow, st.width, pb.du, out.left, out.right - 1, ub)) {
        return false;
    }
    if (!MapsOneToOne(vA, false, anyColumn, st.height, kTexel, out.top, out.bottom - 1, va)) {
        return false;
    }
    if (SamePlane(vA, vB)) {
        vb = va;
    } else if (!MapsOneToOne(vB, false, anyColumn, st.height, kTexel, out.top, out.bottom - 1,
                             vb)) {
        return false;
    }
    if (ua != ub || va != vb) return false;
    // Inside the texture, so that no addressing mode changes a texel.
    if (out.left + ua < 0 || out.right - 1 + ua >= st.width || out.top + va < 0 ||
        out.bottom - 1 + va >= st.height) {
        return false;
    }
    out.texelX = ua;
    out.texelY = va;
    out.plan = &pa;
    return true;
}

void DrawQuadBlit(const PipelineState& state, const QuadBlit& q) {
    if (q.left >= q.right) return;
    const SpanPlan& plan = *q.plan;
    const StageState& st = state.stages[0];
    const int n = q.right - q.left;
    const std::uint32_t* texels =
        st.texels + std::size_t(q.top + q.texelY) * st.width + std::size_t(q.left + q.texelX);
    std::uint8_t* row =
        plan.bits + std::size_t(q.top) * plan.pitch + std::size_t(q.left) * plan.bytes;
    if (!plan.depth.on) {
        if (RowsFunction rows = NormalRowsAvx2(plan.combine)) {
            rows(plan.combiner, texels, std::size_t(st.width), n, q.bottom - q.top, row,
                 plan.pitch);
            return;
        }
    }
    // The target's and the texture's rows three rows ahead: each row waits on both (with
    // either one alone the battle frame draws 5-8% slower).
    for (int y = q.top; y < q.bottom; ++y) {
        Prefetch(row, 3 * plan.pitch, std::size_t(n) * plan.bytes);
        Prefetch(texels, std::size_t(st.width) * 12, std::size_t(n) * 4);
        if (plan.depth.on) {
            CombineWithDepth(plan, nullptr, y, q.left, texels, n, row);
        } else {
            plan.combine(plan.combiner, texels, n, row);
        }
        texels += st.width;
        row += plan.pitch;
    }
}

} // namespace d3d8_internal
