// The message queue and the calls that move messages: posting, peeking, waiting,
// translating, dispatching, sending, the default procedure and the quit flag.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include <SDL.h>

#include "win32/sdl_window.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"
#include "win32/window_sdl.h"
#include "win32/window_state.h"

namespace {

constexpr int kWaitSliceMilliseconds = 10;
constexpr LPARAM kAltHeldBit = LPARAM{1} << 29;
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

std::mutex queueMutex;
std::condition_variable queueChanged;
std::deque<MSG> queue;
bool quitPending = false;
int quitCode = 0;

std::atomic<int> waiters{0};

bool recordDefaults = false;
std::vector<win32_testing::WindowMessage> defaultCalls;

bool MatchesWindow(HWND filter, HWND window) {
    if (filter == nullptr) {
        return true;
    }
    if (filter == kThreadMessagesOnly) {
        return window == nullptr;
    }
    return filter == window;
}

bool MatchesRange(UINT message, UINT filterMin, UINT filterMax) {
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

MSG Make(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG made{};
    made.hwnd = window;
    made.message = message;
    made.wParam = wParam;
    made.lParam = lParam;
    made.time = timeGetTime();
    return made;
}

// Posted and input messages first, then the quit flag, then a window waiting for paint.
bool Take(MSG* out, HWND window, UINT filterMin, UINT filterMax, bool remove) {
    {
        std::lock_guard lock(queueMutex);
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if (MatchesWindow(window, it->hwnd) &&
                MatchesRange(it->message, filterMin, filterMax)) {
                *out = *it;
                if (remove) {
                    queue.erase(it);
                }
                return true;
            }
        }
        // WM_QUIT is a thread message: a filter for one window never takes it.
        const bool threadMessagesWanted = window == nullptr || window == kThreadMessagesOnly;
        if (quitPending && threadMessagesWanted && MatchesRange(WM_QUIT, filterMin, filterMax)) {
            *out = Make(nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0);
            if (remove) {
                quitPending = false;
            }
            return true;
        }
    }
    if (!MatchesRange(WM_PAINT, filterMin, filterMax)) {
        return false;
    }
    for (HWND handle : platform::LiveWindows()) {
        platform::WindowRecord* record = platform::FindWindowRecord(handle);
        if (record->needsPaint && (record->style & WS_VISIBLE) != 0 &&
            MatchesWindow(window, handle)) {
            *out = Make(handle, WM_PAINT, 0, 0);
            if (remove) {
                record->needsPaint = false; // validated when taken, so paints never pile up
            }
            return true;
        }
    }
    return false;
}

} // namespace

namespace platform {

void QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(Make(window, message, wParam, lParam));
    }
    WakeMessageWait();
}

void QueueMessageFirst(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard lock(queueMutex);
        queue.push_front(Make(window, message, wParam, lParam));
    }
    WakeMessageWait();
}

void DropQueuedMessagesOf(HWND window) {
    std::lock_guard lock(queueMutex);
    std::erase_if(queue, [window](const MSG& message) { return message.hwnd == window; });
}

void ClearMessageQueue() {
    std::lock_guard lock(queueMutex);
    queue.clear();
    quitPending = false;
    quitCode = 0;
}

void WakeMessageWait() {
    queueChanged.notify_all();
    if (waiters.load() > 0 && SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        // Ends an SDL_WaitEventTimeout early; the pump drops the event.
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        wake.user.code = kWakeEventCode;
        SDL_PushEvent(&wake);
    }
}

} // namespace platform

BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    platform::PumpSdlEvents();
    return Take(message, window, filterMin, filterMax, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (;;) {
        if (window != nullptr && window != kThreadMessagesOnly && !IsWindow(window)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return -1; // as on Windows: a filter window that is gone ends the wait
        }
        platform::PumpSdlEvents();
        if (Take(message, window, filterMin, filterMax, true)) {
            return message->message == WM_QUIT ? FALSE : TRUE;
        }
        ++waiters;
        if (!platform::WaitForSdlEvent(kWaitSliceMilliseconds)) {
            std::unique_lock lock(queueMutex);
            queueChanged.wait_for(lock, std::chrono::milliseconds(kWaitSliceMilliseconds),
                                  [] { return !queue.empty() || quitPending; });
        }
        --waiters;
    }
}

BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr ||
        (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) {
        return FALSE;
    }
    int character = platform::TakeKeyCharacter(*message);
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_IsTextInputActive()) {
        return FALSE; // the characters come from SDL's typed text
    }
    if (character < 0) {
        character = platform::CharacterOfVirtualKey(static_cast<int>(message->wParam));
    }
    if (character <= 0) {
        return FALSE;
    }
    const UINT charMessage = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    platform::QueueMessageFirst(message->hwnd, charMessage, static_cast<WPARAM>(character),
                                message->lParam);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
    if (message == nullptr || message->hwnd == nullptr) {
        return 0;
    }
    return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != nullptr && !platform::IsLiveWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    platform::QueueMessage(window, message, wParam, lParam);
    return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const platform::WindowRecord* record = platform::FindWindowRecord(window);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (record->listBox) {
        return platform::ListBoxProcedure(window, message, wParam, lParam);
    }
    return record->proc(window, message, wParam, lParam);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (recordDefaults) {
        defaultCalls.push_back(win32_testing::WindowMessage{window, message, wParam, lParam});
    }
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & kAltHeldBit) != 0) {
            SendMessageA(window, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            SendMessageA(window, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_PAINT:
        if (platform::WindowRecord* record = platform::FindWindowRecord(window)) {
            record->needsPaint = false;
        }
        return 0;
    default:
        return 0;
    }
}

void PostQuitMessage(int exitCode) {
    {
        std::lock_guard lock(queueMutex);
        quitPending = true;
        quitCode = exitCode;
    }
    platform::WakeMessageWait();
}

namespace win32_testing {

void RecordDefWindowProc(bool on) {
    recordDefaults = on;
    defaultCalls.clear();
}

std::vector<WindowMessage> DefWindowProcCalls() {
    return defaultCalls;
}

void ResetWindows() {
    platform::ResetWindowRecords();
    platform::FlushSdlEvents();
    platform::ClearMessageQueue();
    platform::ResetEventTranslation();
    platform::SetApplicationForeground(true);
    SetDesktopSize(0, 0);
    recordDefaults = false;
    defaultCalls.clear();
}

} // namespace win32_testing
