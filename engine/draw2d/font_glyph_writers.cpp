// CFont's glyph writers, one per target pixel layout, and the clip of a glyph box.

#include <array>
#include <cstdint>

#include "draw2d/font.h"

namespace {

// The 8-bit alpha of grey level i (0-16) of an antialiased glyph.
constexpr std::array<std::uint8_t, 17> kAlphaOfLevel = [] {
    std::array<std::uint8_t, 17> table{};
    // The division rounds down: level 1 gives 15, level 8 gives 127 and level 16 gives exactly
    // 255.
    for (int i = 0; i < 17; ++i)
        table[i] = static_cast<std::uint8_t>(i * 255 / 16);
    return table;
}();

std::uint32_t Red(D3DCOLOR colour) {
    return (colour >> 16) & 0xFF;
}
std::uint32_t Green(D3DCOLOR colour) {
    return (colour >> 8) & 0xFF;
}
std::uint32_t Blue(D3DCOLOR colour) {
    return colour & 0xFF;
}

// The colour's own alpha is ignored. `alpha4` must be 0-15, as higher bits are lost in the 16-bit
// cast. Colour 0xFF8040 with alpha 15 gives 0xFF84.
std::uint16_t Pixel4444(D3DCOLOR colour, std::uint32_t alpha4) {
    return static_cast<std::uint16_t>(alpha4 << 12 | (Red(colour) >> 4) << 8 |
                                      (Green(colour) >> 4) << 4 | Blue(colour) >> 4);
}

template <typename Pixel> Pixel* DestinationRow(const GlyphRect* dst, int row) {
    // The pitch counts bytes, so the row step is taken on a byte pointer; `left` counts pixels and
    // is added only after the cast.
    auto* base = static_cast<std::uint8_t*>(dst->bits) +
                 static_cast<std::ptrdiff_t>(dst->top + row) * dst->pitch;
    return reinterpret_cast<Pixel*>(base) + dst->left;
}

// `left` is not applied here, because it counts bits in a 1-bit glyph and bytes in a grey one;
// each writer adds it itself.
const std::uint8_t* SourceRow(const GlyphRect* src, int row) {
    return static_cast<const std::uint8_t*>(src->bits) +
           static_cast<std::ptrdiff_t>(src->top + row) * src->pitch;
}

// A 1-bit glyph, most significant bit first: `value` where the bit is set.
template <typename Pixel> void WriteMono(const GlyphRect* dst, const GlyphRect* src, Pixel value) {
    // The size comes from the source box alone, so the target box must already have been cut by
    // the same amounts.
    const int rows = src->bottom - src->top;
    const int columns = src->right - src->left;
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* in = SourceRow(src, row);
        Pixel* out = DestinationRow<Pixel>(dst, row);
        for (int column = 0; column < columns; ++column) {
            const int x = src->left + column;
            // Column x = 10 tests byte 1 with mask 0x20. A clear bit leaves the target pixel as it
            // was.
            if ((in[x >> 3] & (0x80 >> (x & 7))) != 0) out[column] = value;
        }
    }
}

// Grey levels a byte: every pixel of the box gets the pixel of its level, level 0 included.
template <typename Pixel, typename Make>
void WriteGrey(const GlyphRect* dst, const GlyphRect* src, Make make) {
    const int rows = src->bottom - src->top;
    const int columns = src->right - src->left;
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* in = SourceRow(src, row) + src->left;
        Pixel* out = DestinationRow<Pixel>(dst, row);
        for (int column = 0; column < columns; ++column) {
            // The table ends at level 16, so a larger byte would read past it.
            const std::uint8_t level = in[column] <= 16 ? in[column] : 16;
            out[column] = make(kAlphaOfLevel[level]);
        }
    }
}

} // namespace

void CFont::WriteGlyph555(D3DCOLOR colour, GlyphRect* dst, GlyphRect* src) {
    // Bit 15 is the one-bit alpha, set so that the drawn pixels are opaque. Colour 0xFF8040 gives
    // 0xFE08.
    const auto value = static_cast<std::uint16_t>(0x8000 | (Red(colour) >> 3) << 10 |
                                                  (Green(colour) >> 3) << 5 | Blue(colour) >> 3);
    WriteMono(dst, src, value);
}

void CFont::WriteGlyph565(D3DCOLOR colour, GlyphRect* dst, GlyphRect* src) {
    // Green keeps six bits and there is no alpha: 0xFF8040 gives 0xFC08.
    const auto value = static_cast<std::uint16_t>((Red(colour) >> 3) << 11 |
                                                  (Green(colour) >> 2) << 5 | Blue(colour) >> 3);
    WriteMono(dst, src, value);
}

void CFont::WriteGlyph4444(D3DCOLOR colour, GlyphRect* dst, GlyphRect* src) {
    WriteMono(dst, src, Pixel4444(colour, 0xF));
}

void CFont::WriteGlyph8888(D3DCOLOR colour, GlyphRect* dst, GlyphRect* src) {
    WriteMono(dst, src, static_cast<std::uint32_t>(0xFF000000u | (colour & 0x00FFFFFFu)));
}

void CFont::WriteGlyphAA4444(D3DCOLOR colour, GlyphRect* dst, GlyphRect* src) {
    WriteGrey<std::uint16_t>(dst, src, [colour](std::uint8_t alpha) {
        // Four bits of alpha remain, so level 1 (15) becomes 0, level 8 (127) becomes 7 and level
        // 16 becomes 15.
        return Pixel4444(colour, static_cast<std::uint32_t>(alpha >> 4));
    });
}

void CFont::WriteGlyphAA8888(D3DCOLOR colour, GlyphRect* dst, GlyphRect* src) {
    const std::uint32_t rgb = colour & 0x00FFFFFFu;
    WriteGrey<std::uint32_t>(dst, src, [rgb](std::uint8_t alpha) {
        return static_cast<std::uint32_t>(alpha) << 24 | rgb;
    });
}

// Changes both boxes in place, cutting the same amount from each so that they stay aligned: a
// target from -3 to 5 becomes 0 to 5 and the source's left moves 3 on. A box wholly outside ends
// up inverted and gives 0; one of zero width or height still gives 1, and the writers' loops then
// do nothing.
int CFont::ClipGlyph(GlyphRect* dst, GlyphRect* src, int width, int height) {
    if (dst->left < 0) {
        src->left -= dst->left;
        dst->left = 0;
    }
    if (dst->right > width) {
        src->right -= dst->right - width;
        dst->right = width;
    }
    if (dst->top < 0) {
        src->top -= dst->top;
        dst->top = 0;
    }
    if (dst->bottom > height) {
        src->bottom -= dst->bottom - height;
        dst->bottom = height;
    }
    return dst->right >= dst->left && dst->bottom >= dst->top ? 1 : 0;
}

std::uint8_t GetFontAlpha(int level) {
    // Levels outside 0-16 take the nearer end: -1 gives 0, 20 gives 255.
    return kAlphaOfLevel[level < 0 ? 0 : level > 16 ? 16 : level];
}
