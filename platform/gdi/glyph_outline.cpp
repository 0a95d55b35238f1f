// GetGlyphOutlineA and GetCharABCWidthsA on the selected font's glyphs.

#include <cstdint>

#include "gdi/gdi.h"
#include "gdi_state.h"
#include "glyph_layout.h"
#include "win32/win32.h"

using gdi_internal::RenderedGlyph;
using gdi_internal::Rendering;

namespace {

constexpr UINT kMaxAbcRange = 0x10000;

// FIXED holds the whole part and the fraction apart, so 1.0 is value 1 with fract 0, and the
// comparison is exact.
bool IsIdentity(const MAT2& matrix) {
    auto is = [](const FIXED& value, SHORT whole) {
        return value.fract == 0 && value.value == whole;
    };
    return is(matrix.eM11, 1) && is(matrix.eM12, 0) && is(matrix.eM21, 0) && is(matrix.eM22, 1);
}

// Call with the lock held. Null covers both an unknown DC and a DC whose font cannot be found.
gdi_internal::Font* FontOf(HDC dc) {
    const gdi_internal::DeviceContext* context = gdi_internal::FindContext(dc);
    return context != nullptr ? gdi_internal::SelectedFont(*context) : nullptr;
}

} // namespace

DWORD GetGlyphOutlineA(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD bufferSize,
                       LPVOID buffer, const MAT2* matrix) {
    if (metrics == nullptr || matrix == nullptr || !IsIdentity(*matrix) ||
        (format != GGO_BITMAP && format != GGO_GRAY4_BITMAP)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return GDI_ERROR;
    }
    // Held until the bits are written, because the glyph pointer belongs to the font and lasts
    // only until its next Glyph call.
    auto lock = gdi_internal::LockGdi();
    gdi_internal::Font* font = FontOf(dc);
    const RenderedGlyph* glyph =
        font != nullptr
            ? font->Glyph(character, format == GGO_BITMAP ? Rendering::Mono : Rendering::Gray)
            : nullptr;
    if (glyph == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return GDI_ERROR;
    }
    *metrics = gdi_internal::GlyphMetricsOf(*glyph);
    // The metrics are already filled in here, so a size query and a buffer that is too small both
    // still report the box.
    const std::size_t needed = gdi_internal::GlyphBytes(format, *glyph);
    if (buffer == nullptr || bufferSize == 0) {
        // A result of 0 is a glyph without ink, not a failure; failures return GDI_ERROR.
        return static_cast<DWORD>(needed);
    }
    if (bufferSize < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return GDI_ERROR;
    }
    gdi_internal::WriteGlyphBits(format, *glyph, static_cast<std::uint8_t*>(buffer));
    return static_cast<DWORD>(needed);
}

BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* widths) {
    // The order check comes before the subtraction, which would wrap for unsigned values. At most
    // 0x10000 codes pass.
    if (widths == nullptr || last < first || last - first >= kMaxAbcRange) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto lock = gdi_internal::LockGdi();
    gdi_internal::Font* font = FontOf(dc);
    if (font == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The end test sits after the write, so a `last` of 0xFFFFFFFF ends the loop before `code` can
    // wrap to 0.
    for (UINT code = first;; ++code) {
        // Gray is used whatever the font's quality, so these widths agree with the
        // GGO_GRAY4_BITMAP boxes.
        const RenderedGlyph* glyph = font->Glyph(code, Rendering::Gray);
        if (glyph == nullptr) {
            // Entries for the codes before this one have already been written.
            return FALSE;
        }
        widths[code - first] = gdi_internal::AbcWidthsOf(*glyph);
        if (code == last) {
            return TRUE;
        }
    }
}
