// The records behind window handles and the message queue, shared by the window, queue
// and event files of the Win32 layer (not part of any surface).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "win32/win32.h"

namespace win32_internal {

struct WindowRecord {
    HWND handle = nullptr;
    std::string className;  // as registered
    WNDPROC proc = nullptr; // null for a list box: it has a built-in procedure
    UINT classStyle = 0;
    bool listBox = false;
    std::vector<std::string> lines; // list box contents, CP932
    bool echoLines = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    HMENU menu = nullptr;
    LONG userData = 0;
    int x = 0; // outer rectangle
    int y = 0;
    int width = 0;
    int height = 0;
    std::string text; // CP932
    SDL_Window* sdl = nullptr;
    // The client picture that GDI draws into (window_canvas.h), 0x00RRGGBB pixels.
    std::vector<std::uint32_t> canvas;
    int canvasWidth = 0;
    int canvasHeight = 0;
    bool fullScreen = false;
    bool needsPaint = false;
    bool destroying = false;
};

// The live window of a handle, null for none. Main thread only; a pointer stays valid
// until the next call into a window procedure.
WindowRecord* FindWindowRecord(HWND window);
// All live windows in creation order.
std::vector<HWND> LiveWindows();
// Whether the handle is a live window; safe from any thread.
bool IsLiveWindow(HWND window);

// The frame that a style adds around the client (left + right, top + bottom).
SIZE FrameSize(DWORD style, bool hasMenu);
// The client size of a window in logical pixels.
SIZE ClientSizeOf(const WindowRecord& record);

// The queue. All three are thread-safe.
void QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void QueueMessageFirst(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void DropQueuedMessagesOf(HWND window);
void ClearMessageQueue();

// Waits up to `milliseconds` for one SDL event and handles it as PumpSdlEvents would;
// false at once when SDL's video has not started.
bool WaitForSdlEvent(int milliseconds);
// Drops SDL's waiting events (tests).
void FlushSdlEvents();

// One SDL event as messages (event_translate.cpp).
void TranslateSdlEvent(const SDL_Event& event);
void ResetEventTranslation();
// The character that TranslateMessage should queue for a key message made by
// TranslateSdlEvent, from the modifiers of its SDL event; -1 when the message did not come
// from there. 0 for a key without a character.
int TakeKeyCharacter(const MSG& message);
// The character of a virtual key with SDL's current modifiers (for posted key messages).
int CharacterOfVirtualKey(int virtualKey);
// Wakes a thread waiting in GetMessageA (any thread) with an SDL user event of this code,
// which the pump drops.
inline constexpr Sint32 kWakeEventCode = 0x57414B45;
void WakeMessageWait();

// The list box's built-in procedure (debug_listbox.cpp).
LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Whether the application is active, kept by the translation of focus events.
void SetApplicationForeground(bool active);

// Test reset of the window records (window.cpp) and of the queue (message_queue.cpp).
void ResetWindowRecords();

} // namespace win32_internal
