// CSprite's quads and ribbons: corners and texture coordinates built here, then pushed as
// triangles through PushTriangle. One core per kind; the forms only read their arguments.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "d3dx8/d3dx8.h"
#include "draw2d/sprite.h"
#include "frame/math_table.h"
#include "frame/matrix.h"
#include "graphics/texture.h"

namespace {

// Turns rectangles, free corners and point lists into screen-space triangles and hands them to
// Take. A drawing form refuses a bad priority or a missing array with 0, then reads its arguments
// into floats and takes texture coordinates from Coords. Flat and turned quads go straight to
// PushQuad, 3D ones pass through Rotate3D first, and ribbons build their own triangles in Ribbon.
// Corners, colours and texture coordinates all share one order, clockwise from the top left, so a
// change to it must be made everywhere at once. The textures are read during the call, so they
// must be set before drawing.
constexpr float kPriorityScale = 1.0f / 65536.0f;

// Both ends are allowed: 0 and kMaxSpritePriority itself still draw.
bool PriorityAccepted(float priority) {
    return priority >= 0.0f && priority <= kMaxSpritePriority; // false for NaN
}

// The four colours of a one-colour form.
struct SameColours {
    // Lets a single colour go where four are expected. The forms pass the array of a temporary,
    // which lives only until the full call expression ends, so nothing further down may keep the
    // pointer.
    D3DCOLOR c[4];
    explicit SameColours(D3DCOLOR colour) : c{colour, colour, colour, colour} {}
};

// The common form of CFloatRect and RECT, so that Corners and Coords need no version for each.
struct FloatRect {
    float left, top, right, bottom;
};

FloatRect Read(const CFloatRect& r) {
    return {r.GetLeft(), r.GetTop(), r.GetRight(), r.GetBottom()};
}

// A float holds whole numbers exactly only up to 16777216; larger coordinates are rounded here.
FloatRect Read(const RECT& r) {
    return {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
            static_cast<float>(r.bottom)};
}

// The corners of a rectangle: top-left, top-right, bottom-right, bottom-left.
void Corners(const FloatRect& r, float x[4], float y[4]) {
    // Sides are not put in order: a rectangle whose left exceeds its right gives a mirrored quad.
    // For 10, 20, 30, 50 the corners are (10,20), (30,20), (30,50), (10,50).
    x[0] = x[3] = r.left;
    x[1] = x[2] = r.right;
    y[0] = y[1] = r.top;
    y[2] = y[3] = r.bottom;
}

// Turns the corners about the pivot (px, py), clockwise on the screen for a positive angle.
void Turn(float x[4], float y[4], float px, float py, int angle) {
    for (int i = 0; i < 4; ++i) {
        // Both offsets are taken before the turn, which changes them in place. With the pivot at
        // (10,20), a quarter turn moves the corner (15,20) to (10,25).
        float dx = x[i] - px;
        float dy = y[i] - py;
        RotatePointFloat(&dx, &dy, angle);
        x[i] = px + dx;
        y[i] = py + dy;
    }
}

} // namespace

// Each stage has its own source rectangle and is scaled by its own texture, so src must hold an
// entry for each requested stage that has a texture. The inset t, in texels, moves all four sides
// inward on a rectangle with ordered sides.
template <typename Rect>
CSprite::QuadCoords CSprite::Coords(const Rect* src, int stages, float t) const {
    // Starts at zero, which is what a stage keeps when it has no texture, was not asked for, or
    // src is null.
    QuadCoords uv{};
    // Keeps the loop inside the stage arrays when a caller asks for too many; a zero or negative
    // count fills nothing.
    const int n = std::min(stages, kSpriteStageCount);
    for (int i = 0; i < n && src != nullptr; ++i) {
        if (textures_[i] == nullptr) continue;
        const FloatRect r = Read(src[i]);
        const float iw = textures_[i]->GetInvWidth(), ih = textures_[i]->GetInvHeight();
        // With an inverse width of 1/256, left 0, right 32 and t 0.5, u runs from 0.5/256 to
        // 31.5/256, the centres of the first and last texel.
        uv.uL[i] = (r.left + t) * iw;
        uv.vT[i] = (r.top + t) * ih;
        uv.uR[i] = (r.right - t) * iw;
        uv.vB[i] = (r.bottom - t) * ih;
    }
    return uv;
}

// Expects the corner order of Corners. A null rhw means a flat quad. The result is 1 only when
// both triangles were taken.
int CSprite::PushQuad(const float x[4], const float y[4], const float* rhw, float priority,
                      const QuadCoords& uv, const D3DCOLOR colours[4]) {
    // Unclipped, a quad goes in whole or not at all: half a quad is no picture.
    if (clip_ == 0 && count_ + 2 > maxPolygon_) return 0;
    // Scaling by a power of two loses no precision: priority 32768 gives z 0.5. Take still
    // receives the unscaled priority.
    const float z = priority * kPriorityScale;
    SpriteVertex c[4];
    for (int i = 0; i < 4; ++i) {
        // Corners 1 and 2 lie on the right, 2 and 3 at the bottom; this ties the texture
        // coordinates to the corner order.
        const bool right = i == 1 || i == 2;
        const bool bottom = i >= 2;
        c[i].x = x[i];
        c[i].y = y[i];
        c[i].z = z;
        c[i].rhw = rhw != nullptr ? rhw[i] : 1.0f;
        c[i].colour = colours[i];
        for (int s = 0; s < kSpriteStageCount; ++s) {
            c[i].tex[s] = {right ? uv.uR[s] : uv.uL[s], bottom ? uv.vB[s] : uv.vT[s]};
        }
    }
    // The triangles share the diagonal from corner 0 to corner 2 and run round in the same
    // direction, so both face the same way.
    SpriteVertex first[3] = {c[0], c[1], c[2]};
    SpriteVertex second[3] = {c[2], c[3], c[0]};
    // Both calls are made before either result is tested, so the second triangle is offered even
    // if the first was refused.
    const int a = Take(first, priority);
    const int b = Take(second, priority);
    return a != 0 && b != 0 ? 1 : 0;
}

// Turns the quad about its own centre and projects it for a viewer at distance d. The half sides
// may be negative, which mirrors the picture.
int CSprite::Rotate3D(float left, float top, float hw, float hh, float priority,
                      const QuadCoords& uv, const D3DCOLOR colours[4], int angleY, int angleX,
                      int angleZ) {
    // The viewing distance from the larger half side, by size: a mirrored (negative) quad
    // is seen from in front as well. A quad of no size has nothing to show.
    const float d = 4.0f * std::max(std::abs(hw), std::abs(hh));
    // Counts as success though nothing is pushed, and keeps the divisions by z and d below away
    // from zero. A 1 by 1 RECT ends here, as its half sides are both 0.
    if (!(d > 0.0f)) return 1;
    const float cx = left + hw;
    const float cy = top + hh;
    CMatrix m;
    // The matrix takes X before Y, while this method's own parameters put Y first; the swap is
    // intended and easy to undo by mistake.
    m.RotationXYZ(angleX, angleY, angleZ);
    // Corners relative to the centre, so the matrix turns them about it; cx and cy are added back
    // only after the projection.
    const float px[4] = {-hw, hw, hw, -hw};
    const float py[4] = {-hh, -hh, hh, hh};
    float x[4], y[4], rhw[4];
    for (int i = 0; i < 4; ++i) {
        const D3DXVECTOR3 corner{px[i], py[i], 0.0f};
        D3DXVECTOR3 v;
        D3DXVec3TransformCoord(&v, &corner, m.GetD3DXMatrix());
        // |v.z| is at most the half diagonal, below d: the depth stays positive.
        const float z = v.z + d;
        // With half sides of 50, d is 200. A corner turned to x 30, z -40 has depth 160 and lands
        // 30 * 200 / 160 = 37.5 from the centre, with rhw 1.25. An unturned quad has depth d
        // throughout, so it keeps its size and has rhw 1.
        x[i] = v.x * d / z + cx;
        y[i] = v.y * d / z + cy;
        rhw[i] = 1.0f / (z / d);
    }
    return PushQuad(x, y, rhw, priority, uv, colours);
}

// ---------------------------------------------------------------------------------------
// DrawQuad

int CSprite::DrawQuad(const CFloatRect* dst, float priority, const CFloatRect* src,
                      const D3DCOLOR* colours, int stages) {
    // A null src is no reason to refuse: the quad is drawn with all texture coordinates zero.
    if (!PriorityAccepted(priority) || dst == nullptr || colours == nullptr) return 0;
    float x[4], y[4];
    Corners(Read(*dst), x, y);
    return PushQuad(x, y, nullptr, priority, Coords(src, stages, GetTexelOffset()), colours);
}

int CSprite::DrawQuad(const CFloatRect* dst, float priority, const CFloatRect* src, D3DCOLOR colour,
                      int stages) {
    if (!PriorityAccepted(priority) || dst == nullptr) return 0;
    float x[4], y[4];
    Corners(Read(*dst), x, y);
    // Here the inset is 0, so the source's exact edges are used, unlike in the four-colour form.
    // Forwarding to that form, as the rotating and free kinds do, would shift the texture
    // coordinates whenever the texel offset is not 0.
    return PushQuad(x, y, nullptr, priority, Coords(src, stages, 0.0f), SameColours(colour).c);
}

int CSprite::DrawQuad(const RECT* dst, float priority, const RECT* src, const D3DCOLOR* colours,
                      int stages) {
    if (!PriorityAccepted(priority) || dst == nullptr || colours == nullptr) return 0;
    float x[4], y[4];
    Corners(Read(*dst), x, y);
    return PushQuad(x, y, nullptr, priority, Coords(src, stages, GetTexelOffset()), colours);
}

int CSprite::DrawQuad(const RECT* dst, float priority, const RECT* src, D3DCOLOR colour,
                      int stages) {
    if (!PriorityAccepted(priority) || dst == nullptr) return 0;
    float x[4], y[4];
    Corners(Read(*dst), x, y);
    // No inset here either, as in the one-colour form for CFloatRect.
    return PushQuad(x, y, nullptr, priority, Coords(src, stages, 0.0f), SameColours(colour).c);
}

// ---------------------------------------------------------------------------------------
// DrawQuadRotate

int CSprite::DrawQuadRotate(const CFloatRect* dst, float priority, const CFloatRect* src,
                            const D3DCOLOR* colours, int angle, float ox, float oy, int stages) {
    if (!PriorityAccepted(priority) || dst == nullptr || colours == nullptr) return 0;
    const FloatRect r = Read(*dst);
    float x[4], y[4];
    Corners(r, x, y);
    // The pivot is given from the rectangle's top-left corner, so half the width and height turn
    // it about its centre.
    Turn(x, y, r.left + ox, r.top + oy, angle);
    return PushQuad(x, y, nullptr, priority, Coords(src, stages, GetTexelOffset()), colours);
}

int CSprite::DrawQuadRotate(const CFloatRect* dst, float priority, const CFloatRect* src,
                            D3DCOLOR colour, int angle, float ox, float oy, int stages) {
    // The checks are left to the four-colour form, which also supplies the texel offset.
    return DrawQuadRotate(dst, priority, src, SameColours(colour).c, angle, ox, oy, stages);
}

int CSprite::DrawQuadRotate(const RECT* dst, float priority, const RECT* src,
                            const D3DCOLOR* colours, int angle, int ox, int oy, int stages) {
    if (!PriorityAccepted(priority) || dst == nullptr || colours == nullptr) return 0;
    // The pivot in integers, the offsets to it as floats.
    const std::int64_t px = std::int64_t{dst->left} + ox;
    // In 64 bits, so that a position plus its offset cannot overflow.
    const std::int64_t py = std::int64_t{dst->top} + oy;
    // The difference is formed before the conversion to float, so small offsets stay exact even
    // far from the origin. With left 100, right 164 and ox 32 the pivot is 132 and the offsets are
    // -32 and 32.
    float x[4] = {float(dst->left - px), float(dst->right - px), float(dst->right - px),
                  float(dst->left - px)};
    float y[4] = {float(dst->top - py), float(dst->top - py), float(dst->bottom - py),
                  float(dst->bottom - py)};
    for (int i = 0; i < 4; ++i) {
        // The values are already relative to the pivot, so Turn is not needed; the pivot may be
        // added only after the turn.
        RotatePointFloat(&x[i], &y[i], angle);
        x[i] += static_cast<float>(px);
        y[i] += static_cast<float>(py);
    }
    return PushQuad(x, y, nullptr, priority, Coords(src, stages, GetTexelOffset()), colours);
}

int CSprite::DrawQuadRotate(const RECT* dst, float priority, const RECT* src, D3DCOLOR colour,
                            int angle, int ox, int oy, int stages) {
    return DrawQuadRotate(dst, priority, src, SameColours(colour).c, angle, ox, oy, stages);
}

// ---------------------------------------------------------------------------------------
// DrawQuadRotate3D

int CSprite::DrawQuadRotate3D(const CFloatRect* dst, float priority, const CFloatRect* src,
                              const D3DCOLOR* colours, int angleY, int angleX, int angleZ,
                              int stages) {
    if (!PriorityAccepted(priority) || dst == nullptr || colours == nullptr) return 0;
    const FloatRect r = Read(*dst);
    // Keeps its sign, so a rectangle with right below left reaches Rotate3D mirrored.
    const float hw = (r.right - r.left) / 2.0f;
    const float hh = (r.bottom - r.top) / 2.0f;
    return Rotate3D(r.left, r.top, hw, hh, priority, Coords(src, stages, GetTexelOffset()), colours,
                    angleY, angleX, angleZ);
}

int CSprite::DrawQuadRotate3D(const CFloatRect* dst, float priority, const CFloatRect* src,
                              D3DCOLOR colour, int angleY, int angleX, int angleZ, int stages) {
    return DrawQuadRotate3D(dst, priority, src, SameColours(colour).c, angleY, angleX, angleZ,
                            stages);
}

int CSprite::DrawQuadRotate3D(const RECT* dst, float priority, const RECT* src,
                              const D3DCOLOR* colours, int angleY, int angleX, int angleZ,
                              int stages) {
    if (!PriorityAccepted(priority) || dst == nullptr || colours == nullptr) return 0;
    // Half sides by integer division toward zero.
    const std::int64_t hw = (std::int64_t{dst->right} - dst->left) / 2;
    // Widened first, as the difference of two LONGs may not fit in one. A height of 5 gives 2, so
    // the quad is 4 high with its centre at top + 2.
    const std::int64_t hh = (std::int64_t{dst->bottom} - dst->top) / 2;
    return Rotate3D(static_cast<float>(dst->left), static_cast<float>(dst->top),
                    static_cast<float>(hw), static_cast<float>(hh), priority,
                    Coords(src, stages, GetTexelOffset()), colours, angleY, angleX, angleZ);
}

int CSprite::DrawQuadRotate3D(const RECT* dst, float priority, const RECT* src, D3DCOLOR colour,
                              int angleY, int angleX, int angleZ, int stages) {
    return DrawQuadRotate3D(dst, priority, src, SameColours(colour).c, angleY, angleX, angleZ,
                            stages);
}

// ---------------------------------------------------------------------------------------
// DrawQuadFree

int CSprite::DrawQuadFree(const CFloatPoint corners[4], float priority, const CFloatRect* src,
                          const D3DCOLOR* colours, int stages) {
    // The corners must come as top-left, top-right, bottom-right, bottom-left, because colours and
    // texture coordinates are matched by index; swapping the last two makes the quad cross itself.
    if (!PriorityAccepted(priority) || corners == nullptr || colours == nullptr) return 0;
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = corners[i].GetX();
        y[i] = corners[i].GetY();
    }
    // With no rhw the texture is mapped evenly within each triangle, so on a shape that is not a
    // parallelogram the picture bends along the diagonal.
    return PushQuad(x, y, nullptr, priority, Coords(src, stages, GetTexelOffset()), colours);
}

int CSprite::DrawQuadFree(const CFloatPoint corners[4], float priority, const CFloatRect* src,
                          D3DCOLOR colour, int stages) {
    return DrawQuadFree(corners, priority, src, SameColours(colour).c, stages);
}

int CSprite::DrawQuadFree(const POINT corners[4], float priority, const RECT* src,
                          const D3DCOLOR* colours, int stages) {
    if (!PriorityAccepted(priority) || corners == nullptr || colours == nullptr) return 0;
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = static_cast<float>(corners[i].x);
        y[i] = static_cast<float>(corners[i].y);
    }
    return PushQuad(x, y, nullptr, priority, Coords(src, stages, GetTexelOffset()), colours);
}

int CSprite::DrawQuadFree(const POINT corners[4], float priority, const RECT* src, D3DCOLOR colour,
                          int stages) {
    return DrawQuadFree(corners, priority, src, SameColours(colour).c, stages);
}

// ---------------------------------------------------------------------------------------
// DrawRibbon

int CSprite::Ribbon(const float* xs, const float* ys, const CFloatPoint* points, float priority,
                    const float* halfWidths, const int* angles, const D3DCOLOR* colours, float left,
                    float top, float right, float bottom, int count) {
    // The order of the checks matters: a ribbon of fewer than two points succeeds even when its
    // arrays are null, but not with a bad priority.
    if (!PriorityAccepted(priority)) return 0;
    if (count < 2) return 1; // no segment
    if (halfWidths == nullptr || angles == nullptr || colours == nullptr) return 0;
    float uL = 0.0f, vT = 0.0f, uR = 0.0f, vB = 0.0f;
    // Only the first stage is textured; without a texture there all coordinates stay 0.
    if (textures_[0] != nullptr) {
        const float t = GetTexelOffset();
        const float iw = textures_[0]->GetInvWidth(), ih = textures_[0]->GetInvHeight();
        uL = (left + t) * iw;
        vT = (top + t) * ih;
        uR = (right - t) * iw;
        vB = (bottom - t) * ih;
    }
    const float z = priority * kPriorityScale;
    // The left and right edge points of point i.
    auto edges = [&](int i, SpriteVertex* l, SpriteVertex* r) {
        // Positions come from points when it is given, otherwise from xs and ys; each caller
        // passes one kind and nulls for the other.
        const float px = points != nullptr ? points[i].GetX() : xs[i];
        const float py = points != nullptr ? points[i].GetY() : ys[i];
        // At angle 0 the half width points straight down the screen, which suits a ribbon running
        // sideways. Point (100,50) with half width 8 gives the left edge (100,42) and the right
        // edge (100,58).
        float dx = 0.0f;
        float dy = halfWidths[i];
        RotatePointFloat(&dx, &dy, angles[i]);
        // v is spread by index, not by distance: five points from 0 to 1 get 0, 0.25, 0.5, 0.75
        // and 1. The early return for count < 2 keeps the divisor above zero.
        const float v = (vB - vT) * static_cast<float>(i) / static_cast<float>(count - 1) + vT;
        *l = SpriteVertex{px - dx, py - dy, z, 1.0f, colours[i], {{uL, v}, {}, {}, {}}};
        *r = SpriteVertex{px + dx, py + dy, z, 1.0f, colours[i], {{uR, v}, {}, {}, {}}};
    };
    int all = 1;
    // Unlike PushQuad there is no test for room beforehand, so a ribbon may be taken in part; the
    // remaining triangles are still offered and the result is then 0.
    for (int i = 0; i + 1 < count; ++i) {
        SpriteVertex l0, r0, l1, r1;
        edges(i, &l0, &r0);
        // The next turn computes these same points again as its start, so neighbouring segments
        // meet exactly.
        edges(i + 1, &l1, &r1);
        SpriteVertex first[3] = {l0, r0, l1};
        SpriteVertex second[3] = {l1, r1, r0};
        // A bitwise and, so success must be reported with the lowest bit set, as 1 does.
        all &= Take(first, priority);
        all &= Take(second, priority);
    }
    return all;
}

int CSprite::DrawRibbon(const CFloatPoint* points, float priority, const float* halfWidths,
                        const int* angles, const D3DCOLOR* colours, const CFloatRect* source,
                        int count) {
    // Settled here because Ribbon takes null points to mean xs and ys, which are null too on this
    // path. The answer matches Ribbon's own: 1 for a valid priority with no segment, otherwise 0.
    if (points == nullptr) return PriorityAccepted(priority) && count < 2 ? 1 : 0;
    const FloatRect r = source != nullptr ? Read(*source) : FloatRect{};
    return Ribbon(nullptr, nullptr, points, priority, halfWidths, angles, colours, r.left, r.top,
                  r.right, r.bottom, count);
}

int CSprite::DrawRibbon(const float* xs, const float* ys, float priority, const float* halfWidths,
                        const int* angles, const D3DCOLOR* colours, const RECT* source, int count) {
    // Both arrays are needed, since Ribbon reads them without a check of its own.
    if (xs == nullptr || ys == nullptr) return PriorityAccepted(priority) && count < 2 ? 1 : 0;
    // A null source counts as a rectangle of zeros.
    const FloatRect r = source != nullptr ? Read(*source) : FloatRect{};
    return Ribbon(xs, ys, nullptr, priority, halfWidths, angles, colours, r.left, r.top, r.right,
                  r.bottom, count);
}
