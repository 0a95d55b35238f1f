// joyGetNumDevs, GetKeyState, GetCursorPos and ScreenToClient on injected SDL events.

#include <gtest/gtest.h>

#include "input_fixture.h"

namespace {

// Adds injected mouse events to the base fixture. Each carries the SDL id of its window, so it
// counts as input to that window.
class DinputUserInputTest : public InputTest {
protected:
    // SDL states the direction twice, in the event type and in the button state, so both are set
    // from `down`.
    void Button(Uint8 button, bool down, int x, int y) const {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(win32_internal::SdlWindowOf(window_));
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        Pump(event);
    }

    // Takes the window as an argument and x and y in SDL window coordinates, which differ from the
    // client coordinates once the picture is scaled.
    void Move(HWND window, int x, int y) const {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(win32_internal::SdlWindowOf(window));
        event.motion.x = x;
        event.motion.y = y;
        Pump(event);
    }

    // The high bit of the SHORT says that the key is down; the other bits are left out.
    static bool Down(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }
};

TEST_F(DinputUserInputTest, KeyStateFollowsMouseButtonsAndKeys) {
    // The first call also starts watching the events.
    const int keys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_SHIFT, 'A', VK_RETURN};
    // Every key has to be queried up front and be up, so the presses below are known to cause the
    // later results.
    for (int key : keys) {
        EXPECT_FALSE(Down(key)) << key;
    }
    Button(SDL_BUTTON_LEFT, true, 5, 5);
    Button(SDL_BUTTON_MIDDLE, true, 5, 5);
    // The right shift alone must set the general VK_SHIFT and its own code, but not VK_LSHIFT. In
    // the same way the keypad Enter below counts as VK_RETURN.
    Key(SDL_SCANCODE_RSHIFT, true);
    Key(SDL_SCANCODE_A, true);
    Key(SDL_SCANCODE_KP_ENTER, true);
    EXPECT_TRUE(Down(VK_LBUTTON));
    EXPECT_FALSE(Down(VK_RBUTTON));
    EXPECT_TRUE(Down(VK_MBUTTON));
    EXPECT_TRUE(Down(VK_SHIFT));
    EXPECT_TRUE(Down(VK_RSHIFT));
    EXPECT_FALSE(Down(VK_LSHIFT));
    EXPECT_TRUE(Down('A'));
    EXPECT_FALSE(Down('B'));
    EXPECT_TRUE(Down(VK_RETURN));
    // The cast is needed: GetKeyState returns a signed SHORT, here -128, while a plain 0xFF80 is
    // 65408 and would not compare equal.
    EXPECT_EQ(GetKeyState('A'), static_cast<SHORT>(0xFF80));

    Button(SDL_BUTTON_LEFT, false, 5, 5);
    Key(SDL_SCANCODE_A, false);
    EXPECT_FALSE(Down(VK_LBUTTON));
    EXPECT_FALSE(Down('A'));
    EXPECT_TRUE(Down(VK_MBUTTON));
    Focus(false); // the focus loss releases everything
    EXPECT_FALSE(Down(VK_MBUTTON));
    EXPECT_FALSE(Down(VK_SHIFT));
}

TEST_F(DinputUserInputTest, CursorIsTheClientPointOffsetByTheWindowPosition) {
    POINT point{};
    ASSERT_TRUE(GetCursorPos(&point)); // events are seen from the first call on
    Move(window_, 10, 20);
    ASSERT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, kWindowX + 10);
    EXPECT_EQ(point.y, kWindowY + 20);
    // Undoes the window offset in place, which gives back the 10 and 20 that were injected.
    ASSERT_TRUE(ScreenToClient(window_, &point));
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(point.y, 20);
    EXPECT_FALSE(ScreenToClient(nullptr, &point));
    EXPECT_FALSE(GetCursorPos(nullptr));
}

TEST_F(DinputUserInputTest, ScaledFullScreenCursorMapsBackToTheLogicalClient) {
    // The new window replaces the old one in window_, so Move addresses it from here on.
    DestroyWindow(window_);
    // No caption or frame at (0, 0): desktop full screen, the 640 x 480 picture scaled.
    window_ = CreateWindowExA(0, "InputTest", "full", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    win32_internal::Viewport viewport;
    ASSERT_TRUE(win32_internal::GetWindowViewport(window_, &viewport));
    // A viewport without width would put both cases below on the same x.
    ASSERT_GT(viewport.width, 0);
    POINT first{};
    ASSERT_TRUE(GetCursorPos(&first));

    struct Case {
        int sdlX;
        int sdlY;
        POINT client;
    };
    // The corner of the picture is client (0, 0) and its middle is (320, 240), whatever the
    // desktop size. With a viewport at x = 240 and 1440 wide, SDL x = 240 + 720 = 960 maps to 720
    // * 640 / 1440 = 320.
    const Case cases[] = {
        {viewport.x, viewport.y, {0, 0}},
        {viewport.x + viewport.width / 2, viewport.y + viewport.height / 2, {320, 240}},
    };
    for (const Case& c : cases) {
        Move(window_, c.sdlX, c.sdlY);
        POINT point{};
        ASSERT_TRUE(GetCursorPos(&point));
        ASSERT_TRUE(ScreenToClient(window_, &point));
        EXPECT_EQ(point.x, c.client.x) << c.sdlX;
        EXPECT_EQ(point.y, c.client.y) << c.sdlY;
    }
}

// Runs without a fixture, so it resets the hooks itself: first to start from the default, and at
// the end so that the count of 2 does not reach later tests.
TEST(DinputJoystickSlots, AreSixteenUnlessATestSaysOtherwise) {
    dinput_testing::Reset();
    EXPECT_EQ(joyGetNumDevs(), 16u);
    dinput_testing::SetJoystickSlotCount(2);
    EXPECT_EQ(joyGetNumDevs(), 2u);
    dinput_testing::Reset();
    EXPECT_EQ(joyGetNumDevs(), 16u);
}

} // namespace
