// Other programs (kernel32): CreateProcessA on posix_spawn. The program is started from its
// path with an argument vector, never through a shell; the child gets our environment and
// none of our open files.
#pragma once

#include "win32/win32_kernel.h"
#include "win32/win32_modules.h" // ERROR_BAD_EXE_FORMAT
#include "win32/win32_types.h"

inline constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;
inline constexpr DWORD STILL_ACTIVE = 259;
inline constexpr DWORD ERROR_DIRECTORY = 267;

// Only `cb` is read; the window and standard-handle fields of Windows are not supported.
struct STARTUPINFOA {
    DWORD cb;
    DWORD dwFlags;
    WORD wShowWindow;
};

struct PROCESS_INFORMATION {
    HANDLE hProcess; // signalled when the program has ended
    HANDLE hThread;  // the same process (no thread of another process is reachable)
    DWORD dwProcessId;
    DWORD dwThreadId; // the process id
};

// Starts `applicationName` (a Windows path, resolved as crt_fopen does and made absolute
// against our current folder; never searched for in PATH) with no arguments but its own
// path. `commandLine` must be null and `environment` null (our environment is passed on),
// `creationFlags` 0 or NORMAL_PRIORITY_CLASS: anything else fails with ERROR_NOT_SUPPORTED.
// `currentDirectory` (null: ours) must be an existing folder, else ERROR_DIRECTORY. A
// missing program reads ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND, one we may not run
// ERROR_ACCESS_DENIED, one that is no program ERROR_BAD_EXE_FORMAT. Security attributes,
// handle inheritance (nothing is inherited) and the start-up fields are ignored. The two
// handles are closed with CloseHandle; the program runs on either way.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                    SECURITY_ATTRIBUTES* processAttributes, SECURITY_ATTRIBUTES* threadAttributes,
                    BOOL inheritHandles, DWORD creationFlags, LPVOID environment,
                    LPCSTR currentDirectory, STARTUPINFOA* startupInfo,
                    PROCESS_INFORMATION* processInformation);

// STILL_ACTIVE while the program runs; then its exit code (128 + the signal that ended it).
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
