/*
 * Keeps start-up lines in one file-wide store and repaints the whole store whenever a line is
 * added. DrawStartupText checks the line, copies it in and then calls DrawKeptLines, which borrows
 * the window's device context and reads the store back. The two getters read the same store, which
 * only grows.
 */
#include "frame/startup_text.h"

#include <array>
#include <cstring>

#include "frame/app_settings.h"
#include "gdi/gdi.h"

namespace {

struct StartupLines {
    // Each entry below count ends in a zero, which the strlen in DrawKeptLines relies on.
    std::array<std::array<char, kStartupLineBytes>, kStartupLineSlots> lines{};
    int count = 0;
};

StartupLines g_startupLines;

// Eight pink draws around the line, then the white one on top.
constexpr int kOutlineX[9] = {-1, 0, 1, -1, 1, -1, 0, 1, 0};
constexpr int kOutlineY[9] = {-1, -1, -1, 0, 0, 1, 1, 1, 0};
constexpr int kTextPass = 8;
constexpr COLORREF kOutlineColour = RGB(240, 128, 160);
constexpr COLORREF kTextColour = RGB(255, 255, 255);

void DrawKeptLines(HWND window) {
    HDC dc = GetDC(window);
    if (dc == nullptr) {
        return;
    }
    HFONT font = CreateFontA(kStartupFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0,
                             0, 0, 0, "ＭＳ ゴシック");
    // Null when there is no font or it could not be selected; either way drawing is skipped but
    // the clean-up below still runs.
    HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
    if (previous != nullptr) {
        // With an opaque background each of the nine passes would paint over the outline left by
        // the earlier ones.
        SetBkMode(dc, TRANSPARENT);
        for (int i = 0; i < g_startupLines.count; ++i) {
            const char* text = g_startupLines.lines[i].data();
            const int length = static_cast<int>(std::strlen(text));
            for (int k = 0; k < 9; ++k) {
                SetTextColor(dc, k == kTextPass ? kTextColour : kOutlineColour);
                // For i = 2 the first pink pass lands at (19, 54) and the white one at (20, 55).
                TextOutA(dc, kStartupTextLeft + kOutlineX[k],
                         kStartupTextTop + kStartupLineHeight * i + kOutlineY[k], text, length);
            }
        }
        // The font must leave the context before it is deleted.
        SelectObject(dc, previous);
    }
    if (font != nullptr) {
        DeleteObject(font);
    }
    ReleaseDC(window, dc);
}

} // namespace

void DrawStartupText(const char* line) {
    const HWND window = GetWindowHandle();
    if (IsShowStartupText() == 0 || window == nullptr || line == nullptr) {
        return;
    }
    const std::size_t length = std::strlen(line);
    // 127 characters still fit beside the zero; a line of 128 is refused whole, not cut.
    if (g_startupLines.count >= kStartupLineSlots || length >= kStartupLineBytes) {
        return;
    }
    std::memcpy(g_startupLines.lines[g_startupLines.count].data(), line, length + 1);
    // Raised before drawing, so that the new line is painted too.
    ++g_startupLines.count;
    DrawKeptLines(window);
}

int GetStartupLineCount() {
    return g_startupLines.count;
}

const char* GetStartupLine(int index) {
    if (index < 0 || index >= g_startupLines.count) {
        return nullptr;
    }
    return g_startupLines.lines[index].data();
}
