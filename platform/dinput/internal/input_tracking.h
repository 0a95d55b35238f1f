// What the input layer learns from the pumped SDL events: key and mouse-button states,
// the cursor, and key transitions for the keyboard devices' event buffers. SDL's own state
// functions see only events that SDL's drivers produced; events pushed into SDL's queue
// (tests, injected input) are seen here too. Internal to platform/dinput.
#pragma once

#include <cstdint>
#include <functional>

#include "win32/win32.h"

namespace dinput_internal {

// Registers the event hook with the message layer (once).
void EnsureInputTracking();

// Whether the key of an SDL scan code is down, by SDL's state or the events seen.
bool IsScancodeDown(int scancode);
// SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT.
bool IsMouseButtonDown(int sdlButton);
// The cursor in SDL window coordinates of the window it was last seen in.
void MousePosition(int* x, int* y);

// A key went down or up (no repeats), with its DIK code and the time it was taken.
struct KeyTransition {
    std::uint8_t dik = 0;
    bool pressed = false;
    DWORD time = 0;
};
int AddKeyListener(std::function<void(const KeyTransition&)> listener);
void RemoveKeyListener(int id);
// Called when the application loses the input focus.
int AddFocusLossListener(std::function<void()> listener);
void RemoveFocusLossListener(int id);

// DirectInput's event sequence numbers, shared by every device.
DWORD NextInputSequence();

// Forgets the states taken from events (tests).
void ResetInputTracking();

} // namespace dinput_internal
