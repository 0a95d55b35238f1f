// GetLastError and SetLastError: one error code per thread, and the mapping from errno.

#include <cerrno>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "last_error.h"
#include "posix_path.h"
#include "win32/win32.h"

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.empty() ? "." : path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

DWORD GetLastError() {
    return lastError;
}

void SetLastError(DWORD error) {
    lastError = error;
}

namespace win32_internal {

DWORD Win32ErrorFromErrno(int error, std::string_view posixPath) {
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return IsFolder(ParentOfPosixPath(posixPath)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
    case EFAULT:
        return ERROR_INVALID_PARAMETER;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    default:
        // EACCES, EPERM, EISDIR, EROFS, EBUSY and the rest: the system refused.
        return ERROR_ACCESS_DENIED;
    }
}

void SetLastErrorFromErrno(int error, std::string_view posixPath) {
    SetLastError(Win32ErrorFromErrno(error, posixPath));
}

} // namespace win32_internal
