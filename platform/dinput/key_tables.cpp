// Scan-code tables. DIK codes are the PC/AT set-1 scan codes, with 0x80 added for the
// extended (E0-prefixed) keys; SDL's scan codes are USB HID usages.

#include "key_tables.h"

#include <algorithm>
#include <array>
#include <vector>

#include <SDL.h>

#include "dinput/dinput.h"

namespace dinput_internal {
namespace {

// A DIK code fits in one byte, matching DirectInput's 256-byte keyboard state. No entry may hold
// 0, because DikOfScancode uses 0 to mean that a key has no DIK code.
struct ScancodeDik {
    SDL_Scancode scancode;
    std::uint8_t dik;
};

// DikTable turns these pairs into an array indexed by scan code, and KnownDikCodes collects the
// DIK codes. Several scan codes may share a DIK code, as PRINTSCREEN and SYSREQ share DIK_SYSRQ. A
// scan code should stand here once, since a second entry would overwrite the first in the array.
constexpr ScancodeDik kScancodeDik[] = {
    {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
    {SDL_SCANCODE_1, DIK_1},
    {SDL_SCANCODE_2, DIK_2},
    {SDL_SCANCODE_3, DIK_3},
    {SDL_SCANCODE_4, DIK_4},
    {SDL_SCANCODE_5, DIK_5},
    {SDL_SCANCODE_6, DIK_6},
    {SDL_SCANCODE_7, DIK_7},
    {SDL_SCANCODE_8, DIK_8},
    {SDL_SCANCODE_9, DIK_9},
    {SDL_SCANCODE_0, DIK_0},
    {SDL_SCANCODE_MINUS, DIK_MINUS},
    {SDL_SCANCODE_EQUALS, DIK_EQUALS},
    {SDL_SCANCODE_BACKSPACE, DIK_BACK},
    {SDL_SCANCODE_TAB, DIK_TAB},
    {SDL_SCANCODE_Q, DIK_Q},
    {SDL_SCANCODE_W, DIK_W},
    {SDL_SCANCODE_E, DIK_E},
    {SDL_SCANCODE_R, DIK_R},
    {SDL_SCANCODE_T, DIK_T},
    {SDL_SCANCODE_Y, DIK_Y},
    {SDL_SCANCODE_U, DIK_U},
    {SDL_SCANCODE_I, DIK_I},
    {SDL_SCANCODE_O, DIK_O},
    {SDL_SCANCODE_P, DIK_P},
    {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, DIK_RBRACKET},
    {SDL_SCANCODE_RETURN, DIK_RETURN},
    {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
    {SDL_SCANCODE_A, DIK_A},
    {SDL_SCANCODE_S, DIK_S},
    {SDL_SCANCODE_D, DIK_D},
    {SDL_SCANCODE_F, DIK_F},
    {SDL_SCANCODE_G, DIK_G},
    {SDL_SCANCODE_H, DIK_H},
    {SDL_SCANCODE_J, DIK_J},
    {SDL_SCANCODE_K, DIK_K},
    {SDL_SCANCODE_L, DIK_L},
    {SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, DIK_GRAVE},
    {SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
    {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH},
    {SDL_SCANCODE_NONUSHASH, DIK_BACKSLASH},
    {SDL_SCANCODE_Z, DIK_Z},
    {SDL_SCANCODE_X, DIK_X},
    {SDL_SCANCODE_C, DIK_C},
    {SDL_SCANCODE_V, DIK_V},
    {SDL_SCANCODE_B, DIK_B},
    {SDL_SCANCODE_N, DIK_N},
    {SDL_SCANCODE_M, DIK_M},
    {SDL_SCANCODE_COMMA, DIK_COMMA},
    {SDL_SCANCODE_PERIOD, DIK_PERIOD},
    {SDL_SCANCODE_SLASH, DIK_SLASH},
    {SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY},
    {SDL_SCANCODE_LALT, DIK_LMENU},
    {SDL_SCANCODE_SPACE, DIK_SPACE},
    {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL},
    {SDL_SCANCODE_F1, DIK_F1},
    {SDL_SCANCODE_F2, DIK_F2},
    {SDL_SCANCODE_F3, DIK_F3},
    {SDL_SCANCODE_F4, DIK_F4},
    {SDL_SCANCODE_F5, DIK_F5},
    {SDL_SCANCODE_F6, DIK_F6},
    {SDL_SCANCODE_F7, DIK_F7},
    {SDL_SCANCODE_F8, DIK_F8},
    {SDL_SCANCODE_F9, DIK_F9},
    {SDL_SCANCODE_F10, DIK_F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL},
    {SDL_SCANCODE_KP_7, DIK_NUMPAD7},
    {SDL_SCANCODE_KP_8, DIK_NUMPAD8},
    {SDL_SCANCODE_KP_9, DIK_NUMPAD9},
    {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT},
    {SDL_SCANCODE_KP_4, DIK_NUMPAD4},
    {SDL_SCANCODE_KP_5, DIK_NUMPAD5},
    {SDL_SCANCODE_KP_6, DIK_NUMPAD6},
    {SDL_SCANCODE_KP_PLUS, DIK_ADD},
    {SDL_SCANCODE_KP_1, DIK_NUMPAD1},
    {SDL_SCANCODE_KP_2, DIK_NUMPAD2},
    {SDL_SCANCODE_KP_3, DIK_NUMPAD3},
    {SDL_SCANCODE_KP_0, DIK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
    {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},
    {SDL_SCANCODE_F11, DIK_F11},
    {SDL_SCANCODE_F12, DIK_F12},
    {SDL_SCANCODE_F13, DIK_F13},
    {SDL_SCANCODE_F14, DIK_F14},
    {SDL_SCANCODE_F15, DIK_F15},
    {SDL_SCANCODE_INTERNATIONAL2, DIK_KANA},
    {SDL_SCANCODE_INTERNATIONAL1, DIK_ABNT_C1},
    {SDL_SCANCODE_INTERNATIONAL4, DIK_CONVERT},
    {SDL_SCANCODE_INTERNATIONAL5, DIK_NOCONVERT},
    {SDL_SCANCODE_INTERNATIONAL3, DIK_YEN},
    {SDL_SCANCODE_KP_EQUALS, DIK_NUMPADEQUALS},
    {SDL_SCANCODE_AUDIOPREV, DIK_PREVTRACK},
    {SDL_SCANCODE_STOP, DIK_STOP},
    {SDL_SCANCODE_AUDIONEXT, DIK_NEXTTRACK},
    {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
    {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
    {SDL_SCANCODE_MUTE, DIK_MUTE},
    {SDL_SCANCODE_AUDIOMUTE, DIK_MUTE},
    {SDL_SCANCODE_CALCULATOR, DIK_CALCULATOR},
    {SDL_SCANCODE_AUDIOPLAY, DIK_PLAYPAUSE},
    {SDL_SCANCODE_AUDIOSTOP, DIK_MEDIASTOP},
    {SDL_SCANCODE_VOLUMEDOWN, DIK_VOLUMEDOWN},
    {SDL_SCANCODE_VOLUMEUP, DIK_VOLUMEUP},
    {SDL_SCANCODE_AC_HOME, DIK_WEBHOME},
    {SDL_SCANCODE_KP_COMMA, DIK_NUMPADCOMMA},
    {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
    {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ},
    {SDL_SCANCODE_SYSREQ, DIK_SYSRQ},
    {SDL_SCANCODE_RALT, DIK_RMENU},
    {SDL_SCANCODE_PAUSE, DIK_PAUSE},
    {SDL_SCANCODE_HOME, DIK_HOME},
    {SDL_SCANCODE_UP, DIK_UP},
    {SDL_SCANCODE_PAGEUP, DIK_PRIOR},
    {SDL_SCANCODE_LEFT, DIK_LEFT},
    {SDL_SCANCODE_RIGHT, DIK_RIGHT},
    {SDL_SCANCODE_END, DIK_END},
    {SDL_SCANCODE_DOWN, DIK_DOWN},
    {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
    {SDL_SCANCODE_INSERT, DIK_INSERT},
    {SDL_SCANCODE_DELETE, DIK_DELETE},
    {SDL_SCANCODE_LGUI, DIK_LWIN},
    {SDL_SCANCODE_RGUI, DIK_RWIN},
    {SDL_SCANCODE_APPLICATION, DIK_APPS},
    {SDL_SCANCODE_POWER, DIK_POWER},
    {SDL_SCANCODE_SLEEP, DIK_SLEEP},
    {SDL_SCANCODE_AC_SEARCH, DIK_WEBSEARCH},
    {SDL_SCANCODE_AC_BOOKMARKS, DIK_WEBFAVORITES},
    {SDL_SCANCODE_AC_REFRESH, DIK_WEBREFRESH},
    {SDL_SCANCODE_AC_STOP, DIK_WEBSTOP},
    {SDL_SCANCODE_AC_FORWARD, DIK_WEBFORWARD},
    {SDL_SCANCODE_AC_BACK, DIK_WEBBACK},
    {SDL_SCANCODE_COMPUTER, DIK_MYCOMPUTER},
    {SDL_SCANCODE_MAIL, DIK_MAIL},
    {SDL_SCANCODE_MEDIASELECT, DIK_MEDIASELECT},
};

using DikByScancode = std::array<std::uint8_t, SDL_NUM_SCANCODES>;

// Builds the array on the first call and hands out the same one afterwards; C++ makes the
// initialisation of a local static thread-safe. A lookup is then a single index instead of a
// search through the pairs.
const DikByScancode& DikTable() {
    static const DikByScancode table = [] {
        // The braces zero the whole array, and scan codes without a pair keep that 0.
        // SDL_SCANCODE_CLEAR and F16 to F24 are examples: they have a virtual key below but no DIK
        // code.
        DikByScancode result{};
        for (const ScancodeDik& entry : kScancodeDik) {
            // SDL_SCANCODE_ESCAPE is 41, so result[41] becomes DIK_ESCAPE, which is 1.
            result[entry.scancode] = entry.dik;
        }
        return result;
    }();
    return table;
}

struct VirtualKeyScancodes {
    int virtualKey;
    // A list, because some virtual keys stand for two physical keys: VK_SHIFT covers both shift
    // keys, VK_RETURN the main and the keypad Enter. The element type is int so that the loops
    // below can store computed codes without a cast.
    std::vector<int> scancodes;
};

// Virtual keys of a US layout, the layout the message layer assumes too.
std::vector<VirtualKeyScancodes> BuildVirtualKeyTable() {
    // Irregular keys are listed by hand; the runs where both numberings advance in step are
    // appended below. A virtual key must appear once, because ScancodesOfVirtualKey stops at the
    // first match. A scan code may repeat: GRAVE serves both VK_KANJI and VK_OEM_3.
    std::vector<VirtualKeyScancodes> table = {
        {VK_BACK, {SDL_SCANCODE_BACKSPACE}},
        {VK_TAB, {SDL_SCANCODE_TAB}},
        {VK_CLEAR, {SDL_SCANCODE_CLEAR}},
        {VK_RETURN, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}},
        {VK_SHIFT, {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT}},
        {VK_CONTROL, {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}},
        {VK_MENU, {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}},
        {VK_PAUSE, {SDL_SCANCODE_PAUSE}},
        {VK_CAPITAL, {SDL_SCANCODE_CAPSLOCK}},
        {VK_KANA, {SDL_SCANCODE_INTERNATIONAL2}},
        {VK_KANJI, {SDL_SCANCODE_GRAVE}},
        {VK_ESCAPE, {SDL_SCANCODE_ESCAPE}},
        {VK_CONVERT, {SDL_SCANCODE_INTERNATIONAL4}},
        {VK_NONCONVERT, {SDL_SCANCODE_INTERNATIONAL5}},
        {VK_SPACE, {SDL_SCANCODE_SPACE}},
        {VK_PRIOR, {SDL_SCANCODE_PAGEUP}},
        {VK_NEXT, {SDL_SCANCODE_PAGEDOWN}},
        {VK_END, {SDL_SCANCODE_END}},
        {VK_HOME, {SDL_SCANCODE_HOME}},
        {VK_LEFT, {SDL_SCANCODE_LEFT}},
        {VK_UP, {SDL_SCANCODE_UP}},
        {VK_RIGHT, {SDL_SCANCODE_RIGHT}},
        {VK_DOWN, {SDL_SCANCODE_DOWN}},
        {VK_SNAPSHOT, {SDL_SCANCODE_PRINTSCREEN}},
        {VK_INSERT, {SDL_SCANCODE_INSERT}},
        {VK_DELETE, {SDL_SCANCODE_DELETE}},
        {VK_LWIN, {SDL_SCANCODE_LGUI}},
        {VK_RWIN, {SDL_SCANCODE_RGUI}},
        {VK_APPS, {SDL_SCANCODE_APPLICATION}},
        {VK_MULTIPLY, {SDL_SCANCODE_KP_MULTIPLY}},
        {VK_ADD, {SDL_SCANCODE_KP_PLUS}},
        {VK_SEPARATOR, {SDL_SCANCODE_KP_COMMA}},
        {VK_SUBTRACT, {SDL_SCANCODE_KP_MINUS}},
        {VK_DECIMAL, {SDL_SCANCODE_KP_PERIOD}},
        {VK_DIVIDE, {SDL_SCANCODE_KP_DIVIDE}},
        {VK_NUMLOCK, {SDL_SCANCODE_NUMLOCKCLEAR}},
        {VK_SCROLL, {SDL_SCANCODE_SCROLLLOCK}},
        {VK_LSHIFT, {SDL_SCANCODE_LSHIFT}},
        {VK_RSHIFT, {SDL_SCANCODE_RSHIFT}},
        {VK_LCONTROL, {SDL_SCANCODE_LCTRL}},
        {VK_RCONTROL, {SDL_SCANCODE_RCTRL}},
        {VK_LMENU, {SDL_SCANCODE_LALT}},
        {VK_RMENU, {SDL_SCANCODE_RALT}},
        {VK_OEM_1, {SDL_SCANCODE_SEMICOLON}},
        {VK_OEM_PLUS, {SDL_SCANCODE_EQUALS}},
        {VK_OEM_COMMA, {SDL_SCANCODE_COMMA}},
        {VK_OEM_MINUS, {SDL_SCANCODE_MINUS}},
        {VK_OEM_PERIOD, {SDL_SCANCODE_PERIOD}},
        {VK_OEM_2, {SDL_SCANCODE_SLASH}},
        {VK_OEM_3, {SDL_SCANCODE_GRAVE}},
        {VK_OEM_4, {SDL_SCANCODE_LEFTBRACKET}},
        {VK_OEM_5, {SDL_SCANCODE_BACKSLASH}},
        {VK_OEM_6, {SDL_SCANCODE_RIGHTBRACKET}},
        {VK_OEM_7, {SDL_SCANCODE_APOSTROPHE}},
        {VK_OEM_102, {SDL_SCANCODE_NONUSBACKSLASH}},
    };
    // The virtual keys of digits and letters equal their ASCII characters. Zero needs its own line
    // because USB HID orders the digits 1 to 9 and then 0; the keypad below follows the same
    // order.
    table.push_back({'0', {SDL_SCANCODE_0}});
    for (int digit = 1; digit <= 9; ++digit) {
        // Digit 9 pairs '9' with 30 + 9 - 1 = 38, which is SDL_SCANCODE_9.
        table.push_back({'0' + digit, {SDL_SCANCODE_1 + digit - 1}});
    }
    for (int letter = 0; letter < 26; ++letter) {
        // Relies on SDL's letters being consecutive, from A = 4 to Z = 29: letter 25 pairs 'Z'
        // with 4 + 25 = 29.
        table.push_back({'A' + letter, {SDL_SCANCODE_A + letter}});
    }
    table.push_back({VK_NUMPAD0, {SDL_SCANCODE_KP_0}});
    for (int digit = 1; digit <= 9; ++digit) {
        table.push_back({VK_NUMPAD0 + digit, {SDL_SCANCODE_KP_1 + digit - 1}});
    }
    for (int key = 0; key < 12; ++key) {
        table.push_back({VK_F1 + key, {SDL_SCANCODE_F1 + key}});
    }
    // SDL's function keys come in two runs: F1 to F12 are 58 to 69, but F13 starts at 104. Key 23
    // therefore gives VK_F24 with 104 + 23 - 12 = 115. A single loop over all 24 would pair VK_F13
    // with 70, which is PRINTSCREEN.
    for (int key = 12; key < 24; ++key) {
        table.push_back({VK_F1 + key, {SDL_SCANCODE_F13 + key - 12}});
    }
    return table;
}

} // namespace

// Gives 0 both for a number outside SDL's range and for a key without a DIK code, so one test by
// the caller covers both.
std::uint8_t DikOfScancode(int scancode) {
    // The lower bound matters too: a negative value would become a huge index in the cast below.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) {
        return 0;
    }
    return DikTable()[static_cast<std::size_t>(scancode)];
}

// The distinct DIK codes in ascending order, from which the keyboard device makes its objects. The
// vector is static, so the span stays valid after the call.
std::span<const std::uint8_t> KnownDikCodes() {
    static const std::vector<std::uint8_t> codes = [] {
        std::vector<std::uint8_t> result;
        for (const ScancodeDik& entry : kScancodeDik) {
            result.push_back(entry.dik);
        }
        // std::unique removes only neighbouring duplicates, so the sort has to come first. Without
        // these two steps DIK_BACKSLASH, DIK_MUTE and DIK_SYSRQ would appear twice, and the
        // keyboard would get two objects for each.
        std::sort(result.begin(), result.end());
        result.erase(std::unique(result.begin(), result.end()), result.end());
        return result;
    }();
    return codes;
}

// Gives an empty span for a virtual key that isn't in the table, so a caller's loop over the
// result simply doesn't run.
std::span<const int> ScancodesOfVirtualKey(int virtualKey) {
    static const std::vector<VirtualKeyScancodes> table = BuildVirtualKeyTable();
    // The reference is needed: the span returned points into the entry's own vector, and a copy
    // made by the loop would be gone after the return.
    for (const VirtualKeyScancodes& entry : table) {
        if (entry.virtualKey == virtualKey) {
            return entry.scancodes;
        }
    }
    return {};
}

} // namespace dinput_internal
