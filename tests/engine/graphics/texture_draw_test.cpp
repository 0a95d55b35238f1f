// The six immediate draws of CTexture, read back from the call recorder: corners, depth,
// colour and texture coordinates, the Sub pass around a draw, and the primitive count.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/texture_fixture.h"
#include "frame/message_loop.h"
#include "graphics/texture.h"

namespace {

using graphics_test::CallTexts;
using graphics_test::InChild;
using graphics_test::Profile;
using texture_test::BackBufferPixel;
using texture_test::DrawnVertex;
using texture_test::DrawnVertices;
using texture_test::Started;

// Corners run clockwise on the screen from the source's top left: top left, top right, bottom
// right, bottom left.
struct Corner {
    float x, y, u, v;
};

// Positions get a tolerance because rotated corners pass through the sine table and float
// arithmetic. The rhw must be exactly 1, as the vertices are already in screen space. A wrong
// count ends this helper before it indexes past the end, but the calling test goes on.
void ExpectCorners(const std::vector<DrawnVertex>& drawn, const std::vector<Corner>& expected) {
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("corner " + std::to_string(i));
        EXPECT_NEAR(drawn[i].x, expected[i].x, 1e-4);
        EXPECT_NEAR(drawn[i].y, expected[i].y, 1e-4);
        EXPECT_FLOAT_EQ(drawn[i].u, expected[i].u);
        EXPECT_FLOAT_EQ(drawn[i].v, expected[i].v);
        EXPECT_EQ(drawn[i].rhw, 1.0f);
    }
}

// Adding zero returns the running total unchanged. The total isn't reset between draws, so the
// tests compare differences.
std::uint32_t PrimitiveCount() {
    return AddPrimitiveCount(0);
}

TEST(TextureDrawTest, DrawPutsTheSourceInsideItsTexelsAndTheCornersOnPixelEdges) {
    InChild([] {
        Started started;
        CTexture* texture = CreateTexture(256, 256, 1, nullptr);
        ASSERT_EQ(texture->IsValid(), 1);
        d3d8_testing::CallRecorder recorder;
        const std::uint32_t before = PrimitiveCount();
        const RECT dest{0, 0, 32, 32}, source{0, 0, 32, 32};
        texture->Draw(&dest, 100.0f, &source, 0x80FF4020, 1);
        EXPECT_EQ(PrimitiveCount() - before, 2u);
        const auto draws = DrawnVertices<DrawnVertex>(recorder);
        ASSERT_EQ(draws.size(), 1u);
        // The centres of source texels 0 and 31, which keeps filtering from blending in texel 32.
        // On the screen Direct3D 8 puts pixel centres at whole coordinates, so corners at -0.5 and
        // 31.5 cover exactly pixels 0 to 31.
        const float u0 = 0.5f / 256, u1 = 31.5f / 256;
        ExpectCorners(draws[0], {{-0.5f, -0.5f, u0, u0},
                                 {31.5f, -0.5f, u1, u0},
                                 {31.5f, 31.5f, u1, u1},
                                 {-0.5f, 31.5f, u0, u1}});
        for (const DrawnVertex& v : draws[0]) {
            // Depth is given in units of 1/65536. Dividing by a power of two is exact, so the
            // values can be compared for equality.
            EXPECT_EQ(v.z, 100.0f / 65536.0f);
            EXPECT_EQ(v.colour, 0x80FF4020u);
        }
        // 324 is 0x144: transformed position, diffuse colour and one texture coordinate pair, 28
        // bytes in all. The draw is a triangle fan (6) of two triangles; the third argument is the
        // vertex pointer, recorded as 1.
        EXPECT_EQ(CallTexts(recorder, {"SetVertexShader", "DrawPrimitiveUP"}),
                  (std::vector<std::string>{"SetVertexShader(324)", "DrawPrimitiveUP(6,2,1,28)"}));
    });
}

// Halved to fit the video memory, the texture still takes source rectangles in the image's
// own coordinates.
TEST(TextureDrawTest, HalvedTextureMapsTheImagesCoordinates) {
    InChild([] {
        // Set before Started, so that the device is created with this limit. At four bytes a texel
        // the full 512 x 512 image would take 1 MiB; the last term equals one 64 x 64 buffer of
        // 32-bit pixels.
        d3d8_testing::ScopedAdapterProfile profile(
            Profile([](auto& p) { p.textureMemoryBytes = (2u << 20) + 64 * 64 * 4; }));
        SetFullColorTexture();
        Started started;
        CTexture* texture = CreateTexture(512, 512, 1, nullptr);
        // Must hold for the test to mean anything: an unhalved texture would give the same
        // coordinates below.
        ASSERT_EQ(texture->GetWidth(), 256);
        d3d8_testing::CallRecorder recorder;
        const RECT dest{0, 0, 64, 64}, source{0, 0, 512, 512};
        texture->Draw(&dest, 0, &source, 0xFFFFFFFF, 1);
        const auto draws = DrawnVertices<DrawnVertex>(recorder);
        ASSERT_EQ(draws.size(), 1u);
        // The divisor is the requested 512, not the real 256, which would give almost 2 and repeat
        // the image.
        EXPECT_FLOAT_EQ(draws[0][2].u, 511.5f / 512);
        EXPECT_FLOAT_EQ(draws[0][2].v, 511.5f / 512);
    });
}

TEST(TextureDrawTest, DrawRotateTurnsClockwiseAboutTheDestinationsCentre) {
    struct Case {
        const char* name;
        RECT dest;
        RECT source;
        // A full turn is 65536, so 16384 is a quarter and 32768 a half.
        int angle;
        std::vector<Corner> corners; // u, v in texels of the 64 x 64 texture
    };
    // The quarter turn by numbers: the centre is (5, 10), so the corner (-0.5, -0.5) lies (-5.5,
    // -10.5) from it. Clockwise with y pointing down, (x, y) becomes (-y, x), here (10.5, -5.5),
    // which lands on (15.5, 4.5). 81920 is 65536 + 16384 and gives the same corners. In the
    // mirrored case the half texel is still added to left and taken from right, so u runs from
    // 10.5 to -0.5.
    const Case cases[] = {
        {"angle 0: the corners on the pixel edges",
         {0, 0, 10, 20},
         {0, 0, 10, 20},
         0,
         {{-0.5f, -0.5f, 0.5f, 0.5f},
          {9.5f, -0.5f, 9.5f, 0.5f},
          {9.5f, 19.5f, 9.5f, 19.5f},
          {-0.5f, 19.5f, 0.5f, 19.5f}}},
        // The offset turns with the corners: the top-left corner goes to the top right.
        {"a quarter turn",
         {0, 0, 10, 20},
         {0, 0, 10, 20},
         16384,
         {{15.5f, 4.5f, 0.5f, 0.5f},
          {15.5f, 14.5f, 9.5f, 0.5f},
          {-4.5f, 14.5f, 9.5f, 19.5f},
          {-4.5f, 4.5f, 0.5f, 19.5f}}},
        {"only the low 16 bits count",
         {0, 0, 10, 20},
         {0, 0, 10, 20},
         81920,
         {{15.5f, 4.5f, 0.5f, 0.5f},
          {15.5f, 14.5f, 9.5f, 0.5f},
          {-4.5f, 14.5f, 9.5f, 19.5f},
          {-4.5f, 4.5f, 0.5f, 19.5f}}},
        {"a mirrored source runs u backwards",
         {0, 0, 10, 20},
         {10, 0, 0, 20},
         0,
         {{-0.5f, -0.5f, 10.5f, 0.5f},
          {9.5f, -0.5f, -0.5f, 0.5f},
          {9.5f, 19.5f, -0.5f, 19.5f},
          {-0.5f, 19.5f, 10.5f, 19.5f}}},
        {"a reversed destination passes through",
         {10, 20, 0, 0},
         {0, 0, 10, 20},
         0,
         {{9.5f, 19.5f, 0.5f, 0.5f},
          {-0.5f, 19.5f, 9.5f, 0.5f},
          {-0.5f, -0.5f, 9.5f, 19.5f},
          {9.5f, -0.5f, 0.5f, 19.5f}}},
        // The turned offset moves a half-turned quad by one pixel down and right.
        {"a half turn about an off-origin centre",
         {100, 50, 110, 60},
         {0, 0, 10, 10},
         32768,
         {{110.5f, 60.5f, 0.5f, 0.5f},
          {100.5f, 60.5f, 9.5f, 0.5f},
          {100.5f, 50.5f, 9.5f, 9.5f},
          {110.5f, 50.5f, 0.5f, 9.5f}}},
    };
    InChild([&] {
        Started started;
        CTexture* texture = CreateTexture(64, 64, 1, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // A new recorder for each case, so that exactly one draw is found and draws[0] belongs
            // to this case.
            d3d8_testing::CallRecorder recorder;
            texture->DrawRotate(&c.dest, 32768.0f, &c.source, c.angle, 0xFFFFFFFF, 1);
            const auto draws = DrawnVertices<DrawnVertex>(recorder);
            ASSERT_EQ(draws.size(), 1u);
            std::vector<Corner> expected = c.corners;
            // The table holds texels to stay readable; a copy is scaled to the 0 to 1 range that
            // the vertices carry.
            for (Corner& corner : expected) {
                corner.u /= 64;
                corner.v /= 64;
            }
            ExpectCorners(draws[0], expected);
            EXPECT_EQ(draws[0][0].z, 0.5f);
        }
    });
}

TEST(TextureDrawTest, FloatAndFourCornerFormsTakeTheirPointsAsGiven) {
    InChild([] {
        Started started;
        // Not square, so a width and height mixed up in the coordinates would show.
        CTexture* texture = CreateTexture(64, 32, 1, nullptr);
        d3d8_testing::CallRecorder recorder;
        const CFloatRect dest(1.25f, 2.5f, 11.25f, 12.5f), source(0.5f, 1.0f, 8.5f, 9.0f);
        texture->DrawF(&dest, 0, &source, 0xFFFFFFFF, 1);
        texture->DrawRotateF(&dest, 0, &source, 16384, 0xFFFFFFFF, 1);
        const CFloatPoint quad[4] = {{1, 2}, {30, 4}, {28, 20}, {3, 18}};
        texture->DrawQuadF(quad, 0, &source, 0xFFFFFFFF, 1);
        // Four x, y pairs in the same corner order as the quad above.
        const int corners[8] = {5, 6, 40, 7, 41, 30, 4, 29};
        const RECT intSource{0, 0, 16, 8};
        texture->DrawQuad(corners, 0, &intSource, 0xFFFFFFFF, 1);
        const auto draws = DrawnVertices<DrawnVertex>(recorder);
        ASSERT_EQ(draws.size(), 4u);
        // Fractional sources get the same half-texel inset: u runs from (0.5 + 0.5) / 64 to (8.5 -
        // 0.5) / 64, v from (1 + 0.5) / 32 to (9 - 0.5) / 32.
        const float u0 = 1.0f / 64, u1 = 8.0f / 64, v0 = 1.5f / 32, v1 = 8.5f / 32;
        ExpectCorners(draws[0], {{0.75f, 2.0f, u0, v0},
                                 {10.75f, 2.0f, u1, v0},
                                 {10.75f, 12.0f, u1, v1},
                                 {0.75f, 12.0f, u0, v1}});
        // Centre (6.25, 7.5): (0.75, 2.0) is (-5.5, -5.5) from it, turned to (5.5, -5.5).
        ExpectCorners(draws[1], {{11.75f, 2.0f, u0, v0},
                                 {11.75f, 12.0f, u1, v0},
                                 {1.75f, 12.0f, u1, v1},
                                 {1.75f, 2.0f, u0, v1}});
        // Each point moves by half a pixel up and left and is otherwise kept, so (30, 4) becomes
        // (29.5, 3.5) and the quad need not be a rectangle.
        ExpectCorners(draws[2], {{0.5f, 1.5f, u0, v0},
                                 {29.5f, 3.5f, u1, v0},
                                 {27.5f, 19.5f, u1, v1},
                                 {2.5f, 17.5f, u0, v1}});
        const float iu1 = 15.5f / 64, iv1 = 7.5f / 32, iu0 = 0.5f / 64, iv0 = 0.5f / 32;
        ExpectCorners(draws[3], {{4.5f, 5.5f, iu0, iv0},
                                 {39.5f, 6.5f, iu1, iv0},
                                 {40.5f, 29.5f, iu1, iv1},
                                 {3.5f, 28.5f, iu0, iv1}});
    });
}

TEST(TextureDrawTest, InvalidTextureOrMissingRectanglesDrawAndCountNothing) {
    InChild([] {
        Started started;
        // A zero size still returns an object, but one that isn't valid.
        CTexture* invalid = CreateTexture(0, 0, 1, nullptr);
        ASSERT_EQ(invalid->IsValid(), 0);
        CTexture* valid = CreateTexture(8, 8, 1, nullptr);
        d3d8_testing::CallRecorder recorder;
        const std::uint32_t before = PrimitiveCount();
        const RECT r{0, 0, 8, 8};
        const CFloatRect f(0, 0, 8, 8);
        const CFloatPoint quad[4];
        const int corners[8] = {};
        // Blend 3 takes the Sub path, which draws inversions of its own. The validity check has to
        // come before the first of them, or the screen would be inverted for nothing and the count
        // would rise.
        for (int blend : {1, 3}) {
            invalid->Draw(&r, 0, &r, 0xFFFFFFFF, blend);
            invalid->DrawF(&f, 0, &f, 0xFFFFFFFF, blend);
            invalid->DrawRotate(&r, 0, &r, 100, 0xFFFFFFFF, blend);
            invalid->DrawRotateF(&f, 0, &f, 100, 0xFFFFFFFF, blend);
            invalid->DrawQuad(corners, 0, &r, 0xFFFFFFFF, blend);
            invalid->DrawQuadF(quad, 0, &f, 0xFFFFFFFF, blend);
        }
        // A valid texture with one pointer missing each time: the destination, the source, then
        // the corners.
        valid->Draw(nullptr, 0, &r, 0xFFFFFFFF, 1);
        valid->DrawRotate(&r, 0, nullptr, 0, 0xFFFFFFFF, 1);
        valid->DrawQuadF(nullptr, 0, &f, 0xFFFFFFFF, 1);
        EXPECT_EQ(PrimitiveCount(), before);
        // Not even a render state may be set. The recorder was made after the textures, so their
        // creation isn't in it.
        EXPECT_TRUE(recorder.Calls().empty());
    });
}

// Sub: the screen is inverted, the texture added, the screen inverted back; the draw's
// textures and format follow the effect setter, which unbinds them, and the closing
// inversion unbinds them again.
TEST(TextureDrawTest, SubDrawsBetweenTheTwoInversions) {
    InChild([] {
        Started started;
        CTexture* texture = CreateTexture(8, 8, 1, nullptr);
        const RECT r{0, 0, 8, 8};
        texture->Draw(&r, 0, &r, 0xFFFFFFFF, 3); // the first settles the states Sub sets
        d3d8_testing::CallRecorder recorder;
        const std::uint32_t before = PrimitiveCount();
        texture->Draw(&r, 0, &r, 0xFFFFFFFF, 3);
        // Three quads of two triangles: an inversion, the texture, an inversion.
        EXPECT_EQ(PrimitiveCount() - before, 6u);
        // Format 68 (0x44) has position and colour but no texture, 20 bytes a vertex. States 19
        // and 20 are the source and destination blend. 10 and 1 (inverse destination colour, zero)
        // turn white into the inverted screen; 5 and 2 (source alpha, one) add the texture. The
        // first inversion sets no blend because the previous Sub draw left 10 and 1 in place.
        // SetTexture(0,1) binds a texture and SetTexture(0,0) unbinds it.
        EXPECT_EQ(CallTexts(recorder,
                            {"SetRenderState", "SetTexture", "SetVertexShader", "DrawPrimitiveUP"}),
                  (std::vector<std::string>{"SetVertexShader(68)", "DrawPrimitiveUP(6,2,1,20)",
                                            "SetRenderState(19,5)", "SetRenderState(20,2)",
                                            "SetTexture(0,1)", "SetVertexShader(324)",
                                            "DrawPrimitiveUP(6,2,1,28)", "SetTexture(0,0)",
                                            "SetVertexShader(68)", "SetRenderState(19,10)",
                                            "SetRenderState(20,1)", "DrawPrimitiveUP(6,2,1,20)"}));
    });
}

// White taken away from mid-grey leaves black under the quad, and the grey elsewhere; a
// quarter of white at half alpha takes an eighth.
TEST(TextureDrawTest, SubTakesTheSourceTimesAlphaFromTheTarget) {
    InChild([] {
        Started started;
        CTexture* texture = CreateTexture(8, 8, 1, nullptr);
        texture->FillColor(0xFFFFFF);
        // Carries the white from the backup to the video texture that the draws sample.
        texture->Update();
        ClearTarget(0xFF808080);
        ASSERT_EQ(BeginScene(), 1);
        const RECT source{0, 0, 8, 8}, full{0, 0, 8, 8}, half{16, 0, 24, 8};
        // Inverted, the grey 128 is 127; adding 255 saturates at 255, and inverting back gives 0.
        texture->Draw(&full, 0, &source, 0xFFFFFFFF, 3);
        // Here 127 gains about 32 (64 x 128 / 255) to make 159, and inverting back gives 96, which
        // is 0x60.
        texture->Draw(&half, 0, &source, 0x80404040, 3);
        EndScene();
        EXPECT_EQ(BackBufferPixel(4, 4), 0x000000u);
        EXPECT_EQ(BackBufferPixel(20, 4), 0x606060u); // 128 - 64 x 128 / 255
        // Between the two quads, and below far from both: the inversions cover the whole screen,
        // so these pixels go from 128 to 127 and must come back to exactly 128 after each draw.
        EXPECT_EQ(BackBufferPixel(12, 4), 0x808080u);
        EXPECT_EQ(BackBufferPixel(40, 40), 0x808080u);
    });
}

} // namespace
