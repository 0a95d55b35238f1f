// The pad tests' devices: a main window on SDL's dummy driver, the input module started on it
// with the keyboard (and virtual SDL joysticks attached before the start when asked), a log
// and the pad files in a temporary program folder.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <ostream>
#include <string>
#include <vector>

#include "dinput/dinput_testing.h"
#include "formats/pad.h"
#include "frame/app_settings.h"
#include "frame/input.h"
#include "frame/log.h"
#include "frame/pad.h"
#include "frame/pad_record.h"
#include "program_folder.h"
#include "support/file_text.h"
#include "win32/win32.h"

namespace formats::pad {
inline void PrintTo(const Frame& frame, std::ostream* out) {
    *out << "{" << frame.pushed << ", " << frame.released << ", " << frame.held << ", "
         << frame.repeat << "}";
}
} // namespace formats::pad

namespace test_support {

class PadDevicesTest : public testing::Test {
protected:
    void SetUp() override {
        dinput_testing::Reset();
        ASSERT_EQ(SetLogFile("debug.log"), 1);
        StartLogFile();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "PadTest";
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, "PadTest", "Pad", WS_CAPTION, 0, 0, 646, 505, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        SetWindowHandle(window_);
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    }

    void TearDown() override {
        DestroyDirectInput();
        SetPadSettings(0, 0, kDefaultPadRepeatDelay, kDefaultPadRepeatInterval);
        for (SDL_Joystick* joystick : joysticks_) {
            SDL_JoystickClose(joystick);
        }
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
            SDL_JoystickDetachVirtual(i);
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        SetWindowHandle(nullptr);
        DestroyWindow(window_);
        dinput_testing::Reset();
    }

    // A virtual controller with six axes, 16 buttons and four hats; before StartInput.
    SDL_Joystick* AttachJoystick() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 16, 4);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        joysticks_.push_back(joystick);
        return joystick;
    }

    // Starts the input module; pad 0 (with the keyboard) uses `delay` and `interval`.
    void StartInput(int delay = kDefaultPadRepeatDelay, int interval = kDefaultPadRepeatInterval) {
        ASSERT_EQ(InitializeDirectInput(nullptr), 1);
        ASSERT_EQ(SetPadSettings(1, 1, delay, interval), 1);
    }

    static void Key(SDL_Scancode scancode, bool down) {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        SDL_PushEvent(&event);
    }

    // One frame: the window's events, then UpdatePad.
    static void RunFrame() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        UpdatePad();
    }

    // Pad 0's four recorded masks after the last frame.
    static formats::pad::Frame Masks(int pad = 0) {
        const PadRecord* record = GetPadRecord(pad);
        return {record->pushed, record->released, record->held, record->repeat};
    }

    std::string FileBytes(const std::string& name) const {
        return ReadFileBytes(folder_.File(name)).value_or("");
    }

    ProgramFolder folder_;
    HWND window_ = nullptr;
    std::vector<SDL_Joystick*> joysticks_;
};

} // namespace test_support
