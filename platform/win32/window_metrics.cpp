// Screen and frame metrics. The frame values are Windows' classic ones; what matters is
// that a window's outer size minus the frame the engine adds is exactly its client size.

#include <atomic>

#include <SDL.h>

#include "win32/sdl_window.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"
#include "window_metrics.h"
#include "window_state.h"

namespace {

constexpr int kBorder = 1;
constexpr int kEdge = 2;
constexpr int kDialogFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kCaptionHeight = 19;
constexpr int kMenuHeight = 19;
constexpr int kFallbackWidth = 640;
constexpr int kFallbackHeight = 480;

std::atomic<int> desktopWidthOverride{0};
std::atomic<int> desktopHeightOverride{0};

bool SdlDesktop(SDL_DisplayMode* mode) {
    return win32_internal::EnsureSdlVideo() && SDL_GetDesktopDisplayMode(0, mode) == 0 &&
           mode->w > 0 && mode->h > 0;
}

} // namespace

namespace win32_internal {

int DesktopWidth() {
    if (const int width = desktopWidthOverride.load(); width > 0) {
        return width;
    }
    SDL_DisplayMode mode{};
    return SdlDesktop(&mode) ? mode.w : kFallbackWidth;
}

int DesktopHeight() {
    if (const int height = desktopHeightOverride.load(); height > 0) {
        return height;
    }
    SDL_DisplayMode mode{};
    return SdlDesktop(&mode) ? mode.h : kFallbackHeight;
}

bool WindowMetric(int index, int* value) {
    switch (index) {
    case SM_CXSCREEN:
        *value = DesktopWidth();
        return true;
    case SM_CYSCREEN:
        *value = DesktopHeight();
        return true;
    case SM_CXBORDER:
    case SM_CYBORDER:
        *value = kBorder;
        return true;
    case SM_CXEDGE:
    case SM_CYEDGE:
        *value = kEdge;
        return true;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        *value = kDialogFrame;
        return true;
    case SM_CXFRAME:
    case SM_CYFRAME:
        *value = kSizingFrame;
        return true;
    case SM_CYCAPTION:
        *value = kCaptionHeight;
        return true;
    case SM_CYMENU:
        *value = kMenuHeight;
        return true;
    default:
        return false;
    }
}

SIZE FrameSize(DWORD style, bool hasMenu) {
    // Exactly what the engine adds for a captioned window; a sizing frame adds nothing
    // more, and a bare popup has no frame.
    if ((style & WS_CAPTION) == 0) {
        return SIZE{0, 0};
    }
    const int across = kBorder + kEdge + kDialogFrame;
    return SIZE{across, across + kCaptionHeight + (hasMenu ? kMenuHeight : 0)};
}

} // namespace win32_internal

namespace win32_testing {

void SetDesktopSize(int width, int height) {
    desktopWidthOverride.store(width > 0 && height > 0 ? width : 0);
    desktopHeightOverride.store(width > 0 && height > 0 ? height : 0);
}

} // namespace win32_testing
