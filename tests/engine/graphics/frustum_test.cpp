/*
 * Builds corner points and planes for a camera's view volume and for boxes, and checks how the
 * boxes are classified against that volume. ComputeFrustumPlanes serves both: the matrix it gets
 * is the inverse projection for the camera and a world matrix for a box. CheckFrustum then
 * compares the two sets of corners and planes. The last test looks at the planes alone and fixes
 * their sign, positive towards the inside.
 */
#include "graphics/frustum.h"

#include <gtest/gtest.h>

#include "frame/math_table.h"
#include "frame/matrix.h"

namespace {

struct Frustum {
    D3DXVECTOR3 corners[8];
    D3DXPLANE planes[6];
};

// A camera at the origin looking along +z, 90 degrees, depth 1 to 100.
Frustum CameraFrustum() {
    CMatrix projection;
    projection.PerspectiveFov(3.14159265f / 2, 1.0f, 100.0f, 1.0f);
    CMatrix inverse;
    inverse.SetInverse(projection);
    Frustum f;
    // Direct3D's clip volume, x and y from -1 to 1 and z from 0 to 1; the inverse projection
    // carries it back to the view volume.
    const D3DXVECTOR3 min(-1, -1, 0), max(1, 1, 1);
    ComputeFrustumPlanes(&min, &max, f.corners, f.planes, &inverse);
    return f;
}

int Check(const Frustum& frustum, D3DXVECTOR3 min, D3DXVECTOR3 max) {
    CMatrix identity;
    identity.Identity();
    Frustum box;
    ComputeFrustumPlanes(&min, &max, box.corners, box.planes, &identity);
    return CheckFrustum(box.corners, box.planes, frustum.corners, frustum.planes);
}

TEST(CheckFrustumTest, ClassifiesBoxesAgainstARealViewProjection) {
    const Frustum f = CameraFrustum();
    struct Case {
        const char* name;
        D3DXVECTOR3 min, max;
        int expected;
    };
    // At 90 degrees the half width equals the depth, so at z = 10 the view spans x -10 to 10. The
    // bar and the enclosing box have no corner inside it, yet must count as crossing.
    const Case cases[] = {
        {"inside", {-1, -1, 9}, {1, 1, 11}, kFrustumInside},
        {"beyond the far plane", {-1, -1, 200}, {1, 1, 210}, kFrustumOutside},
        {"behind the camera", {-1, -1, -10}, {1, 1, -5}, kFrustumOutside},
        {"left of the frustum", {-40, -1, 9}, {-20, 1, 11}, kFrustumOutside},
        {"a bar through the frustum", {-50, -0.1f, 10}, {50, 0.1f, 11}, kFrustumCrossing},
        {"enclosing the frustum", {-1000, -1000, -1000}, {1000, 1000, 1000}, kFrustumCrossing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(f, c.min, c.max), c.expected) << c.name;
}

TEST(CheckFrustumTest, ABoxCentreIsInsideItsOwnPlanes) {
    InitializeMathTable();
    CMatrix world, turn, move;
    turn.RotationY(0x1800);
    move.Translation(5, -3, 12);
    world.SetMultiply(turn, move);
    const D3DXVECTOR3 min(-2, -1, -4), max(2, 3, 4);
    Frustum box;
    ComputeFrustumPlanes(&min, &max, box.corners, box.planes, &world);
    // The middle of min and max, and a point beyond the maximum z of 4 but within the x and y
    // ranges.
    D3DXVECTOR3 centre(0, 1, 0), outside(0, 1, 9);
    D3DXVec3TransformCoord(&centre, &centre, world.GetD3DXMatrix());
    D3DXVec3TransformCoord(&outside, &outside, world.GetD3DXMatrix());
    int outsideCount = 0;
    for (const D3DXPLANE& p : box.planes) {
        EXPECT_GT(p.a * centre.x + p.b * centre.y + p.c * centre.z + p.d, 0);
        outsideCount += p.a * outside.x + p.b * outside.y + p.c * outside.z + p.d < 0;
    }
    // The point lies past a single face, so just one plane may give it a negative distance.
    EXPECT_EQ(outsideCount, 1);
    // Corner 7 is the transformed maximum.
    D3DXVECTOR3 top = max;
    D3DXVec3TransformCoord(&top, &top, world.GetD3DXMatrix());
    EXPECT_FLOAT_EQ(box.corners[7].x, top.x);
    EXPECT_FLOAT_EQ(box.corners[7].z, top.z);
}

} // namespace
