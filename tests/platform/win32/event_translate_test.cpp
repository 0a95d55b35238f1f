/*
 * Checks how SDL events become Windows messages, with events built by hand instead of real input.
 * A test opens a window, stamps its SDL id into the events and pushes them onto SDL's queue. Take
 * then reads the resulting messages through PeekMessageA, with no window procedure called for them
 * in between. Pushed order matters, because held buttons, Shift and the active state carry over
 * from one event to the next. Messages from creating a window have to be drained first, or they
 * would be counted with the expected ones.
 */
#include <cstdint>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "win32/sdl_window.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"
#include "window_fixture.h"

namespace {

using window_test::WindowTest;

class EventTranslateTest : public WindowTest {
protected:
    // Leaves an empty queue, so what Take returns later comes from the test's own events. The
    // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    HWND Open(UINT classStyle = CS_DBLCLKS) {
        Register("Events", classStyle);
        HWND window = CreateCaptioned("Events", 640, 480);
        EXPECT_NE(window, nullptr);
        DrainQueue();
        return window;
    }

    // SDL copies the event, so a temporary will do. SDL_PushEvent returns 1 when the event was
    // queued, 0 when a filter dropped it and a negative number on error. A failed ASSERT leaves
    // Push, not the test that called it.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

    static SDL_Event Key(HWND window, Uint32 type, SDL_Scancode scancode, SDL_Keycode sym,
                         Uint16 mod, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SdlId(window);
        // The state follows from the type, so the two cannot contradict each other.
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        return event;
    }

    // clicks is SDL's own count of quick presses: 1 for a single click, 2 for the second press of
    // a double click. The translation relies on it, so the tests need no waiting or timing.
    static SDL_Event Button(HWND window, Uint32 type, Uint8 button, Uint8 clicks, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SdlId(window);
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = clicks;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    // state is SDL's mask of the buttons held during the move, made of SDL_BUTTON_LMASK and its
    // relatives.
    static SDL_Event Motion(HWND window, int x, int y, Uint32 state = 0) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SdlId(window);
        event.motion.x = x;
        event.motion.y = y;
        event.motion.state = state;
        return event;
    }

    // data1 and data2 stay 0. Tests for size and position fill them in before pushing.
    static SDL_Event WindowEvent(HWND window, Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SdlId(window);
        event.window.event = kind;
        return event;
    }

    // Everything queued, taken without dispatching.
    static std::vector<MSG> Take() {
        std::vector<MSG> taken;
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // WM_PAINT comes from the window needing a redraw and not from a pushed event. Leaving
            // it out lets the tests compare exact counts.
            if (message.message != WM_PAINT) {
                taken.push_back(message);
            }
        }
        return taken;
    }
};

struct KeyCase {
    const char* name;
    Uint32 type;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 mod;
    Uint8 repeat;
    UINT message;
    WPARAM virtualKey;
    // Written as 32 bits, the way Windows lays the value out; the test widens it to LPARAM itself.
    std::uint32_t lParam;
};

TEST_F(EventTranslateTest, KeysCarryWindowsCodesAndLParamBits) {
    // The low word is the repeat count 1 and bits 16 to 23 are the scan code, 0x1E for A. Bit 24
    // marks an extended key, bit 29 Alt held, bit 30 a key that was down before and bit 31 a
    // release. "A up" sets 30 and 31, hence 0xC01E0001. The Up arrow and keypad 8 share scan code
    // 0x48 and differ in bit 24. F10 is a system key without bit 29, and Ctrl+Alt gives a normal
    // key, so that AltGr can type characters.
    const KeyCase cases[] = {
        {"A down", SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 0, WM_KEYDOWN, 'A', 0x001E0001},
        {"A repeat", SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 1, WM_KEYDOWN, 'A',
         0x401E0001},
        {"A up", SDL_KEYUP, SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 0, WM_KEYUP, 'A', 0xC01E0001},
        {"Alt+Enter", SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, 0, WM_SYSKEYDOWN,
         VK_RETURN, 0x201C0001},
        {"Alt+Enter up", SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, 0, WM_SYSKEYUP,
         VK_RETURN, 0xE01C0001},
        {"F10", SDL_KEYDOWN, SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, 0, WM_SYSKEYDOWN, VK_F10,
         0x00440001},
        {"Alt itself", SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, 0, WM_SYSKEYDOWN,
         VK_MENU, 0x20380001},
        {"Ctrl+Alt is AltGr", SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT, 0,
         WM_KEYDOWN, 'Q', 0x00100001},
        {"extended arrow", SDL_KEYDOWN, SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, 0, WM_KEYDOWN, VK_UP,
         0x01480001},
        {"right Ctrl", SDL_KEYDOWN, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, 0, WM_KEYDOWN,
         VK_CONTROL, 0x011D0001},
        {"Escape", SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 0, WM_KEYDOWN,
         VK_ESCAPE, 0x00010001},
        {"keypad 8", SDL_KEYDOWN, SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, 0, WM_KEYDOWN,
         VK_NUMPAD0 + 8, 0x00480001},
    };
    HWND window = Open();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Push(Key(window, c.type, c.scancode, c.sym, c.mod, c.repeat));
        const std::vector<MSG> taken = Take();
        // One event gives one message. No WM_CHAR turns up, since Take does not call
        // TranslateMessage.
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].hwnd, window);
        EXPECT_EQ(taken[0].message, c.message);
        EXPECT_EQ(taken[0].wParam, c.virtualKey);
        // The cast drops the upper half of a 64-bit LPARAM, so 0xFFFFFFFFC01E0001 compares equal
        // to 0xC01E0001.
        EXPECT_EQ(static_cast<std::uint32_t>(taken[0].lParam), c.lParam);
        // Sign-extended, so the 32-bit and the pointer-sized views agree.
        EXPECT_EQ(taken[0].lParam, static_cast<LPARAM>(static_cast<std::int32_t>(c.lParam)));
    }
}

TEST_F(EventTranslateTest, MousePointsPackLikeWindowsWithNegativeCoordinates) {
    HWND window = Open();
    Push(Motion(window, -5, -10, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK));
    Push(Motion(window, 639, 479));
    const std::vector<MSG> taken = Take();
    // The two moves stay separate messages and are not merged into the latest one.
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(taken[0].wParam, MK_LBUTTON | MK_RBUTTON);
    // x is the low word and y the high word: -5 is 0xFFFB and -10 is 0xFFF6. The sign of x must
    // not spill into the upper half, or y would be lost.
    EXPECT_EQ(static_cast<std::uint32_t>(taken[0].lParam), 0xFFF6FFFBu);
    const auto lParam32 = static_cast<LONG>(taken[0].lParam);
    EXPECT_EQ(static_cast<SHORT>(lParam32 & 0xFFFF), -5); // the game's x
    EXPECT_EQ(lParam32 >> 16, -10);                       // and y
    EXPECT_EQ(taken[1].lParam, (479 << 16) | 639);
    EXPECT_EQ(taken[1].wParam, 0u);
}

TEST_F(EventTranslateTest, FullScreenPointsMapBackToTheLogicalClient) {
    Register("Full");
    win32_testing::SetDesktopSize(1920, 1080); // 640 x 480 shown as 1440 x 1080 at x 240
    HWND window = CreateWindowExA(0, "Full", "f", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                  nullptr, nullptr, nullptr);
    // The mapping below holds for a full-screen window, so the test stops here if the window is
    // not one.
    ASSERT_TRUE(win32_internal::IsWindowFullScreen(window));
    DrainQueue();
    struct Case {
        int sdlX, sdlY, x, y;
    };
    // The scale is 1080 / 480 = 2.25, and the 240 columns on the left are a bar. x is (sdlX - 240)
    // / 2.25 rounded down: 1679 gives 639.6 and so 639, while 239 gives -0.4 and so -1. Rounding
    // towards zero would put the edge of the bar on pixel 0. Points in the bars are passed on
    // outside the client and not clamped, as 0 becomes -107 and 1919 becomes 746.
    const Case cases[] = {{240, 0, 0, 0},  {960, 540, 320, 240}, {1679, 1079, 639, 479},
                          {239, 0, -1, 0}, {0, 1080, -107, 480}, {1919, 3, 746, 1}};
    for (const Case& c : cases) {
        Push(Motion(window, c.sdlX, c.sdlY));
    }
    const std::vector<MSG> taken = Take();
    ASSERT_EQ(taken.size(), std::size(cases));
    for (std::size_t i = 0; i < taken.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(taken[i].lParam, MAKELPARAM(cases[i].x, cases[i].y));
    }
}

TEST_F(EventTranslateTest, SecondClickIsTheDoubleClickOnlyWithTheClassStyle) {
    struct Case {
        UINT classStyle;
        std::vector<UINT> expected;
    };
    // With CS_DBLCLKS the second press is replaced by WM_LBUTTONDBLCLK, and no extra
    // WM_LBUTTONDOWN comes with it. The third press is a plain one again. Without the style all
    // three are plain.
    const Case cases[] = {
        {CS_DBLCLKS,
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_LBUTTONDOWN,
          WM_LBUTTONUP}},
        {0,
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN,
          WM_LBUTTONUP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classStyle);
        // Open registers the class name "Events" again with another style, so the windows of the
        // round before have to go first.
        win32_testing::ResetWindows();
        HWND window = Open(c.classStyle);
        for (Uint8 clicks = 1; clicks <= 3; ++clicks) {
            Push(Button(window, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, clicks, 10, 20));
            Push(Button(window, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, clicks, 10, 20));
        }
        std::vector<UINT> ids;
        for (const MSG& message : Take()) {
            ids.push_back(message.message);
            EXPECT_EQ(message.lParam, MAKELPARAM(10, 20));
            // The flags describe the state after the event: a press includes its own button, a
            // release no longer does.
            const bool down = message.message != WM_LBUTTONUP;
            EXPECT_EQ(message.wParam, down ? MK_LBUTTON : 0u);
        }
        EXPECT_EQ(ids, c.expected);
    }
}

TEST_F(EventTranslateTest, OtherButtonsAndModifierFlags) {
    HWND window = Open();
    // A mouse event carries no modifier keys and names just its own button. MK_SHIFT and the flags
    // of other held buttons must therefore come from the events pushed earlier.
    Push(Key(window, SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT));
    // A count of 2 makes this a double click at once, although no first press was pushed: SDL's
    // count decides, not a memory of earlier clicks.
    Push(Button(window, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 1, 2));
    Push(Button(window, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1, 2));
    Push(Button(window, SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 1, 2));
    const std::vector<MSG> taken = Take();
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(taken[1].message, WM_RBUTTONDBLCLK);
    EXPECT_EQ(taken[1].wParam, MK_RBUTTON | MK_SHIFT);
    EXPECT_EQ(taken[2].message, WM_MBUTTONDOWN);
    EXPECT_EQ(taken[2].wParam, MK_RBUTTON | MK_MBUTTON | MK_SHIFT);
    EXPECT_EQ(taken[3].message, WM_RBUTTONUP);
    // The right button has just gone up, while the middle one and Shift are still held.
    EXPECT_EQ(taken[3].wParam, MK_MBUTTON | MK_SHIFT);
}

TEST_F(EventTranslateTest, WheelStepsAre120InTheHighWord) {
    HWND window = Open();
    struct Case {
        int y;
        Uint32 direction;
        int delta;
    };
    // One SDL step is 120, and two steps in one event make one message with 240. A flipped
    // direction turns the sign round.
    const Case cases[] = {{1, SDL_MOUSEWHEEL_NORMAL, 120},
                          {-1, SDL_MOUSEWHEEL_NORMAL, -120},
                          {2, SDL_MOUSEWHEEL_NORMAL, 240},
                          {1, SDL_MOUSEWHEEL_FLIPPED, -120}};
    for (const Case& c : cases) {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.windowID = SdlId(window);
        wheel.wheel.y = c.y;
        wheel.wheel.direction = c.direction;
        Push(wheel);
    }
    SDL_Event sideways{};
    sideways.type = SDL_MOUSEWHEEL;
    sideways.wheel.x = 1; // no vertical step: nothing
    Push(sideways);
    const std::vector<MSG> taken = Take();
    ASSERT_EQ(taken.size(), std::size(cases));
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].message, WM_MOUSEWHEEL);
        // HIWORD is unsigned, so -120 arrives as 0xFF88, or 65416. The cast to SHORT restores the
        // sign.
        EXPECT_EQ(static_cast<SHORT>(HIWORD(taken[i].wParam)), cases[i].delta);
    }
}

TEST_F(EventTranslateTest, FocusActivationCloseAndQuit) {
    HWND window = Open();
    EXPECT_TRUE(win32_internal::IsApplicationForeground());
    Push(WindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED)); // already active: nothing
    Push(WindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST));
    // The second loss changes nothing and gives no message; WM_ACTIVATEAPP marks a change of
    // state, not an event.
    Push(WindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST));
    Push(WindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED));
    Push(WindowEvent(window, SDL_WINDOWEVENT_CLOSE));
    // SDL_QUIT names no window. It reaches the open one as WM_CLOSE, just like its close button,
    // so the program can still decide what to do.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (const MSG& message : Take()) {
        seen.emplace_back(message.message, message.wParam);
        EXPECT_EQ(message.hwnd, window);
    }
    const std::vector<std::pair<UINT, WPARAM>> expected{
        {WM_ACTIVATEAPP, FALSE}, {WM_ACTIVATEAPP, TRUE}, {WM_CLOSE, 0}, {WM_CLOSE, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(win32_internal::IsApplicationForeground());
}

TEST_F(EventTranslateTest, OnlySizableWindowsFollowTheWindowManagersSize) {
    Register("Sizes");
    HWND fixed = CreateCaptioned("Sizes", 640, 480);
    // WS_THICKFRAME is what makes this window sizable; the captioned one keeps its size.
    HWND sizable = CreateWindowExA(0, "Sizes", "s", WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 10, 10,
                                   206, 225, nullptr, nullptr, nullptr, nullptr);
    DrainQueue();
    for (HWND window : {fixed, sizable}) {
        SDL_Event size = WindowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED);
        // For a size event data1 and data2 are width and height, for a move they are x and y.
        size.window.data1 = 300;
        size.window.data2 = 200;
        Push(size);
        SDL_Event move = WindowEvent(window, SDL_WINDOWEVENT_MOVED);
        move.window.data1 = -20;
        move.window.data2 = 30;
        Push(move);
    }
    const std::vector<MSG> taken = Take();
    // Four events give three messages, because the size event of the fixed window is dropped. Its
    // move still counts.
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].hwnd, fixed);
    EXPECT_EQ(taken[0].message, WM_MOVE);
    EXPECT_EQ(taken[0].lParam, MAKELPARAM(-20, 30));
    EXPECT_EQ(taken[1].hwnd, sizable);
    EXPECT_EQ(taken[1].message, WM_SIZE);
    EXPECT_EQ(taken[1].lParam, MAKELPARAM(300, 200));
    EXPECT_EQ(taken[2].message, WM_MOVE);
    RECT client{};
    GetClientRect(fixed, &client);
    // The fixed window still reports the size it was created with, while the sizable one has taken
    // over 300 x 200.
    EXPECT_EQ(client.right, 640);
    GetClientRect(sizable, &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);
}

TEST_F(EventTranslateTest, HooksSeeEveryEventInOrderUntilRemoved) {
    HWND window = Open();
    std::vector<Uint32> first;
    std::vector<Uint32> second;
    // The returned hook holds a reference, so the vector must live until the hook is removed.
    // Other event types are left out, because SDL may queue some of its own.
    auto recordInto = [](std::vector<Uint32>& into) {
        return [&into](const SDL_Event& e) {
            if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_JOYBUTTONDOWN ||
                e.type == SDL_MOUSEMOTION) {
                into.push_back(e.type);
            }
        };
    };
    const int a = win32_internal::AddSdlEventHook(recordInto(first));
    const int b = win32_internal::AddSdlEventHook(recordInto(second));
    Push(Key(window, SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_NONE));
    SDL_Event joystick{};
    joystick.type = SDL_JOYBUTTONDOWN; // no message, but the hooks see it
    Push(joystick);
    Push(Motion(window, 3, 4));
    // Both hooks must see the first three events, so they are pumped before the first hook is
    // removed. Left in the queue, they would reach the second hook alone.
    win32_internal::PumpSdlEvents();
    win32_internal::RemoveSdlEventHook(a);
    Push(Key(window, SDL_KEYUP, SDL_SCANCODE_A, SDLK_a, KMOD_NONE));
    // Called for its side effect: PeekMessageA pumps SDL, which brings the key release to the
    // remaining hook.
    Take();
    win32_internal::RemoveSdlEventHook(b);
    EXPECT_EQ(first, (std::vector<Uint32>{SDL_KEYDOWN, SDL_JOYBUTTONDOWN, SDL_MOUSEMOTION}));
    EXPECT_EQ(second,
              (std::vector<Uint32>{SDL_KEYDOWN, SDL_JOYBUTTONDOWN, SDL_MOUSEMOTION, SDL_KEYUP}));
}

} // namespace
