// The program's one top-level window, created before any module starts; the device layer
// uses it as its focus and presentation window.
#pragma once

#include "win32/win32.h"

// Registers the window class (named after the application, WindowProc, CS_DBLCLKS) and
// creates and shows the window: in windowed mode centred, with the frame around a client of
// the screen size; in full screen a bare popup of the screen size at (0, 0). Returns 1, or 0
// after the log line and the error box of the failure.
int CreateMainWindow();

// Restyles, resizes and places the existing window for the current windowed flag, as
// CreateMainWindow made it (caption, frame and menu as the settings say). Returns the result
// of the last SetWindowPos.
BOOL ApplyWindowStyle();
