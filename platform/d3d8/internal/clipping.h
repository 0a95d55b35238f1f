// The clip-space end of the vertex stage: transformed vertices (from fixed function or a
// vertex shader) are clipped against the view volume and the enabled user clip planes in
// homogeneous space, projected through the viewport, and handed on as screen-space
// primitives, which the rasteriser draws as it draws pre-transformed ones.
//
// The view volume is -w <= x <= w, -w <= y <= w, 0 <= z <= w. There is no guard band: every
// primitive that crosses a plane is cut there, so what reaches the rasteriser lies in the
// viewport. Attributes are interpolated linearly in clip space at the cuts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "d3d8/d3d8.h"
#include "rasterizer.h"

namespace d3d8_internal {

inline constexpr int kMaxUserClipPlanes = 4;

struct ClipVertex {
    float x = 0, y = 0, z = 0, w = 1; // clip space
    std::uint32_t diffuse = 0xFFFFFFFFu;
    std::uint32_t specular = 0; // its alpha carries the vertex fog factor (255: no fog)
    std::array<std::array<float, 2>, kMaxTextureSets> tex{};
    // Signed distances from the user clip planes (kept where >= 0), as the producer of the
    // vertex computed them (world space for fixed function, clip space for shaders).
    std::array<float, kMaxUserClipPlanes> planeDistance{};
};

struct ClipSetup {
    // The viewport: screen x = x0 + (1 + x / w) * halfWidth, y = y0 + (1 - y / w) *
    // halfHeight, z = minZ + z / w * depthRange.
    float x0 = 0, y0 = 0, halfWidth = 0, halfHeight = 0, minZ = 0, depthRange = 1;
    DWORD userPlanes = 0; // bit i: user clip plane i is enabled
};

ClipSetup MakeClipSetup(const D3DVIEWPORT8& viewport, DWORD clipPlaneEnable);

// Where assembled primitives go. Each primitive comes with the vertex whose colours flat
// shading uses (its input's first vertex: a strip's or fan's vertex i).
//
// A list for the raster threads' queue: points as a point list, lines as a line list,
// triangles as a triangle list in their winding (ClipAssembler::ListType). With flat
// shading every vertex of a primitive carries the flat colours, as the list's first
// vertex is the one the rasteriser reads them from.
struct ScreenListSink {
    std::vector<ScreenVertex>& out;
    bool flatShading;
    void Point(const ScreenVertex& a) { out.push_back(a); }
    void Line(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& flat);
    void Triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                  const ScreenVertex& flat);
};
// Straight into a rasteriser.
struct RasterSink {
    Rasterizer& raster;
    void Point(const ScreenVertex& a) { raster.Point(a); }
    void Line(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& flat) {
        raster.Line(a, b, flat);
    }
    void Triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                  const ScreenVertex& flat) {
        raster.Triangle(a, b, c, flat);
    }
};

// Turns primitives of transformed vertices into screen-space primitives.
class ClipAssembler {
public:
    // The vertices that the next Assemble calls refer to by position: their clip codes
    // and, for those inside, their screen vertices.
    void Prepare(const ClipSetup& setup, const ClipVertex* vertices, std::size_t count);
    // Hands the primitives of `type` over the vertices vertices[order[0 .. count)] to
    // `sink` (ScreenListSink or RasterSink), clipped and projected, each in its winding.
    template <typename Sink>
    void Assemble(D3DPRIMITIVETYPE type, const UINT* order, std::size_t count, Sink& sink);
    static D3DPRIMITIVETYPE ListType(D3DPRIMITIVETYPE type);

private:
    template <typename Sink> void Triangle(UINT a, UINT b, UINT c, UINT provoking, Sink& sink);
    template <typename Sink> void Line(UINT a, UINT b, Sink& sink);
    ScreenVertex Project(const ClipVertex& v) const;
    // A screen vertex that carries only the colours of v, for flat shading.
    static ScreenVertex Colours(const ClipVertex& v);

    ClipSetup setup_;
    const ClipVertex* vertices_ = nullptr;
    std::vector<std::uint32_t> codes_;
    std::vector<ScreenVertex> projected_;
};

} // namespace d3d8_internal
