// The game's two hooks, GameInit (the settings, before the window exists) and GameMain (the
// state machine over the message pump), and the message callbacks between them.

#include "frame/game_hooks.h"

#include "frame/app_settings.h"
#include "frame/input.h"
#include "frame/log.h"
#include "frame/message_loop.h"
#include "game/hooks.h"
#include "game/key_config.h"
#include "game/new_player.h"
#include "game/sound_lists.h"
#include "game/state.h"
#include "game/states.h"

namespace {

// Game.conf's outcome, kept for the log: GameInit runs before the log may be started (a
// refused second copy must not touch the running copy's log).
int keyConfigValuesRead = -1;

void LogKeyConfigOutcome() {
    if (keyConfigValuesRead < 0) {
        Log("Game.conf : not found, the default keys are used\n");
    } else if (keyConfigValuesRead < kKeyConfigValues) {
        Log("error: Game.conf : %d of %d values read, the rest keep the default keys\n",
            keyConfigValuesRead, kKeyConfigValues);
    }
}

// The current state's answer becomes the current state; nothing before the states exist.
template <typename Call> void ToCurrentState(Call call) {
    State* state = game.states[game.currentState];
    if (state != nullptr) {
        game.currentState = call(*state);
    }
}

} // namespace

std::int32_t MessageCallbackKeyDown(std::uint32_t wParam, std::int32_t /*lParam*/) {
    ToCurrentState([wParam](State& state) { return state.OnKeyDown(static_cast<int>(wParam), 0); });
    return 0;
}

std::int32_t MessageCallbackSysKeyDown(std::uint32_t wParam, std::int32_t /*lParam*/) {
    const int alt = GetKeyState(VK_MENU) < 0 ? 1 : 0;
    ToCurrentState(
        [wParam, alt](State& state) { return state.OnKeyDown(static_cast<int>(wParam), alt); });
    return 0;
}

template <unsigned message>
std::int32_t MessageCallbackMouse(std::uint32_t /*wParam*/, std::int32_t lParam) {
    ToCurrentState([lParam](State& state) {
        return state.OnMouseButton(static_cast<int>(message), MouseX(lParam), MouseY(lParam));
    });
    return 0;
}
template std::int32_t MessageCallbackMouse<WM_LBUTTONDOWN>(std::uint32_t, std::int32_t);
template std::int32_t MessageCallbackMouse<WM_RBUTTONDOWN>(std::uint32_t, std::int32_t);
template std::int32_t MessageCallbackMouse<WM_LBUTTONUP>(std::uint32_t, std::int32_t);
template std::int32_t MessageCallbackMouse<WM_RBUTTONUP>(std::uint32_t, std::int32_t);

std::int32_t MessageCallbackMouseMove(std::uint32_t wParam, std::int32_t lParam) {
    ToCurrentState([wParam, lParam](State& state) {
        return state.OnMouseMove(MouseX(lParam), MouseY(lParam), static_cast<int>(wParam));
    });
    return 0;
}

int GetKeyConfigValuesRead() {
    return keyConfigValuesRead;
}

int GameInit() {
    // The defaults first, so that a short or damaged file keeps them for what it lacks.
    game.keyConfig = new KeyConfig{};
    SetDefaultKeys(*game.keyConfig);
    int valuesRead = 0;
    keyConfigValuesRead =
        LoadKeyConfig(*game.keyConfig, "Game.conf", &valuesRead) ? valuesRead : -1;

    SetApplicationName("Korvath");
    SetScreenSize(640, 480);
    SetFrameRate(60);
    SetShowCursor(0);
    SetShowFps(0);
    SetWindowMode(game.keyConfig->windowed == 1 ? 1 : 0);

    AddMessageCallback(WM_KEYDOWN, &MessageCallbackKeyDown);
    AddMessageCallback(WM_SYSKEYDOWN, &MessageCallbackSysKeyDown);
    AddMessageCallback(WM_LBUTTONDOWN, &MessageCallbackMouse<WM_LBUTTONDOWN>);
    AddMessageCallback(WM_RBUTTONDOWN, &MessageCallbackMouse<WM_RBUTTONDOWN>);
    AddMessageCallback(WM_LBUTTONUP, &MessageCallbackMouse<WM_LBUTTONUP>);
    AddMessageCallback(WM_RBUTTONUP, &MessageCallbackMouse<WM_RBUTTONUP>);
    AddMessageCallback(WM_MOUSEMOVE, &MessageCallbackMouseMove);

    SetUseFlags(kUseGraphics | kUseInput | kUseSound);
    SetLogFile("debug.log");
    SetShowStartupText(0);
    return 0;
}

void GameMain(int /*argc*/, char** /*argv*/) {
    LogKeyConfigOutcome();
    // Until the save tables are read (and wherever one is missing or damaged), a new player's.
    SetNewPlayerProgress();
    CreateSoundLists();
    game.states[kStatePrepareResource] = new PrepareResourceState();
    game.states[kStateMainLoop] = new MainLoopState();
    game.states[kStateFinalize] = new FinalizeState();
    game.currentState = kStatePrepareResource;

    while (MessageLoop() != 0) {
        game.currentState = game.states[game.currentState]->Run();
    }

    for (State*& state : game.states) {
        delete state;
        state = nullptr;
    }
    delete game.keyConfig;
    game.keyConfig = nullptr;
    DeleteSoundLists();
}
