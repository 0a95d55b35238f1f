// A window class whose procedure records every message, for the window and message tests.
// Runs on SDL's dummy video driver.
#pragma once

#include <cstdlib>
#include <functional>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "win32/sdl_window.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace window_test {

inline std::vector<win32_testing::WindowMessage>& Received() {
    static std::vector<win32_testing::WindowMessage> received;
    return received;
}

// Extra handling for one test, called before DefWindowProcA.
inline std::function<void(HWND, UINT, WPARAM, LPARAM)>& OnMessage() {
    static std::function<void(HWND, UINT, WPARAM, LPARAM)> handler;
    return handler;
}

inline LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Received().push_back(win32_testing::WindowMessage{window, message, wParam, lParam});
    if (OnMessage()) {
        OnMessage()(window, message, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        win32_testing::ResetWindows();
        Received().clear();
        OnMessage() = nullptr;
    }
    void TearDown() override {
        win32_testing::ResetWindows();
        OnMessage() = nullptr;
    }

    static void Register(const char* name, UINT style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW) {
        WNDCLASSA windowClass{};
        windowClass.style = style;
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.lpszClassName = name;
        ASSERT_NE(RegisterClassA(&windowClass), 0);
    }

    // A captioned window whose client is width x height, as the engine sizes it.
    static HWND CreateCaptioned(const char* className, int width, int height) {
        const int outerWidth = width + GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXEDGE) +
                               GetSystemMetrics(SM_CXDLGFRAME);
        const int outerHeight = height + GetSystemMetrics(SM_CYBORDER) +
                                GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYDLGFRAME) +
                                GetSystemMetrics(SM_CYCAPTION);
        return CreateWindowExA(WS_EX_ACCEPTFILES, className, "caption",
                               WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 100, 50,
                               outerWidth, outerHeight, nullptr, nullptr, nullptr, nullptr);
    }

    // The messages received since the last call, and forgets them.
    static std::vector<UINT> TakeMessageIds() {
        std::vector<UINT> ids;
        for (const auto& message : Received()) {
            ids.push_back(message.message);
        }
        Received().clear();
        return ids;
    }

    // Pumps and dispatches every queued message; returns them in order.
    static std::vector<MSG> DrainQueue() {
        std::vector<MSG> taken;
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            taken.push_back(message);
            if (message.message == WM_QUIT) {
                break;
            }
            DispatchMessageA(&message);
        }
        return taken;
    }

    static Uint32 SdlId(HWND window) {
        return SDL_GetWindowID(win32_internal::SdlWindowOf(window));
    }
};

} // namespace window_test
