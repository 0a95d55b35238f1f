// The winmm and user32 input calls: joystick slots, key states and the cursor.

#include <SDL.h>

#include "dinput/dinput.h"
#include "dinput/input_tracking.h"
#include "dinput/key_tables.h"
#include "dinput/test_failures.h"
#include "win32/sdl_window.h"

namespace {

constexpr SHORT kDownBits = static_cast<SHORT>(0xFF80);
constexpr SHORT kToggledBit = 0x0001;

bool IsVirtualKeyDown(int virtualKey) {
    switch (virtualKey) {
    case VK_LBUTTON:
        return platform::IsMouseButtonDown(SDL_BUTTON_LEFT);
    case VK_RBUTTON:
        return platform::IsMouseButtonDown(SDL_BUTTON_RIGHT);
    case VK_MBUTTON:
        return platform::IsMouseButtonDown(SDL_BUTTON_MIDDLE);
    default:
        break;
    }
    for (int scancode : platform::ScancodesOfVirtualKey(virtualKey)) {
        if (platform::IsScancodeDown(scancode)) {
            return true;
        }
    }
    return false;
}

bool IsVirtualKeyToggled(int virtualKey) {
    const SDL_Keymod mods = SDL_GetModState();
    switch (virtualKey) {
    case VK_CAPITAL:
        return (mods & KMOD_CAPS) != 0;
    case VK_NUMLOCK:
        return (mods & KMOD_NUM) != 0;
    case VK_SCROLL:
        return (mods & KMOD_SCROLL) != 0;
    default:
        return false;
    }
}

} // namespace

UINT joyGetNumDevs() {
    return platform::JoystickSlotCount();
}

SHORT GetKeyState(int virtualKey) {
    platform::EnsureInputTracking();
    SHORT state = IsVirtualKeyDown(virtualKey) ? kDownBits : 0;
    if (IsVirtualKeyToggled(virtualKey)) {
        state = static_cast<SHORT>(state | kToggledBit);
    }
    return state;
}

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) {
        return FALSE;
    }
    platform::EnsureInputTracking();
    const HWND window = platform::MainSdlWindow();
    if (window == nullptr) {
        int x = 0;
        int y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        *point = POINT{x, y};
        return TRUE;
    }
    int x = 0;
    int y = 0;
    platform::MousePosition(&x, &y);
    POINT client{};
    POINT origin{};
    if (!platform::SdlToClient(window, x, y, &client) ||
        !platform::GetClientOriginOnScreen(window, &origin)) {
        return FALSE;
    }
    *point = POINT{origin.x + client.x, origin.y + client.y};
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    POINT origin{};
    if (point == nullptr || !platform::GetClientOriginOnScreen(window, &origin)) {
        return FALSE;
    }
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}
