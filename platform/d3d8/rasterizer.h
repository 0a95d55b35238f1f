// The rasteriser: screen-space points, lines and triangles into spans, and the pixel
// pipeline that shades a span (texture stages, alpha test, depth, blending).
//
// Vertices reach it already in screen space (ScreenVertex); pre-transformed vertices are
// copied in, and a transform-and-lighting or vertex-shader stage would produce the same
// vertices ahead of it (clipping in clip space first, as the rasteriser only scissors). Positions
// snap to 1/256 pixel; triangles follow the top-left rule with pixel centres on integers;
// attributes are interpolated at pixel centres, in perspective when the vertices' rhw differ.
#pragma once

#include <array>
#include <cstdint>

#include "d3d8/d3d8.h"
#include "d3d8/resources.h"
#include "d3d8/span_plan.h"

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
    DWORD cullMode = D3DCULL_CCW;
    DWORD fillMode = D3DFILL_SOLID;
    bool lastPixel = true;

    bool alphaTest = false;
    DWORD alphaFunc = D3DCMP_ALWAYS;
    std::uint32_t alphaRef = 0;
    std::array<std::uint8_t, 256> alphaPass{}; // 1 where alpha passes the test

    // The one-pass path of 2D drawing applies (see FastSpan): one textured stage whose
    // result is the texel times a constant (the diffuse colour or the texture factor),
    // no depth, no specular, a preset blend.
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

// Draws primitives under one pipeline state.
class Rasterizer {
public:
    explicit Rasterizer(const PipelineState& state);
    void Triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                  const ScreenVertex& flat);
    void Line(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& flat);
    void Point(const ScreenVertex& a);

private:
    void SolidTriangle(const ScreenVertex* v[3], const ScreenVertex& flat);
    const PipelineState& state_;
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

} // namespace d3d8_internal
