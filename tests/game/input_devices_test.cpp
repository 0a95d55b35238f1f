// The game's controls on the engine's real input devices: keys and a joystick through SDL
// events into DirectInput's state, and Alt+Return read through GetKeyState.

#include <gtest/gtest.h>

#include "frame/app_settings.h"
#include "frame/game_hooks.h"
#include "frame/input.h"
#include "game/input_record.h"
#include "game/key_config.h"
#include "game/state.h"
#include "game/states.h"
#include "platform/dinput/input_fixture.h"

namespace {

class InputDevicesTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        game.Reset();
        SetDefaultKeys(config_);
        game.keyConfig = &config_;
        SetWindowHandle(window_);
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    }
    void TearDown() override {
        DestroyDirectInput();
        if (joystick_ != nullptr) {
            SDL_JoystickClose(joystick_);
            SDL_JoystickDetachVirtual(0);
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        SetWindowHandle(nullptr);
        game.Reset();
        InputTest::TearDown();
    }
    void Frame() {
        UpdateInput();
        game.input = ReadInput(game.input);
    }

    KeyConfig config_{};
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(InputDevicesTest, KeysAndTheFirstJoystickReachTheInputRecord) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 16, 4);
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index);
    ASSERT_NE(joystick_, nullptr);
    config_.keys[kKeyX] = {kBindJoystick, 3};   // button 3
    config_.keys[kKeyUp] = {kBindJoystick, 33}; // the stick up
    ASSERT_EQ(InitializeDirectInput(nullptr), 1);

    Key(SDL_SCANCODE_Z, true);
    Key(SDL_SCANCODE_LEFT, true);
    SDL_JoystickSetVirtualButton(joystick_, 3, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(joystick_, 1, -32768);
    SDL_JoystickUpdate();
    Frame();
    EXPECT_TRUE(IsNewlyPressed(game.input, kInputZ));
    EXPECT_TRUE(IsHeld(game.input, kInputLeft));
    EXPECT_TRUE(IsHeld(game.input, kInputX));
    EXPECT_TRUE(IsHeld(game.input, kInputUp));
    EXPECT_FALSE(IsHeld(game.input, kInputDown));

    Key(SDL_SCANCODE_Z, false);
    SDL_JoystickSetVirtualAxis(joystick_, 1, 0);
    SDL_JoystickUpdate();
    Frame();
    EXPECT_FALSE(IsHeld(game.input, kInputZ));
    EXPECT_EQ(game.input.pairs[kInputZ].prev, 1);
    EXPECT_FALSE(IsHeld(game.input, kInputUp));
    EXPECT_TRUE(IsHeld(game.input, kInputX));
    EXPECT_FALSE(IsNewlyPressed(game.input, kInputLeft)) << "held since the frame before";
}

// The system-key callback takes Alt from GetKeyState: Return with Alt switches the screen and
// cancels a pending soft reset; Return after Alt's release does not switch.
TEST_F(InputDevicesTest, AltReturnSwitchesTheScreenThroughTheSystemKeyCallback) {
    GameInit();
    delete game.keyConfig;
    game.keyConfig = &config_;
    SetWindowMode(1);
    MainLoopState mainLoop;
    game.states[kStateMainLoop] = &mainLoop;
    game.currentState = kStateMainLoop;
    GetKeyState(VK_MENU); // the key state follows the events from here on

    game.softResetRequest = 1;
    Key(SDL_SCANCODE_LALT, true);
    CallMessageCallbacks(WM_SYSKEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(IsWindowMode(), 0);
    EXPECT_EQ(game.softResetRequest, 0);
    Key(SDL_SCANCODE_LALT, false);
    CallMessageCallbacks(WM_SYSKEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(IsWindowMode(), 0);
    EXPECT_EQ(game.currentState, kStateMainLoop);
    game.states[kStateMainLoop] = nullptr;
}

} // namespace
