// TextOutA into a window's client picture (SDL's dummy video driver), read back pixel by
// pixel, with fake glyphs of known boxes.

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "gdi/gdi.h"
#include "gdi/gdi_testing.h"
#include "gdi_fixture.h"
#include "win32/sdl_window.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

using gdi_testing::SolidGlyph;

// Canvas pixels have red in the highest of their three bytes, while a COLORREF has it in the
// lowest. White and black look the same either way, so pink is the colour that would reveal a
// swap.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kPink = 0xF080A0; // RGB(240, 128, 160) as 0x00RRGGBB

// A window class needs a procedure; this one leaves every message to the default handling.
LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Gives each test a 64 x 48 window, its DC and a selected font over the fake face. Tests draw
// through dc_ and compare Pixels() with a Picture() built from the expected boxes.
class TextOutTest : public gdi_test::FakeFaceTest {
protected:
    void SetUp() override {
        // SDL reads the driver name when its video part starts, so this has to come before the
        // first window is created. The dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        win32_testing::ResetWindows();
        FakeFaceTest::SetUp();
        // The fake cell: ascent 13, descent 3. "A" is a 3 x 4 box 1 right of the pen whose
        // top is 10 above the baseline (cell rows 3 to 6); it advances by 6.
        face().glyphs[U'A'] = SolidGlyph(3, 4, 1, 10, 6);
        // The ink starts 1 above the baseline, so it fills cell rows 12 and 13.
        face().glyphs[U'あ'] = SolidGlyph(10, 2, 0, 1, 12);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = PlainProc;
        windowClass.lpszClassName = "TextOut";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        // A plain popup has no border or caption, so the client area is the full 64 x 48 that
        // Pixels() expects.
        window_ = CreateWindowExA(0, "TextOut", "text", WS_POPUP | WS_VISIBLE, 10, 10, 64, 48,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        dc_ = GetDC(window_);
        ASSERT_NE(dc_, nullptr);
        font_ = gdi_test::MakeFont(16);
        // The font selected before is kept so that tests can put it back before they release the
        // DC.
        previous_ = SelectObject(dc_, font_);
        ASSERT_NE(previous_, nullptr);
    }
    void TearDown() override {
        // The windows go first, while the fake face and the GDI objects their DCs use still exist.
        win32_testing::ResetWindows();
        FakeFaceTest::TearDown();
    }

    // Reads GDI's picture in memory, not what the window shows. Pixel (x, y) is at y * 64 + x.
    std::vector<std::uint32_t> Pixels() const {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels =
            win32_testing::ClientCanvasPixels(window_, &width, &height);
        EXPECT_EQ(width, 64);
        EXPECT_EQ(height, 48);
        return pixels;
    }

    // A 64 x 48 picture of `background` with the given rectangles filled.
    struct Fill {
        // The right and bottom edges are exclusive: 11 to 14 covers three columns.
        int left, top, right, bottom;
        std::uint32_t colour;
    };
    // Fills are painted in order, so a later one lies on top, and they are clamped to the picture.
    static std::vector<std::uint32_t> Picture(std::uint32_t background,
                                              const std::vector<Fill>& fills) {
        std::vector<std::uint32_t> pixels(64 * 48, background);
        for (const Fill& fill : fills) {
            for (int y = std::max(fill.top, 0); y < std::min(fill.bottom, 48); ++y) {
                for (int x = std::max(fill.left, 0); x < std::min(fill.right, 64); ++x) {
                    pixels[y * 64 + x] = fill.colour;
                }
            }
        }
        return pixels;
    }

    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

TEST_F(TextOutTest, TransparentTextLandsAtTheCellsTopLeftInTheTextColour) {
    EXPECT_EQ(SetBkMode(dc_, TRANSPARENT), OPAQUE);
    SetTextColor(dc_, RGB(240, 128, 160));
    ASSERT_TRUE(TextOutA(dc_, 10, 20, "AA", 2));
    // The ink starts at 10 + 1 = 11 and at 20 + 13 - 10 = 23. The second pen is at 16, so its box
    // starts at 17.
    EXPECT_EQ(Pixels(), Picture(kBlack, {{11, 23, 14, 27, kPink}, {17, 23, 20, 27, kPink}}));
}

// Sets no mode or background colour, so it also pins the defaults, opaque and white. Two advances
// of 6 make the filled cell 12 wide and 16 high.
TEST_F(TextOutTest, OpaqueTextFillsEachCellWithTheBackgroundFirst) {
    SetTextColor(dc_, RGB(240, 128, 160));
    ASSERT_TRUE(TextOutA(dc_, 10, 20, "AA", 2));
    EXPECT_EQ(Pixels(), Picture(kBlack, {{10, 20, 22, 36, kWhite},
                                         {11, 23, 14, 27, kPink},
                                         {17, 23, 20, 27, kPink}}));
}

TEST_F(TextOutTest, CoverageBlendsAndTheNineDrawsOfAnOutlineKeepTheCentreWhite) {
    face().glyphs[U'h'] = SolidGlyph(1, 1, 0, 13, 2, 128); // half coverage, cell row 0
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(255, 255, 255));
    ASSERT_TRUE(TextOutA(dc_, 0, 0, "h", 1));
    EXPECT_EQ(Pixels()[0], 0x808080u);

    // The start-up lines' outline: eight pink draws around a white one.
    const int dx[9]{-1, 0, 1, -1, 1, -1, 0, 1, 0};
    const int dy[9]{-1, -1, -1, 0, 0, 1, 1, 1, 0};
    for (int k = 0; k < 9; ++k) {
        // The white draw comes last; any pink draw after it would cover part of the centre, as the
        // boxes overlap.
        SetTextColor(dc_, k < 8 ? RGB(240, 128, 160) : RGB(255, 255, 255));
        ASSERT_TRUE(TextOutA(dc_, 20 + dx[k], 15 + dy[k], "A", 1));
    }
    const std::vector<std::uint32_t> pixels = Pixels();
    EXPECT_EQ(pixels[(15 + 3) * 64 + 21], kWhite); // the glyph's top-left
    EXPECT_EQ(pixels[(15 + 6) * 64 + 23], kWhite); // its bottom-right
    EXPECT_EQ(pixels[(15 + 2) * 64 + 20], kPink);  // the outline around it
    EXPECT_EQ(pixels[(15 + 7) * 64 + 24], kPink);
    EXPECT_EQ(pixels[(15 + 8) * 64 + 24], kBlack); // beyond the outline
}

// The literal is split because "A" is a hex digit and would otherwise join the escape \xA0. The
// count of 4 covers the first three bytes and the second 82, but not its trail.
TEST_F(TextOutTest, DoubleByteCharactersAndACutLeadByte) {
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(255, 255, 255));
    // "あA" then a lead byte whose trail lies beyond the count: dropped.
    ASSERT_TRUE(TextOutA(dc_, 0, 0,
                         "\x82\xA0"
                         "A\x82\xA0",
                         4));
    // The first character advances by 12, so the box of "A" starts at 13.
    EXPECT_EQ(Pixels(), Picture(kBlack, {{0, 12, 10, 14, kWhite}, {13, 3, 16, 7, kWhite}}));
    // An empty text is a success that draws nothing, while a negative count or a null text is
    // refused.
    EXPECT_TRUE(TextOutA(dc_, 0, 0, "", 0));
    EXPECT_FALSE(TextOutA(dc_, 0, 0, "A", -1));
    EXPECT_FALSE(TextOutA(dc_, 0, 0, nullptr, 1));
}

TEST_F(TextOutTest, TextIsClippedToTheClient) {
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(255, 255, 255));
    ASSERT_TRUE(TextOutA(dc_, -2, -4, "A", 1)); // box (-1, -1) to (2, 3)
    ASSERT_TRUE(TextOutA(dc_, 62, 46, "A", 1)); // box (63, 49): below the client
    ASSERT_TRUE(TextOutA(dc_, 61, 41, "A", 1)); // box (62, 44) to (65, 48)
    // Twelve advances of 6 take the pen to 2147483672, past the largest 32-bit int. The call still
    // succeeds and must not wrap round into the visible area.
    ASSERT_TRUE(TextOutA(dc_, 2147483600, 0, "AAAAAAAAAAAA", 12));
    ASSERT_TRUE(TextOutA(dc_, -2147483600, -2147483600, "A", 1));
    EXPECT_EQ(Pixels(), Picture(kBlack, {{0, 0, 2, 3, kWhite}, {62, 44, 64, 48, kWhite}}));
}

// Drawing changes the picture in memory, and ReleaseDC copies it to the window's surface. Once a
// renderer presents to the window that copy has to stop, or GDI would paint over the rendered
// frame.
TEST_F(TextOutTest, ReleaseShowsThePictureUntilARendererTakesTheWindow) {
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(255, 255, 255));
    ASSERT_TRUE(TextOutA(dc_, 10, 20, "A", 1));
    SelectObject(dc_, previous_);
    ASSERT_EQ(ReleaseDC(window_, dc_), 1);
    EXPECT_EQ(ReleaseDC(window_, dc_), 0);

    SDL_Window* sdl = win32_internal::SdlWindowOf(window_);
    ASSERT_NE(sdl, nullptr);
    SDL_Surface* screen = SDL_GetWindowSurface(sdl);
    ASSERT_NE(screen, nullptr);
    // Reads one pixel of the window surface and converts it to 0x00RRGGBB, whatever the surface's
    // own format. screen is captured by reference, so the later calls use the surface fetched
    // again below.
    auto shown = [&](int x, int y) {
        Uint8 red = 0;
        Uint8 green = 0;
        Uint8 blue = 0;
        const auto* row = static_cast<const std::uint8_t*>(screen->pixels) + y * screen->pitch;
        Uint32 value = 0;
        std::memcpy(&value, row + x * screen->format->BytesPerPixel, screen->format->BytesPerPixel);
        SDL_GetRGB(value, screen->format, &red, &green, &blue);
        return (static_cast<std::uint32_t>(red) << 16) | (green << 8) | blue;
    };
    ASSERT_EQ(screen->w, 64);
    EXPECT_EQ(shown(11, 23), kWhite);
    EXPECT_EQ(shown(10, 23), kBlack);

    // Once a renderer (the device's presenter) draws into the window, GDI's picture stays
    // in memory only.
    SDL_Renderer* renderer = SDL_CreateRenderer(sdl, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    HDC again = GetDC(window_);
    SelectObject(again, font_);
    SetTextColor(again, RGB(255, 0, 0));
    ASSERT_TRUE(TextOutA(again, 30, 20, "A", 1));
    SelectObject(again, previous_);
    ASSERT_EQ(ReleaseDC(window_, again), 1);
    // The red text did reach the picture in memory, while the window is still the renderer's blue.
    EXPECT_EQ(Pixels()[23 * 64 + 31], 0xFF0000u);
    screen = SDL_GetWindowSurface(sdl);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(shown(31, 23), 0x0000FFu);
    // Destroyed here because the window it draws into is destroyed in TearDown.
    SDL_DestroyRenderer(renderer);
}

TEST_F(TextOutTest, DcsWithoutAPictureDrawNothing) {
    HDC screen = GetDC(nullptr);
    SelectObject(screen, font_);
    // The screen DC belongs to no window, so there is no client picture to draw into, even with a
    // valid font selected.
    EXPECT_FALSE(TextOutA(screen, 0, 0, "A", 1));
    SelectObject(screen, previous_);
    ReleaseDC(nullptr, screen);

    // The handle value is kept after the release to show that it no longer draws.
    HDC stale = dc_;
    SelectObject(dc_, previous_);
    ReleaseDC(window_, dc_);
    EXPECT_FALSE(TextOutA(stale, 0, 0, "A", 1));

    // A window destroyed under its DC.
    HDC orphan = GetDC(window_);
    ASSERT_TRUE(DestroyWindow(window_));
    // The DC was never released, but its picture went with the window, so the call fails instead
    // of drawing.
    EXPECT_FALSE(TextOutA(orphan, 0, 0, "A", 1));
    EXPECT_EQ(GetDC(window_), nullptr);
}

} // namespace
