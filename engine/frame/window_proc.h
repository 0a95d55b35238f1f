// The main window's procedure: a fixed piece of engine bookkeeping for a few messages, then
// every message callback registered for the message (AddMessageCallback), then always the
// default window procedure.
#pragma once

#include "win32/win32.h"

// Returns DefWindowProcA's result for the same four values, for every message.
LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
