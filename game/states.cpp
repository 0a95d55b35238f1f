/*
 * Each handler answers with a state index: the object's own id to stay, or a target passed through
 * ChangeTo, which first zeroes this object's frame count. Stay alone advances that count, so a Run
 * that ends in Stay can tell its frames apart.
 */
#include "game/states.h"

#include "app/screen_mode.h"
#include "frame/app_settings.h"
#include "game/state.h"

State::State(std::int32_t stateId) : id(stateId), frameCount(0) {}

State::~State() = default;

int State::GetId() {
    return id;
}

int State::Stay() {
    frameCount = static_cast<std::int16_t>(frameCount + 1);
    return id;
}

int State::ChangeTo(int next) {
    frameCount = 0;
    return next;
}

int State::OnKeyDown(int virtualKey, int /*alt*/) {
    if (virtualKey == kKeyEscape) {
        return ChangeTo(kStateFinalize);
    }
    return GetId();
}

int State::OnMouseButton(int /*message*/, int /*x*/, int /*y*/) {
    return GetId();
}

int State::OnMouseMove(int /*x*/, int /*y*/, int /*keyFlags*/) {
    return GetId();
}

PrepareResourceState::PrepareResourceState() : State(kStatePrepareResource) {}

MainLoopState::MainLoopState() : State(kStateMainLoop) {}

int MainLoopState::OnKeyDown(int virtualKey, int alt) {
    if (virtualKey == kKeyReturn && alt != 0) {
        ToggleScreenMode();
    }
    if (virtualKey == kKeyF12) {
        // Returning here skips the clearing below, which would cancel the request at once.
        game.softResetRequest = 1;
        return GetId();
    }
    game.softResetRequest = 0;
    if (virtualKey == kKeyEscape) {
        return ChangeTo(kStateFinalize);
    }
    return GetId();
}

FinalizeState::FinalizeState() : State(kStateFinalize) {}

int FinalizeState::Run() {
    // The count is 0 in the first run and Stay raises it afterwards, so this holds in the second.
    if (frameCount == 1) {
        RequestExit();
    }
    return Stay();
}
