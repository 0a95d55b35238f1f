/*
 * Checks the vector, plane and box calls of d3dx8 against values worked out by hand. The tests
 * share one constant matrix whose fourth column makes w differ from 1, so a missing divide or a
 * stray translation shows in the numbers. Several calls write back into their own input to pin
 * down that aliasing works. Degenerate input such as collinear points, parallel lines and zero
 * lengths has a defined result here instead of NaN.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "d3dx8/d3dx8.h"

namespace {

// Scale 2, translation (1, 2, 3), and w = z + 1 from the projective column.
const D3DXMATRIX kProjective(2, 0, 0, 0, //
                             0, 2, 0, 0, //
                             0, 0, 2, 1, //
                             1, 2, 3, 1);

TEST(D3DXVectors, TransformCoordDividesByWAndTransformNormalSkipsTranslation) {
    D3DXVECTOR3 v(1, 1, 1);
    D3DXVECTOR3 out;
    ASSERT_EQ(D3DXVec3TransformCoord(&out, &v, &kProjective), &out);
    // (2 + 1, 2 + 2, 2 + 3) / (1 + 1)
    EXPECT_FLOAT_EQ(out.x, 1.5f);
    EXPECT_FLOAT_EQ(out.y, 2.0f);
    EXPECT_FLOAT_EQ(out.z, 2.5f);
    // A normal uses just the upper 3 x 3 part: 1 * 2 = 2 on each axis. Adding the translation
    // would give 3, 4 and 5.
    D3DXVec3TransformNormal(&v, &v, &kProjective); // in place
    EXPECT_FLOAT_EQ(v.x, 2.0f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    EXPECT_FLOAT_EQ(v.z, 2.0f);
}

TEST(D3DXPlanes, FromPointsIsNormalisedWithTheWindingNormal) {
    const D3DXVECTOR3 a(0, 0, 5), b(3, 0, 5), c(0, 7, 5);
    D3DXPLANE p;
    // The edges (3, 0, 0) and (0, 7, 0) have the cross product (0, 0, 21), scaled to (0, 0, 1); d
    // is then -(1 * 5).
    D3DXPlaneFromPoints(&p, &a, &b, &c);
    EXPECT_FLOAT_EQ(p.a, 0.0f);
    EXPECT_FLOAT_EQ(p.b, 0.0f);
    EXPECT_FLOAT_EQ(p.c, 1.0f);
    EXPECT_FLOAT_EQ(p.d, -5.0f);
    // Reversed winding turns the normal; collinear points give no plane.
    D3DXPlaneFromPoints(&p, &a, &c, &b);
    EXPECT_FLOAT_EQ(p.c, -1.0f);
    EXPECT_FLOAT_EQ(p.d, 5.0f);
    const D3DXVECTOR3 d(6, 0, 5);
    // The edges (3, 0, 0) and (6, 0, 0) have a zero cross product; dividing by its length would
    // give NaN, which fails the comparisons with 0.
    D3DXPlaneFromPoints(&p, &a, &b, &d);
    EXPECT_EQ(p.a, 0.0f);
    EXPECT_EQ(p.b, 0.0f);
    EXPECT_EQ(p.c, 0.0f);
    EXPECT_EQ(p.d, 0.0f);
}

TEST(D3DXPlanes, IntersectLineMeetsTheInfiniteLineAndRefusesParallels) {
    const D3DXPLANE plane{0, 0, 1, -5}; // z = 5
    const D3DXVECTOR3 from(1, 2, 0), to(1, 2, 1);
    D3DXVECTOR3 hit(9, 9, 9);
    // The start lies 5 below the plane and the direction is (0, 0, 1), so t = 5, well past the end
    // point at t = 1.
    ASSERT_EQ(D3DXPlaneIntersectLine(&hit, &plane, &from, &to), &hit);
    EXPECT_FLOAT_EQ(hit.x, 1.0f);
    EXPECT_FLOAT_EQ(hit.y, 2.0f);
    EXPECT_FLOAT_EQ(hit.z, 5.0f); // beyond the segment's end
    const D3DXVECTOR3 side(4, 2, 0);
    hit = D3DXVECTOR3(9, 9, 9);
    EXPECT_EQ(D3DXPlaneIntersectLine(&hit, &plane, &from, &side), nullptr);
    EXPECT_EQ(hit.x, 9.0f); // untouched
}

TEST(D3DXBoxes, BoxBoundProbeFollowsTheRayForwardOnly) {
    const D3DXVECTOR3 min(-1, -1, -1), max(1, 1, 1);
    struct Case {
        const char* name;
        D3DXVECTOR3 position;
        D3DXVECTOR3 direction;
        BOOL hit;
    };
    // In the slanted miss the ray is within the x slab for t from 4 to 6 but reaches the z slab at
    // t = 40, so the ranges never overlap.
    const Case cases[] = {
        {"towards the box", {0, 0, -5}, {0, 0, 1}, TRUE},
        {"away from the box (negative t)", {0, 0, -5}, {0, 0, -1}, FALSE},
        {"from inside", {0.5f, 0, 0}, {0, 1, 0}, TRUE},
        {"past the box", {0, 3, -5}, {0, 0, 1}, FALSE},
        {"diagonal", {-5, -5, -5}, {1, 1, 1}, TRUE},
        {"grazing a face", {1, 0, -5}, {0, 0, 1}, TRUE},
        {"parallel outside a slab", {2, 0, -5}, {0, 0, 1}, FALSE},
        {"zero direction inside", {0, 0, 0}, {0, 0, 0}, TRUE},
        {"zero direction outside", {0, 0, 4}, {0, 0, 0}, FALSE},
        {"slanted miss", {-5, 0, -5}, {1, 0, 0.1f}, FALSE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(D3DXBoxBoundProbe(&min, &max, &c.position, &c.direction), c.hit) << c.name;
    }
}

} // namespace

// Normalising: unit length kept in direction (and d scaled with the normal); zero stays
// zero rather than NaN; the output may be the input.
TEST(D3DXVectors, NormalizeGivesUnitLengthAndZeroForZero) {
    D3DXVECTOR3 v(0, 0, 2);
    EXPECT_EQ(D3DXVec3Normalize(&v, &v), &v);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.z, 1.0f);
    D3DXVECTOR3 out;
    const D3DXVECTOR3 slanted(3, -4, 0);
    D3DXVec3Normalize(&out, &slanted);
    EXPECT_FLOAT_EQ(out.x, 0.6f);
    EXPECT_FLOAT_EQ(out.y, -0.8f);
    const D3DXVECTOR3 zero(0, 0, 0);
    D3DXVec3Normalize(&out, &zero);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_EQ(out.z, 0.0f);

    // The normal (0, 3, 4) has length 5, and d is divided by it too: 10 / 5 = 2.
    D3DXPLANE plane{0, 3, 4, 10};
    EXPECT_EQ(D3DXPlaneNormalize(&plane, &plane), &plane);
    EXPECT_FLOAT_EQ(plane.b, 0.6f);
    EXPECT_FLOAT_EQ(plane.c, 0.8f);
    EXPECT_FLOAT_EQ(plane.d, 2.0f);
    const D3DXPLANE flat{0, 0, 0, 5};
    D3DXPLANE normalised;
    D3DXPlaneNormalize(&normalised, &flat);
    EXPECT_EQ(normalised.a, 0.0f);
    EXPECT_EQ(normalised.d, 0.0f);
}
