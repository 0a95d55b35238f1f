// What the font tests share: the device layer and the sprite module with the three font
// modules started, a fake face whose glyphs the test sets, and readers of the pixels fonts
// write into textures.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "draw2d/font.h"
#include "draw2d/font_buffer.h"
#include "draw2d/font_fx.h"
#include "draw2d/font_sprite.h"
#include "engine/draw2d/sprite_fixture.h"
#include "gdi/gdi_testing.h"

namespace font_test {

// The device in a window of width x height with the sprite and font modules.
struct FontStarted {
    sprite_test::SpriteStarted sprites; // first: the device, textures and sprites
    explicit FontStarted(int width = 64, int height = 64) : sprites(width, height) {
        EXPECT_EQ(InitializeFont(), 1);
        EXPECT_EQ(InitializeFontSprite(), 1);
        EXPECT_EQ(InitializeFontFx(), 1);
    }
    ~FontStarted() {
        DestroyFontFx();
        DestroyFontSprite();
        DestroyFont();
        gdi_testing::ResetGdi();
    }
    std::string LogText() const { return sprites.started.fixture.LogText(); }
};

// A face whose metrics are ascent 13, descent 3 (tmHeight 16) and whose default glyph is a
// solid 6 x 10 box at left 1, top 10, advance 8 (A 1, B 6, C 1).
struct Face {
    gdi_testing::FakeFace face;
    gdi_testing::FakeFace::State& State() { return face.state(); }
    // A glyph of w x h pixels of one coverage (0-255) with its box at (left, top) from the
    // pen on the baseline: A = left, B = w, C = advance - left - w.
    void Glyph(char32_t codePoint, int w, int h, int left, int top, int advance,
               int coverage = 255) {
        State().glyphs[codePoint] = gdi_testing::SolidGlyph(w, h, left, top, advance, coverage);
    }
};

// The value of one texel (16-bit formats widened) of a texture's backup, or 0xDEADBEEF.
inline std::uint32_t Texel(CTexture* texture, int x, int y) {
    void* bits = nullptr;
    int pitch = 0;
    if (texture->Lock(&bits, &pitch) == 0) return 0xDEADBEEF;
    const D3DFORMAT format = texture->GetFormat();
    const int bytes = format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 ? 4 : 2;
    std::uint32_t texel = 0;
    std::memcpy(&texel, static_cast<std::uint8_t*>(bits) + y * pitch + x * bytes,
                std::size_t(bytes));
    texture->Unlock();
    return texel;
}

// The texels of a texture's backup as text rows, '#' where `inked` holds, '.' elsewhere.
template <typename Inked> std::vector<std::string> InkRows(CTexture* texture, Inked inked) {
    const std::vector<std::uint32_t> texels = texture_test::BackupTexels(texture);
    std::vector<std::string> rows;
    for (int y = 0; y < texture->GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < texture->GetWidth(); ++x)
            row += inked(texels[std::size_t(y) * texture->GetWidth() + x]) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The box around the texels of `region` for which `inked` holds: {left, top, right, bottom}
// (exclusive), or all -1 when there is none.
template <typename Inked> RECT InkBox(CTexture* texture, Inked inked, RECT region) {
    const std::vector<std::uint32_t> texels = texture_test::BackupTexels(texture);
    RECT box{-1, -1, -1, -1};
    for (int y = std::max<int>(0, region.top);
         y < std::min<int>(texture->GetHeight(), region.bottom); ++y) {
        for (int x = std::max<int>(0, region.left);
             x < std::min<int>(texture->GetWidth(), region.right); ++x) {
            if (!inked(texels[std::size_t(y) * texture->GetWidth() + x])) continue;
            if (box.left < 0) box = RECT{x, y, x + 1, y + 1};
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return box;
}
template <typename Inked> RECT InkBox(CTexture* texture, Inked inked) {
    return InkBox(texture, inked, RECT{0, 0, texture->GetWidth(), texture->GetHeight()});
}

// The number of texels for which `inked` holds.
template <typename Inked> int InkCount(CTexture* texture, Inked inked) {
    int count = 0;
    for (const std::uint32_t texel : texture_test::BackupTexels(texture))
        count += inked(texel) ? 1 : 0;
    return count;
}

inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::string RectText(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

inline bool NonZero(std::uint32_t texel) {
    return texel != 0;
}

} // namespace font_test
