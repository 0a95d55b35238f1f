/*
 * Builds the frame's control record from the devices. ReadInput gathers the bound keys and the
 * first joystick, and ResolveInput turns them into held and previous states through the bindings.
 * The record returned must be passed back in the next frame, since both new presses and the
 * Left/Right rule rest on it.
 */
#include "game/input_record.h"

#include "game/key_config.h"
#include "game/state.h"

namespace {

// The input pair each binding of KeyConfig::keys sets.
constexpr int kPairOfBinding[kKeyBindings] = {
    kInputUp, kInputDown, kInputLeft, kInputRight, kInputZ, kInputX, kInputShift, kInputC, kInputP};

// The joystick codes of the axes and the deflection they need (axis / 256 beyond 128).
constexpr int kAxisDown = 32;
constexpr int kAxisUp = 33;
constexpr int kAxisRight = 34;
constexpr int kAxisLeft = 35;
constexpr int kButtons = 16;

} // namespace

bool IsJoystickCodeDown(int code, const JoystickState& joystick) {
    // The division drops the fraction toward zero, so both directions need the same deflection:
    // 33023 gives 128 and is not pressed, 33024 gives 129 and is; -33024 gives -129 and is pressed
    // too.
    const int x = joystick.position[0] / 256;
    const int y = joystick.position[1] / 256;
    if (code >= 0 && code < kButtons) {
        return joystick.button[code] != 0;
    }
    switch (code) {
    case kAxisDown:
        return y > 128;
    case kAxisUp:
        return y < -128;
    case kAxisRight:
        return x > 128;
    case kAxisLeft:
        return x < -128;
    default:
        return false; // 16-31 name buttons the record does not carry; 36-255 nothing
    }
}

InputRecord ResolveInput(InputRecord previous, const KeyConfig& config,
                         const std::uint8_t (&keys)[kKeyTableSize], const JoystickState& joystick) {
    InputRecord input = previous;
    for (InputPair& pair : input.pairs) {
        // The copy must come before the clearing. It takes the resolved state, so a side
        // suppressed in the last frame counts as not held there, and the winner keeps winning
        // while both stay down.
        pair.prev = pair.now;
        pair.now = 0;
    }
    for (int i = 0; i < kKeyBindings; ++i) {
        const KeyBinding& binding = config.keys[i];
        bool held = false;
        if (binding.kind == kBindKeyboard) {
            held = keys[binding.code] != 0;
        } else if (binding.kind == kBindJoystick) {
            held = IsJoystickCodeDown(binding.code, joystick);
        }
        if (held) {
            input.pairs[kPairOfBinding[i]].now = 1;
        }
    }
    InputPair& left = input.pairs[kInputLeft];
    InputPair& right = input.pairs[kInputRight];
    if (left.now == 1 && right.now == 1) {
        if (left.prev == 1) {
            right.now = 0;
        }
        // When both were held before, the first test has already cleared Right, so it is set again
        // here.
        if (right.prev == 1) {
            left.now = 0;
            right.now = 1;
        }
    }
    return input;
}

InputRecord ReadInput(InputRecord previous) {
    static const KeyConfig kNothingBound = [] {
        KeyConfig none{};
        for (KeyBinding& key : none.keys) {
            // A zeroed binding would mean joystick button 0, so the kind must be one that binds
            // nothing.
            key.kind = -1;
        }
        return none;
    }();
    const KeyConfig& config = game.keyConfig != nullptr ? *game.keyConfig : kNothingBound;
    std::uint8_t keys[kKeyTableSize] = {};
    for (const KeyBinding& binding : config.keys) {
        if (binding.kind == kBindKeyboard) {
            keys[binding.code] = static_cast<std::uint8_t>(GetKeyDown(binding.code) == 1);
        }
    }
    JoystickState joystick{};
    GetJoystickState(0, &joystick); // all zero when there is none
    return ResolveInput(previous, config, keys, joystick);
}
