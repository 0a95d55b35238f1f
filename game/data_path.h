// Where the game's files are: its paths are Windows paths relative to the program's folder
// (".\data\sys1.dat", ".\stage\stage7_map.dat"), which the engine makes the current folder.
// A data root (tests) puts another folder in place of the program's folder for them.
#pragma once

#include <cstdio>

// The folder (a Windows or POSIX path) that relative game paths start from; null or "" goes
// back to the program's folder.
void SetDataRoot(const char* folder);
const char* GetDataRoot();

// The path the game opens for `path`: unchanged without a data root; else a relative path
// (its leading ".\" dropped) below the data root. 1 when the result fits `outBytes`, else 0
// with an empty result.
int ResolveDataPath(const char* path, char* out, int outBytes);

// Opens a game file (text mode, "r" or "w" as the caller gives) through the Windows path rules
// of the platform (backslashes, case-insensitive names). Null when it cannot be opened.
std::FILE* OpenGameFile(const char* path, const char* mode);
