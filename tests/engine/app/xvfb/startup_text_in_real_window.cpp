// The start-up lines in a real window on an X server (run under xvfb-run): with start-up
// text on, the frame's lines stand in the window, white with a pink outline, one every 20
// pixels from (20, 15), as the X server shows them before the game's first frame; the
// device's first present then covers them. The window's picture is read from the X server
// itself (XGetImage), not from our own canvas.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_syswm.h>

#include "app/app_main.h"
#include "engine/frame/program_folder.h"
#include "frame/app_settings.h"
#include "frame/startup_text.h"
#include "graphics/device.h"
#include "support/game_hooks.h"
#include "win32/sdl_window.h"
#include "win32/win32_testing.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kPink = 0xF080A0; // RGB(240, 128, 160)

void Settings() {
    SetApplicationName("Velkan");
    SetScreenSize(640, 480);
    SetFrameRate(60);
    SetWindowMode(1);
    SetShowFps(0);
    SetUseFlags(kUseGraphics | kUseInput);
    SetLogFile("debug.log");
    SetShowStartupText(1);
}

// The window's client picture as the X server holds it, 0x00RRGGBB.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

Screenshot TakeScreenshot(SDL_Window* sdl) {
    Screenshot shot;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sdl, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return shot;
    }
    Display* display = info.info.x11.display;
    XSync(display, False);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return shot;
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return shot;
    shot.width = attributes.width;
    shot.height = attributes.height;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x)
            shot.pixels.push_back(std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return shot;
}

// What one line's band of rows holds: exact white and exact pink pixels, and the columns
// any ink reaches.
struct Band {
    int white = 0;
    int pink = 0;
    int left = 1 << 20;
    int right = -1;
};

Band BandOf(const Screenshot& shot, int top, int bottom) {
    Band band;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t pixel = shot.At(x, y);
            if (pixel == 0) continue;
            band.white += pixel == kWhite;
            band.pink += pixel == kPink;
            band.left = std::min(band.left, x);
            band.right = std::max(band.right, x);
        }
    }
    return band;
}

void CheckTheLines() {
    const HWND window = GetWindowHandle();
    ASSERT_NE(window, nullptr);
    SDL_Window* sdl = win32_internal::SdlWindowOf(window);
    ASSERT_NE(sdl, nullptr);
    const std::vector<std::string> lines = {"Mirel for DX8 (Modified)",
                                            " -> Create Window...",
                                            " -> Check System...",
                                            " -> Initialize MultimediaTimer...",
                                            " -> Initialize DirectXGraphics...",
                                            " -> Initialize Directinput..."};
    ASSERT_EQ(GetStartupLineCount(), int(lines.size()));

    const Screenshot shot = TakeScreenshot(sdl);
    ASSERT_EQ(shot.width, 640) << "no X11 picture of the window";
    ASSERT_EQ(shot.height, 480);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The cell of kStartupFontHeight rows and the outline's pixel above and below.
        const int top = kStartupTextTop + kStartupLineHeight * int(i) - 1;
        const Band band = BandOf(shot, top, top + kStartupFontHeight + 2);
        // Antialiased strokes of a 15-pixel face: few pixels are wholly white; the outline
        // around them has more of its own colour.
        EXPECT_GT(band.white, 15) << lines[i];
        EXPECT_GT(band.pink, band.white) << lines[i];
        // From the left margin (less the outline); the longer texts reach further.
        EXPECT_GE(band.left, kStartupTextLeft - 1) << lines[i];
        EXPECT_LE(band.left, kStartupTextLeft + 12) << lines[i];
        EXPECT_GT(band.right, kStartupTextLeft + 6 * int(lines[i].size())) << lines[i];
        EXPECT_LT(band.right, kStartupTextLeft + 9 * int(lines[i].size())) << lines[i];
        // The rows between this line and the next are empty.
        const Band gap = BandOf(shot, top + kStartupFontHeight + 2, top + kStartupLineHeight);
        EXPECT_EQ(gap.right, -1) << "below " << lines[i];
    }
    // Nothing below the last line nor left of the margin.
    const int below = kStartupTextTop + kStartupLineHeight * int(lines.size());
    EXPECT_EQ(BandOf(shot, below, shot.height).right, -1);
    for (int y = 0; y < shot.height; ++y)
        ASSERT_EQ(shot.At(kStartupTextLeft - 2, y), 0u) << y;

    // White is drawn last, inside its pink outline: a white pixel's left neighbour in a row
    // is white, pink or a blend, never the black background.
    int bare = 0;
    for (int y = 0; y < below; ++y) {
        for (int x = 1; x < shot.width; ++x) {
            bare += shot.At(x, y) == kWhite && shot.At(x - 1, y) == 0;
        }
    }
    EXPECT_EQ(bare, 0);

    // The device's first frame covers the lines.
    win32_internal::PumpSdlEvents();
    ASSERT_EQ(ClearTarget(0xFF0000FF), D3D_OK);
    ASSERT_EQ(Present(), D3D_OK);
    const Screenshot presented = TakeScreenshot(sdl);
    ASSERT_EQ(presented.width, 640);
    EXPECT_EQ(presented.At(30, 20), 0x0000FFu);
    EXPECT_EQ(BandOf(presented, 0, 480).white, 0);
}

TEST(StartupTextInRealWindowTest, TheLinesStandInTheWindowUntilTheFirstFrame) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    test_support::ProgramFolder folder;
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    win32_testing::FakeClock clock;
    win32_testing::ScopedClock scopedClock(clock);
    test_support::SetGameScript({Settings, [](int, char**) { CheckTheLines(); }});
    EXPECT_EQ(ApplicationMain(nullptr), 0);
    EXPECT_EQ(test_support::GameMainCalls(), 1);
}

} // namespace
