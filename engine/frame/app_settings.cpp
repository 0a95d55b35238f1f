#include "frame/app_settings.h"

#include <array>
#include <cstring>
#include <mutex>

#include "win32/cp932.h"

namespace {

struct ApplicationSettings {
    char applicationName[kSettingsTextBytes] = "Mirel";
    char menuName[kSettingsTextBytes] = {};
    int screenWidth = 640;
    int screenHeight = 480;
    int showStartupText = 1;
    int captionedWindow = 1;
    int windowed = 0;
    int resizable = 0;
    int showCursor = 0;
    int showFps = 0;
    int frameRate = 60;
    std::uint32_t useFlags = 0;
    std::array<MessageCallback, kMaxMessageCallbacks> callbacks = {};
    int callbackCount = 0;
};

struct ApplicationState {
    HINSTANCE instance = nullptr;
    HWND window = nullptr;
    char exeDirectory[kSettingsTextBytes] = {};
    std::mutex exeDirectoryLock; // the sound, music and audio threads also change to it
    int exitRequested = 0;
    int active = 1;
    int windowX = 0;
    int windowY = 0;
    MSG lastMessage = {};
    int argumentCount = 0;
    char** arguments = nullptr;
};

ApplicationSettings g_settings;
ApplicationState g_application;
char* g_noArguments[] = {nullptr};

// Copies `text` into a settings buffer. A text that does not fit is cut after its last whole
// CP932 character, so no lead byte is left without its trail byte. Null gives "". The cut
// uses the code page's lead bytes (cp932.h), as the platform decodes these texts.
void CopySettingsText(char (&buffer)[kSettingsTextBytes], const char* text) {
    cp932::CopyCut(buffer, kSettingsTextBytes, text != nullptr ? text : "");
}

// The last "\" of a CP932 path that is a character of its own, not the second byte of a
// double-byte character such as "表" (0x95 0x5C); null when there is none.
char* FindLastSeparator(char* path) {
    char* last = nullptr;
    for (char* p = path; *p != '\0'; ++p) {
        if (cp932::IsLeadByte(static_cast<unsigned char>(*p))) {
            if (p[1] == '\0') {
                break;
            }
            ++p;
        } else if (*p == '\\') {
            last = p;
        }
    }
    return last;
}

} // namespace

void SetApplicationName(const char* name) {
    CopySettingsText(g_settings.applicationName, name);
}

void SetMenuName(const char* name) {
    CopySettingsText(g_settings.menuName, name);
}

void SetScreenSize(int width, int height) {
    g_settings.screenWidth = width;
    g_settings.screenHeight = height;
}

void SetShowStartupText(int show) {
    g_settings.showStartupText = show;
}

void SetCaptionedWindow(int captioned) {
    g_settings.captionedWindow = captioned;
}

void SetWindowMode(int windowed) {
    g_settings.windowed = windowed;
}

void SetResizableWindow(int resizable) {
    g_settings.resizable = resizable;
}

void SetShowCursor(int show) {
    g_settings.showCursor = show;
}

void SetShowFps(int show) {
    g_settings.showFps = show;
}

void SetFrameRate(int framesPerSecond) {
    g_settings.frameRate = framesPerSecond;
}

void SetUseFlags(std::uint32_t flags) {
    g_settings.useFlags = flags | kUseGraphics;
}

int AddMessageCallback(UINT message, MessageCallbackProc proc) {
    if (g_settings.callbackCount >= kMaxMessageCallbacks) {
        return 0;
    }
    g_settings.callbacks[static_cast<std::size_t>(g_settings.callbackCount++)] = {message, proc};
    return 1;
}

const char* GetApplicationName() {
    return g_settings.applicationName;
}

const char* GetMenuName() {
    return g_settings.menuName;
}

void GetScreenSize(int* width, int* height) {
    if (width != nullptr) {
        *width = g_settings.screenWidth;
    }
    if (height != nullptr) {
        *height = g_settings.screenHeight;
    }
}

void GetWindowPosition(int* x, int* y) {
    if (x != nullptr) {
        *x = g_application.windowX;
    }
    if (y != nullptr) {
        *y = g_application.windowY;
    }
}

int IsShowStartupText() {
    return g_settings.showStartupText;
}

int IsWindowMode() {
    return g_settings.windowed;
}

int IsResizableWindow() {
    return g_settings.resizable;
}

int IsCaptionedWindow() {
    return g_settings.captionedWindow;
}

int IsShowCursor() {
    return g_settings.showCursor;
}

int IsShowFps() {
    return g_settings.showFps;
}

int IsThreadedMode() {
    return (g_settings.useFlags & kUseThreads) != 0 ? 1 : 0;
}

int GetFrameRate() {
    return g_settings.frameRate;
}

std::uint32_t GetUseFlags() {
    return g_settings.useFlags;
}

int IsApplicationActive() {
    return g_application.active;
}

HWND GetWindowHandle() {
    return g_application.window;
}

HINSTANCE GetInstanceHandle() {
    return g_application.instance;
}

void SetCurrentDirectoryToExe() {
    char folder[kSettingsTextBytes];
    // The program's own module; a path that does not fit arrives cut and terminated.
    if (GetModuleFileNameA(nullptr, folder, kSettingsTextBytes) == 0) {
        folder[0] = '\0';
    }
    if (char* separator = FindLastSeparator(folder)) {
        *separator = '\0';
    }
    {
        std::lock_guard lock(g_application.exeDirectoryLock);
        std::memcpy(g_application.exeDirectory, folder, kSettingsTextBytes);
    }
    SetCurrentDirectoryA(folder);
}

const char* GetExeDirectory() {
    // A copy per thread, so that a caller's text is not rewritten by another thread's call.
    thread_local char copy[kSettingsTextBytes];
    std::lock_guard lock(g_application.exeDirectoryLock);
    std::memcpy(copy, g_application.exeDirectory, kSettingsTextBytes);
    return copy;
}

BOOL RequestExit() {
    g_application.exitRequested = 1;
    return PostMessageA(g_application.window, WM_CLOSE, 0, 0);
}

int IsExitRequested() {
    return g_application.exitRequested;
}

void SetInstanceHandle(HINSTANCE instance) {
    g_application.instance = instance;
}

void SetWindowHandle(HWND window) {
    g_application.window = window;
}

void SetApplicationActive(int active) {
    g_application.active = active;
}

void SetWindowPosition(int x, int y) {
    g_application.windowX = x;
    g_application.windowY = y;
}

void SetProgramArguments(int argc, char** argv) {
    g_application.argumentCount = argc;
    g_application.arguments = argv;
}

int GetProgramArgumentCount() {
    return g_application.arguments != nullptr ? g_application.argumentCount : 0;
}

char** GetProgramArguments() {
    return g_application.arguments != nullptr ? g_application.arguments : g_noArguments;
}

MSG* GetLastMessage() {
    return &g_application.lastMessage;
}

void CallMessageCallbacks(UINT message, WPARAM wParam, LPARAM lParam) {
    // A callback may register another; the count is read afresh each turn.
    for (int i = 0; i < g_settings.callbackCount; ++i) {
        const MessageCallback& callback = g_settings.callbacks[static_cast<std::size_t>(i)];
        if (callback.message == message && callback.proc != nullptr) {
            // The callbacks take the 32-bit parameters of the original Win32 messages.
            callback.proc(static_cast<DWORD>(wParam), static_cast<LONG>(lParam));
        }
    }
}
