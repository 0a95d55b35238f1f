// Box corners and planes, and the box-against-frustum test.

#include "graphics/frustum.h"

#include <array>
#include <cmath>

#include "frame/matrix.h"

namespace {

// The three corners each plane is made from, and its face: the four corners around it, the
// plane's three first.
constexpr std::array<std::array<int, 4>, 6> kFaces = {{
    {0, 1, 3, 2},
    {6, 7, 5, 4},
    {2, 6, 4, 0},
    {7, 3, 1, 5},
    {2, 3, 7, 6},
    {1, 0, 4, 5},
}};

float Distance(const D3DXPLANE& p, const D3DXVECTOR3& v) {
    return p.a * v.x + p.b * v.y + p.c * v.z + p.d;
}

struct Point2 {
    float u;
    float v;
};

// v with the axis of the normal's largest component dropped.
Point2 Project(const D3DXPLANE& p, const D3DXVECTOR3& v) {
    // Dropping the dominant axis keeps the projected face from collapsing into a line: a face with
    // normal (0, 0, 1) keeps x and y.
    const float a = std::fabs(p.a), b = std::fabs(p.b), c = std::fabs(p.c);
    if (a >= b && a >= c) return {v.y, v.z};
    if (b > a && b > c) return {v.x, v.z};
    return {v.x, v.y};
}

// Twice the signed area of triangle o, a, b; the sign tells on which side of the line o-a the
// point b lies.
float Cross(Point2 o, Point2 a, Point2 b) {
    return (a.u - o.u) * (b.v - o.v) - (a.v - o.v) * (b.u - o.u);
}

// Whether the segment from e0 to e1 crosses the face `face` of the corners, on `plane`.
bool EdgeCrossesFace(const D3DXVECTOR3& e0, const D3DXVECTOR3& e1, const D3DXVECTOR3 corners[8],
                     const std::array<int, 4>& face, const D3DXPLANE& plane) {
    const float d0 = Distance(plane, e0), d1 = Distance(plane, e1);
    // An endpoint exactly on the plane has distance 0 and passes on to the intersection step.
    if ((d0 > 0 && d1 > 0) || (d0 < 0 && d1 < 0)) return false;
    D3DXVECTOR3 hit;
    // Null means the edge runs parallel to the plane, so an edge lying in the face counts as no
    // crossing.
    if (D3DXPlaneIntersectLine(&hit, &plane, &e0, &e1) == nullptr) return false;
    const Point2 p = Project(plane, hit);
    Point2 q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = Project(plane, corners[face[i]]);
    // The projected face may turn either way, depending on its normal and the dropped axis, so the
    // sides below are compared with this sign, not with a fixed one.
    const float winding = Cross(q[0], q[1], q[2]);
    for (int i = 0; i < 4; ++i) {
        const float side = Cross(q[i], q[(i + 1) % 4], p);
        // A product of 0 is accepted, so a hit on the face's border counts as a crossing.
        if (side * winding < 0) return false;
    }
    return true;
}

// Whether one of the 12 edges of `edges` crosses one of the 6 faces of `faces`.
bool AnyEdgeCrossesAnyFace(const D3DXVECTOR3 edges[8], const D3DXVECTOR3 faceCorners[8],
                           const D3DXPLANE facePlanes[6]) {
    for (int a = 0; a < 8; ++a) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Going only from a clear bit to a set one visits an edge once: corner 1 pairs with 3
            // and 5, and the pair 0-1 was met at corner 0.
            if ((a & bit) != 0) continue;
            for (int f = 0; f < 6; ++f) {
                if (EdgeCrossesFace(edges[a], edges[a | bit], faceCorners, kFaces[f],
                                    facePlanes[f])) {
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace

void ComputeFrustumPlanes(const D3DXVECTOR3* min, const D3DXVECTOR3* max, D3DXVECTOR3 corners[8],
                          D3DXPLANE planes[6], const CMatrix* m) {
    for (int k = 0; k < 8; ++k) {
        const D3DXVECTOR3 corner((k & 1) != 0 ? max->x : min->x, (k & 2) != 0 ? max->y : min->y,
                                 (k & 4) != 0 ? max->z : min->z);
        D3DXVec3TransformCoord(&corners[k], &corner, m->GetD3DXMatrix());
    }
    for (int p = 0; p < 6; ++p) {
        // The corner order in kFaces turns the normals inward: for an untransformed box, corners
        // 0, 1, 3 give (0, 0, 1) on the minimum z face. The sign tests in CheckFrustum depend on
        // it.
        D3DXPlaneFromPoints(&planes[p], &corners[kFaces[p][0]], &corners[kFaces[p][1]],
                            &corners[kFaces[p][2]]);
    }
}

int CheckFrustum(const D3DXVECTOR3 boxCorners[8], const D3DXPLANE boxPlanes[6],
                 const D3DXVECTOR3 frustumCorners[8], const D3DXPLANE frustumPlanes[6]) {
    // One bit per frustum plane; a bit survives the loop only if all eight corners lie outside
    // that plane. Codes 0x01 and 0x03 leave 0x01, while 0x01 and 0x02 leave 0 and decide nothing.
    unsigned common = 0x3F;
    for (int k = 0; k < 8; ++k) {
        unsigned code = 0;
        for (int p = 0; p < 6; ++p) {
            if (Distance(frustumPlanes[p], boxCorners[k]) < 0) code |= 1u << p;
        }
        if (code == 0) return kFrustumInside;
        common &= code;
    }
    if (common != 0) return kFrustumOutside;
    if (AnyEdgeCrossesAnyFace(frustumCorners, boxCorners, boxPlanes)) return kFrustumCrossing;
    // Both directions are needed: a thin box can pierce a frustum face with its edges while no
    // frustum edge touches the box.
    if (AnyEdgeCrossesAnyFace(boxCorners, frustumCorners, frustumPlanes)) return kFrustumCrossing;
    // With no crossing found, the box either holds the whole frustum or misses it, so a single
    // frustum corner settles which.
    for (int p = 0; p < 6; ++p) {
        if (Distance(boxPlanes[p], frustumCorners[0]) < 0) return kFrustumSeparated;
    }
    return kFrustumCrossing;
}
