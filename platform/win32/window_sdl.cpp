// The SDL windows behind top-level windows: creation, full screen, frame, size, place,
// title, cursor, and the mapping between SDL window coordinates and the logical client.

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "win32/platform_text.h"
#include "win32/sdl_window.h"
#include "win32/win32.h"
#include "window_metrics.h"
#include "window_sdl.h"
#include "window_state.h"

namespace {

// Mirrors each WindowRecord into an SDL window and maps points between the two. Creation makes the
// SDL window hidden, and ApplySdlWindow then pushes the record's full-screen state, frame, size,
// place and visibility, so the record leads and SDL follows. GetWindowViewport works out where the
// client picture lies, and SdlToClient inverts that mapping for incoming points. The cursor's
// wanted and applied visibility is shared by all windows.
bool cursorWanted = true;
// What SDL was last told. It starts true because SDL shows its cursor by default, so a first
// request to show it needs no call.
bool cursorApplied = true;

bool IsTopLevel(const win32_internal::WindowRecord& record) {
    return record.parent == nullptr && (record.style & WS_CHILD) == 0 && !record.listBox;
}

// A bare top-level popup at the screen's origin stands for an exclusive full-screen window.
bool WantsFullScreen(const win32_internal::WindowRecord& record) {
    return IsTopLevel(record) && (record.style & (WS_CAPTION | WS_THICKFRAME)) == 0 &&
           record.x == 0 && record.y == 0;
}

// Division rounding toward minus infinity, so points left of the picture stay negative.
int FloorDivide(long long numerator, long long denominator) {
    // C++ division truncates toward zero, so an inexact quotient with mixed signs is one too high:
    // -3 / 2 gives -1 with a remainder, and the step below makes it -2.
    long long quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) {
        --quotient;
    }
    return static_cast<int>(quotient);
}

} // namespace

namespace win32_internal {

bool CreateSdlWindow(WindowRecord& record) {
    if (!EnsureSdlVideo()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    const SIZE client = ClientSizeOf(record);
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if ((record.style & WS_THICKFRAME) != 0) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if ((record.style & WS_CAPTION) == 0) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    const std::string title = Cp932ToUtf8(record.text);
    // SDL gets at least a 1 by 1 window even when the record's client area is empty.
    record.sdl = SDL_CreateWindow(title.c_str(), record.x, record.y, std::max<int>(1, client.cx),
                                  std::max<int>(1, client.cy), flags);
    if (record.sdl == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    // A visibility asked for before SDL's video was up was only remembered; it takes effect here.
    SyncSdlCursor(cursorWanted);
    const DWORD style = record.style;
    // With the bit cleared, ApplySdlWindow leaves the new window hidden while it sets up
    // everything else. The saved style goes back afterwards, so a later ApplySdlWindow can show
    // the window.
    record.style &= ~WS_VISIBLE; // shown after WM_CREATE
    ApplySdlWindow(record);
    record.style = style;
    return true;
}

void DestroySdlWindow(WindowRecord& record) {
    if (record.sdl != nullptr) {
        SDL_DestroyWindow(record.sdl);
        // The null pointer makes a second destroy, and the other calls here that check it, do
        // nothing.
        record.sdl = nullptr;
    }
}

void HideSdlWindow(WindowRecord& record) {
    if (record.sdl != nullptr) {
        SDL_HideWindow(record.sdl);
    }
}

void MinimizeSdlWindow(WindowRecord& record) {
    if (record.sdl != nullptr) {
        SDL_MinimizeWindow(record.sdl);
    }
}

void ApplySdlWindow(WindowRecord& record) {
    if (record.sdl == nullptr) {
        return;
    }
    const bool full = WantsFullScreen(record);
    // Switches only on a change. A bare popup at (0, 0) goes full screen, and if its record moves
    // to x = 10 the next call takes it back to a window.
    if (full != record.fullScreen) {
        SDL_SetWindowFullscreen(record.sdl, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        record.fullScreen = full;
    }
    // In full screen the SDL window covers the desktop, so the record's size is not pushed to it;
    // GetWindowViewport scales from that size instead.
    if (!full) {
        SDL_SetWindowBordered(record.sdl, (record.style & WS_CAPTION) != 0 ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowResizable(record.sdl,
                               (record.style & WS_THICKFRAME) != 0 ? SDL_TRUE : SDL_FALSE);
        const SIZE client = ClientSizeOf(record);
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(record.sdl, &width, &height);
        // An empty client area leaves the SDL window at its former size.
        if (client.cx > 0 && client.cy > 0 && (width != client.cx || height != client.cy)) {
            SDL_SetWindowSize(record.sdl, client.cx, client.cy);
        }
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(record.sdl, &x, &y);
        if (x != record.x || y != record.y) {
            SDL_SetWindowPosition(record.sdl, record.x, record.y);
        }
    }
    // Comes after frame, size and place, so a window being shown appears with them already set.
    const bool shown = (SDL_GetWindowFlags(record.sdl) & SDL_WINDOW_SHOWN) != 0;
    const bool visible = (record.style & WS_VISIBLE) != 0;
    if (visible && !shown) {
        SDL_ShowWindow(record.sdl);
    } else if (!visible && shown) {
        SDL_HideWindow(record.sdl);
    }
}

void SetSdlWindowTitle(WindowRecord& record) {
    if (record.sdl != nullptr) {
        SDL_SetWindowTitle(record.sdl, Cp932ToUtf8(record.text).c_str());
    }
}

void SyncSdlCursor(bool visible) {
    // Stored before the early return, so a request made without SDL video is kept for
    // CreateSdlWindow.
    cursorWanted = visible;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || cursorApplied == visible) {
        return;
    }
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    cursorApplied = visible;
}

SDL_Window* SdlWindowOf(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    return record != nullptr ? record->sdl : nullptr;
}

// Picks the first window in the order of LiveWindows that has an SDL window, or null if none has.
HWND MainSdlWindow() {
    for (HWND handle : LiveWindows()) {
        if (SdlWindowOf(handle) != nullptr) {
            return handle;
        }
    }
    return nullptr;
}

// An id of 0, or one that matches no live window, falls back to the main SDL window, so the result
// is null only when no window has an SDL window.
HWND WindowOfSdlId(Uint32 windowId) {
    if (windowId != 0) {
        for (HWND handle : LiveWindows()) {
            SDL_Window* sdl = SdlWindowOf(handle);
            if (sdl != nullptr && SDL_GetWindowID(sdl) == windowId) {
                return handle;
            }
        }
    }
    return MainSdlWindow();
}

bool IsWindowFullScreen(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    return record != nullptr && record->sdl != nullptr && record->fullScreen;
}

bool GetWindowViewport(HWND window, Viewport* viewport) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || record->sdl == nullptr || viewport == nullptr) {
        return false;
    }
    const SIZE client = ClientSizeOf(*record);
    // A window that is not full screen maps one to one from (0, 0). An empty client area also ends
    // here, before the divisions by its size.
    if (!record->fullScreen || client.cx <= 0 || client.cy <= 0) {
        *viewport = Viewport{0, 0, static_cast<int>(client.cx), static_cast<int>(client.cy)};
        return true;
    }
    const int screenWidth = DesktopWidth();
    const int screenHeight = DesktopHeight();
    // The smaller ratio keeps the whole picture on the screen. For a 640x480 client on a 1920x1080
    // desktop the ratios are 3 and 2.25, so the picture is 1440x1080 at x = 240, y = 0.
    const double scale = std::min(static_cast<double>(screenWidth) / client.cx,
                                  static_cast<double>(screenHeight) / client.cy);
    const int width = static_cast<int>(std::lround(client.cx * scale));
    const int height = static_cast<int>(std::lround(client.cy * scale));
    *viewport = Viewport{(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
    return true;
}

bool SdlToClient(HWND window, int sdlX, int sdlY, POINT* client) {
    Viewport viewport;
    const WindowRecord* record = FindWindowRecord(window);
    if (client == nullptr || record == nullptr || !GetWindowViewport(window, &viewport)) {
        return false;
    }
    const SIZE size = ClientSizeOf(*record);
    // An empty viewport would mean dividing by zero, so the point passes through unchanged.
    if (viewport.width <= 0 || viewport.height <= 0) {
        *client = POINT{sdlX, sdlY};
        return true;
    }
    // Widened before multiplying so the product cannot overflow an int. With the 1440 wide picture
    // at x = 240 and a 640 wide client, 960 maps to 720 * 640 / 1440 = 320, and 239 maps to -1.
    // Points outside the picture are not clamped, so callers can get negative values or values
    // past the client size.
    client->x = FloorDivide(static_cast<long long>(sdlX - viewport.x) * size.cx, viewport.width);
    client->y = FloorDivide(static_cast<long long>(sdlY - viewport.y) * size.cy, viewport.height);
    return true;
}

// Needs only the record, so a window without an SDL window has an origin too.
bool GetClientOriginOnScreen(HWND window, POINT* origin) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || origin == nullptr) {
        return false;
    }
    *origin = record->fullScreen ? POINT{0, 0} : POINT{record->x, record->y};
    return true;
}

} // namespace win32_internal
