/*
 * Creates a real main window under several display settings, toggles it twice between windowed and
 * full-screen mode, and checks its style, place and client size at each stop. Each case runs in a
 * child process, where the settings go in through setters before CreateMainWindow is called.
 * LayoutOf then reads the window and ExpectLayout compares it with rectangles worked out from the
 * system metrics, so the expected positions follow the desktop the test runs on.
 */
#include "frame/main_window.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <unistd.h>

#include "app/screen_mode.h"
#include "frame/app_settings.h"
#include "frame/thread_manager.h"
#include "support/child_process.h"

namespace {

constexpr DWORD kCaptionStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kResizableStyle = WS_THICKFRAME | WS_MAXIMIZEBOX;

struct WindowLayout {
    DWORD style; // without WS_VISIBLE
    RECT outer;
    int clientWidth;
    int clientHeight;
};

// GetWindowLongA returns a signed LONG and WS_POPUP is its top bit, hence the cast before masking.
// With WS_VISIBLE dropped, callers can compare the remaining style bits exactly; visibility has
// its own check after creation.
WindowLayout LayoutOf(HWND window) {
    WindowLayout layout{};
    layout.style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & ~WS_VISIBLE;
    GetWindowRect(window, &layout.outer);
    RECT client{};
    GetClientRect(window, &client);
    layout.clientWidth = client.right - client.left;
    layout.clientHeight = client.bottom - client.top;
    return layout;
}

// Left and right frame together: the sum is added once to the 640 client width, and ExpectLayout
// checks that 640 is what remains inside.
int FrameWidth() {
    return GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXEDGE) +
           GetSystemMetrics(SM_CXDLGFRAME);
}

int FrameHeight() {
    return GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYEDGE) +
           GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION);
}

// The outer rectangle of a window of this size centred on the desktop.
RECT Centred(int width, int height) {
    // Each half is truncated on its own, which matters for odd sizes. On a 1024-wide desktop a
    // 645-wide window starts at 512 - 322 = 190, while (1024 - 645) / 2 would give 189.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
    return RECT{x, y, x + width, y + height};
}

void ExpectLayout(HWND window, DWORD style, const RECT& outer) {
    const WindowLayout layout = LayoutOf(window);
    EXPECT_EQ(layout.style, style);
    EXPECT_EQ(layout.outer.left, outer.left);
    EXPECT_EQ(layout.outer.top, outer.top);
    EXPECT_EQ(layout.outer.right, outer.right);
    EXPECT_EQ(layout.outer.bottom, outer.bottom);
    EXPECT_EQ(layout.clientWidth, 640);
    EXPECT_EQ(layout.clientHeight, 480);
}

struct GeometryCase {
    const char* name;
    int windowed;
    int captioned;
    int resizable;
    DWORD createdStyle; // WS_POPUP and the frame styles
};

// Test names and failure messages show the row by its name.
void PrintTo(const GeometryCase& row, std::ostream* out) {
    *out << row.name;
}

// The full-screen row has captioned set to 1 and still expects a bare WS_POPUP at creation. The
// caption shows up once the first toggle makes that window windowed.
const GeometryCase kGeometryCases[] = {
    {"FullScreenIsABarePopupAtTheOrigin", 0, 1, 0, WS_POPUP},
    {"WindowedCaptionedIsFramedAndCentred", 1, 1, 0, WS_POPUP | kCaptionStyle},
    {"WindowedResizableAddsTheThickFrame", 1, 1, 1, WS_POPUP | kCaptionStyle | kResizableStyle},
    {"WindowedWithoutCaptionIsACentredPopup", 1, 0, 0, WS_POPUP},
};

class MainWindowTest : public testing::TestWithParam<GeometryCase> {};

TEST_P(MainWindowTest, CreatesToggledAndRestoresTheSameWindow) {
    const GeometryCase& row = GetParam();
    // Settings and window live in the child, so one row cannot affect the next. A failing ASSERT
    // leaves just the lambda, which skips the remaining steps, DestroyWindow included.
    EXPECT_EQ(test_support::RunInChildProcess([&] {
                  SetApplicationName(("MainWindowTest-" + std::to_string(getpid())).c_str());
                  SetScreenSize(640, 480);
                  SetWindowMode(row.windowed);
                  SetCaptionedWindow(row.captioned);
                  SetResizableWindow(row.resizable);

                  ASSERT_EQ(CreateMainWindow(), 1);
                  const HWND window = GetWindowHandle();
                  ASSERT_NE(window, nullptr);
                  EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE);
                  char caption[64] = {};
                  GetWindowTextA(window, caption, sizeof caption);
                  EXPECT_EQ(std::string(caption), GetApplicationName());
                  // Windowed, a captioned window has the frame around its client.
                  const int outerWidth = 640 + (row.captioned != 0 ? FrameWidth() : 0);
                  const int outerHeight = 480 + (row.captioned != 0 ? FrameHeight() : 0);
                  const RECT windowedRect = Centred(outerWidth, outerHeight);
                  const RECT fullScreenRect{0, 0, 640, 480};
                  ExpectLayout(window, row.createdStyle,
                               row.windowed != 0 ? windowedRect : fullScreenRect);

                  // There and back again: the window keeps its own frame, size and place.
                  const DWORD windowedStyle =
                      row.captioned != 0
                          ? kCaptionStyle | (row.resizable != 0 ? kResizableStyle : 0)
                          : 0;
                  // The first pass reaches the opposite mode, the second returns to the starting
                  // one. Neither expected style contains WS_POPUP, unlike createdStyle: a
                  // full-screen row goes from WS_POPUP to the windowed style and then to 0.
                  for (int flip = 0; flip < 2; ++flip) {
                      ToggleScreenMode();
                      EXPECT_EQ(AreAllThreadsSuspended(), 0);
                      const bool windowed = IsWindowMode() != 0;
                      EXPECT_EQ(windowed, flip == 0 ? row.windowed == 0 : row.windowed != 0);
                      if (windowed) {
                          ExpectLayout(window, windowedStyle, windowedRect);
                      } else {
                          ExpectLayout(window, 0, fullScreenRect);
                      }
                  }
                  DestroyWindow(window);
              }),
              0);
}

INSTANTIATE_TEST_SUITE_P(Geometry, MainWindowTest, testing::ValuesIn(kGeometryCases),
                         [](const testing::TestParamInfo<GeometryCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
