// User32: window classes, windows, styles, screen metrics, the cursor and message boxes
// (on SDL2). Every window function is for the one GUI thread that creates the windows and
// pumps the messages (win32_messages.h).
#pragma once

#include <cstdint>

#include "win32/win32_types.h"

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_CAPTION = WS_BORDER | WS_DLGFRAME;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;  // accepted; nothing is ever dropped
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

struct STYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
};

// Resources: the program has no resource section.
inline const LPCSTR IDC_ARROW = reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(32512));
inline const LPCSTR IDI_APPLICATION = reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(32512));
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int BLACK_BRUSH = 4;
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);  // always null: no menu resources
HICON LoadIconA(HINSTANCE instance, LPCSTR name);  // a placeholder handle, never null
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);  // a placeholder: SDL's arrow is used
HGDIOBJ GetStockObject(int object);  // a placeholder handle; backgrounds are not painted

// Window classes. "LISTBOX" is built in (an in-memory list, see below).
ATOM RegisterClassA(const WNDCLASSA* windowClass);  // ERROR_CLASS_ALREADY_EXISTS on a repeat

// Top-level windows of a registered class get an SDL window of their client size. A
// top-level window without caption or frame placed at (0, 0) is shown as SDL desktop full
// screen with its client scaled into the screen, aspect kept: the display mode never
// changes. Child windows (a parent given) exist only as records. Sends WM_CREATE (then
// WM_SIZE and WM_MOVE) before it returns; -1 from WM_CREATE destroys the window again.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID parameter);
BOOL DestroyWindow(HWND window);  // sends WM_DESTROY; drops the window's queued messages
BOOL IsWindow(HWND window);
HWND GetDesktopWindow();  // a handle standing for the screen; ShowWindow on it does nothing

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;
BOOL ShowWindow(HWND window, int command);  // the previous visibility
BOOL UpdateWindow(HWND window);  // sends WM_PAINT when the window waits for one

inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_USERDATA = -21;
// GWL_STYLE sends WM_STYLECHANGING and WM_STYLECHANGED (lParam: STYLESTRUCT*) and takes
// effect at once (no SWP_FRAMECHANGED needed). Returns the previous value, 0 on failure.
LONG SetWindowLongA(HWND window, int index, LONG value);
LONG GetWindowLongA(HWND window, int index);

inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2));
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
// Outer position and size; sends WM_MOVE / WM_SIZE when they change. The z order is ignored.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                  UINT flags);
BOOL GetClientRect(HWND window, RECT* rect);  // the client in logical pixels (640 x 480 when
                                              // a 640 x 480 window is scaled to full screen)
BOOL GetWindowRect(HWND window, RECT* rect);  // outer rectangle as last set
BOOL SetWindowTextA(HWND window, LPCSTR text);  // the SDL title gets the UTF-8 form
int GetWindowTextA(HWND window, LPSTR buffer, int size);  // bounded, terminated copy

// The display counter: the cursor shows while it is 0 or more (starts at 0).
int ShowCursor(BOOL show);

// Screen metrics. SM_CXSCREEN / SM_CYSCREEN: the desktop. The frame metrics are chosen so
// that a captioned window's outer size minus SM_CXBORDER + SM_CXEDGE + SM_CXDLGFRAME (and
// SM_CYBORDER + SM_CYEDGE + SM_CYDLGFRAME + SM_CYCAPTION, + SM_CYMENU with a menu) is its
// client size.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CLEANBOOT = 67;
int GetSystemMetrics(int index);  // SM_CLEANBOOT: 0, a normal boot

// The four edges as given, unordered (a mirrored rectangle stays mirrored). FALSE for null.
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);

// ---------------------------------------------------------------------------------------
// Message boxes: SDL2's message box (texts converted to UTF-8). With a capture hook
// installed (win32_testing.h) the hook answers. Without a display no box is shown: the text
// goes to stderr and the default button is the answer (IDOK, or IDNO for MB_YESNO).

inline constexpr UINT MB_OK = 0x00;
inline constexpr UINT MB_OKCANCEL = 0x01;
inline constexpr UINT MB_YESNO = 0x04;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// ---------------------------------------------------------------------------------------
// Desktop settings (the wallpaper and the like). The desktop is not ours to change: every
// action fails with ERROR_NOT_SUPPORTED and nothing is touched.

inline constexpr UINT SPI_SETDESKWALLPAPER = 0x0014;
inline constexpr UINT SPIF_UPDATEINIFILE = 0x01;
inline constexpr UINT SPIF_SENDCHANGE = 0x02;

BOOL SystemParametersInfoA(UINT action, UINT parameter, LPVOID value, UINT winIni);
