#include "frame/window_proc.h"

#include "frame/app_settings.h"
#include "frame/game_hooks.h"
#include "frame/ime.h"
#include "frame/input.h"
#include "frame/thread_manager.h"

namespace {

// MM_MCINOTIFY's word parameter for a command that ran to its end.
constexpr WPARAM kMciNotifySuccessful = 1;

struct WindowProcState {
    // Set by the first WM_DESTROY of the window. WM_CLOSE sends WM_DESTROY itself and the
    // default procedure then destroys the window, which sends it again: the cursor is shown
    // and the quit posted once only.
    bool destroyed = false;
    void (*audioGraphNotify)() = nullptr; // WM_USER + 1
    void (*mciNotify)() = nullptr;        // MM_MCINOTIFY, successful ones
};

WindowProcState g_windowProc;

void OnCreate() {
    g_windowProc.destroyed = false;
    if (IsShowCursor() == 0) {
        ShowCursor(FALSE);
    }
}

void OnDestroy() {
    if (g_windowProc.destroyed) {
        return;
    }
    g_windowProc.destroyed = true;
    if (IsShowCursor() == 0) {
        ShowCursor(TRUE);
    }
    PostQuitMessage(0);
}

// The client size follows the window only in resizable mode.
void FollowClientSize(int width, int height) {
    if (IsResizableWindow() != 0) {
        SetScreenSize(width, height);
    }
}

} // namespace

void SetAudioGraphNotifyHandler(void (*handler)()) {
    g_windowProc.audioGraphNotify = handler;
}

void SetMciNotifyHandler(void (*handler)()) {
    g_windowProc.mciNotify = handler;
}

LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        OnCreate();
        break;
    case WM_DESTROY:
        OnDestroy();
        break;
    case WM_MOVE:
        SetWindowPosition(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                          static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam))));
        break;
    case WM_SIZE:
        FollowClientSize(LOWORD(static_cast<std::uintptr_t>(lParam)),
                         HIWORD(static_cast<std::uintptr_t>(lParam)));
        break;
    case WM_PAINT:
        if (IsResizableWindow() != 0) {
            GameMain(GetProgramArgumentCount(), GetProgramArguments());
        }
        break;
    case WM_CLOSE:
        SuspendAllThreads();
        SetWindowHandle(nullptr);
        SendMessageA(window, WM_DESTROY, 0, 0);
        break;
    case WM_ACTIVATEAPP:
        SetApplicationActive(wParam != 0 ? 1 : 0);
        if (wParam != 0) {
            ResumeAllThreads();
        } else {
            SuspendAllThreads();
        }
        break;
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
        if (IsResizableWindow() != 0) {
            RECT client{};
            GetClientRect(window, &client);
            SetScreenSize(client.right - client.left, client.bottom - client.top);
        }
        break;
    case WM_CHAR:
        ImeInputChar(static_cast<int>(wParam));
        break;
    case WM_LBUTTONDBLCLK:
        SetMouseDoubleClickLeft();
        break;
    case WM_RBUTTONDBLCLK:
        SetMouseDoubleClickRight();
        break;
    case WM_MBUTTONDBLCLK:
        SetMouseDoubleClickMiddle();
        break;
    case WM_MOUSEWHEEL:
        AddMouseWheel(static_cast<SHORT>(HIWORD(wParam)));
        break;
    case WM_SIZING:
        if (const RECT* rect = reinterpret_cast<const RECT*>(lParam);
            IsResizableWindow() != 0 && rect != nullptr) {
            SetScreenSize(rect->right - rect->left, rect->bottom - rect->top);
        }
        break;
    case WM_USER + 1:
        if (g_windowProc.audioGraphNotify != nullptr) {
            g_windowProc.audioGraphNotify();
        }
        break;
    case MM_MCINOTIFY:
        // Aborted and superseded plays were stopped on purpose: only ends are handled.
        if (wParam == kMciNotifySuccessful && g_windowProc.mciNotify != nullptr) {
            g_windowProc.mciNotify();
        }
        break;
    default:
        break;
    }

    CallMessageCallbacks(message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}
