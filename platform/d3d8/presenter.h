// Where Present sends the back buffer. The device makes one presenter per device through
// the installed factory; without one it keeps frames in memory (headless). The SDL2
// window presenter plugs in here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "d3d8/d3d8.h"

namespace d3d8_internal {

// A read-only view of a surface's pixels in its own format.
struct FrameView {
    UINT width = 0;
    UINT height = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    UINT pitch = 0;
    const std::uint8_t* bits = nullptr;
};

class Presenter {
public:
    virtual ~Presenter() = default;
    // Shows the frame; rectangles and window as given to IDirect3DDevice8::Present.
    virtual HRESULT Present(const FrameView& frame, const RECT* sourceRect, const RECT* destRect,
                            HWND window) = 0;
    // The device was reset with new parameters (size, format, windowed flag).
    virtual void Configure(const D3DPRESENT_PARAMETERS& parameters) = 0;
    // False while a full-screen picture cannot be shown (the window lost the focus). A
    // Present that returned D3DERR_DEVICELOST loses the device until this is true again.
    virtual bool Available() const { return true; }
};

// Keeps a copy of the last frame.
class MemoryPresenter final : public Presenter {
public:
    HRESULT Present(const FrameView& frame, const RECT* sourceRect, const RECT* destRect,
                    HWND window) override;
    void Configure(const D3DPRESENT_PARAMETERS&) override {}

    UINT width = 0;
    UINT height = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    UINT pitch = 0;
    std::vector<std::uint8_t> bits;
    int presentCount = 0;
};

using PresenterFactory = std::function<std::unique_ptr<Presenter>(
    HWND focusWindow, const D3DPRESENT_PARAMETERS& parameters)>;

// Installs the factory used by later CreateDevice calls; an empty one restores memory.
void SetPresenterFactory(PresenterFactory factory);

// Focus of a device window, from the window layer. A full-screen device of `window` is
// lost when the window loses focus and stays DEVICELOST until it has focus again; then
// it reports DEVICENOTRESET until Reset. Windowed devices are not affected.
void NotifyWindowFocus(HWND window, bool focused);

} // namespace d3d8_internal
