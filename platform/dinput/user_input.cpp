// The winmm and user32 input calls: joystick slots, key states and the cursor.

#include <SDL.h>

#include "dinput/dinput.h"
#include "input_tracking.h"
#include "key_tables.h"
#include "test_failures.h"
#include "win32/sdl_window.h"

namespace {

// As a signed 16-bit value this is -128, so both a test for a negative result and a test of the
// top bit see the key as down.
constexpr SHORT kDownBits = static_cast<SHORT>(0xFF80);
constexpr SHORT kToggledBit = 0x0001;

// Mouse buttons have virtual keys but no scan codes, so they are answered before the table is
// searched. For the rest, one held scan code is enough: VK_SHIFT is down with either shift key.
bool IsVirtualKeyDown(int virtualKey) {
    switch (virtualKey) {
    case VK_LBUTTON:
        return dinput_internal::IsMouseButtonDown(SDL_BUTTON_LEFT);
    case VK_RBUTTON:
        return dinput_internal::IsMouseButtonDown(SDL_BUTTON_RIGHT);
    case VK_MBUTTON:
        return dinput_internal::IsMouseButtonDown(SDL_BUTTON_MIDDLE);
    default:
        break;
    }
    for (int scancode : dinput_internal::ScancodesOfVirtualKey(virtualKey)) {
        if (dinput_internal::IsScancodeDown(scancode)) {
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
    return dinput_internal::JoystickSlotCount();
}

// The two parts are independent: Caps Lock switched on but not held gives 0x0001, and held as well
// gives 0xFF81.
SHORT GetKeyState(int virtualKey) {
    dinput_internal::EnsureInputTracking();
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
    dinput_internal::EnsureInputTracking();
    const HWND window = win32_internal::MainSdlWindow();
    // Without a window there is no client area to convert from, so SDL's desktop position is used
    // directly.
    if (window == nullptr) {
        int x = 0;
        int y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        *point = POINT{x, y};
        return TRUE;
    }
    int x = 0;
    int y = 0;
    dinput_internal::MousePosition(&x, &y);
    POINT client{};
    POINT origin{};
    // Both conversions must succeed before the caller's point is written, so a failure leaves it
    // unchanged.
    if (!win32_internal::SdlToClient(window, x, y, &client) ||
        !win32_internal::GetClientOriginOnScreen(window, &origin)) {
        return FALSE;
    }
    *point = POINT{origin.x + client.x, origin.y + client.y};
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    POINT origin{};
    if (point == nullptr || !win32_internal::GetClientOriginOnScreen(window, &origin)) {
        return FALSE;
    }
    // With the client area at (100, 50), the screen point (130, 70) becomes (30, 20).
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}
