// Frames into a real window: the back buffer is copied into an SDL streaming texture and
// drawn scaled into the window's client picture, by SDL's software renderer on the plain
// window surface, or by its GL renderer where vertical sync is asked for.

#include "presenter_sdl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

#include "win32/sdl_window.h"
#include "win32/test_drive.h"

namespace d3d8_internal {
namespace {

// The SDL pixel format holding a back buffer's bytes unchanged; 0 for none.
Uint32 SdlFormatOf(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_R8G8B8:
        return SDL_PIXELFORMAT_BGR24; // bytes B, G, R
    case D3DFMT_A8R8G8B8:
        return SDL_PIXELFORMAT_ARGB8888;
    case D3DFMT_X8R8G8B8:
        return SDL_PIXELFORMAT_RGB888;
    case D3DFMT_R5G6B5:
        return SDL_PIXELFORMAT_RGB565;
    case D3DFMT_X1R5G5B5:
        return SDL_PIXELFORMAT_RGB555;
    case D3DFMT_A1R5G5B5:
        return SDL_PIXELFORMAT_ARGB1555;
    case D3DFMT_A4R4G4B4:
        return SDL_PIXELFORMAT_ARGB4444;
    case D3DFMT_X4R4G4B4:
        return SDL_PIXELFORMAT_RGB444;
    default:
        return 0;
    }
}

// `rect` (null: the whole area) clipped to width x height; false when nothing is left.
bool ClipRect(const RECT* rect, LONG width, LONG height, RECT* out) {
    RECT r = rect != nullptr ? *rect : RECT{0, 0, width, height};
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, width);
    r.bottom = std::min<LONG>(r.bottom, height);
    *out = r;
    return r.left < r.right && r.top < r.bottom;
}

// Where a client of clientWidth x clientHeight lies in an output of the given size.
win32_internal::Viewport Letterbox(HWND window, LONG clientWidth, LONG clientHeight,
                                   int outputWidth, int outputHeight) {
    if (!win32_internal::IsWindowFullScreen(window)) return {0, 0, outputWidth, outputHeight};
    const double scale =
        std::min(double(outputWidth) / clientWidth, double(outputHeight) / clientHeight);
    const int width = static_cast<int>(std::lround(clientWidth * scale));
    const int height = static_cast<int>(std::lround(clientHeight * scale));
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

class SdlPresenter final : public Presenter {
public:
    SdlPresenter(HWND window, const D3DPRESENT_PARAMETERS& parameters)
        : window_(window), parameters_(parameters) {
        // The window's focus changes reach the device (a full-screen device is lost while
        // its window has no focus).
        hook_ = win32_internal::AddSdlEventHook([this](const SDL_Event& event) {
            // As the window layer reads them: an event without a window id is the main
            // window's.
            if (event.type != SDL_WINDOWEVENT) return;
            if (win32_internal::WindowOfSdlId(event.window.windowID) != window_) return;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                NotifyWindowFocus(window_, false);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                NotifyWindowFocus(window_, true);
            }
        });
    }

    ~SdlPresenter() override {
        win32_internal::RemoveSdlEventHook(hook_);
        DropRenderer();
    }

    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    // A full-screen picture needs the focus and a window that is not minimised.
    bool Available() const override {
        if (parameters_.Windowed) return true;
        SDL_Window* sdl = win32_internal::SdlWindowOf(window_);
        return win32_internal::IsApplicationForeground() &&
               (sdl == nullptr || (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MINIMIZED) == 0);
    }

    HRESULT Present(const FrameView& frame, const RECT* sourceRect, const RECT* destRect,
                    HWND) override {
        // A full-screen device loses its screen with the focus, as Direct3D 8's does.
        if (!Available()) return D3DERR_DEVICELOST;
        SDL_Window* sdl = win32_internal::SdlWindowOf(window_);
        // Another window, or none: the picture goes to the device window, else the main one.
        HWND target = window_;
        if (sdl == nullptr) {
            target = win32_internal::MainSdlWindow();
            sdl = win32_internal::SdlWindowOf(target);
        }
        if (sdl == nullptr || frame.bits == nullptr) return D3D_OK; // nowhere to show it
        if (!EnsureRenderer(sdl) || !UploadFrame(frame)) return D3D_OK;

        RECT source{};
        if (!ClipRect(sourceRect, static_cast<LONG>(frame.width), static_cast<LONG>(frame.height),
                      &source)) {
            return D3D_OK;
        }
        RECT client{};
        GetClientRect(target, &client);
        const LONG clientWidth = std::max<LONG>(client.right - client.left, 1);
        const LONG clientHeight = std::max<LONG>(client.bottom - client.top, 1);
        RECT dest{};
        if (!ClipRect(destRect, clientWidth, clientHeight, &dest)) return D3D_OK;

        // Client coordinates -> renderer pixels: the whole output in a window; in full
        // screen the largest centred picture of the client's shape (letterboxed). The
        // output's own size is used, so the picture stays inside the window even where the
        // window could not be made to cover the screen.
        int outputWidth = 0;
        int outputHeight = 0;
        if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0 ||
            outputWidth <= 0 || outputHeight <= 0) {
            return D3D_OK;
        }
        const win32_internal::Viewport view =
            Letterbox(target, clientWidth, clientHeight, outputWidth, outputHeight);
        auto toOutputX = [&](LONG x) {
            return view.x + static_cast<int>(std::lround(double(x) * view.width / clientWidth));
        };
        auto toOutputY = [&](LONG y) {
            return view.y + static_cast<int>(std::lround(double(y) * view.height / clientHeight));
        };
        const SDL_Rect from{source.left, source.top, source.right - source.left,
                            source.bottom - source.top};
        const SDL_Rect to{toOutputX(dest.left), toOutputY(dest.top),
                          toOutputX(dest.right) - toOutputX(dest.left),
                          toOutputY(dest.bottom) - toOutputY(dest.top)};

        // The letterbox bars are black.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, &from, &to);
        // A test drive reads back the picture the window is about to show.
        win32_internal::OnTestDriveFrame([&](win32_internal::PresentedPicture& picture) {
            picture.width = outputWidth;
            picture.height = outputHeight;
            picture.pixels.resize(std::size_t(outputWidth) * std::size_t(outputHeight));
            return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888,
                                        picture.pixels.data(), outputWidth * 4) == 0;
        });
        SDL_RenderPresent(renderer_);
        return D3D_OK;
    }

    void Configure(const D3DPRESENT_PARAMETERS& parameters) override {
        const bool vsyncBefore = WantsVsync();
        parameters_ = parameters;
        if (parameters.hDeviceWindow != nullptr) window_ = parameters.hDeviceWindow;
        // The other kind of renderer is made at the next Present.
        if (renderer_ != nullptr && vsyncBefore != WantsVsync() && ownsRenderer_) DropRenderer();
    }

private:
    bool WantsVsync() const { return parameters_.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC; }

    // Whether the window we drew into is still the SDL window with that id.
    bool RendererAlive() const {
        return renderer_ != nullptr && sdl_ != nullptr && SDL_GetWindowFromID(sdlId_) == sdl_ &&
               SDL_GetRenderer(sdl_) == renderer_;
    }

    bool EnsureRenderer(SDL_Window* sdl) {
        if (sdl == sdl_ && RendererAlive()) return true;
        DropRenderer();
        sdl_ = sdl;
        sdlId_ = SDL_GetWindowID(sdl);
        if (SDL_Renderer* existing = SDL_GetRenderer(sdl)) {
            // Another device drew into this window first: share its renderer.
            renderer_ = existing;
            ownsRenderer_ = false;
        } else {
            if (!WantsVsync()) {
                // The plain window surface (X11 shared memory) without the GL-backed
                // framebuffer that SDL would otherwise put behind it: measured under Xvfb
                // for a 640 x 480 frame, 0.67 ms and 13 MB resident against 1.33 ms and
                // 99 MB. Only a GL renderer waits for the vertical blank.
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
                renderer_ = SDL_CreateRenderer(sdl, -1, SDL_RENDERER_SOFTWARE);
            }
            if (renderer_ == nullptr) {
                renderer_ =
                    SDL_CreateRenderer(sdl, -1, WantsVsync() ? SDL_RENDERER_PRESENTVSYNC : 0);
            }
            ownsRenderer_ = true;
        }
        return renderer_ != nullptr;
    }

    void DropRenderer() {
        // Once the window has gone, its renderer is left alone: SDL may have freed it.
        if (RendererAlive()) {
            if (texture_ != nullptr) SDL_DestroyTexture(texture_);
            if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
        }
        texture_ = nullptr;
        renderer_ = nullptr;
        sdl_ = nullptr;
        sdlId_ = 0;
        textureWidth_ = 0;
        textureHeight_ = 0;
        textureFormat_ = 0;
    }

    bool UploadFrame(const FrameView& frame) {
        const Uint32 format = SdlFormatOf(frame.format);
        if (format == 0 || frame.width == 0 || frame.height == 0) return false;
        if (texture_ == nullptr || textureWidth_ != frame.width || textureHeight_ != frame.height ||
            textureFormat_ != format) {
            if (texture_ != nullptr) SDL_DestroyTexture(texture_);
            texture_ =
                SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING,
                                  static_cast<int>(frame.width), static_cast<int>(frame.height));
            if (texture_ == nullptr) return false;
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
            textureWidth_ = frame.width;
            textureHeight_ = frame.height;
            textureFormat_ = format;
        }
        return SDL_UpdateTexture(texture_, nullptr, frame.bits, static_cast<int>(frame.pitch)) == 0;
    }

    HWND window_;
    D3DPRESENT_PARAMETERS parameters_;
    int hook_ = 0;
    SDL_Window* sdl_ = nullptr;
    Uint32 sdlId_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    bool ownsRenderer_ = false;
    SDL_Texture* texture_ = nullptr;
    UINT textureWidth_ = 0;
    UINT textureHeight_ = 0;
    Uint32 textureFormat_ = 0;
};

} // namespace

std::unique_ptr<Presenter> MakeWindowPresenter(HWND focusWindow,
                                               const D3DPRESENT_PARAMETERS& parameters) {
    const HWND window =
        parameters.hDeviceWindow != nullptr ? parameters.hDeviceWindow : focusWindow;
    // SDL's dummy and offscreen drivers have windows but no screen: frames stay in memory.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0 ||
        std::strcmp(driver, "offscreen") == 0) {
        return nullptr;
    }
    if (win32_internal::SdlWindowOf(window) == nullptr) return nullptr;
    return std::make_unique<SdlPresenter>(window, parameters);
}

} // namespace d3d8_internal
