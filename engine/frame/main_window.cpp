/*
 * Builds the top-level window at startup and later reshapes that same window to the current
 * settings. Both paths take style, size and position from one geometry calculation, so a restyled
 * window matches a newly created one. That calculation reads a menu flag which CreateMainWindow
 * stores, so creation has to come before ApplyWindowStyle, which also needs the stored window
 * handle.
 */
#include "frame/main_window.h"

#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/message_box.h"
#include "frame/startup_text.h"
#include "frame/window_proc.h"

namespace {

struct MainWindowState {
    // Follows the result of LoadMenuA rather than the menu name, so a menu that fails to load adds
    // no height.
    bool hasMenu = false;
};

MainWindowState g_mainWindow;

struct WindowGeometry {
    DWORD style;
    int x;
    int y;
    int width;
    int height;
};

// Frame styles, outer size and position of the window for the current settings: full
// screen no frame, the screen size at (0, 0); windowed, when captioned, the caption and the
// frame metrics (and the menu) around a client of the screen size, centred on the desktop.
WindowGeometry ComputeWindowGeometry() {
    WindowGeometry geometry{0, 0, 0, 0, 0};
    GetScreenSize(&geometry.width, &geometry.height);
    if (IsWindowMode() == 0) {
        return geometry;
    }
    if (IsCaptionedWindow() != 0) {
        geometry.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        geometry.width += GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXEDGE) +
                          GetSystemMetrics(SM_CXDLGFRAME);
        geometry.height += GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYEDGE) +
                           GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION);
        if (g_mainWindow.hasMenu) {
            geometry.height += GetSystemMetrics(SM_CYMENU);
        }
        if (IsResizableWindow() != 0) {
            geometry.style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
        }
    }
    // Half the desktop less half the window: 1920 and 646 give 960 - 323 = 637. A window larger
    // than the desktop gets a negative coordinate and overhangs both sides equally.
    geometry.x = GetSystemMetrics(SM_CXSCREEN) / 2 - geometry.width / 2;
    geometry.y = GetSystemMetrics(SM_CYSCREEN) / 2 - geometry.height / 2;
    return geometry;
}

} // namespace

int CreateMainWindow() {
    const HINSTANCE instance = GetInstanceHandle();
    const char* menuName = GetMenuName();
    const HMENU menu = menuName[0] != '\0' ? LoadMenuA(instance, menuName) : nullptr;
    // Has to be set before ComputeWindowGeometry runs below, or the menu bar would take its height
    // out of the client area.
    g_mainWindow.hasMenu = menu != nullptr;

    WNDCLASSA windowClass{};
    windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "ICON");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = GetApplicationName();
    if (RegisterClassA(&windowClass) == 0) {
        Log("  エラー : ウィンドウクラスの登録に失敗しました\n");
        ErrorBox(MB_ICONERROR, "Error", "ウィンドウクラスのレジストに失敗");
        return 0;
    }

    const WindowGeometry geometry = ComputeWindowGeometry();
    const HWND window = CreateWindowExA(
        WS_EX_ACCEPTFILES, GetApplicationName(), GetApplicationName(), WS_POPUP | geometry.style,
        geometry.x, geometry.y, geometry.width, geometry.height, nullptr, menu, instance, nullptr);
    SetWindowHandle(window);
    if (window == nullptr) {
        Log("  エラー : ウィンドウの生成に失敗しました\n");
        ErrorBox(MB_ICONERROR, "Error", "ウィンドウの生成に失敗");
        return 0;
    }
    UpdateWindow(window);
    ShowWindow(window, SW_SHOW);
    DrawStartupText(kLibraryVersionLine);
    DrawStartupText(" -> Create Window...");
    return 1;
}

BOOL ApplyWindowStyle() {
    const HWND window = GetWindowHandle();
    const WindowGeometry geometry = ComputeWindowGeometry();
    // GWL_STYLE replaces the whole style word, so WS_VISIBLE is given again; without it the shown
    // window would lose its visible bit.
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_VISIBLE | geometry.style));
    SetWindowPos(window, nullptr, 0, 0, geometry.width, geometry.height,
                 SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
    // The size was set above, so this call only moves the window. It omits SWP_NOZORDER because
    // HWND_NOTOPMOST has to take effect.
    return SetWindowPos(window, HWND_NOTOPMOST, geometry.x, geometry.y, 0, 0,
                        SWP_NOACTIVATE | SWP_NOSIZE);
}
