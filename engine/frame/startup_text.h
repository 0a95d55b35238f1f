// The start-up lines: a column of short texts for the main window while the modules start,
// kept only when start-up text is on (SetShowStartupText) and the main window exists.
// Main thread only.
#pragma once

inline constexpr int kStartupLineSlots = 32;
// The first line, drawn with " -> Create Window..." once the main window exists.
inline constexpr const char* kLibraryVersionLine = "Mirel for DX8 (Modified)";
inline constexpr int kStartupLineBytes = 128; // with the zero

// Keeps `line` as the next start-up line. Nothing happens when start-up text is off, the
// main window does not exist, `line` is null, all slots are taken or the line does not fit
// in kStartupLineBytes.
void DrawStartupText(const char* line);

int GetStartupLineCount();
// The kept line `index` (from 0), or null beyond the count.
const char* GetStartupLine(int index);
