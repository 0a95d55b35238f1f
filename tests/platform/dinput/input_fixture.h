// A headless window and SDL event injection for the input layer's tests.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include "dinput/dinput.h"
#include "dinput/dinput_testing.h"
#include "win32/sdl_window.h"
#include "win32/win32.h"

// Gives input tests a visible window and a way to feed SDL events to the input layer. Key and
// Focus fill in an event addressed to that window; Pump queues it and runs the event pump at once,
// so it has been handled when the call returns. SetUp resets the layer's test state before it
// reports the focus, and TearDown resets it again so that nothing carries over to the next test.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win32_internal::EnsureSdlVideo());
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "InputTest";
        RegisterClassA(&windowClass); // a repeat in the same process fails harmlessly
        window_ = CreateWindowExA(0, "InputTest", "input", WS_POPUP | WS_VISIBLE, kWindowX,
                                  kWindowY, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        dinput_testing::Reset();
        Focus(true); // the application starts active; an earlier test may have left it not
    }

    void TearDown() override {
        // A test may have destroyed the window itself, so the handle is checked first.
        if (IsWindow(window_)) {
            DestroyWindow(window_);
        }
        dinput_testing::Reset();
    }

    static void Pump(SDL_Event event) {
        SDL_PushEvent(&event);
        win32_internal::PumpSdlEvents();
    }

    void Key(SDL_Scancode scancode, bool down, bool repeat = false) const {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(win32_internal::SdlWindowOf(window_));
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        // An auto-repeat is a further key-down event with this field set to 1.
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        Pump(event);
    }

    void Focus(bool gained) const {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(win32_internal::SdlWindowOf(window_));
        event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        Pump(event);
    }

    // A created and initialised DirectInput object.
    static IDirectInput8A* CreateDirectInput() {
        LPVOID object = nullptr;
        if (CoCreateInstance(CLSID_DirectInput8, nullptr, CLSCTX_ALL, IID_IDirectInput8A,
                             &object) != DI_OK) {
            return nullptr;
        }
        auto* input = static_cast<IDirectInput8A*>(object);
        if (input->Initialize(nullptr, DIRECTINPUT_VERSION) != DI_OK) {
            // The object already exists here, so its reference must be given back before returning
            // null. On success the reference passes to the caller, who has to release it.
            input->Release();
            return nullptr;
        }
        return input;
    }

    static constexpr int kWindowX = 100;
    static constexpr int kWindowY = 50;
    HWND window_ = nullptr;
};
