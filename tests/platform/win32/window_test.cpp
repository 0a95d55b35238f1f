/*
 * Drives the Win32 window calls on top of SDL and checks both sides: the messages and return
 * values a program sees, and the state of the SDL window behind them. Windows of the registered
 * classes mostly run the fixture's RecordingProc, so a test clears the record, acts, and compares
 * what arrived. OnMessage lets a test look at state from inside a message. The testing hooks fix
 * the desktop size and force failures; a forced failure must be switched off again before the next
 * call that should succeed. The last test covers COM and timer calls and needs no window.
 */
#include <cstdlib>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "win32/sdl_window.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"
#include "window_fixture.h"

namespace {

using window_test::Received;
using window_test::WindowTest;

// "デバッグ" in CP932 and in UTF-8.
constexpr const char* kDebugCp932 = "\x83\x66\x83\x6F\x83\x62\x83\x4F";
constexpr const char* kDebugUtf8 = "デバッグ";

TEST_F(WindowTest, CreationSendsCreateSizeAndMoveBeforeReturning) {
    Register("Korvath");
    HWND seenInCreate = nullptr;
    const CREATESTRUCTA* create = nullptr;
    int createX = 0;
    // Runs inside CreateCaptioned, before the caller has the handle. x is copied out here because
    // the structure behind lParam belongs to the sender and should not be read after the message.
    window_test::OnMessage() = [&](HWND window, UINT message, WPARAM, LPARAM lParam) {
        if (message == WM_CREATE) {
            seenInCreate = window;
            create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            createX = create->x;
        }
    };
    HWND window = CreateCaptioned("Korvath", 640, 480);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(seenInCreate, window);
    // The x that CreateCaptioned passes for the outer window.
    EXPECT_EQ(createX, 100);
    const std::vector<UINT> ids = TakeMessageIds();
    // Guards the indexing below; further messages may follow these three.
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(ids[0], WM_CREATE);
    EXPECT_EQ(ids[1], WM_SIZE);
    EXPECT_EQ(ids[2], WM_MOVE);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & static_cast<LONG>(WS_VISIBLE),
              static_cast<LONG>(WS_VISIBLE));
}

TEST_F(WindowTest, FailuresOfRegistrationAndCreation) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = window_test::RecordingProc;
    windowClass.lpszClassName = "Twice";
    EXPECT_NE(RegisterClassA(&windowClass), 0);
    EXPECT_EQ(RegisterClassA(&windowClass), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    windowClass.lpszClassName = "Refused";
    // The name is new and the class is valid, so only the forced failure can explain the 0.
    win32_testing::SetRegisterClassFails(true);
    EXPECT_EQ(RegisterClassA(&windowClass), 0);
    win32_testing::SetRegisterClassFails(false);

    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);

    win32_testing::SetCreateWindowFails(true);
    EXPECT_EQ(CreateCaptioned("Twice", 64, 48), nullptr);
    EXPECT_TRUE(Received().empty()); // not even WM_CREATE
    win32_testing::SetCreateWindowFails(false);
    // Also shows that creation works again once the forced failure is off.
    EXPECT_NE(CreateCaptioned("twice", 64, 48), nullptr); // class names ignore letter case
}

TEST_F(WindowTest, CreateReturningMinusOneDestroysTheWindow) {
    WNDCLASSA windowClass{};
    // A procedure of its own, since RecordingProc passes WM_CREATE on and cannot answer -1.
    windowClass.lpfnWndProc = [](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
        return message == WM_CREATE ? -1 : 0;
    };
    windowClass.lpszClassName = "Refusing";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    EXPECT_EQ(CreateWindowExA(0, "Refusing", "x", WS_CAPTION, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    // The refused window must leave no SDL window behind either.
    EXPECT_EQ(win32_internal::MainSdlWindow(), nullptr);
}

TEST_F(WindowTest, OuterSizeMinusTheFrameMetricsIsTheClientAndTheSdlWindowSize) {
    Register("Frame");
    HWND window = CreateCaptioned("Frame", 640, 480);
    ASSERT_NE(window, nullptr);
    EXPECT_GT(GetSystemMetrics(SM_CYCAPTION), 0);
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    // CreateCaptioned added the frame metrics to 640 x 480, so the client has to come out at
    // exactly that size again.
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 480);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(win32_internal::SdlWindowOf(window), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_FALSE(win32_internal::IsWindowFullScreen(window));

    // A menu adds SM_CYMENU to the frame.
    HMENU fakeMenu = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(0x1234));
    // The literal 6 is the frame without caption and menu, on both axes. With those two metrics
    // added to the height, a 100 x 100 client remains.
    HWND withMenu =
        CreateWindowExA(0, "Frame", "m", WS_CAPTION, 0, 0, 100 + 6,
                        100 + 6 + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU),
                        nullptr, fakeMenu, nullptr, nullptr);
    ASSERT_TRUE(GetClientRect(withMenu, &client));
    EXPECT_EQ(client.right, 100);
    EXPECT_EQ(client.bottom, 100);
}

TEST_F(WindowTest, ScreenMetricsFollowTheDesktop) {
    // A fixed desktop makes the expected numbers independent of the machine.
    win32_testing::SetDesktopSize(1920, 1080);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    RECT desktop{};
    ASSERT_TRUE(GetClientRect(GetDesktopWindow(), &desktop));
    EXPECT_EQ(desktop.right, 1920);
    EXPECT_EQ(desktop.bottom, 1080);
    // ShowWindow returns whether the window was visible before, and the desktop is.
    EXPECT_TRUE(ShowWindow(GetDesktopWindow(), SW_SHOW));
}

TEST_F(WindowTest, BarePopupAtOriginIsScaledDesktopFullScreen) {
    Register("Full");
    win32_testing::SetDesktopSize(1920, 1080);
    HWND window = CreateWindowExA(0, "Full", "f", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(win32_internal::IsWindowFullScreen(window));
    EXPECT_NE(SDL_GetWindowFlags(win32_internal::SdlWindowOf(window)) &
                  SDL_WINDOW_FULLSCREEN_DESKTOP,
              0u);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 640); // the logical client keeps its size
    EXPECT_EQ(client.bottom, 480);
    win32_internal::Viewport viewport;
    ASSERT_TRUE(win32_internal::GetWindowViewport(window, &viewport));
    // The scale is the smaller of 1920 / 640 = 3 and 1080 / 480 = 2.25. That makes the picture 640
    // * 2.25 = 1440 wide, and half of the remaining 480 columns gives the 240 on the left.
    EXPECT_EQ(viewport.x, 240); // 4:3 letterboxed into 16:9
    EXPECT_EQ(viewport.y, 0);
    EXPECT_EQ(viewport.width, 1440);
    EXPECT_EQ(viewport.height, 1080);

    // The engine's switch to a window: style, size, then a centred place.
    SetWindowLongA(window, GWL_STYLE,
                   static_cast<LONG>(WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
    // The style comes first because it decides how much frame is taken off the outer size. With a
    // caption that is 6 by 25, so 646 x 505 leaves a 640 x 480 client.
    SetWindowPos(window, nullptr, 0, 0, 646, 505, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
    // Centres the outer window: (1920 - 646) / 2 = 637, and (1080 - 505) / 2 rounds down to 287.
    // SWP_NOSIZE makes the two zeros after them meaningless.
    SetWindowPos(window, HWND_NOTOPMOST, 637, 287, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE);
    EXPECT_FALSE(win32_internal::IsWindowFullScreen(window));
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(win32_internal::SdlWindowOf(window), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    // And back: WS_VISIBLE alone at (0, 0) with the screen size.
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_VISIBLE));
    // Without a caption there is no frame to take off, so outer and client size are both 640 x
    // 480.
    SetWindowPos(window, nullptr, 0, 0, 640, 480, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE);
    EXPECT_TRUE(win32_internal::IsWindowFullScreen(window));
}

TEST_F(WindowTest, StyleChangeIsAnnouncedBeforeAndAfter) {
    Register("Style");
    HWND window = CreateCaptioned("Style", 64, 48);
    // Drops the creation messages, so that the comparison below holds only the style change.
    Received().clear();
    DWORD styleDuringChanging = 0;
    DWORD styleDuringChanged = 0;
    STYLESTRUCT seen{};
    window_test::OnMessage() = [&](HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_STYLECHANGING || message == WM_STYLECHANGED) {
            // GWL_STYLE is negative and wParam unsigned, so the value goes back through the signed
            // type before it is compared.
            EXPECT_EQ(static_cast<int>(static_cast<LPARAM>(wParam)), GWL_STYLE);
            // Copied, since the sender's structure need not outlive the message.
            seen = *reinterpret_cast<const STYLESTRUCT*>(lParam);
            (message == WM_STYLECHANGING ? styleDuringChanging : styleDuringChanged) =
                static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE));
        }
    };
    const DWORD old = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    // The return value is the style before the change.
    EXPECT_EQ(static_cast<DWORD>(SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_VISIBLE))),
              old);
    EXPECT_EQ(TakeMessageIds(), (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
    EXPECT_EQ(seen.styleOld, old);
    EXPECT_EQ(seen.styleNew, WS_VISIBLE);
    // The window reports the old style during the first message and the new one during the second,
    // so a handler can compare the two states.
    EXPECT_EQ(styleDuringChanging, old);
    EXPECT_EQ(styleDuringChanged, WS_VISIBLE);
}

TEST_F(WindowTest, SetWindowPosReportsOnlyWhatChanged) {
    Register("Pos");
    HWND window = CreateCaptioned("Pos", 64, 48);
    Received().clear();
    // The window was at (100, 50) and SWP_NOSIZE ignores the zero size, so a move is all there is
    // to report.
    SetWindowPos(window, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].message, WM_MOVE);
    // x is in the low word and y in the high word, here the very position that was passed in.
    EXPECT_EQ(Received()[0].lParam, MAKELPARAM(10, 20));
    Received().clear();
    SetWindowPos(window, nullptr, 0, 0, 106, 125, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].message, WM_SIZE);
    // WM_SIZE carries the client size: 106 - 6 and 125 - 25.
    EXPECT_EQ(Received()[0].lParam, MAKELPARAM(100, 100));
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, 10);
    // The left edge of 10 from the earlier move plus the outer width of 106.
    EXPECT_EQ(outer.right, 116);
}

TEST_F(WindowTest, DestroySendsDestroyOnceAndDropsQueuedMessages) {
    Register("Gone");
    HWND window = CreateCaptioned("Gone", 64, 48);
    // One message for the window and one for the thread, so that the end of the test can tell
    // which of them destruction removes.
    PostMessageA(window, WM_USER, 1, 2);
    PostMessageA(nullptr, WM_USER + 1, 0, 0);
    // Clears only what the procedure has received; the two posted messages are still queued.
    Received().clear();
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_EQ(TakeMessageIds(), std::vector<UINT>{WM_DESTROY});
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
    MSG message{};
    EXPECT_EQ(GetMessageA(&message, window, 0, 0), -1); // no endless wait for a lost window
    const std::vector<MSG> left = DrainQueue();
    ASSERT_EQ(left.size(), 1u); // only the thread message stays
    EXPECT_EQ(left[0].message, WM_USER + 1u);
}

TEST_F(WindowTest, CaptionIsCp932InsideAndUtf8ForSdl) {
    Register("Text");
    HWND window = CreateCaptioned("Text", 64, 48);
    ASSERT_TRUE(SetWindowTextA(window, kDebugCp932));
    EXPECT_STREQ(SDL_GetWindowTitle(win32_internal::SdlWindowOf(window)), kDebugUtf8);
    char buffer[5];
    // The buffer holds 5 bytes: 4 of text, here two double-byte characters, and the terminator.
    // The return value leaves the terminator out.
    EXPECT_EQ(GetWindowTextA(window, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer), std::string(kDebugCp932, 4)); // cut and terminated
    char whole[64];
    // Lengths are in bytes, so four characters count as 8.
    EXPECT_EQ(GetWindowTextA(window, whole, sizeof whole), 8);
    EXPECT_STREQ(whole, kDebugCp932);
    EXPECT_EQ(win32_testing::FindWindowByText(kDebugCp932), window);
}

TEST_F(WindowTest, CursorShowsWhileTheCounterIsNotNegative) {
    Register("Cursor");
    ASSERT_NE(CreateCaptioned("Cursor", 64, 48), nullptr);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // The counter starts at 0 and the call returns its new value. Two hides take it to -2, so one
    // show is not enough: the cursor comes back only when the second reaches 0.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_EQ(win32_testing::CursorDisplayCount(), 0);
}

TEST_F(WindowTest, ShowAndUpdatePaintOnce) {
    Register("Paint");
    HWND window = CreateWindowExA(0, "Paint", "p", WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    Received().clear();
    EXPECT_TRUE(UpdateWindow(window)); // hidden: nothing to paint
    // The return value tells the visibility before the call: first hidden, then already shown.
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    EXPECT_TRUE(ShowWindow(window, SW_SHOW));
    EXPECT_TRUE(UpdateWindow(window));
    // The first update after showing has painted, so this one finds nothing to do and the record
    // holds a single WM_PAINT.
    EXPECT_TRUE(UpdateWindow(window));
    EXPECT_EQ(TakeMessageIds(), std::vector<UINT>{WM_PAINT});
    EXPECT_NE(SDL_GetWindowFlags(win32_internal::SdlWindowOf(window)) & SDL_WINDOW_SHOWN, 0u);
    EXPECT_TRUE(ShowWindow(window, SW_HIDE));
    EXPECT_EQ(SDL_GetWindowFlags(win32_internal::SdlWindowOf(window)) & SDL_WINDOW_SHOWN, 0u);
}

TEST_F(WindowTest, ListBoxKeepsLinesInMemory) {
    HWND list = CreateWindowExA(0, "LISTBOX", "DebugWindow",
                                WS_VISIBLE | WS_CAPTION | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0,
                                320, 320, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    // The list box is a window to Win32 callers, but no SDL window stands behind it.
    EXPECT_EQ(win32_internal::SdlWindowOf(list), nullptr);
    // LB_ADDSTRING returns the index of the new line, hence 0 here and 1 for the next.
    EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("first")), 0);
    EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kDebugCp932)), 1);
    EXPECT_EQ(SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 1, 0), 8);
    char text[16] = {};
    EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), 8);
    EXPECT_STREQ(text, kDebugCp932);
    // Two lines have indexes 0 and 1, so 2 is just past the end.
    EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text)), LB_ERR);
    EXPECT_EQ(win32_testing::ListBoxLines(list), (std::vector<std::string>{"first", kDebugCp932}));
    EXPECT_EQ(SendMessageA(list, LB_RESETCONTENT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
    SendMessageA(list, WM_CLOSE, 0, 0);
    // WM_CLOSE destroys the list box during the send, without the queue being pumped.
    EXPECT_FALSE(IsWindow(list));
}

TEST_F(WindowTest, ListBoxEchoesToStderrOnRequest) {
    setenv("VELKAN_DEBUG_WINDOW", "stderr", 1);
    HWND list = CreateWindowExA(0, "ListBox", "DebugWindow", WS_CAPTION, 0, 0, 320, 320, nullptr,
                                nullptr, nullptr, nullptr);
    // Unset before a line is added, yet the echo is still expected: the setting has to be taken up
    // at creation. This also keeps it away from later tests.
    unsetenv("VELKAN_DEBUG_WINDOW");
    testing::internal::CaptureStderr();
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kDebugCp932));
    OutputDebugStringA("plain\n");
    const std::string written = testing::internal::GetCapturedStderr();
    // A list box line gets the caption as prefix, is turned into UTF-8 and ends with a newline.
    // The debug string goes out unchanged, with only the newline it brought.
    EXPECT_EQ(written, std::string("[DebugWindow] ") + kDebugUtf8 + "\nplain\n");
}

TEST(ComTest, InitialisationCountsPerThread) {
    // S_OK marks a thread's first initialisation and S_FALSE a repeated one; both need a matching
    // CoUninitialize.
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    HRESULT onOtherThread = -1;
    std::thread([&onOtherThread] {
        onOtherThread = CoInitialize(nullptr);
        CoUninitialize();
    }).join();
    // S_OK although the main thread has already initialised twice, so the count is not shared.
    EXPECT_EQ(onOtherThread, S_OK);
    CoUninitialize();
    CoUninitialize();
    CoUninitialize(); // one too many is harmless
    // S_OK again shows that the surplus call did not push the count below zero.
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR); // without a begin, too
}

} // namespace
