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

// Files by handle, for reading: what the image loader uses.
inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
inline constexpr DWORD ERROR_FILE_TOO_LARGE = 223;

struct SECURITY_ATTRIBUTES;
struct OVERLAPPED;

// Opens an existing file for reading: only GENERIC_READ with OPEN_EXISTING is supported
// (anything else fails with ERROR_NOT_SUPPORTED); sharing, security, flags and template are
// ignored. A folder is refused with ERROR_ACCESS_DENIED. INVALID_HANDLE_VALUE on failure;
// CloseHandle closes it.
HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security,
                   DWORD creation, DWORD flags, HANDLE templateFile);
// Reads up to `count` bytes from the file position on; *read (when given) gets the count
// read, 0 at the end of the file. Overlapped reads are not supported (must be null).
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, DWORD* read, OVERLAPPED* overlapped);
// The low 32 bits of the size, the high ones through `high` when given. Without `high`, a
// size of 4 GB or more gives INVALID_FILE_SIZE (ERROR_FILE_TOO_LARGE) rather than its low
// bits. INVALID_FILE_SIZE with ERROR_INVALID_HANDLE for a handle that is no open file.
DWORD GetFileSize(HANDLE file, DWORD* high);

// ---------------------------------------------------------------------------------------
// Folders, attributes and copies.

inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;

// mkdir with the default permissions (the umask applies). FALSE with ERROR_ALREADY_EXISTS
// when anything of that name exists, ERROR_PATH_NOT_FOUND when the folder above is
// missing or the path starts with a drive ("C:": no drive exists here), ERROR_ACCESS_DENIED
// when the system refuses. Security attributes are ignored.
BOOL CreateDirectoryA(LPCSTR path, SECURITY_ATTRIBUTES* security);
// FILE_ATTRIBUTE_DIRECTORY, or for a file FILE_ATTRIBUTE_NORMAL / FILE_ATTRIBUTE_READONLY as
// FindFirstFileA reports them; INVALID_FILE_ATTRIBUTES for a missing path.
DWORD GetFileAttributesA(LPCSTR path);
// Only the read-only bit means something here: set, it takes every write permission from
// the file; clear (FILE_ATTRIBUTE_NORMAL and the rest), it gives the owner write permission.
BOOL SetFileAttributesA(LPCSTR path, DWORD attributes);
// Copies a regular file's bytes and permissions into a new file beside the destination,
// then renames it over the destination: a failed copy leaves an existing destination as it
// was, and a file copied onto itself stays whole. `failIfExists` refuses an existing
// destination (ERROR_FILE_EXISTS). A source that is a folder gives ERROR_ACCESS_DENIED.
BOOL CopyFileA(LPCSTR source, LPCSTR destination, BOOL failIfExists);

// Renames a file (CP932 Windows paths). MOVEFILE_REPLACE_EXISTING replaces an existing
// destination in one step (never a folder: ERROR_ACCESS_DENIED); without it an existing
// destination is refused (ERROR_ALREADY_EXISTS). MOVEFILE_WRITE_THROUGH also syncs the
// destination's folder, so the new name is on the disk (where the file system can sync a
// folder; a move that happened is never reported as failed). Other flags: ERROR_NOT_SUPPORTED.
inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;
BOOL MoveFileExA(LPCSTR existing, LPCSTR destination, DWORD flags);

// The C run-time's _fileno and _commit: the descriptor of a stream (-1 for null), and the
// descriptor's written data forced onto the disk (fsync): 0 when done, -1 on failure.
// fflush the stream first; _commit sees only what has left the stream's buffer.
int crt_fileno(std::FILE* file);
int crt_commit(int descriptor);

// There is no Windows folder: this reports "\usr\share", the system's own read-only files,
// where a "Fonts" below it finds the fonts folder ignoring letter case. Returns the length,
// or the size needed (with the zero) when `size` is too small.
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);

// ---------------------------------------------------------------------------------------
// Drives. Linux has no drive letters: every root ("D:\") reads DRIVE_NO_ROOT_DIR, and
// no volume has a label (unless a test sets up CD-ROM drives, win32_testing.h).

inline constexpr UINT DRIVE_UNKNOWN = 0;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;
inline constexpr UINT DRIVE_CDROM = 5;
inline constexpr DWORD ERROR_NOT_READY = 21;

UINT GetDriveTypeA(LPCSTR root);
// The volume label into `name` (`nameSize` bytes); FALSE with ERROR_PATH_NOT_FOUND for a
// drive that does not exist, ERROR_NOT_READY for a drive without a disc. The serial number,
// name length, flags and file system name are not supported: pass null and 0.
BOOL GetVolumeInformationA(LPCSTR root, LPSTR name, DWORD nameSize, DWORD* serialNumber,
                           DWORD* maximumComponentLength, DWORD* fileSystemFlags,
                           LPSTR fileSystemName, DWORD fileSystemNameSize);
