// Homogeneous clipping, the viewport projection, and primitive assembly of transformed
// vertices.
#include "clipping.h"

#include <algorithm>
#include <cmath>

namespace d3d8_internal {
namespace {

constexpr int kFrustumPlanes = 6; // left, right, bottom, top, near, far
// Cutting a convex polygon with one plane adds at most one vertex, so a triangle's 3 plus one per
// plane is the most a buffer has to hold.
constexpr int kMaxPolygon = 3 + kFrustumPlanes + kMaxUserClipPlanes;

// The signed distance of v from plane p: frustum planes first, then the user planes.
float Distance(const ClipVertex& v, int p) {
    // The six frustum cases express -w <= x <= w, -w <= y <= w and 0 <= z <= w, each positive
    // inside. The values are not true lengths; callers use just their signs and the ratio of two
    // distances from the same plane. The case numbers are also the bit numbers of OutCode.
    switch (p) {
    case 0:
        return v.x + v.w;
    case 1:
        return v.w - v.x;
    case 2:
        return v.y + v.w;
    case 3:
        return v.w - v.y;
    case 4:
        return v.z;
    case 5:
        return v.w - v.z;
    default:
        return v.planeDistance[std::size_t(p - kFrustumPlanes)];
    }
}

// Bit p set where v lies outside plane p (a NaN distance counts as outside).
std::uint32_t OutCode(const ClipVertex& v, DWORD userPlanes) {
    // For x 3, y 0, z 1, w 2 only w - x is negative, at -1, so the code is 2. A code of 0 means
    // inside every enabled plane.
    std::uint32_t code = 0;
    for (int p = 0; p < kFrustumPlanes; ++p) {
        if (!(Distance(v, p) >= 0.0f)) code |= 1u << p;
    }
    for (int i = 0; i < kMaxUserClipPlanes; ++i) {
        // A switched-off plane never sets its bit, and since the clipping loops visit only planes
        // with a bit set, it never cuts.
        if ((userPlanes >> i & 1) != 0 && !(v.planeDistance[std::size_t(i)] >= 0.0f)) {
            code |= 1u << (kFrustumPlanes + i);
        }
    }
    return code;
}

std::uint32_t LerpColour(std::uint32_t a, std::uint32_t b, float t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = float(a >> shift & 0xFF), cb = float(b >> shift & 0xFF);
        // The 0.5 makes the truncating cast round to nearest: halfway from 0 to 255 gives 128. The
        // clamp keeps 255.5 from passing the byte's range.
        const float value = std::clamp(ca + (cb - ca) * t + 0.5f, 0.0f, 255.0f);
        out |= std::uint32_t(value) << shift;
    }
    return out;
}

// The point a + (b - a) t, every attribute alike.
ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    ClipVertex v;
    v.x = a.x + (b.x - a.x) * t;
    v.y = a.y + (b.y - a.y) * t;
    v.z = a.z + (b.z - a.z) * t;
    v.w = a.w + (b.w - a.w) * t;
    v.diffuse = LerpColour(a.diffuse, b.diffuse, t);
    v.specular = LerpColour(a.specular, b.specular, t);
    for (std::size_t s = 0; s < v.tex.size(); ++s) {
        for (std::size_t k = 0; k < 2; ++k)
            v.tex[s][k] = a.tex[s][k] + (b.tex[s][k] - a.tex[s][k]) * t;
    }
    // Carried along because Distance reads user-plane distances from the vertex: a point made by
    // one cut must still be testable against the later planes.
    for (std::size_t i = 0; i < v.planeDistance.size(); ++i)
        v.planeDistance[i] = a.planeDistance[i] + (b.planeDistance[i] - a.planeDistance[i]) * t;
    return v;
}

// The cut of edge (inside, outside) with a plane, from the inside end, so that both
// polygons sharing the edge cut it at the same point.
ClipVertex Cut(const ClipVertex& inside, float dInside, const ClipVertex& outside, float dOutside) {
    // The inside distance is at least 0 and the outside one negative, so the divisor is positive.
    // Distances 3 and -1 cut at 0.75 of the way out.
    return Lerp(inside, outside, dInside / (dInside - dOutside));
}

} // namespace

ClipSetup MakeClipSetup(const D3DVIEWPORT8& viewport, DWORD clipPlaneEnable) {
    ClipSetup setup;
    setup.halfWidth = float(viewport.Width) * 0.5f;
    setup.halfHeight = float(viewport.Height) * 0.5f;
    setup.x0 = float(viewport.X);
    setup.y0 = float(viewport.Y);
    setup.minZ = viewport.MinZ;
    setup.depthRange = viewport.MaxZ - viewport.MinZ;
    setup.userPlanes = clipPlaneEnable & ((1u << kMaxUserClipPlanes) - 1);
    return setup;
}

// Assemble breaks strips and fans into separate primitives, so what reaches the sink is always a
// list. Types not named here count as triangles.
D3DPRIMITIVETYPE ClipAssembler::ListType(D3DPRIMITIVETYPE type) {
    switch (type) {
    case D3DPT_POINTLIST:
        return D3DPT_POINTLIST;
    case D3DPT_LINELIST:
    case D3DPT_LINESTRIP:
        return D3DPT_LINELIST;
    default:
        return D3DPT_TRIANGLELIST;
    }
}

// In a 640 x 480 viewport at the origin, x / w of -1, 0 and 1 land on 0, 320 and 640; y is
// flipped, so y / w of 1 is the top row. Use it on points inside the volume: a negative w would
// mirror the point.
ScreenVertex ClipAssembler::Project(const ClipVertex& v) const {
    ScreenVertex s;
    const float rhw = 1.0f / v.w;
    s.x = setup_.x0 + (1.0f + v.x * rhw) * setup_.halfWidth;
    s.y = setup_.y0 + (1.0f - v.y * rhw) * setup_.halfHeight;
    s.z = setup_.minZ + v.z * rhw * setup_.depthRange;
    s.rhw = rhw;
    s.diffuse = v.diffuse;
    s.specular = v.specular;
    s.tex = v.tex;
    return s;
}

// Computes codes and projections once per vertex, so primitives sharing a vertex reuse them. The
// vertex array is kept by pointer and must stay alive and unchanged until the Assemble calls are
// done. An entry of projected_ is valid only where its code is 0.
void ClipAssembler::Prepare(const ClipSetup& setup, const ClipVertex* vertices, std::size_t count) {
    setup_ = setup;
    vertices_ = vertices;
    codes_.resize(count);
    projected_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        codes_[i] = OutCode(vertices[i], setup.userPlanes);
        if (codes_[i] == 0) projected_[i] = Project(vertices[i]);
    }
}

// Fills in the colours alone, as the source for flat shading; the position is not to be used. This
// works for a provoking vertex outside the volume, which cannot be projected.
ScreenVertex ClipAssembler::Colours(const ClipVertex& v) {
    ScreenVertex s;
    s.diffuse = v.diffuse;
    s.specular = v.specular;
    return s;
}

void ScreenListSink::Line(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& flat) {
    out.push_back(a);
    out.push_back(b);
    // Recolours the copies just appended, leaving the shared projected vertices as they were for
    // neighbouring primitives.
    if (flatShading) {
        for (std::size_t i = out.size() - 2; i < out.size(); ++i) {
            out[i].diffuse = flat.diffuse;
            out[i].specular = flat.specular;
        }
    }
}

void ScreenListSink::Triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                              const ScreenVertex& flat) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
    if (flatShading) {
        for (std::size_t i = out.size() - 3; i < out.size(); ++i) {
            out[i].diffuse = flat.diffuse;
            out[i].specular = flat.specular;
        }
    }
}

// Rejects, passes on or clips a triangle by its three codes. Only a plane that excludes all three
// vertices rejects it here; vertices outside different planes may still span the view, so that
// triangle goes on to be cut plane by plane.
template <typename Sink>
void ClipAssembler::Triangle(UINT a, UINT b, UINT c, UINT provoking, Sink& sink) {
    const std::uint32_t ca = codes_[a], cb = codes_[b], cc = codes_[c];
    if ((ca & cb & cc) != 0) return; // wholly outside one plane
    if ((ca | cb | cc) == 0) {
        // The provoking vertex is one of the three.
        sink.Triangle(projected_[a], projected_[b], projected_[c], projected_[provoking]);
        return;
    }
    ClipVertex buffers[2][kMaxPolygon];
    ClipVertex* polygon = buffers[0];
    ClipVertex* next = buffers[1];
    polygon[0] = vertices_[a];
    polygon[1] = vertices_[b];
    polygon[2] = vertices_[c];
    int n = 3;
    // Planes without a bit hold all three vertices, hence every point cut from them too, and can
    // be skipped.
    const std::uint32_t planes = ca | cb | cc;
    for (int p = 0; p < kFrustumPlanes + kMaxUserClipPlanes && n >= 3; ++p) {
        if ((planes >> p & 1) == 0) continue;
        int m = 0;
        // Walks the edges in order and writes the part inside. With a and b in and c out, edge ab
        // gives a, bc gives b and a cut, ca gives another cut: four vertices in the same winding.
        for (int i = 0; i < n; ++i) {
            const ClipVertex& u = polygon[i];
            const ClipVertex& v = polygon[(i + 1) % n];
            const float du = Distance(u, p), dv = Distance(v, p);
            const bool uIn = du >= 0.0f, vIn = dv >= 0.0f;
            if (uIn) next[m++] = u;
            if (uIn && !vIn) next[m++] = Cut(u, du, v, dv);
            if (!uIn && vIn) next[m++] = Cut(v, dv, u, du);
        }
        // The output becomes the next plane's input, so two buffers serve for all planes.
        std::swap(polygon, next);
        n = m;
    }
    if (n < 3) return;
    // Taken from the original vertex, since the provoking corner may have been cut away.
    const ScreenVertex flat = Colours(vertices_[provoking]);
    const ScreenVertex first = Project(polygon[0]);
    ScreenVertex previous = Project(polygon[1]);
    // The clipped polygon is convex, so a fan from its first vertex covers it: n vertices give n -
    // 2 triangles.
    for (int i = 2; i < n; ++i) {
        const ScreenVertex current = Project(polygon[i]);
        sink.Triangle(first, previous, current, flat);
        previous = current;
    }
}

template <typename Sink> void ClipAssembler::Line(UINT a, UINT b, Sink& sink) {
    const std::uint32_t ca = codes_[a], cb = codes_[b];
    if ((ca & cb) != 0) return;
    if ((ca | cb) == 0) {
        sink.Line(projected_[a], projected_[b], projected_[a]);
        return;
    }
    const ClipVertex& u = vertices_[a];
    const ClipVertex& v = vertices_[b];
    // The visible part of the line runs from t0 to t1, as fractions of the way from u to v; each
    // crossed plane can only narrow it.
    float t0 = 0.0f, t1 = 1.0f;
    for (int p = 0; p < kFrustumPlanes + kMaxUserClipPlanes; ++p) {
        if (((ca | cb) >> p & 1) == 0) continue;
        const float du = Distance(u, p), dv = Distance(v, p);
        if (!(du >= 0.0f) && !(dv >= 0.0f)) return;
        if (!(du >= 0.0f) || !(dv >= 0.0f)) {
            const float t = du / (du - dv);
            if (!(t >= 0.0f && t <= 1.0f)) return; // a NaN distance
            // With u outside the line enters here: distances -1 and 3 raise t0 to 0.25. With u
            // inside it leaves: 3 and -1 lower t1 to 0.75.
            if (du < 0.0f) {
                t0 = std::max(t0, t);
            } else {
                t1 = std::min(t1, t);
            }
        }
    }
    // The line leaves one plane before it enters another, so it misses the volume although no
    // single plane excluded both ends.
    if (t0 > t1) return;
    sink.Line(Project(Lerp(u, v, t0)), Project(Lerp(u, v, t1)), Colours(u));
}

template <typename Sink>
void ClipAssembler::Assemble(D3DPRIMITIVETYPE type, const UINT* order, std::size_t count,
                             Sink& sink) {
    switch (type) {
    case D3DPT_POINTLIST:
        for (std::size_t i = 0; i < count; ++i) {
            // A point is kept or dropped whole by its centre.
            if (codes_[order[i]] == 0) sink.Point(projected_[order[i]]);
        }
        break;
    case D3DPT_LINELIST:
        // Comparing i + 1 with count, not i with count - 1, keeps an empty list from wrapping the
        // unsigned count; an odd vertex at the end is ignored.
        for (std::size_t i = 0; i + 1 < count; i += 2)
            Line(order[i], order[i + 1], sink);
        break;
    case D3DPT_LINESTRIP:
        for (std::size_t i = 0; i + 1 < count; ++i)
            Line(order[i], order[i + 1], sink);
        break;
    case D3DPT_TRIANGLELIST:
        for (std::size_t i = 0; i + 2 < count; i += 3)
            Triangle(order[i], order[i + 1], order[i + 2], order[i], sink);
        break;
    case D3DPT_TRIANGLESTRIP:
        // Odd triangles swap their first two vertices to keep the strip's winding.
        for (std::size_t i = 0; i + 2 < count; ++i) {
            if (i % 2 == 0) {
                Triangle(order[i], order[i + 1], order[i + 2], order[i], sink);
            } else {
                // The flat colour still comes from the triangle's first vertex in strip order:
                // triangle 1 is drawn as 2, 1, 3 with the colours of 1.
                Triangle(order[i + 1], order[i], order[i + 2], order[i], sink);
            }
        }
        break;
    case D3DPT_TRIANGLEFAN:
        // Vertex 0 is shared by the whole fan, so the provoking vertex is the second one: four
        // vertices give 0 1 2 coloured by 1 and 0 2 3 coloured by 2.
        for (std::size_t i = 1; i + 1 < count; ++i)
            Triangle(order[0], order[i], order[i + 1], order[i], sink);
        break;
    default:
        break;
    }
}

// The template bodies are in this source file, so another sink type used elsewhere needs its own
// line here to link.
template void ClipAssembler::Assemble(D3DPRIMITIVETYPE, const UINT*, std::size_t, ScreenListSink&);
template void ClipAssembler::Assemble(D3DPRIMITIVETYPE, const UINT*, std::size_t, RasterSink&);

} // namespace d3d8_internal
