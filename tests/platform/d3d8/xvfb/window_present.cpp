// The engine's device in a real window on an X server (run under xvfb-run with a 1024 x 600
// screen): cleared frames reach the window through the SDL presenter, the frame's
// screen-mode switch goes to full screen (the device reset, the picture letterboxed in the
// middle of the output) and back, a full-screen device is lost while its window has no
// focus, and the client is 640 x 480 again afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <SDL.h>

#include "app/app_main.h"
#include "app/screen_mode.h"
#include "d3d8/d3d8.h"
#include "d3d8/d3d8_testing.h"
#include "engine/frame/program_folder.h"
#include "frame/app_settings.h"
#include "frame/main_window.h"
#include "graphics/device.h"
#include "support/game_hooks.h"
#include "win32/sdl_window.h"
#include "win32/win32_testing.h"

namespace {

void Settings() {
    SetApplicationName("Velkan");
    SetScreenSize(640, 480);
    SetFrameRate(60);
    SetWindowMode(1);
    SetShowCursor(1);
    SetShowFps(0);
    SetUseFlags(kUseGraphics);
    SetLogFile("debug.log");
    SetShowStartupText(0);
}

// The window's picture as SDL's renderer holds it after the last present (0xAARRGGBB).
struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<Uint32> pixels;
    Uint32 At(int x, int y) const { return pixels[std::size_t(y) * width + x] | 0xFF000000u; }
};

WindowPicture ReadWindow(SDL_Window* window) {
    WindowPicture picture;
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    if (renderer == nullptr ||
        SDL_GetRendererOutputSize(renderer, &picture.width, &picture.height) != 0) {
        return picture;
    }
    picture.pixels.resize(std::size_t(picture.width) * picture.height);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, picture.pixels.data(),
                             picture.width * 4) != 0) {
        picture = {};
    }
    return picture;
}

// Lets the window's waiting events through (a resize renews the renderer's surface), then
// clears the back buffer, `colour` on the left half and green on the right, and presents.
void PresentClearedFrame(D3DCOLOR colour) {
    win32_internal::PumpSdlEvents();
    ASSERT_EQ(ClearTarget(colour), D3D_OK);
    const RECT right{320, 0, 640, 480};
    ASSERT_EQ(ClearTargetRect(&right, 0xFF00FF00), D3D_OK);
    ASSERT_EQ(Present(), D3D_OK);
}

// The left half shows `colour` and the right half green, scaled into the output: the whole
// output in a window; in full screen 800 x 600 at x 112 on the 1024 x 600 screen. (An X
// server without a window manager leaves the window at its size; the picture then fills
// it.)
void ExpectPicture(SDL_Window* sdl, D3DCOLOR colour, bool fullScreen) {
    const WindowPicture picture = ReadWindow(sdl);
    ASSERT_GT(picture.width, 0) << "no picture in the window: did the device get the window "
                                   "presenter (MakeWindowPresenter)?";
    const bool coversScreen = fullScreen && picture.width == 1024 && picture.height == 600;
    if (!coversScreen) {
        ASSERT_EQ(picture.width, 640);
        ASSERT_EQ(picture.height, 480);
    }
    const int left = coversScreen ? 112 : 0;
    const int width = coversScreen ? 800 : 640;
    const int height = coversScreen ? 600 : 480;
    const int middle = left + width / 2;
    if (coversScreen) {
        EXPECT_EQ(picture.At(left - 1, 300), 0xFF000000u); // the bars
        EXPECT_EQ(picture.At(left + width, 300), 0xFF000000u);
    }
    EXPECT_EQ(picture.At(left, 0), colour);
    EXPECT_EQ(picture.At(middle - 2, height - 1), colour);
    EXPECT_EQ(picture.At(middle + 1, 0), 0xFF00FF00u);
    EXPECT_EQ(picture.At(left + width - 1, height - 1), 0xFF00FF00u);
}

void PushFocus(SDL_Window* window, SDL_WindowEventID change) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.event = static_cast<Uint8>(change);
    SDL_PushEvent(&event);
    win32_internal::PumpSdlEvents();
}

void ExpectClientSize(HWND window, int width, int height) {
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right - client.left, width);
    EXPECT_EQ(client.bottom - client.top, height);
}

void RunInWindow() {
    const HWND window = GetWindowHandle();
    ASSERT_NE(window, nullptr);
    SDL_Window* sdl = win32_internal::SdlWindowOf(window);
    ASSERT_NE(sdl, nullptr);
    IDirect3DDevice8* device = GetDevice();
    ASSERT_NE(device, nullptr);

    // Windowed: the frames fill the 640 x 480 window one pixel to one pixel, and none goes
    // to memory.
    EXPECT_EQ(GetBackBufferFormat(), D3DFMT_X8R8G8B8);
    for (const D3DCOLOR colour : {0xFFFF0000u, 0xFF0000FFu}) {
        PresentClearedFrame(colour);
        ExpectPicture(sdl, colour, false);
    }
    EXPECT_EQ(d3d8_testing::LastPresentedFrame(device).presentCount, 0);

    // Full screen: the frame's switch restyles the window and resets the device.
    ToggleScreenMode();
    EXPECT_EQ(IsWindowMode(), 0);
    EXPECT_TRUE(win32_internal::IsWindowFullScreen(window));
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    PresentClearedFrame(0xFFFFFF00);
    EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    ExpectClientSize(window, 640, 480);
    ExpectPicture(sdl, 0xFFFFFF00, true);

    // Present to another window shows the frame in the device window all the same.
    ASSERT_EQ(ClearTarget(0xFFFFFFFF), D3D_OK);
    ASSERT_EQ(PresentToWindowClient(GetDesktopWindow()), D3D_OK);
    {
        const WindowPicture picture = ReadWindow(sdl);
        ASSERT_GT(picture.width, 0);
        EXPECT_EQ(picture.At(picture.width / 2, picture.height / 2), 0xFFFFFFFFu);
    }

    // Without the focus the full-screen device is lost and presents nothing; with the focus
    // back it wants a reset, which the engine's Present makes.
    PushFocus(sdl, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(win32_internal::IsApplicationForeground());
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    PushFocus(sdl, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(Present(), D3DERR_DEVICELOST); // restored inside the call
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    PresentClearedFrame(0xFFFF00FF);
    ExpectPicture(sdl, 0xFFFF00FF, true);

    // And back: a 640 x 480 window again, one pixel to one pixel.
    ToggleScreenMode();
    EXPECT_EQ(IsWindowMode(), 1);
    EXPECT_FALSE(win32_internal::IsWindowFullScreen(window));
    EXPECT_EQ(GetBackBufferFormat(), D3DFMT_X8R8G8B8);
    PresentClearedFrame(0xFF00FFFF);
    EXPECT_EQ(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    ExpectClientSize(window, 640, 480);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    ExpectPicture(sdl, 0xFF00FFFF, false);
}

TEST(DeviceWindowTest, PresentsInARealWindowAndSwitchesToFullScreenAndBack) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    // The software renderer keeps the presented picture readable after SDL_RenderPresent.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    test_support::ProgramFolder folder;
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    win32_testing::FakeClock clock;
    win32_testing::ScopedClock scopedClock(clock);
    test_support::SetGameScript({Settings, [](int, char**) { RunInWindow(); }});
    EXPECT_EQ(ApplicationMain(nullptr), 0);
    EXPECT_EQ(test_support::GameMainCalls(), 1);
}

} // namespace
