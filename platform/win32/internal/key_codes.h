// Windows' codes for SDL's keys: virtual keys and set-1 scan codes (inside the Win32 layer).
#pragma once

#include <SDL.h>

namespace win32_internal {

struct KeyCode {
    int virtualKey = 0;    // 0: a key Windows has no virtual key for
    int scanCode = 0;      // set-1 make code without the 0xE0 prefix
    bool extended = false; // the 0xE0 prefix (bit 24 of a key message's lParam)
};

// Letters and digits follow the layout (SDL's key symbol), every other key its position.
KeyCode KeyCodeOf(const SDL_Keysym& key);

// The character a key types on a US layout with these modifiers; 0 for none. Ctrl with a
// letter gives the control code (Ctrl+A = 1).
int CharacterOfKey(const SDL_Keysym& key);

} // namespace win32_internal
