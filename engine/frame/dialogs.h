// The common dialogs, owned by the main window, for programs built on the engine. Paths are
// CP932 Windows paths in buffers of kUtilityPathBytes bytes (file_utilities.h); a cancelled
// dialog leaves the caller's buffer as it was. Where the platform has no dialog program,
// every dialog reads as cancelled.
#pragma once

// The folder browser titled "ディレクトリ指定", with an edit box. 1 with the chosen folder
// in `path` (a final "\" added when missing) and the program's folder made the current
// directory again; 0 when cancelled or when the path and its "\" do not fit. When the shell
// allocator cannot be had: an error box "SHGetMalloc Error" (caption "Error") and 0.
int BrowseFolder(char* path);

// The open-file dialog, starting in the program's folder, with the first filter selected
// (`filter` as the common dialogs take it: pairs of zero-terminated name and patterns, then
// an empty text); the file and its folder must exist. `defaultExtension` (may be null) is
// added to a chosen name without one. 1 with the chosen path in `file`; afterwards the
// program's folder is the current directory again.
int OpenFileDialog(char* file, const char* title, const char* filter, const char* defaultExtension);

// The same dialog for saving: a new name may be typed, and choosing an existing file asks
// before it is replaced.
int SaveFileDialog(char* file, const char* title, const char* filter, const char* defaultExtension);

// The colour dialog opened in full, starting at black, with a table of 16 custom colours
// kept between calls. 0 when cancelled; else 1, with bits 16-23 of the chosen colour value
// (blue) in the first output, bits 8-15 (green) in the second and bits 0-7 (red) in the
// third (null outputs are skipped).
int ChooseColorDialog(int* blue, int* green, int* red);
