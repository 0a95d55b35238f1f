// The message queue and the calls that move messages: posting, peeking, waiting,
// translating, dispatching, sending, the default procedure and the quit flag.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include <SDL.h>

#include "win32/sdl_window.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"
#include "window_sdl.h"
#include "window_state.h"

namespace {

// Gathers posted and input messages, hands them to the program's loop and routes them to window
// procedures. PeekMessageA and GetMessageA pump SDL and then let Take choose a message;
// DispatchMessageA passes it to SendMessageA, which calls the procedure without using the queue.
// queueMutex guards the deque, the quit state and queueVersion, so other threads may post, while
// window records belong to the main thread. Code that adds a message must raise queueVersion under
// the lock and then call WakeMessageWait, or a sleeping GetMessageA would not notice it.
constexpr int kWaitSliceMilliseconds = 10;
constexpr LPARAM kAltHeldBit = LPARAM{1} << 29;
// As a filter, this handle selects messages that have no window, whereas a null filter selects
// everything.
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

std::mutex queueMutex;
std::condition_variable queueChanged;
std::deque<MSG> queue;
bool quitPending = false;
int quitCode = 0;
// Advances with every message queued and every quit posted, so that a waiting GetMessageA
// can tell a change of the queue from a queue that still holds only what its filter leaves.
std::uint64_t queueVersion = 0;

// Above zero while GetMessageA waits. Posts made at other times push no wake event into SDL's
// queue.
std::atomic<int> waiters{0};
std::atomic<unsigned> queueSleeps{0};

bool recordDefaults = false;
std::vector<win32_testing::WindowMessage> defaultCalls;

// A real handle matches exactly: messages for its child windows do not pass.
bool MatchesWindow(HWND filter, HWND window) {
    if (filter == nullptr) {
        return true;
    }
    if (filter == kThreadMessagesOnly) {
        return window == nullptr;
    }
    return filter == window;
}

// Both bounds are inclusive, and only the pair 0, 0 turns the filter off; 5, 0 would match
// nothing.
bool MatchesRange(UINT message, UINT filterMin, UINT filterMax) {
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

// The time is that of this call: when a posted message enters the queue, but when a quit or paint
// message is looked up.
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
            // A peek leaves the flag set, so the same quit is found again; a removing call reports
            // it once.
            if (remove) {
                quitPending = false;
            }
            return true;
        }
    }
    if (!MatchesRange(WM_PAINT, filterMin, filterMax)) {
        return false;
    }
    // The oldest window with a pending paint wins. No window procedure runs in this loop, so the
    // record pointers stay valid.
    for (HWND handle : win32_internal::LiveWindows()) {
        win32_internal::WindowRecord* record = win32_internal::FindWindowRecord(handle);
        // A hidden window keeps its flag and gets its paint once it is visible.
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

namespace win32_internal {

void QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(Make(window, message, wParam, lParam));
        ++queueVersion;
    }
    WakeMessageWait();
}

void QueueMessageFirst(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard lock(queueMutex);
        queue.push_front(Make(window, message, wParam, lParam));
        ++queueVersion;
    }
    WakeMessageWait();
}

// queueVersion stays as it is, since removing messages cannot satisfy a waiting filter.
void DropQueuedMessagesOf(HWND window) {
    std::lock_guard lock(queueMutex);
    std::erase_if(queue, [window](const MSG& message) { return message.hwnd == window; });
}

// queueVersion is not set back: it could then come to equal the number a waiter remembers and hide
// a change.
void ClearMessageQueue() {
    std::lock_guard lock(queueMutex);
    queue.clear();
    quitPending = false;
    quitCode = 0;
}

// A waiter sleeps either on the condition variable or inside SDL, so both are woken.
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

} // namespace win32_internal

BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    win32_internal::PumpSdlEvents();
    // When nothing matches, this returns at once and leaves *message untouched.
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
        win32_internal::PumpSdlEvents();
        std::uint64_t seen = 0;
        {
            std::lock_guard lock(queueMutex);
            // Read before Take, so that a post arriving after Take is not slept through: if 7 is
            // seen here and the post makes it 8, the comparison below skips the sleep.
            seen = queueVersion;
        }
        if (Take(message, window, filterMin, filterMax, true)) {
            // The message number decides, so a WM_QUIT posted through PostMessageA ends the loop
            // too.
            return message->message == WM_QUIT ? FALSE : TRUE;
        }
        ++waiters;
        // A post that slips in before `waiters` rises pushes no SDL event, so with video running
        // it is found when this short wait ends.
        if (!win32_internal::WaitForSdlEvent(kWaitSliceMilliseconds)) {
            // Without SDL's events only a post or a quit can bring a message that passes the
            // filter (windows need SDL): sleep until the queue changes, however many messages
            // it holds for other filters.
            std::unique_lock lock(queueMutex);
            if (queueVersion == seen) {
                ++queueSleeps;
                // The condition sends a spurious wake-up back to sleep.
                queueChanged.wait(lock, [seen] { return queueVersion != seen; });
            }
        }
        --waiters;
    }
}

BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr ||
        (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) {
        return FALSE;
    }
    int character = win32_internal::TakeKeyCharacter(*message);
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_IsTextInputActive()) {
        return FALSE; // the characters come from SDL's typed text
    }
    // Only a negative result falls back to the current modifiers; 0 already means that the key has
    // no character.
    if (character < 0) {
        character = win32_internal::CharacterOfVirtualKey(static_cast<int>(message->wParam));
    }
    if (character <= 0) {
        return FALSE;
    }
    const UINT charMessage = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // Goes to the front so that the character follows its own key. With A taken and B's key-down
    // already queued, the program reads A's character before B.
    win32_internal::QueueMessageFirst(message->hwnd, charMessage, static_cast<WPARAM>(character),
                                      message->lParam);
    return TRUE;
}

// Thread messages have no procedure to receive them and are dropped here.
LRESULT DispatchMessageA(const MSG* message) {
    if (message == nullptr || message->hwnd == nullptr) {
        return 0;
    }
    return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Posting may happen on any thread, hence IsLiveWindow and not the main-thread
    // FindWindowRecord. A null window posts a thread message.
    if (window != nullptr && !win32_internal::IsLiveWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    win32_internal::QueueMessage(window, message, wParam, lParam);
    return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const win32_internal::WindowRecord* record = win32_internal::FindWindowRecord(window);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (record->listBox) {
        return win32_internal::ListBoxProcedure(window, message, wParam, lParam);
    }
    // The procedure may destroy its window, so `record` must not be used after this call.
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
            // Sent to the window's own procedure instead of destroying directly, so the program
            // can handle WM_CLOSE itself and stay open.
            SendMessageA(window, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits do not belong to the command: 0xF063 is compared as 0xF060, SC_CLOSE.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            SendMessageA(window, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_PAINT:
        if (win32_internal::WindowRecord* record = win32_internal::FindWindowRecord(window)) {
            // Take has already cleared the flag for a queued paint; this covers a WM_PAINT that
            // was sent directly.
            record->needsPaint = false;
        }
        return 0;
    default:
        return 0;
    }
}

// Sets a flag instead of queueing a message, so matching messages still in the queue come out
// first. A second call before the quit is taken replaces the exit code.
void PostQuitMessage(int exitCode) {
    {
        std::lock_guard lock(queueMutex);
        quitPending = true;
        quitCode = exitCode;
        ++queueVersion;
    }
    win32_internal::WakeMessageWait();
}

namespace win32_testing {

// Switching off clears the list as well, so the calls must be read before that.
void RecordDefWindowProc(bool on) {
    recordDefaults = on;
    defaultCalls.clear();
}

std::vector<WindowMessage> DefWindowProcCalls() {
    return defaultCalls;
}

unsigned MessageQueueSleeps() {
    return queueSleeps.load();
}

void ResetWindows() {
    // Windows go first, so that SDL events and messages left by their removal are dropped by the
    // next two calls.
    win32_internal::ResetWindowRecords();
    win32_internal::FlushSdlEvents();
    win32_internal::ClearMessageQueue();
    win32_internal::ResetEventTranslation();
    win32_internal::SetApplicationForeground(true);
    SetDesktopSize(0, 0);
    recordDefaults = false;
    defaultCalls.clear();
}

} // namespace win32_testing
