// Glyphs in the layouts GetGlyphOutlineA hands out, and the emboldening of bold fonts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdi/gdi.h"
#include "gdi/glyph_source.h"

namespace gdi_internal {

// Bytes from one row to the next: GGO_BITMAP 1 bit a pixel, GGO_GRAY4_BITMAP 1 byte, both
// padded to 4 bytes.
std::size_t GlyphRowPitch(UINT format, int width);
// Bytes of a glyph in the format: 0 for a glyph without ink.
std::size_t GlyphBytes(UINT format, const RenderedGlyph& glyph);
// Writes GlyphBytes(format, glyph) bytes: mono bits where coverage is 128 or more, gray
// levels 0 to 16 rounded from coverage 0 to 255; the padding is 0.
void WriteGlyphBits(UINT format, const RenderedGlyph& glyph, std::uint8_t* out);

// GDI's box for a glyph: 1 x 1 at the pen for one without ink.
GLYPHMETRICS GlyphMetricsOf(const RenderedGlyph& glyph);
ABC AbcWidthsOf(const RenderedGlyph& glyph);

// A synthetic bold: the glyph smeared one pixel to the right (each pixel the stronger of
// itself and its left neighbour), one column wider, its advance one pixel longer.
void Embolden(RenderedGlyph* glyph);

} // namespace gdi_internal
