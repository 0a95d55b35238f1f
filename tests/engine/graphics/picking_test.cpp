/*
 * Checks the conversion between world and screen positions, and the test of a ray against a
 * transformed box. The conversions take no matrix or viewport argument: they work from the state
 * left by SetViewProjectionMatrix and SetViewport, so the device must be initialized and both
 * calls made before a point is converted. The ray test takes its matrix as an argument and runs
 * without a device.
 */
#include "graphics/picking.h"

#include <gtest/gtest.h>

#include "engine/graphics/device_fixture.h"
#include "frame/app_settings.h"
#include "frame/math_table.h"
#include "frame/matrix.h"
#include "graphics/device.h"
#include "graphics/view_projection.h"

namespace {

using graphics_test::DeviceFixture;
using graphics_test::InChild;

TEST(PickingTest, ProjectToScreenAndGetPickRayAreInversesAlsoForAnOffsetViewport) {
    InChild([] {
        DeviceFixture fixture;
        SetWindowMode(1);
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        CMatrix view, projection, viewProjection;
        view.Translation(-1, -2, 10); // the camera at (1, 2, -10) looking along +z
        projection.PerspectiveFov(1.0f, 1.0f, 100.0f, 0.75f);
        viewProjection.SetMultiply(view, projection);
        SetViewProjectionMatrix(viewProjection);
        // The second viewport is 320 x 240 at (100, 50), so its centre is (260, 170). A conversion
        // that ignored the origin would pass for the first viewport and give (160, 120) here.
        for (const RECT viewport : {RECT{0, 0, 640, 480}, RECT{100, 50, 420, 290}}) {
            ASSERT_EQ(SetViewport(&viewport), D3D_OK);
            // The point straight ahead of the camera lands in the viewport's centre.
            const D3DXVECTOR3 ahead(1, 2, 20);
            D3DXVECTOR3 screen;
            ProjectToScreen(&screen, &ahead);
            EXPECT_NEAR(screen.x, (viewport.left + viewport.right) / 2.0f, 1e-3);
            EXPECT_NEAR(screen.y, (viewport.top + viewport.bottom) / 2.0f, 1e-3);
            for (const D3DXVECTOR3 world : {D3DXVECTOR3(3, -1, 15), D3DXVECTOR3(-4, 5, 40)}) {
                ProjectToScreen(&screen, &world);
                D3DXVECTOR3 back;
                GetPickRay(&back, &screen);
                EXPECT_NEAR(back.x, world.x, 1e-2);
                EXPECT_NEAR(back.y, world.y, 1e-2);
                // Depth gets a wider tolerance because perspective squeezes distant z values
                // together, so a small rounding error on the screen grows when it is taken back
                // into the world.
                EXPECT_NEAR(back.z, world.z, 5e-2);
            }
        }
    });
}

TEST(PickingTest, CheckRayBoxTakesTheRayIntoTheBoxSpace) {
    InitializeMathTable();
    const D3DXVECTOR3 min(-1, -1, -1), max(1, 1, 1);
    CMatrix turn, move, placed, scaled;
    turn.RotationY(0x4000);
    move.Translation(10, 0, 0);
    // The turn is applied first and the move second, which puts the box's centre at (10, 0, 0). In
    // the other order the turn would also swing the offset away from the x axis.
    placed.SetMultiply(turn, move);
    // The box now spans -5 to 5, so a ray at x = 4 hits and one at x = 6 misses.
    scaled.Scaling(5, 5, 5);
    struct Case {
        const char* name;
        const CMatrix* m;
        D3DXVECTOR3 point, direction;
        int hit;
    };
    const Case cases[] = {
        {"towards the moved box", &placed, {10, 0, -10}, {0, 0, 1}, 1},
        {"where the box would be unmoved", &placed, {0, 0, -10}, {0, 0, 1}, 0},
        {"away from the moved box", &placed, {10, 0, -10}, {0, 0, -1}, 0},
        {"sideways into the moved box", &placed, {20, 0.5f, 0}, {-1, 0, 0}, 1},
        {"into the scaled box off its unscaled size", &scaled, {4, 0, -10}, {0, 0, 1}, 1},
        {"past the scaled box", &scaled, {6, 0, -10}, {0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckRayBox(c.m, &min, &max, &c.point, &c.direction), c.hit) << c.name;
    }
    CMatrix singular;
    // A zero scale has no inverse, so the ray can't be taken into the box's space. The result must
    // be 0 even though this ray runs straight through the origin.
    singular.Scaling(0, 1, 1);
    const D3DXVECTOR3 p(0, 0, -5), d(0, 0, 1);
    EXPECT_EQ(CheckRayBox(&singular, &min, &max, &p, &d), 0);
}

} // namespace
