// The start-up lines drawn into the main window's client picture (SDL's dummy video driver),
// read back pixel by pixel, with fake glyphs of known boxes: white text with a one-pixel pink
// outline, a line every 20 pixels from (20, 15).

#include "frame/startup_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/app_settings.h"
#include "gdi/gdi_testing.h"
#include "support/child_process.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 64;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kPink = 0xF080A0; // RGB(240, 128, 160) as 0x00RRGGBB

LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A visible 64 x 64 window that stands as the main window, and a fake face whose "A" is a
// 3 x 4 box one pixel right of the pen, rows 3 to 6 of the cell (ascent 13), advance 6.
class StartupWindow {
public:
    StartupWindow() {
        face_.state().glyphs[U'A'] = gdi_testing::SolidGlyph(3, 4, 1, 10, 6);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = PlainProc;
        windowClass.lpszClassName = "StartupText";
        EXPECT_NE(RegisterClassA(&windowClass), 0);
        window_ = CreateWindowExA(0, "StartupText", "start", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                  kHeight, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(window_, nullptr);
        SetWindowHandle(window_);
    }
    gdi_testing::FakeFace::State& face() { return face_.state(); }
    std::vector<std::uint32_t> Pixels() const {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels =
            win32_testing::ClientCanvasPixels(window_, &width, &height);
        if (pixels.empty()) return std::vector<std::uint32_t>(kWidth * kHeight, kBlack);
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
        return pixels;
    }

private:
    gdi_testing::FakeFace face_;
    HWND window_ = nullptr;
};

struct Fill {
    int left, top, right, bottom;
    std::uint32_t colour;
};

std::vector<std::uint32_t> Picture(const std::vector<Fill>& fills) {
    std::vector<std::uint32_t> pixels(kWidth * kHeight, kBlack);
    for (const Fill& fill : fills) {
        for (int y = std::max(fill.top, 0); y < std::min(fill.bottom, kHeight); ++y) {
            for (int x = std::max(fill.left, 0); x < std::min(fill.right, kWidth); ++x)
                pixels[y * kWidth + x] = fill.colour;
        }
    }
    return pixels;
}

// The outlined box of the "A" whose pen stands at (x, y): pink one pixel around white.
std::vector<Fill> OutlinedA(int x, int y) {
    return {{x, y + 2, x + 5, y + 8, kPink}, {x + 1, y + 3, x + 4, y + 7, kWhite}};
}

void InChild(void (*body)()) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(test_support::RunInChildProcess(body), 0);
}

TEST(StartupTextTest, EachLineRedrawsAllLinesWhiteWithAPinkOutline) {
    InChild([] {
        StartupWindow window;
        DrawStartupText("A");
        EXPECT_EQ(window.Pixels(), Picture(OutlinedA(20, 15)));
        DrawStartupText("AA");
        std::vector<Fill> expected = OutlinedA(20, 15);
        for (const Fill& fill : OutlinedA(20, 35))
            expected.push_back(fill);
        for (const Fill& fill : OutlinedA(26, 35))
            expected.push_back(fill);
        EXPECT_EQ(window.Pixels(), Picture(expected));
        EXPECT_EQ(GetStartupLineCount(), 2);
        EXPECT_STREQ(GetStartupLine(1), "AA");

        // The font the lines are drawn in.
        ASSERT_FALSE(window.face().requests.empty());
        const gdi_internal::FontRequest& request = window.face().requests.back();
        EXPECT_EQ(request.faceUtf8, reinterpret_cast<const char*>(u8"ＭＳ ゴシック"));
        EXPECT_EQ(request.height, kStartupFontHeight);
        EXPECT_FALSE(request.italic);
    });
}

// A line that does not fit its slot, and lines beyond the 32 slots, are neither kept nor
// drawn; a failed font keeps the line and draws nothing.
TEST(StartupTextTest, LinesThatDoNotFitAndAFailedFont) {
    InChild([] {
        StartupWindow window;
        DrawStartupText(std::string(kStartupLineBytes, 'A').c_str());
        DrawStartupText(nullptr);
        EXPECT_EQ(GetStartupLineCount(), 0);
        EXPECT_EQ(window.Pixels(), Picture({}));
        DrawStartupText(std::string(kStartupLineBytes - 1, 'x').c_str());
        EXPECT_EQ(GetStartupLineCount(), 1);

        window.face().refuseFonts = true;
        const std::vector<std::uint32_t> before = window.Pixels();
        DrawStartupText("A");
        EXPECT_EQ(GetStartupLineCount(), 2);
        EXPECT_EQ(window.Pixels(), before);
        window.face().refuseFonts = false;
        for (int i = 2; i < kStartupLineSlots; ++i)
            DrawStartupText("x");
        EXPECT_EQ(GetStartupLineCount(), kStartupLineSlots);
        const std::size_t fonts = window.face().requests.size();
        DrawStartupText("A");
        EXPECT_EQ(GetStartupLineCount(), kStartupLineSlots);
        EXPECT_EQ(window.face().requests.size(), fonts); // nothing drawn for it
    });
}

// With start-up text off (the game's setting) nothing is kept or drawn.
TEST(StartupTextTest, NothingWithStartupTextOff) {
    InChild([] {
        StartupWindow window;
        SetShowStartupText(0);
        DrawStartupText("A");
        EXPECT_EQ(GetStartupLineCount(), 0);
        EXPECT_EQ(window.Pixels(), Picture({}));
        EXPECT_TRUE(window.face().requests.empty());
    });
}

} // namespace
