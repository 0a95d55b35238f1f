// The built-in "LISTBOX" class: an in-memory list of lines, echoed to stderr on request.

#include <cstdio>
#include <cstring>
#include <string>

#include "win32/platform_text.h"
#include "win32/win32.h"
#include "window_state.h"

namespace win32_internal {

// Keeps the list's lines in the window's record and answers the list box messages from there,
// passing unknown ones to DefWindowProcA. Text is stored as it arrives and converted to UTF-8 only
// for the echo.
LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return LB_ERR;
    }
    switch (message) {
    case LB_ADDSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        // Null text still adds an empty line, so the returned index stays valid.
        record->lines.emplace_back(text != nullptr ? text : "");
        if (record->echoLines) {
            std::fprintf(stderr, "[%s] %s\n", Cp932ToUtf8(record->text).c_str(),
                         Cp932ToUtf8(record->lines.back()).c_str());
            std::fflush(stderr);
        }
        return static_cast<LRESULT>(record->lines.size() - 1);
    }
    case LB_RESETCONTENT:
        record->lines.clear();
        return 0;
    case LB_GETCOUNT:
        return static_cast<LRESULT>(record->lines.size());
    case LB_GETTEXTLEN:
    case LB_GETTEXT: {
        // wParam is unsigned, so an index of -1 becomes a huge value and is refused here too.
        if (wParam >= record->lines.size()) {
            return LB_ERR;
        }
        const std::string& line = record->lines[wParam];
        if (message == LB_GETTEXT) {
            char* buffer = reinterpret_cast<char*>(lParam);
            if (buffer == nullptr) {
                return LB_ERR;
            }
            // Copies the zero as well: the buffer needs one byte more than LB_GETTEXTLEN reports,
            // 6 for "hello".
            std::memcpy(buffer, line.c_str(), line.size() + 1);
        }
        return static_cast<LRESULT>(line.size());
    }
    case WM_VSCROLL:
        return 0; // the list has no view to scroll
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace win32_internal
