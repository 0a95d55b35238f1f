// GGO_BITMAP and GGO_GRAY4_BITMAP layouts, GDI's boxes and widths, synthetic bold.

#include "glyph_layout.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace gdi_internal {
namespace {

constexpr int kGrayLevels = 16; // GGO_GRAY4_BITMAP: 0 to 16

bool HasInk(const RenderedGlyph& glyph) {
    return glyph.width > 0 && glyph.height > 0;
}

} // namespace

// A width of 17 takes (17 + 7) / 8 = 3 bytes as GGO_BITMAP, padded to 4, and 17 bytes as gray,
// padded to 20. A negative width counts as 0.
std::size_t GlyphRowPitch(UINT format, int width) {
    const auto pixels = static_cast<std::size_t>(std::max(width, 0));
    const std::size_t bytes = format == GGO_BITMAP ? (pixels + 7) / 8 : pixels;
    return (bytes + 3) & ~static_cast<std::size_t>(3);
}

std::size_t GlyphBytes(UINT format, const RenderedGlyph& glyph) {
    if (!HasInk(glyph)) {
        return 0;
    }
    return GlyphRowPitch(format, glyph.width) * static_cast<std::size_t>(glyph.height);
}

void WriteGlyphBits(UINT format, const RenderedGlyph& glyph, std::uint8_t* out) {
    const std::size_t pitch = GlyphRowPitch(format, glyph.width);
    // Clearing first zeroes the padding and is also needed by the mono branch, which only ever
    // sets bits.
    std::memset(out, 0, GlyphBytes(format, glyph));
    for (int y = 0; y < glyph.height; ++y) {
        const std::uint8_t* from =
            glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width;
        std::uint8_t* row = out + static_cast<std::size_t>(y) * pitch;
        for (int x = 0; x < glyph.width; ++x) {
            if (format == GGO_BITMAP) {
                if (from[x] >= 128) {
                    // The leftmost pixel is the top bit: column 10 lands in byte 1 as 0x80 >> 2 =
                    // 0x20.
                    row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                }
            } else {
                // Adding 127 rounds to the nearest level: coverage 7 gives 239 / 255 = 0, 8 gives
                // 255 / 255 = 1, and 255 gives 4207 / 255 = 16.
                row[x] = static_cast<std::uint8_t>((from[x] * kGrayLevels + 127) / 255);
            }
        }
    }
}

GLYPHMETRICS GlyphMetricsOf(const RenderedGlyph& glyph) {
    GLYPHMETRICS metrics{};
    if (HasInk(glyph)) {
        metrics.gmBlackBoxX = static_cast<UINT>(glyph.width);
        metrics.gmBlackBoxY = static_cast<UINT>(glyph.height);
        metrics.gmptGlyphOrigin = POINT{glyph.left, glyph.top};
    } else {
        metrics.gmBlackBoxX = 1;
        metrics.gmBlackBoxY = 1;
        metrics.gmptGlyphOrigin = POINT{0, 0};
    }
    metrics.gmCellIncX = static_cast<SHORT>(glyph.advance);
    metrics.gmCellIncY = 0;
    return metrics;
}

ABC AbcWidthsOf(const RenderedGlyph& glyph) {
    const GLYPHMETRICS box = GlyphMetricsOf(glyph);
    ABC widths{};
    widths.abcA = box.gmptGlyphOrigin.x;
    widths.abcB = box.gmBlackBoxX;
    // C is what remains, so A + B + C equals the advance, and it goes negative when ink passes the
    // advance. Left 1, width 6 and advance 8 give 1, 6, 1; a blank with advance 8 gives 0, 1, 7.
    widths.abcC = glyph.advance - widths.abcA - static_cast<int>(widths.abcB);
    return widths;
}

void Embolden(RenderedGlyph* glyph) {
    // Done before the ink check so that blanks widen along with the other glyphs of a bold font.
    glyph->advance += 1;
    if (!HasInk(*glyph)) {
        return;
    }
    const int width = glyph->width + 1;
    std::vector<std::uint8_t> wider(static_cast<std::size_t>(width) * glyph->height, 0);
    for (int y = 0; y < glyph->height; ++y) {
        const std::uint8_t* from =
            glyph->coverage.data() + static_cast<std::size_t>(y) * glyph->width;
        std::uint8_t* to = wider.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t here = x < glyph->width ? from[x] : 0;
            const std::uint8_t left = x > 0 ? from[x - 1] : 0;
            // Reading from the old rows keeps the smear to one pixel: 0, 200, 90 becomes 0, 200,
            // 200, 90.
            to[x] = std::max(here, left);
        }
    }
    // Width and coverage must change together, since the width is also the row stride. Left and
    // top stay, so the extra column is on the right.
    glyph->width = width;
    glyph->coverage = std::move(wider);
}

} // namespace gdi_internal
