// The calling thread's Win32 error, set from POSIX failures (not part of the surface).
#pragma once

#include <string_view>

#include "win32/win32.h"

namespace win32_internal {

// The Win32 code for an errno value from a call on `posixPath`. ENOENT reads
// ERROR_FILE_NOT_FOUND when the path's folder exists, else ERROR_PATH_NOT_FOUND.
DWORD Win32ErrorFromErrno(int error, std::string_view posixPath);

// SetLastError(Win32ErrorFromErrno(error, posixPath)).
void SetLastErrorFromErrno(int error, std::string_view posixPath);

} // namespace win32_internal
