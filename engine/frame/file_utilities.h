// Files and folders for programs built on the engine. Paths are CP932 Windows paths ("\"
// separated, as the frame's other file calls take them) of fewer than kUtilityPathBytes
// bytes; every output buffer holds kUtilityPathBytes bytes. The platform has no drive
// letters, so a path that starts with one ("C:\...") names nothing that exists.
#pragma once

#include <cstdint>

inline constexpr int kUtilityPathBytes = 256;

// Tries the drives A to Z in order for a CD-ROM drive whose volume label is `volumeLabel`
// (a drive whose label cannot be read has the label "NO CDROM"); on the first match writes
// its root ("D:\", 4 bytes with the zero) and returns 1, else 0 with `root` untouched. Without
// drive letters on the platform this finds nothing.
int FindCdromDrive(const char* volumeLabel, char* root);

// The system's folder in place of the Windows folder ("\usr\share"; see GetWindowsDirectoryA).
void GetWindowsFolder(char* folder);

// Copies the file over any existing destination, then makes the copy writable. 1 when both
// steps succeeded; a failed copy leaves an existing destination as it was.
int CopyFileNormal(const char* source, const char* destination);

// Removes the file. 0 on success and -1 on failure, as the C library's remove reports it.
int DeleteFileByName(const char* file);

// The file's size in bytes (its low 32 bits), 0 when it cannot be opened for reading. As 0
// is also the size of an empty file, `opened` (may be null) gets 1 when the file was opened
// and 0 when not.
std::uint32_t GetFileSizeByName(const char* file, int* opened = nullptr);

// 1 when the name, or the pattern ("*" and "?" in its last element), matches a file or
// folder.
int FileExists(const char* pattern);

// Creates every folder along the path, from the first level below its start to the whole
// path: a "\" at position 0 (the root) or right after ":" (a drive) starts no folder, and
// folders that exist are left alone. A "\" that is the second byte of a double-byte
// character ("表") separates nothing. Returns 1 when the whole path is a folder at the end; 0
// as soon as a level cannot be made (the levels made before it stay), for a path of
// kUtilityPathBytes bytes or more, or for a name that exists as a file.
int CreateDirectoryTree(const char* path);

// The path of the user's desktop folder. 0 (an empty text) when the shell
// allocator cannot be had or the path does not fit.
int GetDesktopFolder(char* folder);
