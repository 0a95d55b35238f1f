// The GDI layer's one state block: the live fonts and device contexts behind the handles.
// Every public function holds the lock while it works.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "gdi/gdi.h"
#include "gdi/glyph_source.h"
#include "font.h"

namespace gdi_internal {

struct DeviceContext {
    HWND window = nullptr; // null for the screen DC
    HFONT font = nullptr;  // the selected font
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backgroundColour = RGB(255, 255, 255);
    int backgroundMode = OPAQUE;
};

struct GdiState {
    std::unordered_map<HFONT, std::unique_ptr<Font>> fonts;
    std::unordered_map<HDC, DeviceContext> contexts;
    HFONT stockFont = nullptr;
    std::uintptr_t fontsMade = 0;
    std::uintptr_t contextsMade = 0;
    GlyphSourceFactory factory; // empty: FreeType
};

std::unique_lock<std::mutex> LockGdi();
GdiState& Gdi(); // with the lock held

// A new font handle for `font`.
HFONT AddFont(std::unique_ptr<Font> font);
Font* FindFont(HFONT handle);
DeviceContext* FindContext(HDC handle);
// The stock font (made on first use); null when no face is installed.
HFONT StockFont();
// The font selected into a DC: its own or the stock font.
Font* SelectedFont(const DeviceContext& context);
// A source for a new font through the installed factory.
std::unique_ptr<GlyphSource> MakeGlyphSource(const FontRequest& request);
// A new font from CreateFontA's arguments; null with the error set.
HFONT MakeFont(const FontStyle& style, const std::string& faceUtf8);

} // namespace gdi_internal
