// SDL's video start and the pump that takes SDL events, shows them to the event hooks and
// turns them into messages.

#include <atomic>
#include <functional>
#include <utility>
#include <vector>

#include <SDL.h>

#include "win32/sdl_window.h"
#include "window_sdl.h"
#include "window_state.h"

namespace {

struct Hook {
    int id = 0;
    std::function<void(const SDL_Event&)> function;
};

std::vector<Hook> hooks;
int nextHookId = 1;
bool videoStarted = false;
std::atomic<bool> foreground{true};

void Handle(const SDL_Event& event) {
    if (event.type == SDL_USEREVENT && event.user.code == win32_internal::kWakeEventCode) {
        return;
    }
    for (const Hook& hook : hooks) {
        hook.function(event);
    }
    win32_internal::TranslateSdlEvent(event);
}

} // namespace

namespace win32_internal {

bool EnsureSdlVideo() {
    if (videoStarted && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    // WM_CLOSE follows the window's own close event; a second close from SDL_QUIT would
    // arrive when the last window closes.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    videoStarted = true;
    return true;
}

int AddSdlEventHook(std::function<void(const SDL_Event&)> hook) {
    const int id = nextHookId++;
    hooks.push_back(Hook{id, std::move(hook)});
    return id;
}

void RemoveSdlEventHook(int id) {
    std::erase_if(hooks, [id](const Hook& hook) { return hook.id == id; });
}

void PumpSdlEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Handle(event);
    }
}

bool WaitForSdlEvent(int milliseconds) {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return false;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds) != 0) {
        Handle(event);
    }
    return true;
}

void FlushSdlEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

bool IsApplicationForeground() {
    return foreground.load();
}

void SetApplicationForeground(bool active) {
    foreground.store(active);
}

} // namespace win32_internal
