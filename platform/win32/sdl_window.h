// The SDL side of the Win32 windows, for other platform modules (input, IME, the Direct3D
// presenter). Not part of the engine's surface: the engine never includes this header.
// Main thread only, like the windows themselves.
#pragma once

#include <functional>

#include <SDL.h>

#include "win32/win32.h"

namespace win32_internal {

// Starts SDL's video and event subsystems once (with SDL's "quit on last window close"
// off, since WM_CLOSE already follows the window's close). False when there is no video.
bool EnsureSdlVideo();

// The SDL window of a top-level window; null for none (a list box, a child, a bad handle).
SDL_Window* SdlWindowOf(HWND window);
// The window whose SDL window has this id; with id 0, or an unknown one, the first
// top-level window that has an SDL window (pushed test events often carry no id).
HWND WindowOfSdlId(Uint32 windowId);
// The first top-level window with an SDL window, or null.
HWND MainSdlWindow();

// Where the client's logical picture lies inside the SDL window, in SDL window
// coordinates: the whole window in windowed mode; centred, scaled with its aspect kept and
// letterboxed in full screen. Presenters draw into this rectangle; they must not use
// SDL_RenderSetLogicalSize, which would rescale mouse events a second time.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
bool GetWindowViewport(HWND window, Viewport* viewport);
bool IsWindowFullScreen(HWND window);
// SDL window coordinates -> logical client coordinates (may lie outside the client, even
// negative, in the letterbox bars). False for a window without an SDL window.
bool SdlToClient(HWND window, int sdlX, int sdlY, POINT* client);
// The client's top-left in screen coordinates, for GetCursorPos and ScreenToClient: the
// window position (0, 0 in full screen).
bool GetClientOriginOnScreen(HWND window, POINT* origin);

// Whether the application has the input focus (WM_ACTIVATEAPP's state; starts true).
bool IsApplicationForeground();

// Every SDL event taken from SDL's queue by the message functions (or PumpSdlEvents) is
// shown to each hook, in the order of registration, before it becomes messages. Hooks may
// not add or remove hooks. Returns an id for RemoveSdlEventHook.
int AddSdlEventHook(std::function<void(const SDL_Event&)> hook);
void RemoveSdlEventHook(int id);
// Moves SDL's waiting events into the message queue now (PeekMessageA does this first).
void PumpSdlEvents();

} // namespace win32_internal
