// The rasteriser: screen-space points, lines and triangles into spans, and the pixel
// pipeline that shades a span (texture stages, alpha test, depth, blending).
//
// Vertices reach it already in screen space (ScreenVertex); pre-transformed vertices are
// copied in, and the vertex stage (fixed function or a vertex shader, clipping.h) produces
// the same vertices ahead of it, clipped in clip space, as the rasteriser only scissors. Positions
// snap to 1/256 pixel; triangles follow the top-left rule with pixel centres on integers;
// attributes are interpolated at pixel centres, in perspective when the vertices' rhw differ.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "d3d8/d3d8.h"
#include "resources.h"
#include "span_plan.h"

namespace d3d8_internal {

inline constexpr int kMaxTextureSets = 4;
inline constexpr int kMaxStages = 8;

struct ScreenVertex {
    float x = 0, y = 0, z = 0, rhw = 1;
    std::uint32_t diffuse = 0xFFFFFFFFu;
    std::uint32_t specular = 0;
    std::array<std::array<float, 2>, kMaxTextureSets> tex{};
};

struct StageState {
    DWORD colorOp = D3DTOP_DISABLE;
    DWORD colorArg1 = D3DTA_TEXTURE;
    DWORD colorArg2 = D3DTA_CURRENT;
    DWORD alphaOp = D3DTOP_DISABLE;
    DWORD alphaArg1 = D3DTA_TEXTURE;
    DWORD alphaArg2 = D3DTA_CURRENT;
    int texCoordSet = -1;                  // -1: the vertices have no such set; reads (0, 0)
    const std::uint32_t* texels = nullptr; // 0xAARRGGBB; null reads opaque white
    int width = 0;
    int height = 0;
    DWORD addressU = D3DTADDRESS_WRAP;
    DWORD addressV = D3DTADDRESS_WRAP;
    std::uint32_t border = 0;
    DWORD magFilter = D3DTEXF_POINT;
    DWORD minFilter = D3DTEXF_POINT;
};

// Everything the pipeline reads, gathered from the device states once per draw call.
struct PipelineState {
    std::array<StageState, kMaxStages> stages{};
    int stageCount = 0; // stages before the first disabled colour operation
    std::uint32_t textureFactor = 0xFFFFFFFFu;
    bool usesFactor = false;   // a stage reads the texture factor
    bool usesSpecular = false; // specular is added or read by a stage
    bool flatShading = false;
    bool specularAdd = false;
    // Fog (FOGENABLE): after the stages and the specular add, the colour goes toward
    // fogColour by the factor of the pixel's depth 0..1 (table fog, fogTableMode) or by the
    // interpolated specular alpha (vertex fog, fogTableMode NONE).
    bool fog = false;
    DWORD fogTableMode = 0; // D3DFOG_*
    float fogStart = 0, fogEnd = 1, fogDensity = 1;
    std::uint32_t fogColour = 0;
    DWORD cullMode = D3DCULL_CCW;
    DWORD fillMode = D3DFILL_SOLID;
    bool lastPixel = true;

    bool alphaTest = false;
    DWORD alphaFunc = D3DCMP_ALWAYS;
    std::uint32_t alphaRef = 0;
    std::array<std::uint8_t, 256> alphaPass{}; // 1 where alpha passes the test

    // The one-pass path of 2D drawing applies (see FastSpan): one textured stage whose
    // result is the texel times a constant (the diffuse colour or the texture factor),
    // no specular or fog, a preset blend, any depth test and write.
    bool fast2D = false;
    bool fastFactorIsDiffuse = true;
    std::uint32_t fastConstant = 0xFFFFFFFFu; // the factor when not the diffuse colour

    Surface* target = nullptr;
    Surface* depth = nullptr; // null: no depth test and no depth write
    bool depthTest = false;
    bool depthWrite = false;
    DWORD depthFunc = D3DCMP_LESSEQUAL;

    bool blend = false;
    DWORD srcBlend = D3DBLEND_ONE;
    DWORD destBlend = D3DBLEND_ZERO;
    DWORD blendOp = D3DBLENDOP_ADD;
    DWORD colorWriteMask = 0xF;

    // The pixels that may be written: the viewport within the target, [x0, x1) x [y0, y1).
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
};

// Attribute planes of one primitive: value(x, y) = at0 + dx * x + dy * y in pixels.
struct Plane {
    double at0 = 0, dx = 0, dy = 0;
    double At(double x, double y) const { return at0 + dx * x + dy * y; }
};

struct PrimitiveSetup {
    bool perspective = false; // colour and texture planes hold value * rhw
    Plane z, rhw;
    bool constantDiffuse = true;
    std::uint32_t diffuse = 0xFFFFFFFFu; // when constant
    std::array<Plane, 4> diffusePlanes;  // b, g, r, a
    bool constantSpecular = true;
    std::uint32_t specular = 0;
    std::array<Plane, 4> specularPlanes;
    std::array<std::array<Plane, 2>, kMaxTextureSets> tex; // in 0..1 texture units
    std::array<bool, kMaxStages> minify{};                 // per stage: more than a texel per pixel
    SpanPlan plan; // the one-pass path's share of the work, by PrepareSpans
};

// Shades pixels x0 <= x < x1 of row y (already clipped).
void ShadeSpan(const PipelineState& state, const PrimitiveSetup& setup, int y, int x0, int x1);

// floor(n / m) for m > 0 and a numerator n that grows by `step` at each Next(): the
// quotient and remainder are carried along instead of dividing again.
struct FloorStepper {
    std::int64_t q = 0, r = 0, m = 1, stepQ = 0, stepR = 0;
    FloorStepper() = default;
    FloorStepper(std::int64_t n, std::int64_t step, std::int64_t divisor);
    // Without a branch: whether the remainder carries follows the edge's slope, which a
    // branch predictor cannot learn.
    void Next() {
        r += stepR;
        const std::int64_t carry = -std::int64_t(r >= m);
        q += stepQ - carry;
        r -= m & carry;
    }
};

// A solid triangle ready to draw: its attribute planes, and its edges walked down its rows
// (fixed point, 1/256 pixel). Edge i runs from vertex i to vertex i + 1.
struct PreparedTriangle {
    struct Edge {
        std::int64_t dx, dy, ax, ay, threshold;
        FloorStepper bound;    // the column bound of a left or right edge, row by row
        std::int64_t c, cStep; // E at the row's left end, for flat edges
    };
    PrimitiveSetup setup;
    Edge edges[3];
    std::int64_t row = 0, rowLast = -1; // the next row to walk, and the last
    // Sets up the column bounds of the sloped edges from the next row on: before the first
    // NextRow (a quad drawn as a blit never walks its edges, so Prepare leaves this out).
    void StartEdges() {
        for (Edge& e : edges) {
            if (e.dy < 0) {
                const std::int64_t m = -e.dy * kSub;
                e.bound = FloorStepper(e.threshold - e.c + m - 1, -e.cStep, m);
            } else if (e.dy > 0) {
                e.bound = FloorStepper(e.c - e.threshold, e.cStep, e.dy * kSub);
            }
        }
    }
    static constexpr std::int64_t kSub = 256; // subpixels a pixel
    // The covered columns [left, right] of the next row, then on to the row below. Each
    // edge's bound on the columns is stepped without dividing: E(px) = c - dy * px with c
    // growing by dx * sub a row, so a left edge (dy < 0) admits
    // px >= ceil((threshold - c) / (-dy * sub)), a right edge (dy > 0)
    // px <= floor((c - threshold) / (dy * sub)), and a flat one all columns or none.
    void NextRow(std::int64_t clipLeft, std::int64_t clipRight, std::int64_t& left,
                 std::int64_t& right) {
        left = clipLeft;
        right = clipRight;
        for (Edge& e : edges) {
            if (e.dy == 0) {
                if (e.c < e.threshold) right = left - 1;
                e.c += e.cStep;
            } else {
                if (e.dy < 0) {
                    left = std::max(left, e.bound.q);
                } else {
                    right = std::min(right, e.bound.q);
                }
                e.bound.Next();
            }
        }
        ++row;
    }
};

// Draws primitives under one pipeline state, on the rows [rowBegin, rowEnd) of the target
// within its clip rectangle: a band of the target that one raster thread owns, or all
// rows. What a row receives does not depend on the band: edges are stepped in integers
// from the band's first row, and every span is shaded from the planes alone, so drawing
// the target band by band gives the same pixels as drawing it whole.
// Triangles that take the one-pass 2D path are drawn in pairs (the two of a quad), row by
// row: each pixel still sees the first triangle before the second, and a row's two spans
// that meet go through as one where their texel coordinates run on exactly. A triangle may
// be held back for its partner until the next primitive, Flush, Begin or the destructor.
class Rasterizer {
public:
    static constexpr int kAllRows = 1 << 30;
    Rasterizer() = default;
    explicit Rasterizer(const PipelineState& state, int rowBegin = 0, int rowEnd = kAllRows) {
        Begin(state, rowBegin, rowEnd);
    }
    ~Rasterizer();
    Rasterizer(const Rasterizer&) = delete;
    Rasterizer& operator=(const Rasterizer&) = delete;
    // Draws what is held back, then works under `state` on the rows [rowBegin, rowEnd).
    // A nonzero `serial` names the state's contents: a Begin with the same state object and
    // serial as the Begin before keeps what the primitives' set-up derived from the state.
    void Begin(const PipelineState& state, int rowBegin = 0, int rowEnd = kAllRows,
               std::uint64_t serial = 0);
    void Triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                  const ScreenVertex& flat);
    void Line(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& flat);
    void Point(const ScreenVertex& a);
    void Flush(); // draws a triangle held back for pairing

private:
    bool Prepare(const ScreenVertex* v[3], const ScreenVertex& flat, PreparedTriangle& t);
    void DrawRows(PreparedTriangle& t);
    void DrawPair(PreparedTriangle& first, PreparedTriangle& second);
    const PipelineState* state_ = nullptr;
    int rowBegin_ = 0, rowEnd_ = 0; // the rows drawn: the band within the clip rectangle
    PreparedTriangle slots_[2];
    int held_ = -1;         // the slot of a triangle waiting for its partner
    unsigned usedSets_ = 0; // bit i: a stage reads texture coordinate set i
    std::uint64_t serial_ = 0;
    CombineChoice choice_; // for PrepareSpans, under the state since the last change
};

// Draws `count` vertices of `v` as primitives of `type` (list, strip or fan) through
// `raster`, and then what it holds back. Types it does not know draw nothing.
void RasterizePrimitives(Rasterizer& raster, D3DPRIMITIVETYPE type, const ScreenVertex* v,
                         std::size_t count);

} // namespace d3d8_internal
