// The game's nine controls as one small record per frame: each pair holds this frame's and
// the previous frame's state. A control is held when `now` is 1 and newly pressed when
// `now` is 1 and `prev` is 0.
#pragma once

#include <cstdint>

#include "frame/input.h"

struct KeyConfig;

struct InputPair {
    std::int32_t now;
    std::int32_t prev;
};

inline constexpr int kInputPairs = 23;

// The pairs of the nine controls (pairs 9-22 are never set and read 0).
enum InputControl : int {
    kInputLeft = 0,
    kInputUp = 1,
    kInputRight = 2,
    kInputDown = 3,
    kInputZ = 4,
    kInputX = 5,
    kInputShift = 6,
    kInputC = 7,
    kInputP = 8,
};

struct InputRecord {
    InputPair pairs[kInputPairs];
};
static_assert(sizeof(InputRecord) == 184);

inline bool IsHeld(const InputRecord& input, int control) {
    return input.pairs[control].now == 1;
}
inline bool IsNewlyPressed(const InputRecord& input, int control) {
    return input.pairs[control].now == 1 && input.pairs[control].prev == 0;
}

// One frame's controls, after the engine's UpdateInput: the bindings of the game's key
// configuration read from the keyboard and the first joystick (nothing is held without a
// configuration).
InputRecord ReadInput(InputRecord previous);

// The same from given device states: `keys` is the keyboard by DirectInput scan code (non-zero
// = down). Steps: shift now into prev, set the held controls, then the Left/Right rule: the
// side already held in the previous frame wins, Right when both were; when neither was, both
// stay held.
InputRecord ResolveInput(InputRecord previous, const KeyConfig& config,
                         const std::uint8_t (&keys)[kKeyTableSize], const JoystickState& joystick);

// A joystick code (binding kind 0) on the first joystick: 0-15 a button, 32/33 the Y axis
// below / above, 34/35 the X axis right / left, each from 129 x 256 of deflection; every other
// code is never pressed.
bool IsJoystickCodeDown(int code, const JoystickState& joystick);
