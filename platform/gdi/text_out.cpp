// TextOutA: glyphs blended into a window's client picture.

#include <algorithm>
#include <cstdint>

#include "gdi/gdi.h"
#include "gdi_state.h"
#include "win32/cp932.h"
#include "win32/win32.h"
#include "win32/window_canvas.h"

using gdi_internal::RenderedGlyph;

namespace {

// Channels are ints so that Mix can take differences that go below zero.
struct Colour {
    int red;
    int green;
    int blue;
};

Colour ColourOf(COLORREF colour) {
    return Colour{GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// Moves `from` towards `to` by coverage / 255. The offset takes the sign of the difference because
// integer division truncates towards zero, so both directions round alike: 0 to 255 at 128 gives
// 128, and 255 to 0 at 128 gives 255 - 128 = 127. Coverage 0 returns `from` and 255 returns `to`
// exactly.
int Mix(int from, int to, int coverage) {
    return from + ((to - from) * coverage + (to >= from ? 127 : -127)) / 255;
}

// `coverage` of `colour` over one canvas pixel (0x00RRGGBB).
std::uint32_t Blend(std::uint32_t pixel, const Colour& colour, int coverage) {
    const int red = Mix(static_cast<int>((pixel >> 16) & 0xFF), colour.red, coverage);
    const int green = Mix(static_cast<int>((pixel >> 8) & 0xFF), colour.green, coverage);
    const int blue = Mix(static_cast<int>(pixel & 0xFF), colour.blue, coverage);
    return static_cast<std::uint32_t>((red << 16) | (green << 8) | blue);
}

// Right and bottom are exclusive: a cell at 10 with an advance of 8 spans columns 10 to 17.
void FillCell(const win32_internal::ClientCanvas& canvas, long long left, long long top,
              long long right, long long bottom, const Colour& colour) {
    const long long x0 = std::max(left, 0LL);
    const long long y0 = std::max(top, 0LL);
    const long long x1 = std::min(right, static_cast<long long>(canvas.width));
    const long long y1 = std::min(bottom, static_cast<long long>(canvas.height));
    const auto pixel =
        static_cast<std::uint32_t>((colour.red << 16) | (colour.green << 8) | colour.blue);
    for (long long y = y0; y < y1; ++y) {
        std::fill(canvas.pixels + y * canvas.width + x0, canvas.pixels + y * canvas.width + x1,
                  pixel);
    }
}

// `left` and `top` place the glyph's own box, not its cell. Clipping is done per row and per
// pixel, so a glyph that straddles an edge shows the part inside.
void DrawGlyph(const win32_internal::ClientCanvas& canvas, const RenderedGlyph& glyph,
               long long left, long long top, const Colour& colour) {
    for (int row = 0; row < glyph.height; ++row) {
        const long long y = top + row;
        if (y < 0 || y >= canvas.height) {
            continue;
        }
        const std::uint8_t* coverage =
            glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.width;
        for (int column = 0; column < glyph.width; ++column) {
            const long long x = left + column;
            if (x < 0 || x >= canvas.width || coverage[column] == 0) {
                continue;
            }
            std::uint32_t& pixel = canvas.pixels[y * canvas.width + x];
            // The blend reads what the canvas holds now, so any background fill has to come before
            // the glyph.
            pixel = Blend(pixel, colour, coverage[column]);
        }
    }
}

} // namespace

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
    // A null text is accepted with a count of 0; the DC is still checked in that case.
    if (count < 0 || (text == nullptr && count > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Kept for the whole string, since the context, the font and its glyphs all live in the shared
    // state.
    auto lock = gdi_internal::LockGdi();
    const gdi_internal::DeviceContext* context = gdi_internal::FindContext(dc);
    gdi_internal::Font* font = context != nullptr ? gdi_internal::SelectedFont(*context) : nullptr;
    win32_internal::ClientCanvas canvas;
    // A null context also leaves `font` null, so testing the font first protects the reads of
    // `context->window`.
    if (font == nullptr || context->window == nullptr ||
        !win32_internal::GetClientCanvas(context->window, &canvas)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const TEXTMETRICA& metrics = font->TextMetrics();
    const gdi_internal::Rendering rendering =
        font->Antialiased() ? gdi_internal::Rendering::Gray : gdi_internal::Rendering::Mono;
    const Colour ink = ColourOf(context->textColour);
    const Colour background = ColourOf(context->backgroundColour);
    const auto length = static_cast<std::size_t>(count);
    // Wider than int so that adding advances to an x near the limit does not overflow.
    long long pen = x;
    for (std::size_t i = 0; i < length;) {
        const std::size_t bytes = cp932::CharLength(text, length, i);
        const auto lead = static_cast<unsigned char>(text[i]);
        if (bytes == 1 && cp932::IsLeadByte(lead)) {
            break; // a lead byte cut off by the count
        }
        // Both bytes go through unsigned char, because a plain char may be signed and 0xA0 would
        // extend to a negative number. Bytes 0x82 0xA0 give 0x82A0.
        const UINT code = bytes == 2 ? (lead << 8) | static_cast<unsigned char>(text[i + 1]) : lead;
        // Stepping on before the glyph is fetched lets the `continue` below skip a character that
        // fails to render without looping on it. Such a character draws nothing and does not move
        // the pen.
        i += bytes;
        const RenderedGlyph* glyph = font->Glyph(code, rendering);
        if (glyph == nullptr) {
            continue;
        }
        // Fill and glyph alternate character by character, so the next cell's fill covers ink that
        // ran past this glyph's advance.
        if (context->backgroundMode == OPAQUE) {
            FillCell(canvas, pen, y, pen + glyph->advance,
                     static_cast<long long>(y) + metrics.tmHeight, background);
        }
        // The baseline is y + tmAscent and `top` counts upwards from it: y 100, ascent 14 and top
        // 12 put the first row at 102.
        DrawGlyph(canvas, *glyph, pen + glyph->left,
                  static_cast<long long>(y) + metrics.tmAscent - glyph->top, ink);
        pen += glyph->advance;
    }
    return TRUE;
}
