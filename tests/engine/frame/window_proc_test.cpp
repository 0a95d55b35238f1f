/*
 * Hands window messages to WindowProc, mostly by calling it directly, and reads the effect back
 * through the getters of the frame modules. Messages whose effect is one or two values are rows of
 * a table run by a single parameterized test; sequences of messages have tests of their own.
 * Window handle, screen size, active flag and thread suspension are state of the whole process, so
 * the table test sets them before the message and puts them back afterwards. Tests that register
 * message callbacks run in a child process, which keeps their callbacks away from the other tests.
 */
#include "frame/window_proc.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "frame/app_settings.h"
#include "frame/ime.h"
#include "frame/input.h"
#include "frame/thread_manager.h"
#include "support/child_process.h"
#include "support/game_hooks.h"
#include "win32/win32_testing.h"

namespace {

// A window of a class of its own whose procedure is WindowProc, kept as the main window.
HWND CreateTestWindow() {
    // The classes are not unregistered here, and RegisterClassA refuses a name already in use, so
    // each call takes a new number: WindowProcTest1, WindowProcTest2 and so on. The pointer into
    // the vector is used only within this call, before another push_back can move the strings.
    static int classNumber = 0;
    static std::vector<std::string> classNames;
    classNames.push_back("WindowProcTest" + std::to_string(++classNumber));
    WNDCLASSA windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.lpszClassName = classNames.back().c_str();
    if (RegisterClassA(&windowClass) == 0) {
        return nullptr;
    }
    // WM_CREATE reaches WindowProc inside this call, before SetWindowHandle has made the window
    // the main one. If creation fails, null is stored as the main window and returned, and the
    // callers' ASSERT_NE stops the test.
    const HWND window = CreateWindowExA(0, windowClass.lpszClassName, "test", WS_POPUP | WS_CAPTION,
                                        100, 100, 640, 480, nullptr, nullptr, nullptr, nullptr);
    SetWindowHandle(window);
    return window;
}

// Serves for sizes too: ScreenSize puts the width in x and the height in y.
struct Position {
    int x;
    int y;
};

Position WindowPosition() {
    Position position{};
    GetWindowPosition(&position.x, &position.y);
    return position;
}

Position ScreenSize() {
    Position size{};
    GetScreenSize(&size.x, &size.y);
    return size;
}

// Left, top, right, bottom: 330 - 10 gives a width of 320 and 260 - 20 a height of 240. It is a
// global because the table rows keep its address in lParam.
RECT g_sizingRect = {10, 20, 330, 260};

// One message and its expected effect. The resizable setting is applied before the message is
// sent, and check runs after it while the window still exists.
struct ProcCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int resizable;
    std::function<void(HWND window)> check;
};

// Test names and failure messages show the row by its name.
void PrintTo(const ProcCase& row, std::ostream* out) {
    *out << row.name;
}

void ExpectScreenSize(int width, int height) {
    EXPECT_EQ(ScreenSize().x, width);
    EXPECT_EQ(ScreenSize().y, height);
}

const ProcCase kProcCases[] = {
    {"MoveSignExtendsBothHalves", WM_MOVE, 0, static_cast<LPARAM>(0xFFF6000A), 0,
     [](HWND) {
         // 0xFFF6000A holds x in the low word, 0x000A = 10, and y in the high word, 0xFFF6, which
         // is 65526 unsigned but -10 as a signed 16-bit value.
         EXPECT_EQ(WindowPosition().x, 10);
         EXPECT_EQ(WindowPosition().y, -10);
     }},
    {"SizeIgnoredUnlessResizable", WM_SIZE, 0, MAKELPARAM(800, 600), 0,
     [](HWND) { ExpectScreenSize(640, 480); }},
    {"SizeFollowedWhenResizable", WM_SIZE, 0, MAKELPARAM(800, 600), 1,
     [](HWND) { ExpectScreenSize(800, 600); }},
    {"SizingIgnoredUnlessResizable", WM_SIZING, 0, reinterpret_cast<LPARAM>(&g_sizingRect), 0,
     [](HWND) { ExpectScreenSize(640, 480); }},
    {"SizingTakesTheDraggedRectangle", WM_SIZING, 0, reinterpret_cast<LPARAM>(&g_sizingRect), 1,
     [](HWND) { ExpectScreenSize(320, 240); }},
    {"StyleChangedTakesTheClientWhenResizable", WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), 0,
     1,
     [](HWND window) {
         // A failed ASSERT_TRUE leaves only this lambda, so the restoring steps of the test still
         // run.
         RECT client{};
         ASSERT_TRUE(GetClientRect(window, &client));
         ExpectScreenSize(client.right - client.left, client.bottom - client.top);
         EXPECT_NE(ScreenSize().x, 1); // the client is not the marker size set before
     }},
    {"StyleChangedIgnoredUnlessResizable", WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), 0, 0,
     [](HWND) { ExpectScreenSize(1, 1); }},
    {"DeactivationSuspendsTheThreads", WM_ACTIVATEAPP, 0, 0, 0,
     [](HWND) {
         // The test sets the application active and resumes the threads beforehand, so both values
         // must come from the message.
         EXPECT_EQ(IsApplicationActive(), 0);
         EXPECT_EQ(AreAllThreadsSuspended(), 1);
     }},
    {"PaintRunsAFrameWhenResizable", WM_PAINT, 0, 0, 1,
     [](HWND) { EXPECT_EQ(test_support::GameMainCalls(), 1); }},
    {"PaintRunsNothingOtherwise", WM_PAINT, 0, 0, 0,
     [](HWND) { EXPECT_EQ(test_support::GameMainCalls(), 0); }},
};

class WindowProcTableTest : public testing::TestWithParam<ProcCase> {};

TEST_P(WindowProcTableTest, HandlesTheMessage) {
    const ProcCase& row = GetParam();
    const HWND window = CreateTestWindow();
    ASSERT_NE(window, nullptr);
    test_support::SetGameScript({});
    // Set after the window exists, so messages sent during its creation cannot disturb the
    // starting values.
    SetResizableWindow(row.resizable);
    SetApplicationActive(1);
    ResumeAllThreads();
    // Marker sizes that no message of the table gives.
    SetScreenSize(row.message == WM_STYLECHANGED ? 1 : 640,
                  row.message == WM_STYLECHANGED ? 1 : 480);

    WindowProc(window, row.message, row.wParam, row.lParam);
    row.check(window);

    // Without these steps a row would leak into the next test: the deactivation row, for one,
    // leaves the threads suspended and the application inactive.
    SetResizableWindow(0);
    SetScreenSize(640, 480);
    SetApplicationActive(1);
    ResumeAllThreads();
    DestroyWindow(window);
}

// The row name becomes the last part of the test name, so it must be unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(Messages, WindowProcTableTest, testing::ValuesIn(kProcCases),
                         [](const testing::TestParamInfo<ProcCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(WindowProcTest, ActivationResumesWhatDeactivationSuspended) {
    const HWND window = CreateTestWindow();
    ASSERT_NE(window, nullptr);
    WindowProc(window, WM_ACTIVATEAPP, 0, 0);
    // The second deactivation shows that suspension is not counted: one activation is enough to
    // resume after two of them.
    WindowProc(window, WM_ACTIVATEAPP, 0, 0);
    WindowProc(window, WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(IsApplicationActive(), 1);
    EXPECT_EQ(AreAllThreadsSuspended(), 0);
    DestroyWindow(window);
}

TEST(WindowProcTest, InputMessagesReachTheInputAndImeModules) {
    const HWND window = CreateTestWindow();
    ASSERT_NE(window, nullptr);
    // The wheel is compared as a difference, so movement left from earlier tests does not matter.
    MouseState before{};
    GetMouseState(&before);
    InitializeIme();

    WindowProc(window, WM_MOUSEWHEEL, 0xFF880000, 0); // high word -120: one step back
    // The shift flag sits in the low word and must not enter the distance: -120 + 240 leaves the
    // 120 expected below.
    WindowProc(window, WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, 240), 0);
    WindowProc(window, WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(5, 5));
    WindowProc(window, WM_CHAR, 'a', 0);
    WindowProc(window, WM_CHAR, 'b', 0);
    // Character 8 is backspace: it removes the 'b', so "a" remains.
    WindowProc(window, WM_CHAR, 8, 0);
    UpdateInput();

    MouseState after{};
    GetMouseState(&after);
    EXPECT_EQ(after.wheel - before.wheel, 120);
    EXPECT_EQ(after.doubleClickRight, 1);
    EXPECT_EQ(after.doubleClickLeft, 0);
    EXPECT_EQ(after.doubleClickMiddle, 0);
    ASSERT_NE(GetImeContext(), nullptr);
    char typed[8] = {};
    GetImeInputText(typed, sizeof typed);
    EXPECT_STREQ(typed, "a");
    ReleaseIme();
    DestroyWindow(window);
}

std::vector<std::string> g_trace;

TEST(WindowProcTest, CallbacksRunInRegistrationOrderAndCannotStopTheDefault) {
    // The callback table lasts the whole process: a child of its own.
    EXPECT_EQ(test_support::RunInChildProcess([] {
                  AddMessageCallback(WM_KEYDOWN, [](DWORD wParam, LONG lParam) -> LONG {
                      g_trace.push_back("first " + std::to_string(wParam) + " " +
                                        std::to_string(lParam));
                      return 1;
                  });
                  // Registered between the two WM_KEYDOWN callbacks, to show that a callback for
                  // another message is skipped without disturbing their order.
                  AddMessageCallback(WM_KEYUP, [](DWORD, LONG) -> LONG {
                      g_trace.push_back("keyup");
                      return 0;
                  });
                  AddMessageCallback(WM_KEYDOWN, [](DWORD, LONG) -> LONG {
                      g_trace.push_back("second");
                      return 1;
                  });
                  AddMessageCallback(WM_CLOSE, [](DWORD, LONG) -> LONG {
                      // Records whether the main window handle is already cleared when the
                      // callback runs; the test expects that it is.
                      g_trace.push_back(GetWindowHandle() == nullptr ? "close, no handle"
                                                                     : "close, handle");
                      return 1;
                  });
                  const HWND window = CreateTestWindow();
                  ASSERT_NE(window, nullptr);
                  // Recording starts after the window is created, so its creation messages are not
                  // among the calls and exactly one is expected.
                  win32_testing::RecordDefWindowProc(true);

                  // 'A' is 65, and 0x001E0001 is 30 x 65536 + 1 = 1966081, the numbers in the
                  // trace.
                  WindowProc(window, WM_KEYDOWN, 'A', 0x001E0001);
                  EXPECT_EQ(g_trace, (std::vector<std::string>{"first 65 1966081", "second"}));
                  const auto defaults = win32_testing::DefWindowProcCalls();
                  ASSERT_EQ(defaults.size(), 1u);
                  EXPECT_EQ(defaults[0].window, window);
                  EXPECT_EQ(defaults[0].message, WM_KEYDOWN);
                  EXPECT_EQ(defaults[0].wParam, static_cast<WPARAM>('A'));
                  EXPECT_EQ(defaults[0].lParam, 0x001E0001);
                  win32_testing::RecordDefWindowProc(false);

                  // The callback's result is ignored: the default procedure still destroys
                  // the window.
                  g_trace.clear();
                  WindowProc(window, WM_CLOSE, 0, 0);
                  EXPECT_EQ(g_trace, (std::vector<std::string>{"close, no handle"}));
                  EXPECT_FALSE(IsWindow(window));
              }),
              0);
}

TEST(WindowProcTest, CloseDestroysOnceShowsTheCursorAndQuitsOnce) {
    EXPECT_EQ(test_support::RunInChildProcess([] {
                  static int destroys = 0;
                  // Must come before CreateTestWindow, because the cursor is hidden during
                  // WM_CREATE.
                  SetShowCursor(0);
                  AddMessageCallback(WM_DESTROY, [](DWORD, LONG) -> LONG {
                      ++destroys;
                      return 0;
                  });
                  const HWND window = CreateTestWindow();
                  ASSERT_NE(window, nullptr);
                  EXPECT_EQ(win32_testing::CursorDisplayCount(), -1); // hidden by WM_CREATE

                  // SendMessageA returns only when the procedure has finished, so the results can
                  // be checked at once.
                  SendMessageA(window, WM_CLOSE, 0, 0);

                  EXPECT_EQ(GetWindowHandle(), nullptr);
                  EXPECT_EQ(AreAllThreadsSuspended(), 1);
                  EXPECT_EQ(destroys, 2); // ours, then the default procedure's
                  EXPECT_FALSE(IsWindow(window));
                  // Shown again exactly once: the counter is back at 0.
                  EXPECT_EQ(win32_testing::CursorDisplayCount(), 0);
                  int quits = 0;
                  MSG message{};
                  // WM_QUIT belongs to no window, so the filter must be null to receive it.
                  // PM_REMOVE takes each message out, which lets the loop end.
                  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                      quits += message.message == WM_QUIT ? 1 : 0;
                  }
                  EXPECT_EQ(quits, 1);
              }),
              0);
}

TEST(WindowProcTest, TheSixtyFifthCallbackIsRefusedAndTheFirstSixtyFourStayInForce) {
    EXPECT_EQ(test_support::RunInChildProcess([] {
                  static int calls = 0;
                  for (int i = 0; i < kMaxMessageCallbacks; ++i) {
                      ASSERT_EQ(AddMessageCallback(WM_USER + 7,
                                                   [](DWORD, LONG) -> LONG {
                                                       ++calls;
                                                       return 0;
                                                   }),
                                1);
                  }
                  EXPECT_EQ(AddMessageCallback(WM_USER + 7,
                                               [](DWORD, LONG) -> LONG {
                                                   // The large step makes a wrongly accepted callback
                                                   // visible: run in addition to the 64 it would give
                                                   // 1064, and in place of one of them 1063.
                                                   calls += 1000;
                                                   return 0;
                                               }),
                            0);
                  // One call runs the whole table, as all entries are for the same message; no
                  // window is needed for it.
                  WindowProc(nullptr, WM_USER + 7, 0, 0);
                  EXPECT_EQ(calls, kMaxMessageCallbacks);
              }),
              0);
}

} // namespace
