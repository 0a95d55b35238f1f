// Window classes and windows: the records behind HWND, their styles, rectangles and texts.
// Top-level windows are shown through SDL windows (window_sdl.cpp).

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "win32/platform_text.h"
#include "win32/sdl_window.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"
#include "window_metrics.h"
#include "window_sdl.h"
#include "window_state.h"

namespace {

// Backs the window calls with a list of registered classes and a list of window records, and
// carries record changes over to SDL. Creation copies the class's procedure into a new record,
// makes it findable by handle and then sends the creation messages; later calls look the record
// up, edit it, apply it to SDL and send what changed. A send can run a window procedure that
// destroys the window, so record pointers must be looked up again afterwards. The lists have no
// lock and belong to the GUI thread; other threads can ask the separate, locked set of live
// handles.
struct ClassRecord {
    std::string name;
    WNDPROC proc = nullptr;
    UINT style = 0;
};

constexpr std::uintptr_t kFirstWindowHandle = 0x10010;
constexpr std::uintptr_t kHandleStep = 4;
// Lies below the first window handle and has no record, so functions that accept the desktop must
// test for it before looking up a record.
constexpr std::uintptr_t kDesktopHandle = 0x10000;
constexpr std::uintptr_t kPlaceholderIcon = 0x20000;
constexpr std::uintptr_t kPlaceholderCursor = 0x20004;
constexpr std::uintptr_t kPlaceholderStockObject = 0x20100;
constexpr ATOM kFirstAtom = 0xC000;
constexpr std::string_view kListBoxClass = "LISTBOX";

std::vector<ClassRecord> classes;
// The records are held by pointer, so a WindowRecord* survives growth of the vector and stays
// valid until its window is forgotten.
std::vector<std::unique_ptr<win32_internal::WindowRecord>> windows;
// Counts upward and is not rewound on reset, so a stale handle does not come to name a newer
// window.
std::uintptr_t nextHandle = kFirstWindowHandle;
int cursorCount = 0;
std::atomic<bool> registerClassFails{false};
std::atomic<bool> createWindowFails{false};

// Live handles for PostMessageA on other threads.
std::mutex liveMutex;
// Mirrors the handles in `windows`, which has no lock of its own. Creation, Forget and the reset
// must update both.
std::unordered_set<HWND> liveHandles;

HWND DesktopHandle() {
    return reinterpret_cast<HWND>(kDesktopHandle);
}

// Compares byte by byte without regard to case, so "ListBox" matches "LISTBOX". The cast to
// unsigned char is needed because std::toupper is undefined for negative values, which CP932 bytes
// from 0x80 up would give as plain char.
bool SameClassName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// The pointer goes into the `classes` vector, and the next registration may move its elements.
// Copy what is needed at once, as CreateWindowExA does.
const ClassRecord* FindClass(std::string_view name) {
    for (const ClassRecord& record : classes) {
        if (SameClassName(record.name, name)) {
            return &record;
        }
    }
    return nullptr;
}

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(window, message, wParam, lParam);
}

// Takes the size and position from the record before the first send, since the WM_SIZE handler may
// move or destroy the window. A window that is already gone gets neither message.
void SendSizeAndMove(HWND window) {
    const win32_internal::WindowRecord* record = win32_internal::FindWindowRecord(window);
    if (record == nullptr) {
        return;
    }
    const SIZE client = win32_internal::ClientSizeOf(*record);
    const int x = record->x;
    const int y = record->y;
    Send(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy));
    Send(window, WM_MOVE, 0, MAKELPARAM(x, y));
}

// Removes the window for good without sending anything; DestroyWindow has sent WM_DESTROY by then.
// A handle with no record is ignored.
void Forget(HWND window) {
    auto found = std::find_if(windows.begin(), windows.end(),
                              [window](const auto& record) { return record->handle == window; });
    if (found == windows.end()) {
        return;
    }
    // Must come before the erase, which frees the record passed here.
    win32_internal::DestroySdlWindow(**found);
    windows.erase(found);
    {
        std::lock_guard lock(liveMutex);
        liveHandles.erase(window);
    }
    // Comes after the handle has left the live set. In the reverse order another thread could
    // still find the window live after its messages were dropped.
    win32_internal::DropQueuedMessagesOf(window);
}

// The window's record, or null with ERROR_INVALID_WINDOW_HANDLE.
win32_internal::WindowRecord* RecordOrError(HWND window) {
    win32_internal::WindowRecord* record = win32_internal::FindWindowRecord(window);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return record;
}

// Marks the window for painting only on the change from hidden to visible. Showing a visible
// window again requests no second WM_PAINT. Call it after the new style is stored, with the style
// from before.
bool BecameVisible(win32_internal::WindowRecord& record, DWORD oldStyle) {
    const bool visible = (record.style & WS_VISIBLE) != 0;
    if (visible && (oldStyle & WS_VISIBLE) == 0) {
        record.needsPaint = true;
    }
    return visible;
}

} // namespace

namespace win32_internal {

// Leaves the last error alone, unlike RecordOrError. Null and the desktop handle find nothing, as
// no record carries them.
WindowRecord* FindWindowRecord(HWND window) {
    for (const auto& record : windows) {
        if (record->handle == window) {
            return record.get();
        }
    }
    return nullptr;
}

// A copy in creation order, so a caller can destroy windows while walking it. Handles in the copy
// may therefore die along the way and need a fresh lookup.
std::vector<HWND> LiveWindows() {
    std::vector<HWND> handles;
    handles.reserve(windows.size());
    for (const auto& record : windows) {
        handles.push_back(record->handle);
    }
    return handles;
}

// Asks the locked set and not the records, which makes it the check to use off the GUI thread.
bool IsLiveWindow(HWND window) {
    std::lock_guard lock(liveMutex);
    return liveHandles.count(window) != 0;
}

// The outer size less the frame that the current style and menu call for, held at 0 when the
// window is smaller than its frame. It is computed on each call, so a style change alone can alter
// it.
SIZE ClientSizeOf(const WindowRecord& record) {
    const SIZE frame = FrameSize(record.style, record.menu != nullptr);
    return SIZE{std::max(0, record.width - frame.cx), std::max(0, record.height - frame.cy)};
}

// Drops everything without sending WM_DESTROY, so no window procedure runs during a reset. The
// cursor and both forced-failure switches return to their starting state too.
void ResetWindowRecords() {
    for (const auto& record : windows) {
        DestroySdlWindow(*record);
    }
    windows.clear();
    classes.clear();
    {
        std::lock_guard lock(liveMutex);
        liveHandles.clear();
    }
    cursorCount = 0;
    SyncSdlCursor(true);
    registerClassFails = false;
    createWindowFails = false;
}

} // namespace win32_internal

HMENU LoadMenuA(HINSTANCE /*instance*/, LPCSTR /*name*/) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HICON LoadIconA(HINSTANCE /*instance*/, LPCSTR /*name*/) {
    return reinterpret_cast<HICON>(kPlaceholderIcon);
}

HCURSOR LoadCursorA(HINSTANCE /*instance*/, LPCSTR /*name*/) {
    return reinterpret_cast<HCURSOR>(kPlaceholderCursor);
}

HGDIOBJ GetStockObject(int object) {
    // The low byte of the index keeps the handles apart and non-null: BLACK_BRUSH (4) gives
    // 0x20104.
    return reinterpret_cast<HGDIOBJ>(kPlaceholderStockObject +
                                     static_cast<std::uintptr_t>(object & 0xFF));
}

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
        windowClass->lpszClassName[0] == '\0' || windowClass->lpfnWndProc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Tested after the arguments, so a bad class still reports ERROR_INVALID_PARAMETER while
    // failure is being forced.
    if (registerClassFails) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    // The built-in list box has no entry in `classes`, so its name has to be refused separately.
    if (FindClass(windowClass->lpszClassName) != nullptr ||
        SameClassName(windowClass->lpszClassName, kListBoxClass)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    classes.push_back(
        ClassRecord{windowClass->lpszClassName, windowClass->lpfnWndProc, windowClass->style});
    // Follows the position in the list: the first class gets 0xC000, the second 0xC001. Zero is
    // left to mean failure.
    return static_cast<ATOM>(kFirstAtom + classes.size() - 1);
}

// Builds the record, then its SDL window, then publishes the handle, and only then sends messages.
// Handlers run before this returns and may destroy the window, so the handle is checked again at
// the end.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID parameter) {
    if (createWindowFails) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (className == nullptr) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (parent != nullptr && parent != DesktopHandle() && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto record = std::make_unique<win32_internal::WindowRecord>();
    if (SameClassName(className, kListBoxClass)) {
        // This branch sets no window procedure, and the list box gets no SDL window below even
        // when it is top-level.
        record->listBox = true;
        record->className = std::string(kListBoxClass);
        const char* echo = std::getenv("VELKAN_DEBUG_WINDOW");
        // Lines are echoed only when the variable is exactly "stderr"; unset or any other value
        // leaves this off.
        record->echoLines = echo != nullptr && std::strcmp(echo, "stderr") == 0;
    } else if (const ClassRecord* found = FindClass(className)) {
        record->className = found->name;
        record->proc = found->proc;
        record->classStyle = found->style;
    } else {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    record->handle = reinterpret_cast<HWND>(nextHandle);
    nextHandle += kHandleStep;
    record->style = style;
    record->exStyle = exStyle;
    // The desktop as parent counts as no parent, so such a window is still top-level unless
    // WS_CHILD is set.
    record->parent = parent == DesktopHandle() ? nullptr : parent;
    record->menu = menu;
    record->x = x;
    record->y = y;
    record->width = std::max(0, width);
    record->height = std::max(0, height);
    record->text = windowName != nullptr ? windowName : "";

    const bool topLevel = record->parent == nullptr && (style & WS_CHILD) == 0;
    // Done before the record joins the list, so a failure here leaves no half-made window behind.
    if (topLevel && !record->listBox && !win32_internal::CreateSdlWindow(*record)) {
        return nullptr; // CreateSdlWindow set the error
    }
    const HWND handle = record->handle;
    // The record and the live handle must be in place before WM_CREATE, whose handler may already
    // call window functions with this handle.
    windows.push_back(std::move(record));
    {
        std::lock_guard lock(liveMutex);
        liveHandles.insert(handle);
    }

    // The visible style takes effect after creation, as on Windows.
    win32_internal::WindowRecord* created = win32_internal::FindWindowRecord(handle);
    const DWORD requested = created->style;
    // With the bit cleared, the ShowWindow call below sees a change from hidden to visible and
    // marks the window for painting. The CREATESTRUCTA still carries the style as requested.
    created->style &= ~WS_VISIBLE;
    CREATESTRUCTA create{};
    create.lpCreateParams = parameter;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cy = height;
    create.cx = width;
    create.y = y;
    create.x = x;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    if (Send(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        // Set after DestroyWindow, whose WM_DESTROY handler could otherwise leave a different
        // error behind.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SendSizeAndMove(handle);
    if ((requested & WS_VISIBLE) != 0 && IsWindow(handle)) {
        ShowWindow(handle, SW_SHOW);
    }
    return IsWindow(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND window) {
    win32_internal::WindowRecord* record = RecordOrError(window);
    if (record == nullptr) {
        return FALSE;
    }
    if (record->destroying) {
        return FALSE; // already on its way out (DestroyWindow from WM_DESTROY)
    }
    // Set before any message goes out, so a nested DestroyWindow on the same handle returns FALSE
    // instead of destroying it twice.
    record->destroying = true;
    win32_internal::HideSdlWindow(*record);
    // Children go first, as on Windows.
    for (HWND child : win32_internal::LiveWindows()) {
        // Destroying one child can take others with it, so each handle from the snapshot is looked
        // up anew. Grandchildren go through the recursion.
        const win32_internal::WindowRecord* candidate = win32_internal::FindWindowRecord(child);
        if (candidate != nullptr && candidate->parent == window) {
            DestroyWindow(child);
        }
    }
    Send(window, WM_DESTROY, 0, 0);
    // The record outlives WM_DESTROY, so the handler can still read the window's text, styles and
    // user data.
    Forget(window);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return win32_internal::FindWindowRecord(window) != nullptr ? TRUE : FALSE;
}

HWND GetDesktopWindow() {
    return DesktopHandle();
}

// Every command other than SW_HIDE sets WS_VISIBLE, the minimizing ones included, so a minimized
// window still counts as visible. No message is sent from here; a pending paint waits in the
// record's needsPaint.
BOOL ShowWindow(HWND window, int command) {
    if (window == DesktopHandle()) {
        return TRUE;
    }
    win32_internal::WindowRecord* record = RecordOrError(window);
    if (record == nullptr) {
        return FALSE;
    }
    const DWORD oldStyle = record->style;
    if (command == SW_HIDE) {
        record->style &= ~WS_VISIBLE;
    } else {
        record->style |= WS_VISIBLE;
    }
    BecameVisible(*record, oldStyle);
    win32_internal::ApplySdlWindow(*record);
    // Minimizing comes after the record has been applied to the SDL window.
    if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) {
        win32_internal::MinimizeSdlWindow(*record);
    }
    return (oldStyle & WS_VISIBLE) != 0 ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window) {
    win32_internal::WindowRecord* record = RecordOrError(window);
    if (record == nullptr) {
        return FALSE;
    }
    if ((record->style & WS_VISIBLE) != 0 && record->needsPaint) {
        // Cleared before the send, so an UpdateWindow call inside the WM_PAINT handler does not
        // send the message again.
        record->needsPaint = false;
        Send(window, WM_PAINT, 0, 0);
    }
    return TRUE;
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
    win32_internal::WindowRecord* record = RecordOrError(window);
    if (record == nullptr) {
        return 0;
    }
    // The previous value may itself be 0; with the error cleared first, a caller can tell that
    // from a failure.
    SetLastError(ERROR_SUCCESS);
    if (index == GWL_USERDATA) {
        const LONG old = record->userData;
        record->userData = value;
        return old;
    }
    if (index != GWL_STYLE && index != GWL_EXSTYLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const bool isStyle = index == GWL_STYLE;
    const DWORD old = isStyle ? record->style : record->exStyle;
    // The WM_STYLECHANGING handler gets a pointer to this struct and may alter styleNew; the
    // altered value is the one stored.
    STYLESTRUCT change{old, static_cast<DWORD>(value)};
    const auto which = static_cast<WPARAM>(static_cast<LPARAM>(index));
    Send(window, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&change));
    // The handler may have destroyed the window, which frees the old record. In that case the
    // previous value is still returned.
    record = win32_internal::FindWindowRecord(window);
    if (record == nullptr) {
        return static_cast<LONG>(old);
    }
    if (isStyle) {
        record->style = change.styleNew;
        BecameVisible(*record, old);
        win32_internal::ApplySdlWindow(*record);
    } else {
        record->exStyle = change.styleNew;
    }
    Send(window, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&change));
    return static_cast<LONG>(old);
}

LONG GetWindowLongA(HWND window, int index) {
    const win32_internal::WindowRecord* record = RecordOrError(window);
    if (record == nullptr) {
        return 0;
    }
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(record->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(record->exStyle);
    case GWL_USERDATA:
        return record->userData;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

// Changes the record, applies it to SDL once, and then reports differences in position and client
// size. Each of SWP_NOMOVE and SWP_NOSIZE leaves its part of the record untouched, and
// SWP_SHOWWINDOW wins if SWP_HIDEWINDOW is given too.
BOOL SetWindowPos(HWND window, HWND /*insertAfter*/, int x, int y, int width, int height,
                  UINT flags) {
    win32_internal::WindowRecord* record = RecordOrError(window);
    if (record == nullptr) {
        return FALSE;
    }
    const DWORD oldStyle = record->style;
    const SIZE oldClient = win32_internal::ClientSizeOf(*record);
    const POINT oldPosition{record->x, record->y};
    if ((flags & SWP_NOMOVE) == 0) {
        record->x = x;
        record->y = y;
    }
    if ((flags & SWP_NOSIZE) == 0) {
        record->width = std::max(0, width);
        record->height = std::max(0, height);
    }
    if ((flags & SWP_SHOWWINDOW) != 0) {
        record->style |= WS_VISIBLE;
    } else if ((flags & SWP_HIDEWINDOW) != 0) {
        record->style &= ~WS_VISIBLE;
    }
    BecameVisible(*record, oldStyle);
    win32_internal::ApplySdlWindow(*record);
    const SIZE client = win32_internal::ClientSizeOf(*record);
    const bool moved = record->x != oldPosition.x || record->y != oldPosition.y;
    // Compares client sizes, not outer ones: a resize between two sizes that are both smaller than
    // the frame stays at 0 and sends no WM_SIZE.
    const bool sized = client.cx != oldClient.cx || client.cy != oldClient.cy;
    // Copied, like the client size, because the WM_MOVE handler may free the record before the
    // later send.
    const POINT position{record->x, record->y};
    if (moved) {
        Send(window, WM_MOVE, 0, MAKELPARAM(position.x, position.y));
    }
    if (sized) {
        Send(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy));
    }
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (window == DesktopHandle()) {
        *rect = RECT{0, 0, win32_internal::DesktopWidth(), win32_internal::DesktopHeight()};
        return TRUE;
    }
    const win32_internal::WindowRecord* record = RecordOrError(window);
    if (record == nullptr) {
        return FALSE;
    }
    const SIZE client = win32_internal::ClientSizeOf(*record);
    *rect = RECT{0, 0, client.cx, client.cy};
    return TRUE;
}

// Right and bottom lie just past the window: x 100 and width 640 give right 740. For the desktop
// the outer and client rectangles are the same.
BOOL GetWindowRect(HWND window, RECT* rect) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (window == DesktopHandle()) {
        return GetClientRect(window, rect);
    }
    const win32_internal::WindowRecord* record = RecordOrError(window);
    if (record == nullptr) {
        return FALSE;
    }
    *rect = RECT{record->x, record->y, record->x + record->width, record->y + record->height};
    return TRUE;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    win32_internal::WindowRecord* record = RecordOrError(window);
    if (record == nullptr) {
        return FALSE;
    }
    // A null text clears the title; the record keeps the bytes as given.
    record->text = text != nullptr ? text : "";
    win32_internal::SetSdlWindowTitle(*record);
    return TRUE;
}

int GetWindowTextA(HWND window, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    // Terminated before the lookup, so a bad handle leaves an empty string in the buffer.
    buffer[0] = '\0';
    const win32_internal::WindowRecord* record = RecordOrError(window);
    if (record == nullptr) {
        return 0;
    }
    // One byte is kept for the NUL: "window" into a buffer of 5 gives "wind" and returns 4.
    const std::size_t length = std::min(record->text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, record->text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

// Calls add up: after two hides the count is -2, and it takes two shows to bring the cursor back.
// The new count is returned.
int ShowCursor(BOOL show) {
    cursorCount += show ? 1 : -1;
    win32_internal::SyncSdlCursor(cursorCount >= 0);
    return cursorCount;
}

namespace win32_testing {

void SetRegisterClassFails(bool fails) {
    registerClassFails = fails;
}

// While set, every CreateWindowExA call fails before its arguments are looked at. It stays on
// until cleared here or by ResetWindowRecords.
void SetCreateWindowFails(bool fails) {
    createWindowFails = fails;
}

int CursorDisplayCount() {
    return cursorCount;
}

// Returns a copy of the lines; an unknown handle or a window of another class gives an empty list.
std::vector<std::string> ListBoxLines(HWND window) {
    const win32_internal::WindowRecord* record = win32_internal::FindWindowRecord(window);
    return record != nullptr && record->listBox ? record->lines : std::vector<std::string>{};
}

// Needs an exact match of the stored bytes; with equal texts the window created first is returned.
HWND FindWindowByText(const std::string& cp932Text) {
    for (const auto& record : windows) {
        if (record->text == cp932Text) {
            return record->handle;
        }
    }
    return nullptr;
}

} // namespace win32_testing
