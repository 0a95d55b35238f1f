// The Win32 surface the engine calls, implemented on Linux.
//
// Only what the engine uses is declared here, with the names, constants, structure layouts
// and results the engine relies on. Texts crossing this surface are CP932 (Shift-JIS) bytes,
// as on a Japanese Windows; the implementation converts to UTF-8 at its edges (file names,
// message boxes). A one-line comment marks every place where our behaviour has a limit or
// makes a choice of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---------------------------------------------------------------------------------------
// Types: the 32-bit Windows widths on x86-64. Handles and message parameters are
// pointer-sized.

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using BOOL = std::int32_t;
using CHAR = char;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using SIZE_T = std::size_t;
using HRESULT = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using HANDLE = void*;

struct HWND__;
struct HINSTANCE__;
using HWND = HWND__*;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr DWORD MAX_PATH = 260;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// ---------------------------------------------------------------------------------------
// Errors (GetLastError codes used by this layer).

inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_NO_MORE_FILES = 18;
inline constexpr DWORD ERROR_NOT_SUPPORTED = 50;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;

DWORD GetLastError();  // per thread
void SetLastError(DWORD error);

// ---------------------------------------------------------------------------------------
// Time (winmm and kernel32). All readings come from one replaceable clock
// (win32_testing.h); the real one is CLOCK_MONOTONIC.

DWORD timeGetTime();  // milliseconds, wraps at 2^32
void Sleep(DWORD milliseconds);  // Sleep(0) yields the processor
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);  // nanoseconds
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);  // always 1000000000

// ---------------------------------------------------------------------------------------
// Virtual memory.

inline constexpr DWORD MEM_COMMIT = 0x1000;
inline constexpr DWORD MEM_RESERVE = 0x2000;
inline constexpr DWORD MEM_DECOMMIT = 0x4000;
inline constexpr DWORD MEM_RELEASE = 0x8000;
inline constexpr DWORD PAGE_NOACCESS = 0x01;
inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;

// Whole zeroed pages from mmap; `address` must be null (no placement). Null on failure.
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect);
// MEM_RELEASE with size 0 frees a whole block from VirtualAlloc; MEM_DECOMMIT zeroes pages.
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);

// ---------------------------------------------------------------------------------------
// The Windows C run-time's pieces whose behaviour differs from glibc's.

inline constexpr int CRT_RAND_MAX = 32767;
// The Windows generator: state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF.
// One generator per process, as the Windows run-time's static library has.
int crt_rand();
void crt_srand(unsigned int seed);

// fopen with a Windows path (CP932, "\" separators, any letter case: see the file
// section) and a Windows mode. "t" is accepted and means nothing: lines keep LF endings.
std::FILE* crt_fopen(const char* path, const char* mode);

// number * numerator / denominator with a 64-bit product, rounded half away from zero;
// -1 when the denominator is 0 or the result does not fit in 32 bits.
int MulDiv(int number, int numerator, int denominator);

// ---------------------------------------------------------------------------------------
// Files and folders. Every path is a Windows path in CP932: "\" and "/" both separate,
// ".\" is the current folder, an element that does not exist in that letter case is
// looked up case-insensitively in its folder. Drive letters are not supported.

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};

BOOL DeleteFileA(LPCSTR path);
// Matches the pattern's last element ("*" and "?") against the names in its folder,
// ignoring letter case; folders are included, "." and ".." are not, and the matches come
// sorted by name (byte order of the CP932 names). Names that CP932 cannot hold are skipped.
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);

// The program's path from /proc/self/exe, written with "\" separators (so "/usr/bin/x"
// reads "\usr\bin\x"); `module` must be null. Returns the length, 0 on failure; a buffer
// too small gets a cut, terminated copy and ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
BOOL SetCurrentDirectoryA(LPCSTR path);
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);  // "\" separators, as above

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
// System information.

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
};
// Physical memory from sysinfo; "available" is the kernel's MemAvailable estimate.
void GlobalMemoryStatus(MEMORYSTATUS* status);

inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
struct OSVERSIONINFOEXA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};
static_assert(sizeof(OSVERSIONINFOA) == 148 && sizeof(OSVERSIONINFOEXA) == 156);

// This is not Windows, and no Windows version describes it: GetVersionExA refuses both
// structure sizes (FALSE, ERROR_NOT_SUPPORTED), so version reports read "Unknown". Any
// other size fails with ERROR_INVALID_PARAMETER.
BOOL GetVersionExA(OSVERSIONINFOA* info);
// The login name of the process's user (getpwuid_r), CP932. `size` is in and out.
BOOL GetUserNameA(LPSTR buffer, DWORD* size);

inline constexpr int SM_CLEANBOOT = 67;
int GetSystemMetrics(int index);  // SM_CLEANBOOT: 0, a normal boot

// =======================================================================================
// Windows, messages, the single-instance mutex and COM (on SDL2 and POSIX).
//
// One message queue serves the process: the engine has one GUI thread, which creates the
// windows and pumps the messages. Every window and message function is for that thread
// only, except PostMessageA.
// Every 32-bit lParam that carries packed values (keys, mouse points, sizes) is the 32-bit
// value sign-extended, so that both (LONG)lParam >> 16 and lParam >> 16 give the high word
// as a signed number.

struct HMENU__;
struct HICON__;
struct HCURSOR__;
struct HBRUSH__;
struct HGDIOBJ__;
using HMENU = HMENU__*;
using HICON = HICON__*;
using HCURSOR = HCURSOR__*;
using HBRUSH = HBRUSH__*;
using HGDIOBJ = HGDIOBJ__*;
using ATOM = WORD;
using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using MMRESULT = UINT;
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr WORD LOWORD(std::uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
inline constexpr WORD HIWORD(std::uintptr_t value) {
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
// The packed 32-bit value (low word, high word) as a sign-extended LPARAM.
inline constexpr LPARAM MAKELPARAM(int low, int high) {
    return static_cast<LPARAM>(static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(high & 0xFFFF) << 16) | static_cast<std::uint32_t>(low & 0xFFFF)));
}
inline constexpr WPARAM MAKEWPARAM(int low, int high) {
    return static_cast<WPARAM>((static_cast<std::uint32_t>(high & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(low & 0xFFFF));
}

inline constexpr DWORD ERROR_INVALID_NAME = 123;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_NOT_OWNER = 288;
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

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;  // timeGetTime when the message was queued
    POINT pt;    // not filled: (0, 0)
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

// Messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_STYLECHANGING = 0x007C;
inline constexpr UINT WM_STYLECHANGED = 0x007D;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_SIZING = 0x0214;
inline constexpr UINT MM_MCINOTIFY = 0x03B9;
inline constexpr UINT WM_USER = 0x0400;

inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SB_LINEDOWN = 1;
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;
inline constexpr int WHEEL_DELTA = 120;

// Virtual keys.
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_CLEAR = 0x0C;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_CAPITAL = 0x14;
inline constexpr int VK_KANA = 0x15;
inline constexpr int VK_KANJI = 0x19;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_CONVERT = 0x1C;
inline constexpr int VK_NONCONVERT = 0x1D;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_SNAPSHOT = 0x2C;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their own codes.
inline constexpr int VK_LWIN = 0x5B;
inline constexpr int VK_RWIN = 0x5C;
inline constexpr int VK_APPS = 0x5D;
inline constexpr int VK_NUMPAD0 = 0x60;  // VK_NUMPAD1..9 follow
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SEPARATOR = 0x6C;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
inline constexpr int VK_F1 = 0x70;  // VK_F2..F24 follow
inline constexpr int VK_F4 = 0x73;
inline constexpr int VK_F10 = 0x79;
inline constexpr int VK_F12 = 0x7B;
inline constexpr int VK_NUMLOCK = 0x90;
inline constexpr int VK_SCROLL = 0x91;
inline constexpr int VK_LSHIFT = 0xA0;
inline constexpr int VK_RSHIFT = 0xA1;
inline constexpr int VK_LCONTROL = 0xA2;
inline constexpr int VK_RCONTROL = 0xA3;
inline constexpr int VK_LMENU = 0xA4;
inline constexpr int VK_RMENU = 0xA5;
inline constexpr int VK_OEM_1 = 0xBA;       // ; on a US board, : on a Japanese one
inline constexpr int VK_OEM_PLUS = 0xBB;
inline constexpr int VK_OEM_COMMA = 0xBC;
inline constexpr int VK_OEM_MINUS = 0xBD;
inline constexpr int VK_OEM_PERIOD = 0xBE;
inline constexpr int VK_OEM_2 = 0xBF;
inline constexpr int VK_OEM_3 = 0xC0;
inline constexpr int VK_OEM_4 = 0xDB;
inline constexpr int VK_OEM_5 = 0xDC;
inline constexpr int VK_OEM_6 = 0xDD;
inline constexpr int VK_OEM_7 = 0xDE;
inline constexpr int VK_OEM_102 = 0xE2;

// The message queue. SDL events become messages with Win32's encodings: virtual keys, key
// lParam (repeat 1, scan code in bits 16-23, extended bit 24, bit 29 with Alt, bit 30 the
// previous state, bit 31 on release), WM_SYSKEYDOWN/UP for Alt combinations (without Ctrl)
// and F10, mouse points in the logical client space, MK_ flags, wheel steps of 120,
// WM_xBUTTONDBLCLK for SDL's second click when the class has CS_DBLCLKS, WM_ACTIVATEAPP on
// focus changes (the application starts active), WM_PAINT on expose, WM_CLOSE when the
// window manager closes the window or the process is asked to quit (SIGINT, SIGTERM).
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
// Pumps waiting SDL events into the queue first. Order: posted and input messages in
// arrival order, then WM_QUIT (once, after PostQuitMessage), then WM_PAINT.
BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// Blocks (in SDL_WaitEventTimeout) until a message arrives; 0 for WM_QUIT, -1 when the
// filter window does not exist. A filter window never receives WM_QUIT (a thread message).
BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax);
// WM_KEYDOWN / WM_SYSKEYDOWN of a character key queue WM_CHAR / WM_SYSCHAR next, unless
// SDL text input is on: then WM_CHAR comes from SDL's typed text instead, one message per
// CP932 byte (characters CP932 lacks are dropped). A US key layout gives the characters.
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
// Thread-safe. A null window posts a thread message (hwnd null when taken).
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure directly (on the calling thread).
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_CLOSE destroys the window; Alt+F4 (WM_SYSKEYDOWN) sends WM_CLOSE; WM_PAINT validates;
// every other message gives 0 (there is no menu mode, so F10 and Alt do nothing).
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);  // a flag: one WM_QUIT after the posted messages

// The debug window's list box: CreateWindowExA with the class "LISTBOX" makes an in-memory
// list (no SDL window). Each added line goes to stderr as well when the environment
// variable VELKAN_DEBUG_WINDOW is "stderr". WM_CLOSE destroys it.
inline constexpr UINT LB_ADDSTRING = 0x0180;  // lParam: text; returns the index
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_GETTEXT = 0x0189;    // wParam: index, lParam: buffer (unbounded,
                                              // as on Windows: size it with LB_GETTEXTLEN)
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr LRESULT LB_ERR = -1;

void OutputDebugStringA(LPCSTR text);  // to stderr, in UTF-8

// Multimedia timer resolution: the clocks are exact already, so these only succeed.
inline constexpr MMRESULT TIMERR_NOERROR = 0;
MMRESULT timeBeginPeriod(UINT milliseconds);
MMRESULT timeEndPeriod(UINT milliseconds);

// ---------------------------------------------------------------------------------------
// Kernel objects and the named mutex.

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_ABANDONED = 0x00000080;
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};

// A named mutex is a per-user lock shared by all processes of the user: an flock on a file
// in $XDG_RUNTIME_DIR (else in a private folder /tmp/velkan-<uid>), freed when the owning
// process ends. The name is cleaned into a plain file name (any "/", "\" or ".." cannot
// leave the folder; long names are cut and hashed). Inside one process every handle of a
// name refers to one object (ERROR_ALREADY_EXISTS); ownership is per thread and recursive.
// Security attributes are ignored. An owner that died leaves WAIT_OBJECT_0, not
// WAIT_ABANDONED.
HANDLE CreateMutexA(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
BOOL CloseHandle(HANDLE object);

// ---------------------------------------------------------------------------------------
// COM: an initialisation counter per thread; there are no apartments.

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

inline constexpr bool SUCCEEDED(HRESULT result) {
    return result >= 0;
}
inline constexpr bool FAILED(HRESULT result) {
    return result < 0;
}

HRESULT CoInitialize(LPVOID reserved);  // S_OK the first time on a thread, then S_FALSE
void CoUninitialize();

// ---------------------------------------------------------------------------------------
// Modules. There are no DLLs: LoadLibraryA finds only the modules that our platform
// libraries built in and registered (d3d8 registers "D3D8.DLL"). Module and export names
// compare without regard to ASCII case; a path before the name is ignored.

inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;

using FARPROC = std::intptr_t (*)();

// One named entry point of a built-in module.
struct BuiltInExport {
    const char* name;
    FARPROC proc;
};

// Adds (or replaces) a built-in module and its exports; the strings must stay valid.
// Thread-safe; meant for static initialisers.
void RegisterBuiltInModule(const char* name, const BuiltInExport* exports, int count);

HMODULE LoadLibraryA(LPCSTR name);  // counts loads; null + ERROR_MOD_NOT_FOUND when unknown
// Null + ERROR_PROC_NOT_FOUND when the module has no such export; ordinals are not supported.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);  // FALSE + ERROR_INVALID_HANDLE for a handle not loaded
