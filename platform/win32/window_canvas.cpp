// The client pictures that GDI draws into, shown through the SDL window's surface until a
// renderer owns the window.

#include "win32/window_canvas.h"

#include <SDL.h>

#include "win32/sdl_window.h"
#include "win32/win32_testing.h"
#include "window_state.h"

namespace win32_internal {

bool GetClientCanvas(HWND window, ClientCanvas* canvas) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || record->sdl == nullptr || canvas == nullptr) {
        return false;
    }
    const SIZE client = ClientSizeOf(*record);
    const int width = client.cx > 0 ? static_cast<int>(client.cx) : 0;
    const int height = client.cy > 0 ? static_cast<int>(client.cy) : 0;
    if (width != record->canvasWidth || height != record->canvasHeight) {
        record->canvas.assign(static_cast<std::size_t>(width) * height, 0);
        record->canvasWidth = width;
        record->canvasHeight = height;
    }
    *canvas = ClientCanvas{width, height, record->canvas.data()};
    return true;
}

void ShowClientCanvas(HWND window) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || record->sdl == nullptr || record->canvas.empty() ||
        SDL_GetRenderer(record->sdl) != nullptr) {
        return;
    }
    // The window's own framebuffer (on X11 an XImage put into the window), not a texture
    // framebuffer: that would be a renderer of the window, which SDL_GetRenderer reports
    // like the device's, so the canvas would stop showing after its first picture.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Surface* screen = SDL_GetWindowSurface(record->sdl);
    Viewport viewport;
    if (screen == nullptr || !GetWindowViewport(window, &viewport)) {
        return;
    }
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        record->canvas.data(), record->canvasWidth, record->canvasHeight, 32,
        record->canvasWidth * 4, SDL_PIXELFORMAT_RGB888);
    if (picture == nullptr) {
        return;
    }
    // Windowed, the picture fills the window; in full screen it is letterboxed.
    SDL_Rect to{0, 0, screen->w, screen->h};
    if (IsWindowFullScreen(window)) {
        to = SDL_Rect{viewport.x, viewport.y, viewport.width, viewport.height};
    }
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    SDL_BlitScaled(picture, nullptr, screen, &to);
    SDL_FreeSurface(picture);
    SDL_UpdateWindowSurface(record->sdl);
}

} // namespace win32_internal

namespace win32_testing {

std::vector<std::uint32_t> ClientCanvasPixels(HWND window, int* width, int* height) {
    const win32_internal::WindowRecord* record = win32_internal::FindWindowRecord(window);
    if (record == nullptr) {
        *width = 0;
        *height = 0;
        return {};
    }
    *width = record->canvasWidth;
    *height = record->canvasHeight;
    return record->canvas;
}

} // namespace win32_testing
