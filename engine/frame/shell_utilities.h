// Other programs and the desktop, for programs built on the engine. Each starts or opens
// exactly what it is given: never pass them a name that came from outside the program.
// The platform has no desktop settings to write and no shell links, so those calls report
// failure and touch nothing.
#pragma once

// Writes the desktop wallpaper settings (the file, and for style 0 / 1 / 2 the tile and
// style values "0"/"0", "1"/"0", "0"/"2") and, when `keep` is 0, applies the wallpaper at
// once. 1 when every step succeeded. Here the settings cannot be opened: 0, nothing
// changes. Another style gives 0 before anything is tried.
int SetWallpaper(const char* imageFile, int style, int keep);

// Starts the program `folder` + `fileName` with the folder as its current directory and
// no arguments. 0 when the joined path does not fit in kUtilityPathBytes (nothing is
// started then: a cut path could name another program) or the program could not be
// started; 1 when it started.
int RunProgram(const char* folder, const char* fileName);

// Opens the file with the handler the desktop has for it. The shell's result: above 32
// when a handler was started.
int OpenWithShell(const char* file);

// Creates a shell link `linkFile` to `target` with the description. 1 on success, 0 when
// any step fails (always here: there are no shell links).
int CreateShortcut(const char* linkFile, const char* description, const char* target);

// Turns the IME on or off for every window; returns whether it was on.
int EnableImeWindows(int enable);
