// The main window's procedure: a fixed piece of engine bookkeeping for a few messages, then
// every message callback registered for the message (AddMessageCallback), then always the
// default window procedure.
#pragma once

#include "win32/win32.h"

// Returns DefWindowProcA's result for the same four values, for every message.
LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The handler of WM_USER + 1, the audio module's filter-graph notification (the app layer
// installs AudioOnGraphNotify: the frame knows no sound module). Null: no engine handling.
void SetAudioGraphNotifyHandler(void (*handler)());
// The handler of MM_MCINOTIFY when its word parameter is MCI_NOTIFY_SUCCESSFUL (1): the MCI
// module's MciNotify, installed by the app layer. Null: no engine handling.
void SetMciNotifyHandler(void (*handler)());
