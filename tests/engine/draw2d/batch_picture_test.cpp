// List sprites, primitive batches and sheets drawn on the software device, compared exactly
// with the golden pictures under tests/golden/ (each run's picture goes to
// <build>/tests/pictures/; VELKAN_UPDATE_GOLDEN=1 rewrites the goldens after a deliberate
// change).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw2d/batch2d_fixture.h"
#include "platform/d3dx8/image_writers.h"
#include "support/file_text.h"
#include "support/golden_picture.h"
#include "support/temp_dir.h"

namespace {

using batch2d_test::BatchesStarted;
using batch2d_test::CheckerTexture;
using graphics_test::InChild;
using texture_test::BackBufferPicture;
using texture_test::BackBufferPixel;

// Dark, with a grey band across the middle for the blends that darken.
void Backdrop(int width, int height) {
    ClearTarget(0xFF203040);
    const RECT band{0, height / 3, width, 2 * height / 3};
    ClearTargetRect(&band, 0xFF808080);
}

// The direction of the path from (x0, y0) to (x1, y1) in angle units (65536 a turn).
int AngleOf(float x0, float y0, float x1, float y1) {
    return int(std::lround(std::atan2(y1 - y0, x1 - x0) * 65536.0 / (2 * 3.14159265358979)));
}

// Four ribbons of eight points along waves: a textured one (Normal) widening to the middle,
// a colour-faded one (Add), a white one (Sub) across the grey band and a tinted one (Mul);
// a strip of one point draws nothing.
TEST(BatchPictureTest, ListSpriteRibbons) {
    InChild([] {
        BatchesStarted started(160, 120);
        auto* texture = CheckerTexture();
        const RECT source{0, 0, 16, 16};
        const int blends[4] = {1, 2, 3, 4};
        const D3DCOLOR tints[4] = {0xFFFFFFFF, 0xFFFF8020, 0xFFFFFFFF, 0xFF40C0FF};
        std::vector<CListSprite*> ribbons;
        for (int r = 0; r < 4; ++r) {
            CListSprite* ribbon = CreateListSprite(2, 8, blends[r], nullptr);
            if (r != 1) ribbon->SetTexture(texture);
            float x[8], y[8], priority[8], half[8];
            int angle[8];
            D3DCOLOR colour[8];
            for (int i = 0; i < 8; ++i) {
                x[i] = 12.0f + 19.0f * float(i);
                y[i] = 16.0f + 28.0f * float(r) + 7.0f * std::sin(float(i) * 0.9f + float(r));
                priority[i] = 0;
                half[i] = 3.0f + 4.0f * std::sin(float(i) * 3.14159f / 7.0f);
                const std::uint32_t alpha = 0x40 + std::uint32_t(i) * 0x1B;
                colour[i] = (tints[r] & 0x00FFFFFF) | alpha << 24;
            }
            for (int i = 0; i < 8; ++i) {
                const int from = i > 0 ? i - 1 : i, to = i < 7 ? i + 1 : i;
                angle[i] = AngleOf(x[from], y[from], x[to], y[to]);
            }
            ASSERT_EQ(ribbon->AddStrip(x, y, priority, half, angle, colour, &source), 1);
            ribbons.push_back(ribbon);
        }
        CListSprite* dot = CreateListSprite(1, 1, 1, nullptr);
        const float x = 80, y = 60, z = 0, half = 20;
        const int angle = 0;
        const D3DCOLOR white = 0xFFFFFFFF;
        ASSERT_EQ(dot->AddStrip(&x, &y, &z, &half, &angle, &white, &source), 1);

        Backdrop(160, 120);
        ASSERT_EQ(BeginScene(), 1);
        RenderAllListSprites();
        EndScene();
        EXPECT_EQ(BackBufferPixel(2, 2), 0x203040u); // nothing beside the ribbons
        test_support::ExpectGoldenPicture("list_sprite_ribbons", BackBufferPicture());
    });
}

// One column per blend mode 0-7 (None, Normal, Add, Sub, Mul, OneOne, Bright, Revease), each
// with a textured quad, a fan of coloured triangles, lines and points, half over the grey
// band.
TEST(BatchPictureTest, PrimitiveBatchesInEveryBlendMode) {
    InChild([] {
        BatchesStarted started(320, 120);
        auto* texture = CheckerTexture();
        for (std::uint32_t mode = 0; mode < 8; ++mode) {
            const float left = 4.0f + 40.0f * float(mode);
            CPrimitive* quads = CreateTrianglePrimitive(2, mode);
            quads->SetTexture(texture);
            const PrimitiveCorner quad[4] = {{left, 6, 0xC0FFFFFF, 0, 0},
                                             {left + 32, 6, 0xC0FFFFFF, 16, 0},
                                             {left + 32, 52, 0xC0FFFFFF, 16, 16},
                                             {left, 52, 0xC0FFFFFF, 0, 16}};
            ASSERT_EQ(quads->PushQuad(quad, 0), 1);

            CPrimitive* fan = CreateTrianglePrimitive(3, mode);
            const D3DCOLOR colours[3] = {0xA0FF4040, 0xA040FF40, 0xA04040FF};
            for (int i = 0; i < 3; ++i) {
                const float cx = left + 16, cy = 74;
                const float a0 = float(i) * 2.0944f, a1 = a0 + 1.6f;
                const PrimitiveCorner triangle[3] = {
                    {cx, cy, colours[i], 0, 0},
                    {cx + 15 * std::cos(a0), cy + 15 * std::sin(a0), colours[i], 0, 0},
                    {cx + 15 * std::cos(a1), cy + 15 * std::sin(a1), 0x00FFFFFF, 0, 0}};
                ASSERT_EQ(fan->PushTriangle(triangle, 0), 1);
            }

            CPrimitive* lines = CreateLinePrimitive(4, mode);
            for (int i = 0; i < 4; ++i) {
                const float y = 94.0f + 3.0f * float(i);
                const PrimitiveCorner ends[2] = {{left, y, 0xFFFFFF00, 0, 0},
                                                 {left + 32, y + 6, 0xFF00FFFF, 0, 0}};
                ASSERT_EQ(lines->PushLine(ends, 0), 1);
            }

            CPrimitive* points = CreatePointPrimitive(16, mode);
            for (int i = 0; i < 16; ++i) {
                const PrimitiveCorner point{left + 2.0f * float(i), 112.0f + float(i % 3),
                                            0xFFFF00FF, 0, 0};
                ASSERT_EQ(points->PushPoint(&point, 0), 1);
            }
        }
        Backdrop(320, 120);
        ASSERT_EQ(BeginScene(), 1);
        RenderAllPrimitives();
        EndScene();
        // A white texel of the quad, three quarters opaque, over the grey band: Sub leaves
        // black, Add white.
        EXPECT_EQ(BackBufferPixel(3 * 40 + 16, 46), 0x000000u);
        EXPECT_EQ(BackBufferPixel(2 * 40 + 16, 46), 0xFFFFFFu);
        test_support::ExpectGoldenPicture("primitive_blend_modes", BackBufferPicture());
    });
}

// A 288 x 96 image (two tiles, 256 and 32 wide) drawn plainly at the top, cut by a clipping
// rectangle below left, and turned and halved below right.
TEST(BatchPictureTest, SheetsPlainClippedAndTurned) {
    InChild([] {
        BatchesStarted started(320, 240);
        test_support::TempDir dir;
        image_test::Picture picture{288, 96, {}};
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 288; ++x) {
                const bool grid = x % 32 == 0 || y % 32 == 0 || x == 287 || y == 95;
                picture.pixels.push_back(grid ? 0xFFFFFFFF
                                              : 0xFF000000u | std::uint32_t(x * 255 / 287) << 16 |
                                                    std::uint32_t(y * 255 / 95) << 8 | 0x60);
            }
        }
        const std::string file = dir.File("sheet.bmp");
        ASSERT_TRUE(test_support::WriteFileBytes(file, image_test::MakeBmp(picture, {})));
        CSheet* plain = CreateSheetFromFile(file.c_str(), 0, 0);
        CSheet* clipped = CreateSheetFromFile(file.c_str(), 0, 0);
        CSheet* turned = CreateSheetFromFile(file.c_str(), 0, 0);
        const RECT clip{24, 120, 150, 200};
        clipped->SetClipRect(&clip);

        Backdrop(320, 240);
        ASSERT_EQ(BeginScene(), 1);
        plain->DrawAt(16, 8, 0, 0xFFFFFFFF, 1);
        clipped->DrawAt(-40, 110, 0, 0xFFFFFFFF, 1);
        turned->DrawRotateScale(244 - 144, 180 - 48, 0, 5000, 0.5f, 144, 48, 0xC0FFFFFF, 1);
        EndScene();
        // Nothing of the clipped sheet outside its rectangle.
        for (int y = 110; y < 210; ++y) {
            EXPECT_EQ(BackBufferPixel(152, y), y < 160 ? 0x808080u : 0x203040u) << y;
            EXPECT_EQ(BackBufferPixel(22, y), y < 160 ? 0x808080u : 0x203040u) << y;
        }
        test_support::ExpectGoldenPicture("sheet_plain_clipped_turned", BackBufferPicture());
    });
}

} // namespace
