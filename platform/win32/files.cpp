// The engine's file calls: the C run-time's fopen with Windows paths and modes, and
// DeleteFileA.

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include <unistd.h>

#include "last_error.h"
#include "win32/platform_text.h"
#include "win32/win32.h"

std::FILE* crt_fopen(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // "t" (text) is the Windows default and has no meaning here: lines keep LF endings.
    std::string posixMode;
    for (std::string_view m = mode; char c : m) {
        if (c != 't') {
            posixMode += c;
        }
    }
    const std::string posixPath = win32_internal::ResolvePath(path);
    std::FILE* file = std::fopen(posixPath.c_str(), posixMode.c_str());
    if (file == nullptr) {
        int error = errno;
        win32_internal::SetLastErrorFromErrno(error, posixPath);
        errno = error;
    }
    return file;
}

BOOL DeleteFileA(LPCSTR path) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string posixPath = win32_internal::ResolvePath(path);
    if (unlink(posixPath.c_str()) != 0) {
        // Windows refuses to delete a folder with ERROR_ACCESS_DENIED, as the mapping gives.
        win32_internal::SetLastErrorFromErrno(errno, posixPath);
        return FALSE;
    }
    return TRUE;
}
