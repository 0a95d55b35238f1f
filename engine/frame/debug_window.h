// The debug window: a plain list box into which the program prints lines, and printf-style
// output to the debugger's channel. Main thread only.
#pragma once

#include "frame/module_steps.h"
#include "win32/win32.h"

// Size of one formatted list-box line, with the zero.
inline constexpr int kDebugWindowLineBytes = 256;
// Size of one formatted debugger text, with the zero.
inline constexpr int kDebugOutputBytes = 4096;

// Opens the "LISTBOX" window titled "DebugWindow" at (0, 0), 320 x 320, with no parent and
// no menu. Returns 1 when the window exists (also when it was open already), 0 on failure.
int CreateDebugWindow();
// Closes the window when it exists and forgets it; nothing otherwise.
void CloseDebugWindow();
// The window has no start step of its own; the stop sequence closes it.
inline constexpr ModuleSteps kDebugWindowModule = {.name = "debug window",
                                                   .stop = &CloseDebugWindow};
// The window, or null when it is not open.
HWND GetDebugWindowHandle();

// Adds one formatted line to the window and scrolls down a line; nothing when it is not
// open. Lines longer than kDebugWindowLineBytes - 1 are cut after their last whole CP932
// character.
[[gnu::format(printf, 1, 2)]] void DebugWindowPrintf(const char* format, ...);
// Removes every line; nothing when the window is not open.
void ClearDebugWindow();

// Formats the text (cut to kDebugOutputBytes - 1 bytes) and sends it to OutputDebugStringA.
[[gnu::format(printf, 1, 2)]] void DebugOutputPrintf(const char* format, ...);
