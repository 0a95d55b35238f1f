// The Win32 surface the engine calls, implemented on Linux.
//
// Only what the engine uses is declared here, with the names, constants, structure layouts
// and results the engine relies on. Texts crossing this surface are CP932 (Shift-JIS) bytes,
// as on a Japanese Windows; the implementation converts to UTF-8 at its edges (file names,
// message boxes). A one-line comment marks every place where our behaviour has a limit or
// makes a choice of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---------------------------------------------------------------------------------------
// Types: the 32-bit Windows widths on x86-64. Handles and message parameters are
// pointer-sized.

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using BOOL = std::int32_t;
using CHAR = char;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using SIZE_T = std::size_t;
using HRESULT = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using HANDLE = void*;

struct HWND__;
struct HINSTANCE__;
using HWND = HWND__*;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr DWORD MAX_PATH = 260;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// ---------------------------------------------------------------------------------------
// Errors (GetLastError codes used by this layer).

inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_NO_MORE_FILES = 18;
inline constexpr DWORD ERROR_NOT_SUPPORTED = 50;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;

DWORD GetLastError();  // per thread
void SetLastError(DWORD error);

// ---------------------------------------------------------------------------------------
// Time (winmm and kernel32). All readings come from one replaceable clock
// (win32_testing.h); the real one is CLOCK_MONOTONIC.

DWORD timeGetTime();  // milliseconds, wraps at 2^32
void Sleep(DWORD milliseconds);  // Sleep(0) yields the processor
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);  // nanoseconds
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);  // always 1000000000

// ---------------------------------------------------------------------------------------
// Virtual memory.

inline constexpr DWORD MEM_COMMIT = 0x1000;
inline constexpr DWORD MEM_RESERVE = 0x2000;
inline constexpr DWORD MEM_DECOMMIT = 0x4000;
inline constexpr DWORD MEM_RELEASE = 0x8000;
inline constexpr DWORD PAGE_NOACCESS = 0x01;
inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;

// Whole zeroed pages from mmap; `address` must be null (no placement). Null on failure.
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect);
// MEM_RELEASE with size 0 frees a whole block from VirtualAlloc; MEM_DECOMMIT zeroes pages.
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);

// ---------------------------------------------------------------------------------------
// The Windows C run-time's pieces whose behaviour differs from glibc's.

inline constexpr int CRT_RAND_MAX = 32767;
// The Windows generator: state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF.
// One generator per process, as the Windows run-time's static library has.
int crt_rand();
void crt_srand(unsigned int seed);

// fopen with a Windows path (CP932, "\" separators, any letter case: see the file
// section) and a Windows mode. "t" is accepted and means nothing: lines keep LF endings.
std::FILE* crt_fopen(const char* path, const char* mode);

// number * numerator / denominator with a 64-bit product, rounded half away from zero;
// -1 when the denominator is 0 or the result does not fit in 32 bits.
int MulDiv(int number, int numerator, int denominator);

// ---------------------------------------------------------------------------------------
// Files and folders. Every path is a Windows path in CP932: "\" and "/" both separate,
// ".\" is the current folder, an element that does not exist in that letter case is
// looked up case-insensitively in its folder. Drive letters are not supported.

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
// sorted by name (byte order of the CP932 names). Names that CP932 cannot hold are skipped.
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);

// The program's path from /proc/self/exe, written with "\" separators (so "/usr/bin/x"
// reads "\usr\bin\x"); `module` must be null. Returns the length, 0 on failure; a buffer
// too small gets a cut, terminated copy and ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
BOOL SetCurrentDirectoryA(LPCSTR path);
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);  // "\" separators, as above

// ---------------------------------------------------------------------------------------
// Message boxes: SDL2's message box (texts converted to UTF-8). With a capture hook
// installed (win32_testing.h) the hook answers. Without a display no box is shown: the text
// goes to stderr and the default button is the answer (IDOK, or IDNO for MB_YESNO).

inline constexpr UINT MB_OK = 0x00;
inline constexpr UINT MB_OKCANCEL = 0x01;
inline constexpr UINT MB_YESNO = 0x04;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// ---------------------------------------------------------------------------------------
// System information.

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
};
// Physical memory from sysinfo; "available" is the kernel's MemAvailable estimate.
void GlobalMemoryStatus(MEMORYSTATUS* status);

inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
struct OSVERSIONINFOEXA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};
static_assert(sizeof(OSVERSIONINFOA) == 148 && sizeof(OSVERSIONINFOEXA) == 156);

// This is not Windows, and no Windows version describes it: GetVersionExA refuses both
// structure sizes (FALSE, ERROR_NOT_SUPPORTED), so version reports read "Unknown". Any
// other size fails with ERROR_INVALID_PARAMETER.
BOOL GetVersionExA(OSVERSIONINFOA* info);
// The login name of the process's user (getpwuid_r), CP932. `size` is in and out.
BOOL GetUserNameA(LPSTR buffer, DWORD* size);

inline constexpr int SM_CLEANBOOT = 67;
int GetSystemMetrics(int index);  // SM_CLEANBOOT: 0, a normal boot
