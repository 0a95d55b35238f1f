// Kernel32: errors, virtual memory, system information, kernel objects and the named
// mutex, debug output; and the Windows C run-time's pieces whose behaviour differs from
// glibc's.
#pragma once

#include "win32/win32_types.h"

// ---------------------------------------------------------------------------------------
// Errors (GetLastError codes used by this layer; window and module errors sit beside their
// calls).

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
inline constexpr DWORD ERROR_INVALID_NAME = 123;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_NOT_OWNER = 288;

DWORD GetLastError();  // per thread
void SetLastError(DWORD error);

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

// number * numerator / denominator with a 64-bit product, rounded half away from zero;
// -1 when the denominator is 0 or the result does not fit in 32 bits.
int MulDiv(int number, int numerator, int denominator);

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

// ---------------------------------------------------------------------------------------
// Kernel objects and the named mutex.

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_ABANDONED = 0x00000080;
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};

// A named mutex is a per-user lock shared by all processes of the user: an flock on a file
// in $XDG_RUNTIME_DIR, else in "velkan" in the user's state folder ($XDG_STATE_HOME or
// ~/.local/state, made 0700), freed when the owning process ends. A folder that is not the
// user's own private folder (a symbolic link, another user's, writable by others) is
// refused: null and ERROR_ACCESS_DENIED (ERROR_PATH_NOT_FOUND without a home), the reason
// on stderr; WAIT_TIMEOUT always means another owner holds it, WAIT_FAILED that the lock
// could not be tried. The name is cleaned into a plain file name (any "/", "\" or ".."
// cannot leave the folder; long names are cut and hashed). Inside one process every handle
// of a name refers to one object (ERROR_ALREADY_EXISTS); ownership is per thread and
// recursive. Security attributes are ignored. An owner that died leaves WAIT_OBJECT_0, not
// WAIT_ABANDONED.
HANDLE CreateMutexA(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
BOOL CloseHandle(HANDLE object);

// ---------------------------------------------------------------------------------------
// Debug output.

void OutputDebugStringA(LPCSTR text);  // to stderr, in UTF-8
