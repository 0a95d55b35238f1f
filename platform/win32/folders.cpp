// CreateDirectoryA, the file attributes and the Windows folder.

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "last_error.h"
#include "win32/platform_text.h"
#include "win32/win32.h"

namespace {

// "C:" and the like: a drive that does not exist here. Without this check mkdir would make
// a folder named "C:" in the current folder.
bool StartsWithDrive(std::string_view path) {
    // The length test comes first, so that an empty or one-character path is not read past its
    // end.
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

constexpr std::string_view kWindowsFolder = "\\usr\\share";

} // namespace

BOOL CreateDirectoryA(LPCSTR path, SECURITY_ATTRIBUTES* /*security*/) {
    // Null and empty both fail, but with different errors.
    if (path == nullptr || *path == '\0') {
        SetLastError(path == nullptr ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (StartsWithDrive(path)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    const std::string posixPath = win32_internal::ResolvePath(path);
    if (mkdir(posixPath.c_str(), 0777) != 0) {
        const int error = errno;
        // mkdir reports EEXIST for anything that has this name, a plain file included.
        if (error == EEXIST) {
            SetLastError(ERROR_ALREADY_EXISTS);
        } else {
            win32_internal::SetLastErrorFromErrno(error, posixPath);
        }
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributesA(LPCSTR path) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    const std::string posixPath = win32_internal::ResolvePath(path);
    struct stat info {};
    if (stat(posixPath.c_str(), &info) != 0) {
        win32_internal::SetLastErrorFromErrno(errno, posixPath);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(info.st_mode)) {
        return FILE_ATTRIBUTE_DIRECTORY;
    }
    // Only the owner's write bit counts, as in the search results, so the answer does not depend
    // on who runs the program.
    return (info.st_mode & S_IWUSR) != 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

BOOL SetFileAttributesA(LPCSTR path, DWORD attributes) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string posixPath = win32_internal::ResolvePath(path);
    struct stat info {};
    if (stat(posixPath.c_str(), &info) != 0) {
        win32_internal::SetLastErrorFromErrno(errno, posixPath);
        return FALSE;
    }
    // Drops the file type but keeps the set-id and sticky bits, so that chmod does not clear them.
    mode_t mode = info.st_mode & 07777;
    // Setting read-only takes away all three write bits, while clearing it gives back the owner's
    // alone: 0664 becomes 0444, then 0644.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    } else {
        mode |= S_IWUSR;
    }
    // With the mode unchanged chmod is skipped, so the call succeeds even on a file whose mode
    // this user may not change.
    if (mode != (info.st_mode & 07777) && chmod(posixPath.c_str(), mode) != 0) {
        win32_internal::SetLastErrorFromErrno(errno, posixPath);
        return FALSE;
    }
    return TRUE;
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
    const auto length = static_cast<UINT>(kWindowsFolder.size());
    // `size` has to cover the terminating null. The folder has 10 characters: a size of 10 leaves
    // the buffer untouched and returns 11, the size needed, while 11 copies the text and returns
    // 10.
    if (buffer == nullptr || size <= length) {
        return length + 1;
    }
    std::memcpy(buffer, kWindowsFolder.data(), length);
    buffer[length] = '\0';
    return length;
}
