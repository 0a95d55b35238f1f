// The presenter that shows frames in a real SDL window.
#pragma once

#include <memory>

#include "d3d8/presenter.h"

namespace d3d8_internal {

// A presenter drawing into the SDL window of the device window (the parameters'
// hDeviceWindow, else `focusWindow`), or null when that window has no SDL window (a list
// box, no window) or SDL's video driver has no screen (dummy, offscreen): the caller then
// keeps frames in memory.
// The back buffer (any colour format: IsColourFormat) goes into a streaming texture of its own size
// and format, scaled into the window's client picture (letterboxed in desktop full screen). SDL's
// software renderer on the plain window surface (no GL framebuffer behind it) draws the frames, or,
// for D3DSWAPEFFECT_COPY_VSYNC, its default renderer with v-sync. Present to any other window shows
// the frame in the device window. A full-screen device whose application lost the focus (or whose
// window is minimised) presents nothing and returns D3DERR_DEVICELOST; the window's focus
// events reach NotifyWindowFocus.
std::unique_ptr<Presenter> MakeWindowPresenter(HWND focusWindow,
                                               const D3DPRESENT_PARAMETERS& parameters);

} // namespace d3d8_internal
