// Sprite batches drawn on the software device, compared exactly with the golden pictures
// under tests/golden/ (each run's picture goes to <build>/tests/pictures/;
// VELKAN_UPDATE_GOLDEN=1 rewrites the goldens after a deliberate change).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "draw2d/effect_shapes.h"
#include "engine/draw2d/sprite_fixture.h"
#include "graphics/effect_blend.h"
#include "support/golden_picture.h"

namespace {

using graphics_test::InChild;
using sprite_test::SpriteStarted;
using texture_test::BackBufferPicture;
using texture_test::BackBufferPixel;
using texture_test::FormatTexture;
using texture_test::SetTexels;

// 16 x 16: a 4 x 4 checker of white and a colour ramp, with a transparent corner.
FormatTexture* PatternTexture() {
    auto* texture = new FormatTexture(D3DFMT_A8R8G8B8, 16, 16, true);
    std::vector<std::uint32_t> texels;
    for (std::uint32_t y = 0; y < 16; ++y) {
        for (std::uint32_t x = 0; x < 16; ++x) {
            const bool white = ((x / 4) + (y / 4)) % 2 == 0;
            const std::uint32_t ramp = 0xFF000000 | (x * 17) << 16 | (y * 17) << 8 | 0x80;
            texels.push_back(x >= 13 && y >= 13 ? 0 : white ? 0xFFFFFFFF : ramp);
        }
    }
    SetTexels(texture, texels);
    return texture;
}

void Backdrop() {
    ClearTarget(0xFF303030);
    const RECT grey{0, 90, 160, 120};
    ClearTargetRect(&grey, 0xFF808080);
}

// Left: three tinted quads pushed at priorities 100, 300, 200, drawn sorted (above: 300,
// 200, then 100 in front) and unsorted (below: in push order). Right: a clip rectangle
// cutting a turned quad, a 3D-rotated quad and a ribbon. Bottom: perspective by priority,
// and a Sub batch over grey.
TEST(SpritePictureTest, PrioritiesSortingAndClipping) {
    InChild([] {
        SpriteStarted started(160, 120);
        FormatTexture* texture = PatternTexture();
        const RECT src{0, 0, 16, 16};
        const D3DCOLOR tints[3] = {0xC0FF6060, 0xC060FF60, 0xC06060FF};
        const float priorities[3] = {100, 300, 200};

        CSprite* sorted = CreateSprite(16, 1, 1, nullptr);
        sorted->SetTexture(texture, 0);
        sorted->SetSortMode(1);
        CSprite* unsorted = CreateSprite(16, 1, 1, nullptr);
        unsorted->SetTexture(texture, 0);
        for (int i = 0; i < 3; ++i) {
            const RECT top{6 + i * 14, 6 + i * 8, 38 + i * 14, 38 + i * 8};
            ASSERT_EQ(sorted->DrawQuad(&top, priorities[i], &src, tints[i], 1), 1);
            const RECT bottom{6 + i * 14, 50 + i * 8, 38 + i * 14, 82 + i * 8};
            ASSERT_EQ(unsorted->DrawQuad(&bottom, priorities[i], &src, tints[i], 1), 1);
        }

        const RECT clip{92, 8, 152, 72};
        CSprite* clipped = CreateSprite(16, 1, 1, nullptr);
        clipped->SetTexture(texture, 0);
        clipped->SetClipRect(&clip);
        const RECT turned{80, 0, 130, 40};
        const D3DCOLOR corners[4] = {0xFFFFFFFF, 0xFFFF8080, 0xFF80FF80, 0xFF8080FF};
        ASSERT_EQ(clipped->DrawQuadRotate(&turned, 0, &src, corners, 5000, 25, 20, 1), 1);
        const CFloatRect tilted(118.0f, 34.0f, 158.0f, 74.0f), fsrc(0, 0, 16, 16);
        ASSERT_EQ(clipped->DrawQuadRotate3D(&tilted, 0, &fsrc, 0xFFFFFFFF, 6000, 3000, 2000, 1), 1);
        const float xs[5] = {86, 100, 115, 130, 150}, ys[5] = {60, 50, 64, 52, 66};
        const float widths[5] = {3, 5, 6, 5, 3};
        const int angles[5] = {-3000, 2000, -2000, 3000, 0};
        const D3DCOLOR colours[5] = {0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFFFFFFFF, 0xFF00FF00};
        ASSERT_EQ(clipped->DrawRibbon(xs, ys, 0, widths, angles, colours, &src, 5), 1);

        CSprite* deep = CreateSprite(8, 1, 1, nullptr);
        deep->SetTexture(texture, 0);
        deep->SetSortMode(1);
        deep->SetPerspective(40, 104, 0, 4);
        for (int i = 0; i < 5; ++i) {
            const RECT box{4 + i * 16, 94, 18 + i * 16, 114};
            ASSERT_EQ(deep->DrawQuad(&box, float(i * 8000), &src, 0xFFFFFFFF, 1), 1);
        }

        CSprite* sub = CreateSprite(4, 1, 3, nullptr);
        sub->SetTexture(texture, 0);
        const RECT subbed{100, 92, 150, 118};
        ASSERT_EQ(sub->DrawQuad(&subbed, 0, &src, 0xFFFFFFFF, 1), 1);

        Backdrop();
        ASSERT_EQ(BeginScene(), 1);
        RenderAllSprites();
        SetupEffectBlend(1);
        DrawBox(&clip, 0xFFFFFF00);
        FinishEffectBlend();
        EndScene();
        // The sorted front quad (100, red tint) over the others; unsorted the last pushed
        // (200, blue) is on top where all three overlap.
        const std::uint32_t sortedTop = BackBufferPixel(34, 24);
        const std::uint32_t unsortedTop = BackBufferPixel(34, 68);
        EXPECT_GT(sortedTop >> 16 & 0xFF, sortedTop & 0xFF);
        EXPECT_GT(unsortedTop & 0xFF, unsortedTop >> 16 & 0xFF);
        // Nothing of the clipped batch outside its rectangle.
        for (int y = 0; y < 80; ++y) {
            EXPECT_EQ(BackBufferPixel(154, y), 0x303030u) << y;
            EXPECT_EQ(BackBufferPixel(90, y), 0x303030u) << y;
        }
        test_support::ExpectGoldenPicture("sprite_priorities_sorting_clipping",
                                          BackBufferPicture());
    });
}

} // namespace
