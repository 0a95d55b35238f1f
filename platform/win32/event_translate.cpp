// SDL events as Win32 messages, with Windows' encodings of keys, mouse points and focus.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>

#include <SDL.h>

#include "key_codes.h"
#include "win32/platform_text.h"
#include "win32/sdl_window.h"
#include "win32/win32.h"
#include "window_state.h"

namespace {

// Turns each SDL event into queued window messages and updates the window record where position,
// size or painting is concerned. Key presses also leave their character in a side queue, from
// which TakeKeyCharacter later fetches it for the matching message. Buttons, modifiers and the
// last mouse point are remembered between events, because later messages need them. This state has
// no lock, so translation and the lookups must not run on several threads at once.
constexpr std::uint32_t kExtendedBit = 1u << 24;
constexpr std::uint32_t kAltHeldBit = 1u << 29;
constexpr std::uint32_t kPreviousStateBit = 1u << 30;
constexpr std::uint32_t kReleasedBit = 1u << 31;
// Bounds the side queue for programs that never translate their key messages.
constexpr std::size_t kMaxPendingCharacters = 64;

// The character of each queued key message, taken by TranslateMessage.
struct PendingCharacter {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int character;
};

std::deque<PendingCharacter> pendingCharacters;
WPARAM mouseButtons = 0; // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON as the events left them
Uint16 keyModifiers = 0; // the modifiers of the last key event
POINT lastMouse{0, 0};   // client coordinates

// Goes through a signed 32-bit value so that bit 31 extends into a wider LPARAM: a key release
// gives a negative lParam, as Windows code may test for.
LPARAM Packed(std::uint32_t bits) {
    return static_cast<LPARAM>(static_cast<std::int32_t>(bits));
}

WPARAM ModifierFlags() {
    WPARAM flags = 0;
    if ((keyModifiers & KMOD_SHIFT) != 0) {
        flags |= MK_SHIFT;
    }
    if ((keyModifiers & KMOD_CTRL) != 0) {
        flags |= MK_CONTROL;
    }
    return flags;
}

WPARAM ButtonFlagsOfState(Uint32 state) {
    WPARAM flags = 0;
    if ((state & SDL_BUTTON_LMASK) != 0) {
        flags |= MK_LBUTTON;
    }
    if ((state & SDL_BUTTON_RMASK) != 0) {
        flags |= MK_RBUTTON;
    }
    if ((state & SDL_BUTTON_MMASK) != 0) {
        flags |= MK_MBUTTON;
    }
    return flags;
}

void TranslateKey(const SDL_KeyboardEvent& key) {
    const HWND window = win32_internal::WindowOfSdlId(key.windowID);
    // Stored before the early return, so mouse messages see modifier changes even from keys that
    // produce no message.
    keyModifiers = key.keysym.mod;
    const win32_internal::KeyCode code = win32_internal::KeyCodeOf(key.keysym);
    if (window == nullptr || code.virtualKey == 0) {
        return;
    }
    const bool down = key.type == SDL_KEYDOWN;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    // Windows' system keys: Alt combinations (Ctrl+Alt is AltGr, a normal key), Alt itself
    // and F10.
    const bool system = ((alt || code.virtualKey == VK_MENU) && !ctrl) || code.virtualKey == VK_F10;
    // The low word is the repeat count, here 1, and bits 16 to 23 hold the scan code. With scan
    // code 0x1E a plain press gives 0x001E0001 and its release 0xC01E0001.
    std::uint32_t bits = 1 | (static_cast<std::uint32_t>(code.scanCode & 0xFF) << 16);
    if (code.extended) {
        bits |= kExtendedBit;
    }
    // F10 pressed alone is a system key too, but goes out without the Alt bit.
    if (system && alt) {
        bits |= kAltHeldBit;
    }
    // The key was already down before a release or an auto-repeat; only a first press leaves this
    // bit clear.
    if (!down || key.repeat != 0) {
        bits |= kPreviousStateBit;
    }
    if (!down) {
        bits |= kReleasedBit;
    }
    const UINT message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    const auto wParam = static_cast<WPARAM>(code.virtualKey);
    const LPARAM lParam = Packed(bits);
    win32_internal::QueueMessage(window, message, wParam, lParam);
    if (down) {
        // Drops the oldest entry, the one least likely to be translated still.
        if (pendingCharacters.size() >= kMaxPendingCharacters) {
            pendingCharacters.pop_front();
        }
        // Holds the same four values as the queued message, which TakeKeyCharacter compares. The
        // character is worked out now, from the modifiers held at the press, since they may have
        // changed by the time the message is translated.
        pendingCharacters.push_back(PendingCharacter{window, message, wParam, lParam,
                                                     win32_internal::CharacterOfKey(key.keysym)});
    }
}

// Each character as its CP932 bytes, one WM_CHAR per byte; characters without a CP932 form
// are dropped.
void TranslateText(const SDL_TextInputEvent& text) {
    const HWND window = win32_internal::WindowOfSdlId(text.windowID);
    if (window == nullptr) {
        return;
    }
    // The length is bounded by the array, so the scan cannot run beyond the event's text.
    const std::string_view utf8(text.text, strnlen(text.text, sizeof text.text));
    std::size_t at = 0;
    while (at < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        std::size_t length = lead < 0x80    ? 1
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 1;
        // A sequence cut off at the end of the text is shortened to the bytes that are there.
        length = std::min(length, utf8.size() - at);
        bool lossless = true;
        // Converted one character at a time, so one without a CP932 form does not take its
        // neighbours with it. The UTF-8 bytes E3 81 82 become 82 A0, which is two WM_CHAR
        // messages.
        const std::string bytes = win32_internal::Utf8ToCp932(utf8.substr(at, length), &lossless);
        at += length;
        if (!lossless) {
            continue;
        }
        for (const char byte : bytes) {
            // The cast through unsigned char keeps byte 0x82 as 0x82; a signed char would widen to
            // a huge wParam.
            win32_internal::QueueMessage(window, WM_CHAR,
                                   static_cast<WPARAM>(static_cast<unsigned char>(byte)), 1);
        }
    }
}

void TranslateMotion(const SDL_MouseMotionEvent& motion) {
    const HWND window = win32_internal::WindowOfSdlId(motion.windowID);
    POINT point{};
    if (window == nullptr || !win32_internal::SdlToClient(window, motion.x, motion.y, &point)) {
        return;
    }
    // Kept for the wheel, whose message is given this point.
    lastMouse = point;
    // The buttons come from the event's own state, while button and wheel messages use the
    // remembered mouseButtons.
    win32_internal::QueueMessage(window, WM_MOUSEMOVE,
                                 ButtonFlagsOfState(motion.state) | ModifierFlags(),
                                 MAKELPARAM(point.x, point.y));
}

void TranslateButton(const SDL_MouseButtonEvent& button) {
    const HWND window = win32_internal::WindowOfSdlId(button.windowID);
    const win32_internal::WindowRecord* record = win32_internal::FindWindowRecord(window);
    POINT point{};
    if (record == nullptr || !win32_internal::SdlToClient(window, button.x, button.y, &point)) {
        return;
    }
    WPARAM flag = 0;
    UINT downMessage = 0;
    switch (button.button) {
    case SDL_BUTTON_LEFT:
        flag = MK_LBUTTON;
        downMessage = WM_LBUTTONDOWN;
        break;
    case SDL_BUTTON_RIGHT:
        flag = MK_RBUTTON;
        downMessage = WM_RBUTTONDOWN;
        break;
    case SDL_BUTTON_MIDDLE:
        flag = MK_MBUTTON;
        downMessage = WM_MBUTTONDOWN;
        break;
    default:
        // Other buttons, such as the side buttons, send no message and leave the remembered state
        // alone.
        return;
    }
    lastMouse = point;
    UINT message = 0;
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        // Changed before the message is built, so a press includes its own button in wParam and a
        // release does not.
        mouseButtons |= flag;
        // Every second click of a fast series is the double click; the third starts over.
        const bool doubleClick =
            (record->classStyle & CS_DBLCLKS) != 0 && button.clicks >= 2 && button.clicks % 2 == 0;
        // Windows numbers each button's messages in a row, down, up, double click: for the left
        // button 0x201, 0x202 and 0x203. Hence + 2 here and + 1 for the release.
        message = doubleClick ? downMessage + 2 : downMessage;
    } else {
        mouseButtons &= ~flag;
        message = downMessage + 1;
    }
    win32_internal::QueueMessage(window, message, mouseButtons | ModifierFlags(),
                           MAKELPARAM(point.x, point.y));
}

void TranslateWheel(const SDL_MouseWheelEvent& wheel) {
    const HWND window = win32_internal::WindowOfSdlId(wheel.windowID);
    POINT origin{};
    if (window == nullptr || !win32_internal::GetClientOriginOnScreen(window, &origin)) {
        return;
    }
    // A flipped wheel reports the opposite sign, so it is negated to give the same direction as a
    // normal one.
    int steps = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (steps == 0) {
        return;
    }
    // With WHEEL_DELTA at 120, 273 steps give 32760, within the limit of 32767; 274 would give
    // 32880 and wrap to a negative delta.
    steps = std::clamp(steps, -273, 273); // the delta must fit in a signed 16-bit word
    // As on Windows, the wheel's point is in screen coordinates.
    win32_internal::QueueMessage(
        window, WM_MOUSEWHEEL,
        MAKEWPARAM(static_cast<int>(mouseButtons | ModifierFlags()), steps * WHEEL_DELTA),
        MAKELPARAM(origin.x + lastMouse.x, origin.y + lastMouse.y));
}

void SetActive(bool active) {
    // Only a change is reported, so repeated focus events do not queue WM_ACTIVATEAPP again.
    if (win32_internal::IsApplicationForeground() == active) {
        return;
    }
    win32_internal::SetApplicationForeground(active);
    // The message goes to the main window, whichever window's focus changed. The state is updated
    // even when there is no such window.
    const HWND window = win32_internal::MainSdlWindow();
    if (window != nullptr) {
        win32_internal::QueueMessage(window, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
    }
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    const HWND window = win32_internal::WindowOfSdlId(event.windowID);
    win32_internal::WindowRecord* record = win32_internal::FindWindowRecord(window);
    if (record == nullptr) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        win32_internal::QueueMessage(window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        SetActive(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        SetActive(false);
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        // A hidden window is not marked for painting.
        if ((record->style & WS_VISIBLE) != 0) {
            record->needsPaint = true;
        }
        break;
    case SDL_WINDOWEVENT_MOVED:
        // A position the record already holds sends no WM_MOVE, and a full-screen window keeps its
        // recorded windowed position.
        if (!record->fullScreen && (event.data1 != record->x || event.data2 != record->y)) {
            record->x = event.data1;
            record->y = event.data2;
            win32_internal::QueueMessage(window, WM_MOVE, 0, MAKELPARAM(event.data1, event.data2));
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // Only a sizable window follows the window manager; others keep their set size.
        if (record->fullScreen || (record->style & WS_THICKFRAME) == 0) {
            break;
        }
        const SIZE client = win32_internal::ClientSizeOf(*record);
        if (event.data1 == client.cx && event.data2 == client.cy) {
            break;
        }
        // SDL reports the client size, but the record holds the outer size. A client of 640 by 480
        // with a frame of 6 by 25 is recorded as 646 by 505, while WM_SIZE carries 640 by 480.
        const SIZE frame = win32_internal::FrameSize(record->style, record->menu != nullptr);
        record->width = event.data1 + frame.cx;
        record->height = event.data2 + frame.cy;
        win32_internal::QueueMessage(window, WM_SIZE, SIZE_RESTORED,
                               MAKELPARAM(event.data1, event.data2));
        break;
    }
    default:
        break;
    }
}

} // namespace

namespace win32_internal {

void TranslateSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text);
        break;
    case SDL_MOUSEMOTION:
        TranslateMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_QUIT:
        // SIGINT, SIGTERM or the session ending: ask the main window to close.
        if (const HWND window = MainSdlWindow()) {
            QueueMessage(window, WM_CLOSE, 0, 0);
        }
        break;
    default:
        break;
    }
}

// Searches from the oldest entry, so identical repeats are answered in the order they were queued.
// Taking an entry uses it up, and a second call for the same message finds the next equal one or
// returns -1.
int TakeKeyCharacter(const MSG& message) {
    for (auto it = pendingCharacters.begin(); it != pendingCharacters.end(); ++it) {
        if (it->window == message.hwnd && it->message == message.message &&
            it->wParam == message.wParam && it->lParam == message.lParam) {
            const int character = it->character;
            // Older entries belong to key messages that were never translated.
            pendingCharacters.erase(pendingCharacters.begin(), it + 1);
            return character;
        }
    }
    // Reached for a message that has no entry, such as a key release or a press pushed out by the
    // limit.
    return -1;
}

// Rebuilds an SDL key from a virtual key and the modifiers of the last key event, for when no
// queued character is at hand. Keys outside the cases below give 0.
int CharacterOfVirtualKey(int virtualKey) {
    SDL_Keysym key{};
    key.mod = keyModifiers;
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        // SDL's letter key codes are the lower-case characters, so 'A' becomes 'a'; upper case is
        // left to CharacterOfKey and the modifiers.
        key.sym = virtualKey - 'A' + 'a';
    } else if (virtualKey >= '0' && virtualKey <= '9') {
        key.sym = virtualKey;
    } else if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9) {
        // Keypad digits skip the modifiers: VK_NUMPAD0 + 7 gives '7' directly.
        return '0' + (virtualKey - VK_NUMPAD0);
    } else {
        switch (virtualKey) {
        case VK_SPACE:
            key.sym = SDLK_SPACE;
            break;
        case VK_RETURN:
            key.sym = SDLK_RETURN;
            break;
        case VK_BACK:
            key.sym = SDLK_BACKSPACE;
            break;
        case VK_TAB:
            key.sym = SDLK_TAB;
            break;
        case VK_ESCAPE:
            key.sym = SDLK_ESCAPE;
            break;
        default:
            return 0;
        }
    }
    return CharacterOfKey(key);
}

// Forgets held buttons, modifiers and untaken characters together, so none of them leaks into
// later messages. The foreground flag is kept elsewhere and stays as it is.
void ResetEventTranslation() {
    pendingCharacters.clear();
    mouseButtons = 0;
    keyModifiers = 0;
    lastMouse = POINT{0, 0};
}

} // namespace win32_internal
