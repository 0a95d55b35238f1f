// MessageBoxA on SDL2's message box. Texts arrive in CP932 and are shown in UTF-8.
// Without a display the text goes to stderr and the default button answers, so a program
// that reports an error while headless still says why and goes on.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include <SDL.h>

#include "win32/platform_text.h"
#include "win32/test_drive.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

constexpr UINT kButtonsMask = 0x0F;
constexpr UINT kIconMask = 0xF0;

std::mutex hookMutex;
std::function<int(const win32_testing::MessageBoxCall&)> messageBoxHook;

std::function<int(const win32_testing::MessageBoxCall&)> CurrentHook() {
    std::lock_guard lock(hookMutex);
    return messageBoxHook;
}

// The answer when nobody can choose: OK, or No to a question so nothing goes ahead.
int DefaultAnswer(UINT type) {
    return (type & kButtonsMask) == MB_YESNO ? IDNO : IDOK;
}

// The answer when the user closes the box without a button.
int ClosedAnswer(UINT type) {
    switch (type & kButtonsMask) {
    case MB_OKCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

Uint32 IconFlags(UINT type) {
    switch (type & kIconMask) {
    case MB_ICONERROR:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING:
        return SDL_MESSAGEBOX_WARNING;
    default:
        // Information and question: SDL has no question icon.
        return SDL_MESSAGEBOX_INFORMATION;
    }
}

bool HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && std::strcmp(driver, "dummy") == 0) {
        return false;
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Shows the box; false when SDL could not.
bool ShowSdlBox(const std::string& text, const std::string& caption, UINT type, int* answer) {
    const UINT buttons = type & kButtonsMask;
    std::array<SDL_MessageBoxButtonData, 2> data{};
    int count = 1;
    if (buttons == MB_YESNO) {
        data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
        data[1] = {0, IDNO, "No"};
        count = 2;
    } else if (buttons == MB_OKCANCEL) {
        data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
        data[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
        count = 2;
    } else {
        data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                       SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                   IDOK, "OK"};
    }
    SDL_MessageBoxData box{};
    box.flags = IconFlags(type) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = nullptr;
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = count;
    box.buttons = data.data();
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        return false;
    }
    *answer = chosen < 0 ? ClosedAnswer(type) : chosen;
    return true;
}

} // namespace

int MessageBoxA(HWND /*owner*/, LPCSTR text, LPCSTR caption, UINT type) {
    win32_testing::MessageBoxCall call;
    call.text = text != nullptr ? text : "";
    call.caption = caption != nullptr ? caption : "";
    call.textUtf8 = win32_internal::Cp932ToUtf8(call.text);
    call.captionUtf8 = win32_internal::Cp932ToUtf8(call.caption);
    call.type = type;

    if (auto hook = CurrentHook()) {
        return hook(call);
    }
    int answer = 0;
    if (win32_internal::AnswerTestDriveBox(call.captionUtf8, call.textUtf8, type, &answer)) {
        return answer;
    }
    if (HasDisplay() && ShowSdlBox(call.textUtf8, call.captionUtf8, type, &answer)) {
        return answer;
    }
    std::fprintf(stderr, "%s: %s\n", call.captionUtf8.c_str(), call.textUtf8.c_str());
    std::fflush(stderr);
    return DefaultAnswer(type);
}

namespace win32_testing {

void SetMessageBoxHook(std::function<int(const MessageBoxCall&)> hook) {
    std::lock_guard lock(hookMutex);
    messageBoxHook = std::move(hook);
}

} // namespace win32_testing
