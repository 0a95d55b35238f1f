// Primitive setup: snapping, culling, the top-left fill rule and attribute planes.

#include "rasterizer.h"

#include <algorithm>
#include <cmath>

#include "span.h"
#include "span_turned.h"

namespace d3d8_internal {
namespace {

constexpr double kSubpixels = 256.0;   // positions snap to 1/256 pixel
constexpr double kGuardBand = 16384.0; // primitives reaching beyond this are not drawn

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return -FloorDiv(-a, b);
}

// floor(t) as an integer for |t| < 2^52: truncation, one less where it rounded up (no
// library call; the snapped positions of usable vertices lie far inside that range).
std::int64_t FloorToInt(double t) {
    const std::int64_t truncated = static_cast<std::int64_t>(t);
    return double(truncated) > t ? truncated - 1 : truncated;
}

// Finite, within the guard band (which a NaN or an infinity is not).
bool Usable(const ScreenVertex& v) {
    return (std::fabs(v.x) <= kGuardBand) & (std::fabs(v.y) <= kGuardBand) & std::isfinite(v.z) &
           std::isfinite(v.rhw);
}

double Channel(std::uint32_t colour, int channel) {
    return double(colour >> (channel * 8) & 0xFF);
}

// Planes through three points (px[i], py[i]) with values f[i].
struct PlaneFitter {
    double x0, y0, e1x, e1y, e2x, e2y, inverseArea;
    PlaneFitter(const double px[3], const double py[3]) {
        x0 = px[0];
        y0 = py[0];
        e1x = px[1] - px[0];
        e1y = py[1] - py[0];
        e2x = px[2] - px[0];
        e2y = py[2] - py[0];
        inverseArea = 1.0 / (e1x * e2y - e2x * e1y);
    }
    Plane Fit(double f0, double f1, double f2) const {
        const double d1 = f1 - f0, d2 = f2 - f0;
        Plane p;
        p.dx = (d1 * e2y - d2 * e1y) * inverseArea;
        p.dy = (d2 * e1x - d1 * e2x) * inverseArea;
        p.at0 = f0 - p.dx * x0 - p.dy * y0;
        return p;
    }
};

Plane Constant(double value) {
    return Plane{value, 0, 0};
}

// Which stages minify: the larger screen derivative of (u, v) in texels above 1. Only the
// choice between the minification and the magnification filter reads it, so stages whose
// two filters are the same are left as they are (not minifying).
void ChooseFilters(const PipelineState& state, PrimitiveSetup& setup, double rhwScale) {
    for (int s = 0; s < state.stageCount; ++s) {
        const StageState& st = state.stages[s];
        if (st.texels == nullptr || st.texCoordSet < 0 || st.minFilter == st.magFilter) continue;
        const auto& uv = setup.tex[st.texCoordSet];
        const double ux = uv[0].dx * st.width * rhwScale, uy = uv[0].dy * st.width * rhwScale;
        const double vx = uv[1].dx * st.height * rhwScale, vy = uv[1].dy * st.height * rhwScale;
        const double rho = std::max(ux * ux + vx * vx, uy * uy + vy * vy);
        setup.minify[s] = rho > 1.0 + 1e-9;
    }
}

} // namespace

FloorStepper::FloorStepper(std::int64_t n, std::int64_t step, std::int64_t divisor) : m(divisor) {
    q = FloorDiv(n, m);
    r = n - q * m;
    stepQ = FloorDiv(step, m);
    stepR = step - stepQ * m;
}

void Rasterizer::Begin(const PipelineState& state, int rowBegin, int rowEnd, std::uint64_t serial) {
    Flush();
    if (serial == 0 || serial != serial_ || &state != state_) choice_.valid = false;
    serial_ = serial;
    state_ = &state;
    rowBegin_ = std::max(rowBegin, state.clipY0);
    rowEnd_ = std::min(rowEnd, state.clipY1);
    usedSets_ = 0;
    for (int s = 0; s < state.stageCount; ++s) {
        if (state.stages[s].texCoordSet >= 0) usedSets_ |= 1u << state.stages[s].texCoordSet;
    }
}

Rasterizer::~Rasterizer() {
    Flush();
}

void Rasterizer::Flush() {
    if (held_ < 0) return;
    PreparedTriangle& t = slots_[held_];
    held_ = -1;
    DrawRows(t);
}

void Rasterizer::Triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                          const ScreenVertex& flat) {
    // Solid triangles wholly above or below the rows drawn (pixel row y has its centres at
    // y). Tested first: a raster thread's band rejects most triangles of a large batch, and
    // a rejected triangle is not drawn whether its vertices are usable or not.
    if (state_->fillMode != D3DFILL_POINT && state_->fillMode != D3DFILL_WIREFRAME &&
        (std::max({a.y, b.y, c.y}) < float(rowBegin_) - 1.0f ||
         std::min({a.y, b.y, c.y}) > float(rowEnd_) + 1.0f)) {
        return;
    }
    if (!(Usable(a) & Usable(b) & Usable(c))) return;
    const double area =
        (double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y);
    // On screen (y down) a positive area is clockwise.
    if (state_->cullMode == D3DCULL_CW && area > 0) return;
    if (state_->cullMode == D3DCULL_CCW && area < 0) return;
    if (state_->fillMode == D3DFILL_POINT) {
        Point(a);
        Point(b);
        Point(c);
        return;
    }
    if (state_->fillMode == D3DFILL_WIREFRAME) {
        Line(a, b, flat);
        Line(b, c, flat);
        Line(c, a, flat);
        return;
    }
    const ScreenVertex* v[3] = {&a, &b, &c};
    if (area < 0) std::swap(v[1], v[2]);
    PreparedTriangle& t = slots_[held_ == 0 ? 1 : 0];
    if (!Prepare(v, flat, t)) return;
    if (!t.setup.plan.fast) {
        Flush();
        DrawRows(t);
    } else if (held_ >= 0) {
        PreparedTriangle& first = slots_[held_];
        held_ = -1;
        DrawPair(first, t);
    } else {
        held_ = &t == &slots_[0] ? 0 : 1;
    }
}

bool Rasterizer::Prepare(const ScreenVertex* v[3], const ScreenVertex& flat, PreparedTriangle& t) {
    std::int64_t fx[3], fy[3];
    double px[3], py[3];
    for (int i = 0; i < 3; ++i) {
        fx[i] = FloorToInt(double(v[i]->x) * kSubpixels + 0.5);
        fy[i] = FloorToInt(double(v[i]->y) * kSubpixels + 0.5);
        px[i] = double(fx[i]) / kSubpixels;
        py[i] = double(fy[i]) / kSubpixels;
    }
    const std::int64_t area = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fx[2] - fx[0]) * (fy[1] - fy[0]);
    if (area <= 0) return false; // degenerate after snapping

    const std::int64_t yMin = std::min({fy[0], fy[1], fy[2]});
    const std::int64_t yMax = std::max({fy[0], fy[1], fy[2]});
    const std::int64_t sub = static_cast<std::int64_t>(kSubpixels);
    t.row = std::max<std::int64_t>(CeilDiv(yMin, sub), rowBegin_);
    t.rowLast = std::min<std::int64_t>(FloorDiv(yMax, sub), rowEnd_ - 1);
    if (t.row > t.rowLast) return false;

    // Inside is E >= 0, or E > 0 on edges that are neither top nor left.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        PreparedTriangle::Edge& e = t.edges[i];
        e.dx = fx[j] - fx[i];
        e.dy = fy[j] - fy[i];
        e.ax = fx[i];
        e.ay = fy[i];
        const bool topLeft = e.dy < 0 || (e.dy == 0 && e.dx > 0);
        e.threshold = topLeft ? 0 : 1;
        e.c = e.dx * (t.row * sub - e.ay) + e.dy * e.ax;
        e.cStep = e.dx * sub;
    }

    // The slot's last triangle is overwritten field by field: everything a draw reads is
    // set below, and the planes of colours and texture sets that no stage reads are left
    // as they were (clearing the whole setup took longer than the rest of it).
    PrimitiveSetup& setup = t.setup;
    setup.constantDiffuse = true;
    setup.constantSpecular = true;
    setup.minify = {};
    const PlaneFitter fit(px, py);
    setup.z = fit.Fit(v[0]->z, v[1]->z, v[2]->z);
    setup.perspective = !(v[0]->rhw == v[1]->rhw && v[1]->rhw == v[2]->rhw);
    const double w[3] = {setup.perspective ? double(v[0]->rhw) : 1.0,
                         setup.perspective ? double(v[1]->rhw) : 1.0,
                         setup.perspective ? double(v[2]->rhw) : 1.0};
    // Only perspective interpolation reads the rhw plane.
    if (setup.perspective) setup.rhw = fit.Fit(w[0], w[1], w[2]);
    if (state_->flatShading || (v[0]->diffuse == v[1]->diffuse && v[1]->diffuse == v[2]->diffuse)) {
        setup.diffuse = state_->flatShading ? flat.diffuse : v[0]->diffuse;
    } else {
        setup.constantDiffuse = false;
        for (int ch = 0; ch < 4; ++ch) {
            setup.diffusePlanes[ch] =
                fit.Fit(Channel(v[0]->diffuse, ch) * w[0], Channel(v[1]->diffuse, ch) * w[1],
                        Channel(v[2]->diffuse, ch) * w[2]);
        }
    }
    // Specular colours and texture sets that nothing reads are not set up.
    if (!state_->usesSpecular || state_->flatShading ||
        (v[0]->specular == v[1]->specular && v[1]->specular == v[2]->specular)) {
        setup.specular = state_->flatShading ? flat.specular : v[0]->specular;
    } else {
        setup.constantSpecular = false;
        for (int ch = 0; ch < 4; ++ch) {
            setup.specularPlanes[ch] =
                fit.Fit(Channel(v[0]->specular, ch) * w[0], Channel(v[1]->specular, ch) * w[1],
                        Channel(v[2]->specular, ch) * w[2]);
        }
    }
    for (int set = 0; set < kMaxTextureSets; ++set) {
        if ((usedSets_ >> set & 1) == 0) continue;
        for (int k = 0; k < 2; ++k) {
            // Without perspective w is 1, and t * 1.0 is t.
            const double t0 = v[0]->tex[set][k], t1 = v[1]->tex[set][k], t2 = v[2]->tex[set][k];
            setup.tex[set][k] =
                setup.perspective ? fit.Fit(t0 * w[0], t1 * w[1], t2 * w[2]) : fit.Fit(t0, t1, t2);
        }
    }
    const double meanRhw = setup.perspective ? 3.0 / (w[0] + w[1] + w[2]) : 1.0;
    ChooseFilters(*state_, setup, meanRhw);
    PrepareSpans(*state_, setup, rowEnd_, &choice_);
    return true;
}

void Rasterizer::DrawRows(PreparedTriangle& t) {
    t.StartEdges();
    while (t.row <= t.rowLast) {
        const std::int64_t y = t.row;
        std::int64_t left, right;
        t.NextRow(state_->clipX0, state_->clipX1 - 1, left, right);
        if (left <= right) ShadeSpan(*state_, t.setup, int(y), int(left), int(right) + 1);
    }
}

void Rasterizer::DrawPair(PreparedTriangle& first, PreparedTriangle& second) {
    QuadBlit quad;
    if (PlanQuadBlit(*state_, first, second, rowBegin_, rowEnd_, quad)) {
        DrawQuadBlit(*state_, quad);
        return;
    }
    first.StartEdges();
    second.StartEdges();
    if (DrawTurnedPair(*state_, first, second)) return;
    const std::int64_t clipLeft = state_->clipX0, clipRight = state_->clipX1 - 1;
    const std::int64_t rowFirst = std::min(first.row, second.row);
    const std::int64_t rowLast = std::max(first.rowLast, second.rowLast);
    for (std::int64_t y = rowFirst; y <= rowLast; ++y) {
        std::int64_t l1 = 0, r1 = -1, l2 = 0, r2 = -1;
        if (y >= first.row && y <= first.rowLast) first.NextRow(clipLeft, clipRight, l1, r1);
        if (y >= second.row && y <= second.rowLast) second.NextRow(clipLeft, clipRight, l2, r2);
        const bool has1 = l1 <= r1, has2 = l2 <= r2;
        if (has1 && has2 && (r1 + 1 == l2 || r2 + 1 == l1)) {
            if (r1 + 1 == l2) {
                FastSpanPair(*state_, first.setup, second.setup, int(y), int(l1), int(l2),
                             int(r2) + 1);
            } else {
                FastSpanPair(*state_, second.setup, first.setup, int(y), int(l2), int(l1),
                             int(r1) + 1);
            }
            continue;
        }
        if (has1) ShadeSpan(*state_, first.setup, int(y), int(l1), int(r1) + 1);
        if (has2) ShadeSpan(*state_, second.setup, int(y), int(l2), int(r2) + 1);
    }
}

namespace {

// The pixel whose centre a point of size 1 at `coordinate` covers: [c - 0.5, c + 0.5).
std::int64_t PixelOf(double coordinate) {
    return static_cast<std::int64_t>(std::ceil(coordinate - 0.5));
}

PrimitiveSetup ConstantSetup(const ScreenVertex& v, const ScreenVertex& flat, bool flatShading) {
    PrimitiveSetup setup;
    setup.z = Constant(v.z);
    setup.rhw = Constant(1.0);
    setup.diffuse = flatShading ? flat.diffuse : v.diffuse;
    setup.specular = flatShading ? flat.specular : v.specular;
    for (int t = 0; t < kMaxTextureSets; ++t) {
        setup.tex[t][0] = Constant(v.tex[t][0]);
        setup.tex[t][1] = Constant(v.tex[t][1]);
    }
    return setup;
}

std::uint32_t LerpColour(std::uint32_t a, std::uint32_t b, double t) {
    std::uint32_t out = 0;
    for (int ch = 0; ch < 4; ++ch) {
        const double value = Channel(a, ch) + (Channel(b, ch) - Channel(a, ch)) * t;
        out |= std::uint32_t(std::clamp(std::floor(value + 0.5), 0.0, 255.0)) << (ch * 8);
    }
    return out;
}

} // namespace

void Rasterizer::Line(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& flat) {
    Flush();
    if (!Usable(a) || !Usable(b)) return;
    const bool xMajor = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
    const double a0 = xMajor ? a.x : a.y, a1 = xMajor ? b.x : b.y;
    const std::int64_t first = PixelOf(a0), last = PixelOf(a1);
    const std::int64_t step = first <= last ? 1 : -1;
    const std::int64_t end = state_->lastPixel ? last + step : last;
    for (std::int64_t p = first; p != end; p += step) {
        const double t = a1 == a0 ? 0.0 : std::clamp((double(p) - a0) / (a1 - a0), 0.0, 1.0);
        ScreenVertex v = a;
        v.x = float(a.x + (b.x - a.x) * t);
        v.y = float(a.y + (b.y - a.y) * t);
        v.z = float(a.z + (b.z - a.z) * t);
        v.diffuse = LerpColour(a.diffuse, b.diffuse, t);
        v.specular = LerpColour(a.specular, b.specular, t);
        for (int s = 0; s < kMaxTextureSets; ++s) {
            for (int k = 0; k < 2; ++k)
                v.tex[s][k] = float(a.tex[s][k] + (b.tex[s][k] - a.tex[s][k]) * t);
        }
        const std::int64_t px = xMajor ? p : PixelOf(v.x);
        const std::int64_t py = xMajor ? PixelOf(v.y) : p;
        if (px < state_->clipX0 || px >= state_->clipX1 || py < rowBegin_ || py >= rowEnd_) {
            continue;
        }
        PrimitiveSetup setup = ConstantSetup(v, flat, state_->flatShading);
        PrepareSpans(*state_, setup, rowEnd_, &choice_);
        ShadeSpan(*state_, setup, int(py), int(px), int(px) + 1);
    }
}

void Rasterizer::Point(const ScreenVertex& a) {
    Flush();
    if (!Usable(a)) return;
    const std::int64_t px = PixelOf(a.x), py = PixelOf(a.y);
    if (px < state_->clipX0 || px >= state_->clipX1 || py < rowBegin_ || py >= rowEnd_) {
        return;
    }
    PrimitiveSetup setup = ConstantSetup(a, a, false);
    PrepareSpans(*state_, setup, rowEnd_, &choice_);
    ShadeSpan(*state_, setup, int(py), int(px), int(px) + 1);
}

void RasterizePrimitives(Rasterizer& raster, D3DPRIMITIVETYPE type, const ScreenVertex* v,
                         std::size_t count) {
    switch (type) {
    case D3DPT_POINTLIST:
        for (std::size_t i = 0; i < count; ++i)
            raster.Point(v[i]);
        break;
    case D3DPT_LINELIST:
        for (std::size_t i = 0; i + 1 < count; i += 2)
            raster.Line(v[i], v[i + 1], v[i]);
        break;
    case D3DPT_LINESTRIP:
        for (std::size_t i = 0; i + 1 < count; ++i)
            raster.Line(v[i], v[i + 1], v[i]);
        break;
    case D3DPT_TRIANGLELIST:
        for (std::size_t i = 0; i + 2 < count; i += 3)
            raster.Triangle(v[i], v[i + 1], v[i + 2], v[i]);
        break;
    case D3DPT_TRIANGLESTRIP:
        // Odd triangles swap their first two vertices to keep the strip's winding.
        for (std::size_t i = 0; i + 2 < count; ++i) {
            if (i % 2 == 0) {
                raster.Triangle(v[i], v[i + 1], v[i + 2], v[i]);
            } else {
                raster.Triangle(v[i + 1], v[i], v[i + 2], v[i]);
            }
        }
        break;
    case D3DPT_TRIANGLEFAN:
        for (std::size_t i = 1; i + 1 < count; ++i)
            raster.Triangle(v[0], v[i], v[i + 1], v[i]);
        break;
    default:
        break;
    }
    raster.Flush(); // a triangle waiting for its quad partner is drawn now
}

} // namespace d3d8_internal
