// Vector, plane and ray-box geometry of the D3DX surface.
#include <algorithm>
#include <cmath>

#include "d3dx8/d3dx8.h"

// Small vector and plane helpers that read their input through pointers, write one result to out
// and return out, so calls can be nested. Points and directions are row vectors multiplied on the
// left of the matrix, which puts translation in _41, _42 and _43. Degenerate input is answered
// rather than divided by: the normalising functions write zeros, and the line intersection returns
// null. The box probe stands apart, writing nothing and answering only yes or no.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
    const D3DXVECTOR3 p = *v;
    const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    *out = length > 0.0f ? D3DXVECTOR3(p.x / length, p.y / length, p.z / length)
                         : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    const D3DXVECTOR3 p = *v; // out may be v
    const float x = p.x * m->_11 + p.y * m->_21 + p.z * m->_31 + m->_41;
    const float y = p.x * m->_12 + p.y * m->_22 + p.z * m->_32 + m->_42;
    const float z = p.x * m->_13 + p.y * m->_23 + p.z * m->_33 + m->_43;
    // With a fourth column of 0, 0, 0, 1 w is 1 and the divide changes nothing; the matrix of
    // D3DXMatrixPerspectiveFovLH makes w equal to z.
    const float w = p.x * m->_14 + p.y * m->_24 + p.z * m->_34 + m->_44;
    *out = D3DXVECTOR3(x / w, y / w, z / w);
    return out;
}

// Uses just the upper 3 x 3 part, so translation has no effect, and the result is not brought back
// to unit length.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    const D3DXVECTOR3 p = *v;
    *out = D3DXVECTOR3(p.x * m->_11 + p.y * m->_21 + p.z * m->_31,
                       p.x * m->_12 + p.y * m->_22 + p.z * m->_32,
                       p.x * m->_13 + p.y * m->_23 + p.z * m->_33);
    return out;
}

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* v1, const D3DXVECTOR3* v2,
                               const D3DXVECTOR3* v3) {
    const float ex = v2->x - v1->x, ey = v2->y - v1->y, ez = v2->z - v1->z;
    const float fx = v3->x - v1->x, fy = v3->y - v1->y, fz = v3->z - v1->z;
    // Cross product of the two edges from v1. Points (0,0,0), (1,0,0), (0,1,0) give the normal
    // (0,0,1); swapping v2 and v3 flips it.
    float a = ey * fz - ez * fy;
    float b = ez * fx - ex * fz;
    float c = ex * fy - ey * fx;
    const float length = std::sqrt(a * a + b * b + c * c);
    if (length > 0.0f) {
        a /= length;
        b /= length;
        c /= length;
    } else {
        // Coincident or collinear points span no plane and give all zeros.
        a = b = c = 0.0f;
    }
    const D3DXVECTOR3 p = *v1; // out never aliases a vector, but keep the read first
    *out = D3DXPLANE{a, b, c, -(a * p.x + b * p.y + c * p.z)};
    return out;
}

// Dividing d by the normal's length as well keeps the same plane: (0,0,2,-4) becomes (0,0,1,-2),
// still z = 2.
D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* plane) {
    const D3DXPLANE p = *plane;
    const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    *out = length > 0.0f ? D3DXPLANE{p.a / length, p.b / length, p.c / length, p.d / length}
                         : D3DXPLANE{0.0f, 0.0f, 0.0f, 0.0f};
    return out;
}

D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* plane, const D3DXVECTOR3* v1,
                                    const D3DXVECTOR3* v2) {
    const float dx = v2->x - v1->x, dy = v2->y - v1->y, dz = v2->z - v1->z;
    const float denominator = plane->a * dx + plane->b * dy + plane->c * dz;
    // The line runs parallel to the plane, lies in it, or has v1 equal to v2; out stays untouched.
    if (denominator == 0.0f) return nullptr;
    // Plane (0,0,1,-2) with z going from 0 to 4 gives 2 / 4 = 0.5. t is not held to 0..1, so a hit
    // may lie outside the segment.
    const float t =
        -(plane->a * v1->x + plane->b * v1->y + plane->c * v1->z + plane->d) / denominator;
    *out = D3DXVECTOR3(v1->x + t * dx, v1->y + t * dy, v1->z + t * dz);
    return out;
}

BOOL D3DXBoxBoundProbe(const D3DXVECTOR3* min, const D3DXVECTOR3* max, const D3DXVECTOR3* position,
                       const D3DXVECTOR3* direction) {
    // Slab test: the ray's parameter interval inside each pair of faces, starting at t = 0.
    const float lows[3] = {min->x, min->y, min->z};
    const float highs[3] = {max->x, max->y, max->z};
    const float origin[3] = {position->x, position->y, position->z};
    const float dir[3] = {direction->x, direction->y, direction->z};
    // Starting at 0 rejects boxes wholly behind the origin and accepts an origin inside the box.
    float tNear = 0.0f;
    float tFar = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        if (dir[axis] == 0.0f) {
            // A ray parallel to these faces can't be divided by its direction; it passes only if
            // it starts between them, faces included.
            if (origin[axis] < lows[axis] || origin[axis] > highs[axis]) return FALSE;
            continue;
        }
        float t0 = (lows[axis] - origin[axis]) / dir[axis];
        float t1 = (highs[axis] - origin[axis]) / dir[axis];
        // A negative direction meets the high face first: faces 1 and 3, origin 5, direction -1
        // give 4 and 2, swapped to 2 and 4.
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (!(tNear <= tFar)) return FALSE; // also a NaN from a degenerate box
    }
    return TRUE;
}
