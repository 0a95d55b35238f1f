// Sutherland-Hodgman clipping of 2D vertices against a rectangle, then a triangle fan.

#include "graphics/polygon_clip.h"

#include <array>
#include <cstdint>

namespace {

// A quad gains at most one vertex per edge; a twisted one can gain more, so the working
// polygons have room for the worst case of four inputs and refuse beyond it.
constexpr int kWorkVertices = 32;
// A fan of n vertices has n - 2 triangles, so 6 triangles allow 8 vertices: a quad plus one more
// for each of the four edges.
constexpr int kMaxFanVertices = kClipMaxTriangles + 2;

using Polygon = std::array<SpriteVertex, kWorkVertices>;

// Each channel is isolated before the arithmetic so that none carries into its neighbour. Halfway
// from 0 to 255 is 127.5, which the cast cuts to 127.
std::uint32_t LerpChannel(std::uint32_t a, std::uint32_t b, int shift, float t) {
    const float from = static_cast<float>((a >> shift) & 0xFF);
    const float to = static_cast<float>((b >> shift) & 0xFF);
    return static_cast<std::uint32_t>(static_cast<int>(from + (to - from) * t)) << shift;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

SpriteVertex Interpolate(const SpriteVertex& a, const SpriteVertex& b, float t) {
    SpriteVertex v;
    v.x = Lerp(a.x, b.x, t);
    v.y = Lerp(a.y, b.y, t);
    v.z = Lerp(a.z, b.z, t);
    v.rhw = Lerp(a.rhw, b.rhw, t);
    v.colour = LerpChannel(a.colour, b.colour, 24, t) | LerpChannel(a.colour, b.colour, 16, t) |
               LerpChannel(a.colour, b.colour, 8, t) | LerpChannel(a.colour, b.colour, 0, t);
    // All four stages are interpolated whatever number the batch uses, so the caller's unused
    // coordinates are read as well.
    for (int s = 0; s < 4; ++s) {
        v.tex[s].u = Lerp(a.tex[s].u, b.tex[s].u, t);
        v.tex[s].v = Lerp(a.tex[s].v, b.tex[s].v, t);
    }
    return v;
}

enum class Edge { kLeft, kRight, kTop, kBottom };

// Clips `in` (n vertices) against one edge into `out`; -1 when `out` would overflow.
int ClipEdge(const Polygon& in, int n, Polygon& out, Edge edge, float bound) {
    const bool vertical = edge == Edge::kLeft || edge == Edge::kRight;
    auto coordinate = [vertical](const SpriteVertex& v) { return vertical ? v.x : v.y; };
    auto outside = [&](const SpriteVertex& v) {
        const float c = coordinate(v);
        // The comparisons are strict, so a vertex exactly on the bound counts as inside and is
        // kept.
        return edge == Edge::kLeft || edge == Edge::kTop ? c < bound : c > bound;
    };
    int count = 0;
    // With n at 0 the loop does not run, so the % n below is not reached and an emptied polygon
    // passes through the remaining edges as 0.
    for (int i = 0; i < n; ++i) {
        const SpriteVertex& a = in[i];
        const SpriteVertex& b = in[(i + 1) % n];
        const bool aOut = outside(a), bOut = outside(b);
        if (!aOut) {
            if (count == kWorkVertices) return -1;
            out[count++] = a;
        }
        if (aOut != bOut) {
            if (count == kWorkVertices) return -1;
            // One end is inside and the other outside, so the two coordinates differ and the
            // divisor is not zero. Example: from x -10 to x 30 with bound 0, t is 10 / 40 = 0.25.
            const float t = (bound - coordinate(a)) / (coordinate(b) - coordinate(a));
            out[count++] = Interpolate(a, b, t);
        }
    }
    return count;
}

} // namespace

int ClipPolygonToRect(const SpriteVertex* in, SpriteVertex* outTriangles, const RECT* r,
                      int count) {
    if (in == nullptr || outTriangles == nullptr || r == nullptr || count < 3 ||
        count > kClipMaxInput) {
        return 0;
    }
    Polygon a;
    Polygon b;
    for (int i = 0; i < count; ++i)
        a[i] = in[i];
    int n = count;
    // The passes swap a and b as input and output, and after four of them the result is in a,
    // where the fan reads it. An added pass would leave it in b. A -1 skips the remaining passes
    // and fails the n < 3 test.
    n = ClipEdge(a, n, b, Edge::kLeft, static_cast<float>(r->left));
    if (n >= 0) n = ClipEdge(b, n, a, Edge::kRight, static_cast<float>(r->right));
    if (n >= 0) n = ClipEdge(a, n, b, Edge::kTop, static_cast<float>(r->top));
    if (n >= 0) n = ClipEdge(b, n, a, Edge::kBottom, static_cast<float>(r->bottom));
    if (n < 3 || n > kMaxFanVertices) return 0;
    // All triangles share a[0]: five vertices give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (int i = 0; i < n - 2; ++i) {
        outTriangles[3 * i] = a[0];
        outTriangles[3 * i + 1] = a[i + 1];
        outTriangles[3 * i + 2] = a[i + 2];
    }
    return n - 2;
}
