/*
 * Keeps one list-box window for printed lines and offers a second, windowless path to the
 * debugger. Both printf functions format through FormatWhole into a stack buffer, then hand the
 * text on. The window functions share g_debugWindow, whose null value means "not open" and turns
 * printing, clearing and closing into no-ops.
 */
#include "frame/debug_window.h"

#include <cstdarg>
#include <cstdio>

#include "frame/app_settings.h"
#include "frame/sjis.h"

namespace {

HWND g_debugWindow = nullptr;

// Drops a lead byte that vsnprintf's cut left without its trail byte.
void TrimSplitCharacter(char* text) {
    // The scan has to run from the start: a trail byte can have the value of a lead byte, so the
    // last byte alone does not tell which it is.
    char* p = text;
    while (*p != '\0') {
        if (IsShiftJisLeadByte(static_cast<std::uint8_t>(*p))) {
            if (p[1] == '\0') {
                *p = '\0';
                return;
            }
            p += 2;
        } else {
            ++p;
        }
    }
}

// Formats into `text` (`size` bytes); a text cut to fit ends at a whole character, and a
// format error leaves it empty.
[[gnu::format(printf, 3, 0)]] void FormatWhole(char* text, int size, const char* format,
                                               std::va_list arguments) {
    // vsnprintf returns the length the whole text would have had, so a result of `size` or more
    // means a cut. Example: 300 bytes into 256 keep bytes 0 to 254; if byte 254 is a lead byte, it
    // becomes the zero.
    const int length = std::vsnprintf(text, static_cast<std::size_t>(size), format, arguments);
    if (length < 0) {
        text[0] = '\0';
    } else if (length >= size) {
        TrimSplitCharacter(text);
    }
}

} // namespace

int CreateDebugWindow() {
    if (g_debugWindow != nullptr) {
        return 1;
    }
    g_debugWindow = CreateWindowExA(0, "LISTBOX", "DebugWindow",
                                    WS_VISIBLE | WS_CAPTION | WS_VSCROLL | WS_HSCROLL |
                                        WS_THICKFRAME | LBS_NOINTEGRALHEIGHT,
                                    0, 0, 320, 320, nullptr, nullptr, GetInstanceHandle(), nullptr);
    return g_debugWindow != nullptr ? 1 : 0;
}

void CloseDebugWindow() {
    if (g_debugWindow == nullptr) {
        return;
    }
    // SendMessageA returns after the window has handled the close, so the handle is still set
    // while that runs.
    SendMessageA(g_debugWindow, WM_CLOSE, 0, 0);
    g_debugWindow = nullptr;
}

HWND GetDebugWindowHandle() {
    return g_debugWindow;
}

void DebugWindowPrintf(const char* format, ...) {
    if (g_debugWindow == nullptr) {
        return;
    }
    char line[kDebugWindowLineBytes];
    std::va_list arguments;
    va_start(arguments, format);
    FormatWhole(line, kDebugWindowLineBytes, format, arguments);
    va_end(arguments);
    SendMessageA(g_debugWindow, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    SendMessageA(g_debugWindow, WM_VSCROLL, SB_LINEDOWN, 0);
}

void ClearDebugWindow() {
    if (g_debugWindow != nullptr) {
        SendMessageA(g_debugWindow, LB_RESETCONTENT, 0, 0);
    }
}

void DebugOutputPrintf(const char* format, ...) {
    char text[kDebugOutputBytes];
    std::va_list arguments;
    va_start(arguments, format);
    FormatWhole(text, kDebugOutputBytes, format, arguments);
    va_end(arguments);
    OutputDebugStringA(text);
}
