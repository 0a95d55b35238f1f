// Files and folders. Every path is a Windows path in CP932: "\" and "/" both separate,
// ".\" is the current folder, "." and ".." go by name before any lookup (as on Windows),
// an element that does not exist in that letter case is looked up case-insensitively in
// its folder. Drive letters are not supported.
#pragma once

#include <cstdio>

#include "win32/win32_types.h"

// fopen with a Windows path (CP932, "\" separators, any letter case: see above) and a
// Windows mode. "t" is accepted and means nothing: lines keep LF endings.
std::FILE* crt_fopen(const char* path, const char* mode);

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};

BOOL DeleteFileA(LPCSTR path);
// Matches the pattern's last element ("*" and "?") against the names in its folder,
// ignoring letter case; folders are included, "." and ".." are not, and the matches come
// sorted by name (byte order of the CP932 names). Names that CP932 cannot hold, and names
// holding a "\" (no Windows name can), are skipped.
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);

// The program's path from /proc/self/exe, written with "\" separators (so "/usr/bin/x"
// reads "\usr\bin\x"); `module` must be null. Returns the length, 0 on failure; a buffer
// too small gets a cut, terminated copy and ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
BOOL SetCurrentDirectoryA(LPCSTR path);
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);  // "\" separators, as above
