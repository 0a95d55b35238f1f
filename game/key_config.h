// The key configuration: the window or full-screen choice and the binding of each of the
// nine controls to a keyboard scan code or a joystick code, kept in the text file
// "Game.conf" (19 integers separated by white space: windowed, then kind and code of each
// binding in the order of KeyConfig::keys).
#pragma once

#include <cstdint>

// `kind`
enum KeyBindingKind : std::int32_t {
    kBindJoystick = 0,
    kBindKeyboard = 1, // any other value binds nothing
};

struct KeyBinding {
    std::int32_t kind;
    std::uint8_t code; // a DirectInput scan code, or a joystick code
};

inline constexpr int kKeyBindings = 9;

// The order of KeyConfig::keys (not that of the input record's pairs).
enum KeyBindingIndex : int {
    kKeyUp = 0,
    kKeyDown = 1,
    kKeyLeft = 2,
    kKeyRight = 3,
    kKeyZ = 4,
    kKeyX = 5,
    kKeyShift = 6,
    kKeyC = 7,
    kKeyP = 8,
};

struct KeyConfig {
    std::int32_t windowed; // 1 window, any other value full screen
    KeyBinding keys[kKeyBindings];
};

inline constexpr int kKeyConfigValues = 1 + 2 * kKeyBindings;

// The defaults: windowed 1; the arrows, Z, X, left Shift, C and P on the keyboard.
void SetDefaultKeys(KeyConfig& config);

// Reads the integers in file order into `config`, each code cut to its low 8 bits. Reading
// stops at the first value that is missing or no integer: that field and every later one keep
// what `config` held. false only when the file cannot be opened (`config` untouched).
// `valuesRead` (may be null) gets the number of integers read.
bool LoadKeyConfig(KeyConfig& config, const char* fileName, int* valuesRead = nullptr);

// Writes "windowed\n" and one "kind code\n" line per binding in one write. false when the
// file cannot be created or written.
bool SaveKeyConfig(const KeyConfig& config, const char* fileName);
