// The client picture of a top-level window, for GDI's window DCs (platform/gdi). It stands
// for what Windows keeps on the screen: what GDI draws into it shows in the window until a
// Direct3D presenter takes the window's picture over. Main thread only.
#pragma once

#include <cstdint>

#include "win32/win32_types.h"

namespace win32_internal {

struct ClientCanvas {
    int width = 0;
    int height = 0;
    std::uint32_t* pixels = nullptr; // 0x00RRGGBB, `width` pixels a row
};

// The window's picture at its client size, black when first made and made anew (black)
// when the client size changed. False for a window without an SDL window.
bool GetClientCanvas(HWND window, ClientCanvas* canvas);

// Puts the picture into the SDL window (scaled into the client picture's viewport),
// unless an SDL renderer (the device's presenter) has taken the window over.
void ShowClientCanvas(HWND window);

} // namespace win32_internal
