// The start-up lines: a column of short texts drawn into the main window while the modules
// start, kept only when start-up text is on (SetShowStartupText) and the main window exists.
// Each new line redraws every kept line through GDI: white text with a one-pixel pink
// outline, 20 pixels a line from (20, 15). Nothing redraws them later; the device's first
// present covers them. Main thread only.
#pragma once

inline constexpr int kStartupLineSlots = 32;
// The first line, drawn with " -> Create Window..." once the main window exists.
inline constexpr const char* kLibraryVersionLine = "Mirel for DX8 (Modified)";
inline constexpr int kStartupLineBytes = 128; // with the zero

// Where line `index` (from 0) stands in the window's client area: the left and the top of
// its text cell, before the outline's one-pixel offsets.
inline constexpr int kStartupTextLeft = 20;
inline constexpr int kStartupTextTop = 15;
inline constexpr int kStartupLineHeight = 20;
inline constexpr int kStartupFontHeight = 15;

// Keeps `line` as the next start-up line and draws all kept lines into the main window.
// Nothing happens when start-up text is off, the main window does not exist, `line` is
// null, all slots are taken or the line does not fit in kStartupLineBytes. The lines are
// kept also when the window's device context or the font cannot be had (nothing is drawn).
void DrawStartupText(const char* line);

int GetStartupLineCount();
// The kept line `index` (from 0), or null beyond the count.
const char* GetStartupLine(int index);
