// The event hook of the input layer and the states it keeps.

#include "input_tracking.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include <SDL.h>

#include "key_tables.h"
#include "win32/sdl_window.h"

namespace dinput_internal {
namespace {

// A std::function cannot be compared with another one, so each listener carries an id by which it
// can be removed.
template <typename Function> struct Listener {
    int id;
    Function function;
};

// The single process-wide record of what the events have said. OnEvent writes it, and the query
// functions combine it with SDL's own state or prefer it.
struct Tracking {
    bool hooked = false;
    std::array<bool, SDL_NUM_SCANCODES> keys{};
    Uint32 buttons = 0; // SDL_BUTTON masks
    bool positionKnown = false;
    int x = 0;
    int y = 0;
    DWORD sequence = 0;
    int nextId = 1;
    std::vector<Listener<std::function<void(const KeyTransition&)>>> keyListeners;
    std::vector<Listener<std::function<void()>>> focusListeners;
};

// The static is built on first use, so it is ready even for a caller that runs during static
// initialisation.
Tracking& State() {
    static Tracking tracking;
    return tracking;
}

// A key without a DIK code is not announced, although OnKey has already recorded its state. All
// listeners get the same time stamp. As the list is a copy, a listener removed during the round is
// still called in it, and one added meanwhile waits for the next transition.
void NotifyKey(int scancode, bool pressed) {
    const std::uint8_t dik = DikOfScancode(scancode);
    if (dik == 0) {
        return;
    }
    const KeyTransition transition{dik, pressed, timeGetTime()};
    // Copied: a listener may remove itself.
    const auto listeners = State().keyListeners;
    for (const auto& listener : listeners) {
        listener.function(transition);
    }
}

// Reduces raw events to real changes: down, repeated down, up gives exactly two transitions. A
// release whose press was not recorded, or was cleared by a focus loss, is dropped.
void OnKey(const SDL_KeyboardEvent& key) {
    Tracking& state = State();
    const int scancode = key.keysym.scancode;
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) {
        return;
    }
    const bool pressed = key.type == SDL_KEYDOWN;
    if (pressed && (key.repeat != 0 || state.keys[scancode])) {
        return;
    }
    if (!pressed && !state.keys[scancode]) {
        return;
    }
    // Stored before the listeners run, so the record is already up to date if one of them reads
    // it.
    state.keys[scancode] = pressed;
    NotifyKey(scancode, pressed);
}

// Held keys are forgotten without release transitions, so key listeners hear nothing here; only
// the focus listeners are told. They run after the states have been cleared.
void OnFocusLost() {
    Tracking& state = State();
    state.keys.fill(false);
    state.buttons = 0;
    const auto listeners = state.focusListeners;
    for (const auto& listener : listeners) {
        listener.function();
    }
}

void OnEvent(const SDL_Event& event) {
    Tracking& state = State();
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(event.key);
        break;
    case SDL_MOUSEMOTION:
        state.positionKnown = true;
        state.x = event.motion.x;
        state.y = event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        state.positionKnown = true;
        state.x = event.button.x;
        state.y = event.button.y;
        // SDL_BUTTON(n) is bit n - 1, so 1 to 32 are the numbers that fit the 32-bit mask; button
        // 3 gives 0x4.
        if (event.button.button >= 1 && event.button.button <= 32) {
            const Uint32 mask = SDL_BUTTON(event.button.button);
            state.buttons = event.type == SDL_MOUSEBUTTONDOWN ? (state.buttons | mask)
                                                              : (state.buttons & ~mask);
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            OnFocusLost();
        }
        break;
    default:
        break;
    }
}

// Ids are unique, so at most one entry goes; an unknown id changes nothing.
template <typename List> void Remove(List& list, int id) {
    std::erase_if(list, [id](const auto& listener) { return listener.id == id; });
}

} // namespace

void EnsureInputTracking() {
    Tracking& state = State();
    if (!state.hooked) {
        // A second registration would pass every event to OnEvent twice. The flag survives
        // ResetInputTracking for the same reason.
        state.hooked = true;
        win32_internal::AddSdlEventHook(OnEvent);
    }
}

// Either source is enough to report a key as down. Clearing the tracked keys therefore does not
// make a key read as up while SDL still holds it down.
bool IsScancodeDown(int scancode) {
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) {
        return false;
    }
    int count = 0;
    const Uint8* sdlKeys = SDL_GetKeyboardState(&count);
    const bool sdlDown = sdlKeys != nullptr && scancode < count && sdlKeys[scancode] != 0;
    return sdlDown || State().keys[scancode];
}

bool IsMouseButtonDown(int sdlButton) {
    if (sdlButton < 1 || sdlButton > 32) {
        return false;
    }
    const Uint32 mask = SDL_BUTTON(sdlButton);
    return ((SDL_GetMouseState(nullptr, nullptr) | State().buttons) & mask) != 0;
}

// Once an event has carried a position, the latest such position is used instead of SDL's, until
// ResetInputTracking clears positionKnown.
void MousePosition(int* x, int* y) {
    const Tracking& state = State();
    if (state.positionKnown) {
        *x = state.x;
        *y = state.y;
        return;
    }
    SDL_GetMouseState(x, y);
}

int AddKeyListener(std::function<void(const KeyTransition&)> listener) {
    Tracking& state = State();
    const int id = state.nextId++;
    state.keyListeners.push_back({id, std::move(listener)});
    return id;
}

void RemoveKeyListener(int id) {
    Remove(State().keyListeners, id);
}

// Ids come from the same counter as those of the key listeners, so an id passed to the wrong
// remove function matches nothing there.
int AddFocusLossListener(std::function<void()> listener) {
    Tracking& state = State();
    const int id = state.nextId++;
    state.focusListeners.push_back({id, std::move(listener)});
    return id;
}

void RemoveFocusLossListener(int id) {
    Remove(State().focusListeners, id);
}

// The first number given out is 1; after 0xFFFFFFFF the count wraps to 0.
DWORD NextInputSequence() {
    return ++State().sequence;
}

// The hook, the listeners, the id counter and the sequence number are kept, so existing devices go
// on receiving events after a reset.
void ResetInputTracking() {
    Tracking& state = State();
    state.keys.fill(false);
    state.buttons = 0;
    state.positionKnown = false;
    state.x = 0;
    state.y = 0;
}

} // namespace dinput_internal
