// Textures drawn through the engine on the software device, compared exactly with the
// golden pictures under tests/golden/ (each run's picture goes to <build>/tests/pictures/;
// VELKAN_UPDATE_GOLDEN=1 rewrites the goldens after a deliberate change).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/graphics/texture_fixture.h"
#include "graphics/texture.h"
#include "support/golden_picture.h"

namespace {

using graphics_test::InChild;
using graphics_test::Profile;
using texture_test::BackBufferPicture;
using texture_test::FormatTexture;
using texture_test::SetTexels;
using texture_test::Started;

// A texel of 0xAARRGGBB in each format, by truncation.
std::uint32_t Encode(D3DFORMAT format, std::uint32_t c) {
    const std::uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return c;
    case D3DFMT_R5G6B5:
        return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        return (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    default: // A4R4G4B4, X4R4G4B4
        return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
    }
}

// 16 x 16: a colour ramp, opaque on the left, alpha falling down the right half, with a
// transparent corner.
std::vector<std::uint32_t> RampTexels(D3DFORMAT format) {
    std::vector<std::uint32_t> texels;
    for (std::uint32_t y = 0; y < 16; ++y) {
        for (std::uint32_t x = 0; x < 16; ++x) {
            const std::uint32_t alpha = x < 8 ? 255 : 255 - y * 17;
            const std::uint32_t colour = x * 17 << 16 | y * 17 << 8 | (255 - x * 17);
            texels.push_back(Encode(format, x >= 12 && y >= 12 ? 0 : alpha << 24 | colour));
        }
    }
    return texels;
}

constexpr int kCell = 22;

// Four coloured bands under a cell, so that every blend shows against light and dark.
void CellBackground(int left, int top) {
    const D3DCOLOR bands[4] = {0xFF202020, 0xFF808080, 0xFFE0C040, 0xFF3060C0};
    for (int i = 0; i < 4; ++i) {
        const RECT band{left + i * 5, top, left + i * 5 + 5, top + 20};
        ClearTargetRect(&band, bands[i]);
    }
}

// Rows: the seven texture formats; columns: blend presets 0-7 (3 is Sub).
TEST(TexturePictureTest, EveryFormatInEveryBlendPreset) {
    InChild([] {
        const D3DFORMAT formats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                     D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,
                                     D3DFMT_X4R4G4B4};
        d3d8_testing::ScopedAdapterProfile profile(
            Profile([](auto& p) { p.textureFormats.push_back(D3DFMT_X4R4G4B4); }));
        Started started(8 * kCell + 4, 7 * kCell + 4);
        ClearTarget(0xFF000000);
        ASSERT_EQ(BeginScene(), 1);
        int row = 0;
        for (const D3DFORMAT format : formats) {
            auto* texture = new FormatTexture(format, 16, 16, true);
            ASSERT_EQ(texture->IsValid(), 1) << format;
            SetTexels(texture, RampTexels(format));
            for (int blend = 0; blend < 8; ++blend) {
                const int left = 4 + blend * kCell, top = 4 + row * kCell;
                CellBackground(left, top);
                const RECT dest{left + 2, top + 2, left + 18, top + 18}, source{0, 0, 16, 16};
                texture->Draw(&dest, 0, &source, 0xFFFFFFFF, blend);
            }
            ++row;
        }
        EndScene();
        test_support::ExpectGoldenPicture("texture_blend_presets", BackBufferPicture());
    });
}

// The game's DrawRotate cases: turns, a mirrored source, a reversed destination, the
// diffuse colour and alpha, and a turned Sub.
TEST(TexturePictureTest, DrawRotateCasesOfTheGame) {
    InChild([] {
        SetFullColorTexture();
        Started started(160, 96);
        // An arrow pointing up on a dark tile, with a transparent border.
        CTexture* texture = CreateTexture(32, 32, 1, nullptr);
        std::vector<std::uint32_t> texels(32 * 32, 0);
        for (int y = 2; y < 30; ++y) {
            for (int x = 2; x < 30; ++x) {
                const bool shaft = x >= 13 && x < 19 && y >= 12;
                const bool head = y < 14 && std::abs(x - 16) <= (y - 2);
                texels[std::size_t(y) * 32 + x] = shaft || head ? 0xFFFFD040 : 0xC0204060;
            }
        }
        texels[2 * 32 + 2] = 0xFFFF0000; // marks the source's top-left
        SetTexels(texture, texels);
        ClearTarget(0xFF606060);
        ASSERT_EQ(BeginScene(), 1);
        const RECT source{0, 0, 32, 32}, mirrored{32, 0, 0, 32};
        struct Case {
            RECT dest;
            const RECT* source;
            int angle;
            D3DCOLOR colour;
            int blend;
        };
        const Case cases[] = {
            {{4, 4, 36, 36}, &source, 0, 0xFFFFFFFF, 1},
            {{42, 4, 74, 36}, &source, 8192, 0xFFFFFFFF, 1},     // an eighth turn clockwise
            {{80, 4, 112, 36}, &source, 16384, 0xFFFFFFFF, 1},   // a quarter turn
            {{118, 4, 150, 36}, &source, 81920, 0xFFFFFFFF, 1},  // the same quarter turn
            {{4, 50, 36, 82}, &mirrored, 0, 0xFFFFFFFF, 1},      // mirrored source
            {{42, 82, 74, 50}, &source, 0, 0xFFFFFFFF, 1},       // reversed destination
            {{80, 50, 112, 82}, &source, -4096, 0x8040FF40, 2},  // tinted, half, Add
            {{118, 50, 150, 82}, &source, 49152, 0xFFFFFFFF, 3}, // Sub, turned back
        };
        for (const Case& c : cases) {
            texture->DrawRotate(&c.dest, 0, c.source, c.angle, c.colour, c.blend);
        }
        EndScene();
        test_support::ExpectGoldenPicture("texture_draw_rotate", BackBufferPicture());
    });
}

} // namespace
