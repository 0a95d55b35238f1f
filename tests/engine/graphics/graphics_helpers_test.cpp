/*
 * Checks the graphics helpers with small inputs whose results can be worked out by hand. Polygon
 * clipping, box classification, pixel copies and the ray test run on plain memory, without a
 * device. The screenshot and projection tests start a device inside InChild, and settings such as
 * window mode, screen size and adapter profile have to be made before InitializeDirectXGraphics.
 * Projection and picking also depend on shared state: the view-projection matrix and the viewport
 * must be set before a point is converted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/device_fixture.h"
#include "frame/app_settings.h"
#include "frame/math_table.h"
#include "frame/matrix.h"
#include "graphics/device.h"
#include "graphics/graphics_helpers.h"
#include "render3d/view_projection.h"
#include "support/file_text.h"

namespace {

using graphics_test::DeviceFixture;
using graphics_test::InChild;

// ---------------------------------------------------------------------------------------
// Polygon clipping

SpriteVertex V(float x, float y, D3DCOLOR colour = 0xFF000000, float u = 0) {
    // Depth and rhw are the same in every vertex, so a clipped vertex must still carry 0.5 and 1.
    SpriteVertex v{};
    v.x = x;
    v.y = y;
    v.z = 0.5f;
    v.rhw = 1;
    v.colour = colour;
    // Every coordinate set gets v = 2u, so that a swap of u and v in the interpolation would show.
    for (SpriteTexCoord& t : v.tex)
        t = {u, u * 2};
    return v;
}

// All four edges count as inside, right and bottom too, because the clipper puts its new vertices
// exactly on them.
bool Inside(const SpriteVertex& v, const RECT& r) {
    return v.x >= r.left && v.x <= r.right && v.y >= r.top && v.y <= r.bottom;
}

TEST(ClipPolygonToRectTest, ClipsQuadsAgainstTheRectangleIntoFans) {
    const RECT r{10, 10, 100, 100};
    struct Case {
        const char* name;
        std::vector<SpriteVertex> quad;
        int triangles;
    };
    // A convex outline of n corners becomes a fan of n - 2 triangles. The tilted quad loses two
    // corners and gains four crossings, which makes 6 corners and 4 triangles. The diamond has
    // each of its four tips cut into two corners, which makes 8 corners and 6 triangles.
    const Case cases[] = {
        {"inside", {V(20, 20), V(80, 20), V(80, 80), V(20, 80)}, 2},
        {"on the left edge (x = left is inside)", {V(10, 20), V(80, 20), V(80, 80), V(10, 80)}, 2},
        {"over one corner", {V(0, 0), V(50, 0), V(50, 50), V(0, 50)}, 2},
        {"over a corner, tilted", {V(5, 20), V(20, 5), V(40, 20), V(20, 40)}, 4},
        {"over two opposite edges", {V(0, 20), V(120, 20), V(120, 80), V(0, 80)}, 2},
        {"around the whole rectangle", {V(0, 0), V(120, 0), V(120, 120), V(0, 120)}, 2},
        {"diamond over all four edges", {V(55, -20), V(130, 55), V(55, 130), V(-20, 55)}, 6},
        {"outside", {V(200, 20), V(280, 20), V(280, 80), V(200, 80)}, 0},
        {"triangle inside", {V(20, 20), V(80, 20), V(50, 80)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteVertex out[3 * kClipMaxTriangles];
        // The result counts triangles, not vertices: the first 3 * n entries of the output are
        // filled.
        const int n = ClipPolygonToRect(c.quad.data(), out, &r, int(c.quad.size()));
        ASSERT_EQ(n, c.triangles);
        for (int i = 0; i < 3 * n; ++i)
            EXPECT_TRUE(Inside(out[i], r)) << i;
        // With no triangles there is no first vertex to compare against.
        if (n > 0) {
            // A fan: every triangle starts at the first vertex.
            for (int t = 1; t < n; ++t)
                EXPECT_EQ(std::memcmp(&out[0], &out[3 * t], sizeof(SpriteVertex)), 0);
        }
    }
    // Inside: the two triangles are made of the input vertices themselves.
    const SpriteVertex quad[4] = {V(20, 20), V(80, 20), V(80, 80), V(20, 80)};
    SpriteVertex out[3 * kClipMaxTriangles];
    ASSERT_EQ(ClipPolygonToRect(quad, out, &r, 4), 2);
    // The fan of an untouched quad: vertices 0, 1, 2 and then 0, 2, 3. The byte comparison also
    // shows that nothing was recomputed on the way through.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(std::memcmp(&out[i], &quad[order[i]], sizeof(SpriteVertex)), 0);
}

TEST(ClipPolygonToRectTest, InterpolatesLinearlyAndTruncatesColourChannels) {
    // An edge from x 0 to x 20 cut at the left edge x 10: the midpoint.
    const RECT r{10, 0, 100, 100};
    // The colours at the two ends are complements, so at the midpoint all four channels meet at
    // the same value, whichever direction they run in.
    const SpriteVertex quad[4] = {V(0, 10, 0xFF00FF00, 0), V(20, 10, 0x00FF00FF, 1),
                                  V(20, 50, 0x00FF00FF, 1), V(0, 50, 0xFF00FF00, 0)};
    SpriteVertex out[3 * kClipMaxTriangles];
    ASSERT_EQ(ClipPolygonToRect(quad, out, &r, 4), 2);
    // The first clipped vertex is the crossing on the top edge, from vertex 3 to vertex 0
    // wrapping (or from 0 to 1): find the one at (10, 10).
    const SpriteVertex* mid = nullptr;
    for (const SpriteVertex& v : out) {
        if (v.x == 10 && v.y == 10) mid = &v;
    }
    // Stops the test here if the crossing was not produced, as the checks below dereference the
    // pointer.
    ASSERT_NE(mid, nullptr);
    // 0xFF -> 0x00 and 0x00 -> 0xFF at t = 0.5 both give 127.5, truncated to 0x7F.
    EXPECT_EQ(mid->colour, 0x7F7F7F7Fu);
    // Halfway between u = 0 and u = 1; v is twice that, and the last coordinate set must be
    // interpolated like the first.
    EXPECT_FLOAT_EQ(mid->tex[0].u, 0.5f);
    EXPECT_FLOAT_EQ(mid->tex[3].v, 1.0f);
    EXPECT_FLOAT_EQ(mid->z, 0.5f);
    EXPECT_FLOAT_EQ(mid->rhw, 1.0f);
}

TEST(ClipPolygonToRectTest, RefusesCountsItCannotHold) {
    const RECT r{0, 0, 100, 100};
    const SpriteVertex many[6] = {V(1, 1), V(2, 1), V(3, 2), V(3, 3), V(2, 4), V(1, 3)};
    SpriteVertex out[3 * kClipMaxTriangles];
    // Only triangles and quads are accepted. Five or six corners, fewer than three and a negative
    // count all give 0 triangles, even though these points lie inside the rectangle.
    EXPECT_EQ(ClipPolygonToRect(many, out, &r, 5), 0);
    EXPECT_EQ(ClipPolygonToRect(many, out, &r, 6), 0);
    EXPECT_EQ(ClipPolygonToRect(many, out, &r, 2), 0);
    EXPECT_EQ(ClipPolygonToRect(many, out, &r, -1), 0);
    // A twisted quad (a bow tie) over the edges stays within the output buffer.
    const SpriteVertex bow[4] = {V(-50, -50), V(150, 150), V(150, -50), V(-50, 150)};
    // The edges of this quad cross each other, so no exact count is expected, only that the result
    // fits the buffer.
    const int n = ClipPolygonToRect(bow, out, &r, 4);
    EXPECT_LE(n, kClipMaxTriangles);
}

// ---------------------------------------------------------------------------------------
// Frustum

struct Frustum {
    // Corners and planes are passed on together, in the order ComputeFrustumPlanes fills them;
    // corner 7 comes from the maximum of the box.
    D3DXVECTOR3 corners[8];
    D3DXPLANE planes[6];
};

// A camera at the origin looking along +z, 90 degrees, depth 1 to 100.
Frustum CameraFrustum() {
    CMatrix projection;
    projection.PerspectiveFov(3.14159265f / 2, 1.0f, 100.0f, 1.0f);
    CMatrix inverse;
    // Needed because the planes are wanted in the camera's space, while the box below is given in
    // clip space.
    inverse.SetInverse(projection);
    Frustum f;
    const D3DXVECTOR3 min(-1, -1, 0), max(1, 1, 1);
    ComputeFrustumPlanes(&min, &max, f.corners, f.planes, &inverse);
    return f;
}

int Check(const Frustum& frustum, D3DXVECTOR3 min, D3DXVECTOR3 max) {
    CMatrix identity;
    // The identity keeps the box where min and max put it, so the cases can be written in the
    // frustum's own coordinates.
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
    // The view is as wide to each side as it is deep: at z = 11 it ends at x = -11, so a box from
    // -40 to -20 is outside. For the last two cases a test of box corners alone would find none
    // inside, although both boxes overlap the view.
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
    // Turn first, then move: the box turns about its own origin and is then carried to (5, -3,
    // 12).
    world.SetMultiply(turn, move);
    const D3DXVECTOR3 min(-2, -1, -4), max(2, 3, 4);
    Frustum box;
    ComputeFrustumPlanes(&min, &max, box.corners, box.planes, &world);
    // The centre is the mean of min and max. The other point leaves the box through its z = 4 face
    // only.
    D3DXVECTOR3 centre(0, 1, 0), outside(0, 1, 9);
    D3DXVec3TransformCoord(&centre, &centre, world.GetD3DXMatrix());
    D3DXVec3TransformCoord(&outside, &outside, world.GetD3DXMatrix());
    int outsideCount = 0;
    for (const D3DXPLANE& p : box.planes) {
        EXPECT_GT(p.a * centre.x + p.b * centre.y + p.c * centre.z + p.d, 0);
        // The signed distance to the plane: positive inside, negative outside. The comparison adds
        // 1 for each plane the point is behind.
        outsideCount += p.a * outside.x + p.b * outside.y + p.c * outside.z + p.d < 0;
    }
    EXPECT_EQ(outsideCount, 1);
    // Corner 7 is the transformed maximum.
    D3DXVECTOR3 top = max;
    D3DXVec3TransformCoord(&top, &top, world.GetD3DXMatrix());
    EXPECT_FLOAT_EQ(box.corners[7].x, top.x);
    EXPECT_FLOAT_EQ(box.corners[7].z, top.z);
}

// ---------------------------------------------------------------------------------------
// Pixel copies

template <typename Pixel> struct Buffer {
    // Rows follow each other without padding, so the pitch in View is width times the pixel size.
    // View hands out a pointer into the vector, which has to outlive the view and must not be
    // resized while it is in use.
    int width, height;
    std::vector<Pixel> pixels;
    Buffer(int w, int h, Pixel fill = 0) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    PixelBuffer View() { return {pixels.data(), int(width * sizeof(Pixel)), width, height}; }
    Pixel& At(int x, int y) { return pixels[std::size_t(y) * width + x]; }
};

TEST(PixelCopyTest, CopyPixelsCopiesTheRectangleClippedToBothBuffers) {
    Buffer<std::uint32_t> src(8, 8);
    // Each pixel holds its own position, row in the high byte and column in the low one: 0x0302 is
    // row 3, column 2.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            src.At(x, y) = std::uint32_t(y << 8 | x);
    }
    Buffer<std::uint32_t> dst(6, 6, 0xEEEEEEEE);
    PixelBuffer d = dst.View(), s = src.View();
    // Four columns by two rows, placed at x = 4 in a destination 6 wide: only columns 4 and 5 have
    // room, so source columns 2 and 3 arrive.
    const RECT rect{2, 3, 6, 5};
    const POINT at{4, 1};
    ASSERT_EQ(CopyPixels(&d, &at, &s, &rect, D3DFMT_X8R8G8B8, nullptr), 1);
    EXPECT_EQ(dst.At(4, 1), 0x0302u);
    EXPECT_EQ(dst.At(5, 2), 0x0403u);
    EXPECT_EQ(dst.At(3, 1), 0xEEEEEEEEu); // left of the point
    EXPECT_EQ(dst.At(4, 3), 0xEEEEEEEEu); // below the two rows
    // Outside the destination, another format, null buffers.
    Buffer<std::uint32_t> before = dst;
    // Column 6 is the first one past the destination. A copy clipped to nothing still reports
    // success, and so does a format it does not copy; only missing buffers report 0.
    const POINT far{6, 0};
    EXPECT_EQ(CopyPixels(&d, &far, &s, &rect, D3DFMT_X8R8G8B8, nullptr), 1);
    EXPECT_EQ(CopyPixels(&d, &at, &s, &rect, D3DFMT_R8G8B8, nullptr), 1);
    EXPECT_EQ(dst.pixels, before.pixels);
    PixelBuffer none{nullptr, 0, 0, 0};
    EXPECT_EQ(CopyPixels(&none, &at, &s, &rect, D3DFMT_X8R8G8B8, nullptr), 0);
    EXPECT_EQ(CopyPixels(&d, &at, nullptr, &rect, D3DFMT_X8R8G8B8, nullptr), 0);
    // 16-bit formats copy two bytes a pixel.
    Buffer<std::uint16_t> src16(4, 1), dst16(4, 1);
    // Filled before View is called, since assigning to the vector could move its storage.
    src16.pixels = {1, 2, 3, 4};
    PixelBuffer d16 = dst16.View(), s16 = src16.View();
    const RECT all{0, 0, 4, 1};
    // Shifted right by one, so the last source pixel falls off the end and the first destination
    // pixel keeps its 0.
    const POINT origin{1, 0};
    ASSERT_EQ(CopyPixels(&d16, &origin, &s16, &all, D3DFMT_A4R4G4B4, nullptr), 1);
    EXPECT_EQ(dst16.pixels, (std::vector<std::uint16_t>{0, 1, 2, 3}));
}

TEST(PixelCopyTest, StretchRepeatsPixelsInBlocksAndGuardsItsSizes) {
    // Exactly half the destination in both directions, so every source pixel should become a 2 x 2
    // block.
    Buffer<std::uint16_t> src(320, 240);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x)
            src.At(x, y) = std::uint16_t(y * 320 + x);
    }
    Buffer<std::uint16_t> dst(640, 480);
    PixelBuffer d = dst.View(), s = src.View();
    ASSERT_EQ(StretchCopyPixels(&d, &s, D3DFMT_R5G6B5, nullptr), 1);
    // Collected into one flag, so a failure gives one message instead of up to 307200.
    bool blocks = true;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x)
            blocks = blocks && dst.At(x, y) == src.At(x / 2, y / 2);
    }
    EXPECT_TRUE(blocks);

    // Zero sizes copy nothing; a source wider than 32767 steps in 64 bits.
    PixelBuffer empty = d;
    empty.width = 0;
    EXPECT_EQ(StretchCopyPixels(&empty, &s, D3DFMT_R5G6B5, nullptr), 0);
    // Two destination pixels from 40000 source pixels means a step of 20000, so columns 0 and
    // 20000 are taken.
    Buffer<std::uint32_t> wide(40000, 1), narrow(2, 1);
    for (int x = 0; x < 40000; ++x)
        wide.At(x, 0) = std::uint32_t(x);
    PixelBuffer n = narrow.View(), w = wide.View();
    ASSERT_EQ(StretchCopyPixels(&n, &w, D3DFMT_A8R8G8B8, nullptr), 1);
    EXPECT_EQ(narrow.pixels, (std::vector<std::uint32_t>{0, 20000}));

    // Equal buffers copy as one block, whatever the format.
    Buffer<std::uint32_t> a(3, 2, 7), b(3, 2, 0);
    PixelBuffer av = a.View(), bv = b.View();
    // CopyPixels above leaves its destination unchanged for this same format; here the equal sizes
    // are enough for the copy to go through.
    ASSERT_EQ(StretchCopyPixels(&bv, &av, D3DFMT_R8G8B8, nullptr), 1);
    EXPECT_EQ(b.pixels, a.pixels);
    EXPECT_EQ(StretchCopyPixels(nullptr, &av, D3DFMT_A8R8G8B8, nullptr), 0);
}

// ---------------------------------------------------------------------------------------
// Screenshots

void FillBackBuffer(const std::function<void(std::uint8_t* row, int y)>& fill) {
    // The assertion on the lock returns from this helper only, so a test that calls it runs on
    // after a failure. The pitch is in bytes, which is why the row address is computed on a byte
    // pointer.
    void* bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(LockBackBuffer(&bits, &pitch), 1);
    for (int y = 0; y < GetBackBufferHeight(); ++y)
        fill(static_cast<std::uint8_t*>(bits) + y * pitch, y);
    // The lock is released before the caller takes its screenshot of the back buffer.
    UnlockBackBuffer();
}

TEST(SaveScreenShotTest, WritesA24BitBmpOfA565BackBufferBottomRowFirst) {
    InChild([] {
        DeviceFixture fixture;
        SetWindowMode(0); // full screen: the 16-bit candidate
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        ASSERT_EQ(GetBackBufferFormat(), D3DFMT_R5G6B5);
        FillBackBuffer([](std::uint8_t* row, int y) {
            // Clears the 640 visible pixels of two bytes each, so every pixel not set below is
            // known to be black.
            std::memset(row, 0, 640 * 2);
            const std::uint16_t white = 0xFFFF, red = 0xF800, mid = 0x8410;
            // Row 479 is the lowest on the screen and must come first in the file; row 0 must come
            // last.
            if (y == 479) std::memcpy(row, &white, 2);
            if (y == 0) std::memcpy(row + 2, &red, 2);
            if (y == 0) std::memcpy(row + 4, &mid, 2);
        });
        test_support::TempDir dir;
        const std::string file = dir.File("shot.bmp");
        ASSERT_EQ(SaveScreenShot(file.c_str()), 1);
        const std::string bytes = test_support::ReadFileBytes(file).value_or("");
        // 54 header bytes plus 640 * 480 * 3 = 921600 bytes of pixels.
        ASSERT_EQ(bytes.size(), 921654u);
        // Little-endian fields: file size 0x0E1036 = 921654, pixel offset 0x36 = 54, info header
        // size 0x28 = 40, width 0x280 = 640, height 0x1E0 = 480, one plane, 0x18 = 24 bits, no
        // compression. A positive height means the bottom row is stored first. The explicit length
        // 34 is needed because the string would otherwise end at its first zero byte.
        const std::string header("BM\x36\x10\x0E\x00\x00\x00\x00\x00\x36\x00\x00\x00"
                                 "\x28\x00\x00\x00\x80\x02\x00\x00\xE0\x01\x00\x00\x01\x00\x18\x00"
                                 "\x00\x00\x00\x00",
                                 34);
        EXPECT_EQ(bytes.substr(0, 34), header);
        EXPECT_EQ(bytes.substr(34, 20), std::string(20, '\0'));
        EXPECT_EQ(bytes.substr(54, 6), std::string("\xFF\xFF\xFF\x00\x00\x00", 6)); // row 479
        // A row takes 640 * 3 = 1920 bytes, already a multiple of 4 and so without padding. The
        // top row follows 479 others.
        const std::size_t top = 54 + 479 * 1920;
        // Red 0xF800 -> 0, 0, 255; 0x8410 -> 16 * 255 / 31, 32 * 255 / 63, 16 * 255 / 31.
        EXPECT_EQ(bytes.substr(top + 3, 6), std::string("\x00\x00\xFF\x83\x81\x83", 6));
    });
}

TEST(SaveScreenShotTest, PadsOddRowsAndTakesThreeBytesOf32BitPixels) {
    InChild([] {
        DeviceFixture fixture;
        SetWindowMode(1);
        // Five pixels take 15 bytes, which a BMP row rounds up to 16.
        SetScreenSize(5, 3);
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        ASSERT_EQ(GetBackBufferFormat(), D3DFMT_X8R8G8B8);
        FillBackBuffer([](std::uint8_t* row, int y) {
            for (int x = 0; x < 5; ++x) {
                // The 0xAA in the unused top byte must not turn up in the file; the other three
                // bytes tell row, column and channel apart.
                const std::uint32_t v =
                    0xAA000000u | std::uint32_t(y) << 16 | std::uint32_t(x) << 8 | 0x55;
                std::memcpy(row + 4 * x, &v, 4);
            }
        });
        test_support::TempDir dir;
        const std::string file = dir.File("odd.bmp");
        ASSERT_EQ(SaveScreenShot(file.c_str()), 1);
        const std::string bytes = test_support::ReadFileBytes(file).value_or("");
        ASSERT_EQ(bytes.size(), 54u + 16 * 3);
        // Bottom row (y 2) first: blue 0x55, green x, red 2; one zero byte of padding.
        EXPECT_EQ(bytes.substr(54, 16), std::string("\x55\x00\x02\x55\x01\x02\x55\x02\x02"
                                                    "\x55\x03\x02\x55\x04\x02\x00",
                                                    16));
        // Two rows of 16 bytes come before the top row; byte 2 of a pixel is its red, which holds
        // the row number.
        EXPECT_EQ(std::uint8_t(bytes[54 + 32 + 2]), 0u); // top row, red 0

        // A file that cannot be written is a failure.
        EXPECT_EQ(SaveScreenShot(dir.File("missing/folder/shot.bmp").c_str()), 0);
    });
}

TEST(SaveScreenShotTest, RefusesABackBufferFormatItCannotConvert) {
    InChild([] {
        DeviceFixture fixture;
        // A windowed device takes the desktop's format, so the profile has to be changed before
        // the device is created.
        d3d8_testing::SetAdapterProfile(graphics_test::Profile(
            [](d3d8_testing::AdapterProfile& p) { p.desktop.Format = D3DFMT_A4R4G4B4; }));
        SetWindowMode(1);
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        // Makes sure the refusal below is about this format and not about a device that fell back
        // to another one.
        ASSERT_EQ(GetBackBufferFormat(), D3DFMT_A4R4G4B4);
        test_support::TempDir dir;
        const std::string file = dir.File("shot.bmp");
        EXPECT_EQ(SaveScreenShot(file.c_str()), 0);
        // The refusal has to come before the file is created.
        EXPECT_FALSE(test_support::ReadFileBytes(file).has_value()); // no headers-only file
    });
}

// ---------------------------------------------------------------------------------------
// Screen and world

TEST(PickingTest, ProjectToScreenAndGetPickRayAreInversesAlsoForAnOffsetViewport) {
    InChild([] {
        DeviceFixture fixture;
        SetWindowMode(1);
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        CMatrix view, projection, viewProjection;
        view.Translation(-1, -2, 10); // the camera at (1, 2, -10) looking along +z
        // 0.75 is height over width, and both viewports below have that shape: 480 / 640 and 240 /
        // 320.
        projection.PerspectiveFov(1.0f, 1.0f, 100.0f, 0.75f);
        viewProjection.SetMultiply(view, projection);
        // Both conversions below work from this shared matrix and the current viewport, not from
        // arguments.
        SetViewProjectionMatrix(viewProjection);
        // The second viewport has its corner away from (0, 0), so leaving out its offset in either
        // direction would show; its centre is (260, 170).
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
                // The screen point still carries the depth from ProjectToScreen, so the result is
                // the world point itself and not just a direction.
                GetPickRay(&back, &screen);
                EXPECT_NEAR(back.x, world.x, 1e-2);
                EXPECT_NEAR(back.y, world.y, 1e-2);
                // Depth gets a wider tolerance because perspective squeezes far distances
                // together: 50 units from the camera, one unit changes the screen depth by only
                // about 0.0004, so rounding errors grow on the way back.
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
    // Turned about its own centre and then moved to x = 10; in the other order the move would be
    // turned as well.
    placed.SetMultiply(turn, move);
    scaled.Scaling(5, 5, 5);
    struct Case {
        const char* name;
        const CMatrix* m;
        D3DXVECTOR3 point, direction;
        int hit;
    };
    // The scaled box reaches to x = 5. A ray at x = 4 becomes 4 / 5 = 0.8 in the box's space and
    // hits; one at x = 6 becomes 1.2 and misses. The ray has a start: pointing away from the box
    // is a miss although the line through it would hit.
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
    // A zero scale has no inverse, so the ray cannot be taken into the box's space. The answer is
    // 0 even for this ray, which runs straight through the origin.
    singular.Scaling(0, 1, 1);
    const D3DXVECTOR3 p(0, 0, -5), d(0, 0, 1);
    EXPECT_EQ(CheckRayBox(&singular, &min, &max, &p, &d), 0);
}

} // namespace
