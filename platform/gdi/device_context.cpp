// Device contexts: GetDC and ReleaseDC, the selected font and the text colours and mode.

#include <cstdint>

#include "gdi/gdi.h"
#include "gdi_state.h"
#include "win32/win32.h"
#include "win32/window_canvas.h"

using gdi_internal::DeviceContext;
using gdi_internal::Gdi;
using gdi_internal::LockGdi;

namespace {

// DC handles count up from here (apart from the fonts' range), never reused.
constexpr std::uintptr_t kFirstContextHandle = 0x200000000;
// Handles step by 16 from the first value, so the third context made gets 0x200000020. The counter
// behind them only goes up in GetDC, which keeps the handle of a released context from naming a
// later one.
constexpr std::uintptr_t kHandleStep = 16;

// Null and the desktop window both mean the screen. GetDC stores either as null and ReleaseDC
// compares in the same form, so a DC taken with null can be released with the desktop window.
bool IsScreen(HWND window) {
    return window == nullptr || window == GetDesktopWindow();
}

} // namespace

HDC GetDC(HWND window) {
    if (!IsScreen(window) && !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The lock covers both taking the next number and adding the context, so two threads cannot
    // end up with the same handle.
    auto lock = LockGdi();
    gdi_internal::GdiState& state = Gdi();
    const auto handle =
        reinterpret_cast<HDC>(kFirstContextHandle + kHandleStep * state.contextsMade++);
    DeviceContext context;
    context.window = IsScreen(window) ? nullptr : window;
    state.contexts.emplace(handle, context);
    return handle;
}

int ReleaseDC(HWND window, HDC dc) {
    HWND shown = nullptr;
    {
        // The inner block ends the lock before ShowClientCanvas runs, so this function does not
        // hold the GDI state while the window is being shown.
        auto lock = LockGdi();
        gdi_internal::GdiState& state = Gdi();
        const auto found = state.contexts.find(dc);
        // A DC is released only with the window it was taken for. On a mismatch the context stays
        // open, and the 0 comes back without a last error being set.
        if (found == state.contexts.end() ||
            found->second.window != (IsScreen(window) ? nullptr : window)) {
            return 0;
        }
        // Read before the erase, which invalidates the iterator.
        shown = found->second.window;
        state.contexts.erase(found);
    }
    // What was drawn reaches the screen once the drawing is done.
    if (shown != nullptr) {
        win32_internal::ShowClientCanvas(shown);
    }
    return 1;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    auto lock = LockGdi();
    DeviceContext* context = gdi_internal::FindContext(dc);
    const auto font = reinterpret_cast<HFONT>(object);
    if (context == nullptr || gdi_internal::FindFont(font) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // A context that never had a font selected holds null. The stock font is returned in its
    // place, so the caller always has a handle it can select back later.
    const HFONT previous = context->font != nullptr ? context->font : gdi_internal::StockFont();
    context->font = font;
    return previous;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    auto lock = LockGdi();
    const DeviceContext* context = gdi_internal::FindContext(dc);
    const gdi_internal::Font* font =
        context != nullptr ? gdi_internal::SelectedFont(*context) : nullptr;
    if (font == nullptr || metrics == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *metrics = font->TextMetrics();
    return TRUE;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    auto lock = LockGdi();
    DeviceContext* context = gdi_internal::FindContext(dc);
    if (context == nullptr) {
        return CLR_INVALID;
    }
    const COLORREF previous = context->textColour;
    context->textColour = colour;
    return previous;
}

int SetBkMode(HDC dc, int mode) {
    auto lock = LockGdi();
    DeviceContext* context = gdi_internal::FindContext(dc);
    // An unknown mode is refused before anything is stored, so the context keeps its old one. The
    // failure value 0 is neither TRANSPARENT (1) nor OPAQUE (2).
    if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int previous = context->backgroundMode;
    context->backgroundMode = mode;
    return previous;
}
