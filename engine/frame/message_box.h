// printf-style message boxes with no owner window, for errors that stop part of the program
// from starting. Each formats into its own static buffer; longer texts are cut.
#pragma once

#include "win32/win32.h"

// Size of each box's text buffer, with the zero.
inline constexpr int kMessageBoxTextBytes = 4096;

// Shows the formatted text with `caption` and the box type (callers pass MB_ICONERROR and
// "Error").
[[gnu::format(printf, 3, 4)]] void ErrorBox(UINT type, const char* caption, const char* format,
                                            ...);

// Asks a yes/no question (MB_ICONQUESTION | MB_YESNO). Returns 1 when the user chose Yes.
[[gnu::format(printf, 2, 3)]] int YesNoBox(const char* caption, const char* format, ...);
