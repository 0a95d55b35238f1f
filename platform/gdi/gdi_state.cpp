// The handle tables, the stock font and the test hooks that reset them.

#include "gdi_state.h"

#include <cstdint>
#include <string>
#include <utility>

#include "gdi/gdi_testing.h"
#include "win32/win32.h"

namespace gdi_internal {
namespace {

// Font handles count up from here (DC handles have a range of their own), never reused,
// so a stale handle stays invalid.
constexpr std::uintptr_t kFirstFontHandle = 0x100000000;
// With this step the first handles are 0x100000000, 0x100000010 and 0x100000020.
constexpr std::uintptr_t kHandleStep = 16;
constexpr int kStockFontHeight = 16;

// Not recursive: the public entry points take it once, and the helpers below rely on the caller
// holding it.
std::mutex gdiMutex;

} // namespace

std::unique_lock<std::mutex> LockGdi() {
    return std::unique_lock<std::mutex>(gdiMutex);
}

GdiState& Gdi() {
    static GdiState state;
    return state;
}

HFONT AddFont(std::unique_ptr<Font> font) {
    GdiState& state = Gdi();
    // The counter only goes up, and ResetGdi leaves it alone, so a handle from before a reset
    // cannot match a later font.
    const auto handle = reinterpret_cast<HFONT>(kFirstFontHandle + kHandleStep * state.fontsMade++);
    state.fonts.emplace(handle, std::move(font));
    return handle;
}

// The map keeps ownership; the pointer is good until the font is erased, so use it only under the
// lock.
Font* FindFont(HFONT handle) {
    GdiState& state = Gdi();
    const auto found = state.fonts.find(handle);
    return found != state.fonts.end() ? found->second.get() : nullptr;
}

DeviceContext* FindContext(HDC handle) {
    GdiState& state = Gdi();
    const auto found = state.contexts.find(handle);
    return found != state.contexts.end() ? &found->second : nullptr;
}

HFONT StockFont() {
    GdiState& state = Gdi();
    // A failed attempt leaves the handle null, so the next caller tries again.
    if (state.stockFont == nullptr) {
        FontStyle style;
        style.height = kStockFontHeight;
        style.weight = FW_NORMAL;
        style.charSet = static_cast<BYTE>(SHIFTJIS_CHARSET);
        state.stockFont = MakeFont(style, std::string());
    }
    return state.stockFont;
}

Font* SelectedFont(const DeviceContext& context) {
    // A null font in the context means the stock font. A handle that is no longer in the table
    // gives null, not the stock font.
    return FindFont(context.font != nullptr ? context.font : StockFont());
}

std::unique_ptr<GlyphSource> MakeGlyphSource(const FontRequest& request) {
    const GdiState& state = Gdi();
    // An installed factory has the last word: its null is returned as it is, without trying
    // FreeType.
    return state.factory ? state.factory(request) : MakeFreeTypeSource(request);
}

} // namespace gdi_internal

namespace gdi_testing {

void SetGlyphSourceFactory(gdi_internal::GlyphSourceFactory factory) {
    auto lock = gdi_internal::LockGdi();
    gdi_internal::Gdi().factory = std::move(factory);
}

void ResetGdi() {
    auto lock = gdi_internal::LockGdi();
    gdi_internal::GdiState& state = gdi_internal::Gdi();
    state.contexts.clear();
    state.fonts.clear();
    // The font this handle named has just been destroyed; clearing it makes StockFont build a new
    // one.
    state.stockFont = nullptr;
    state.factory = nullptr;
}

std::string FaceNameOf(HFONT font) {
    auto lock = gdi_internal::LockGdi();
    const gdi_internal::Font* found = gdi_internal::FindFont(font);
    return found != nullptr ? found->FaceName() : std::string();
}

} // namespace gdi_testing
