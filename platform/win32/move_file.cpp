// MoveFileExA: a rename in one step, optionally over an existing file, optionally synced.

#include <atomic>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "last_error.h"
#include "posix_path.h"
#include "win32/platform_text.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

std::atomic<bool> movesFail{false};

// The folder entry of a rename reaches the disk only with its folder.
void SyncFolderOf(const std::string& posixPath) {
    std::string folder = win32_internal::ParentOfPosixPath(posixPath);
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

BOOL MoveFileExA(LPCSTR existing, LPCSTR destination, DWORD flags) {
    if (existing == nullptr || destination == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if ((flags & ~(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    if (movesFail.load()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const std::string from = win32_internal::ResolvePath(existing);
    const std::string to = win32_internal::ResolvePath(destination);
    struct stat target {};
    const bool targetExists = lstat(to.c_str(), &target) == 0;
    if (targetExists && S_ISDIR(target.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if ((flags & MOVEFILE_REPLACE_EXISTING) != 0) {
        if (rename(from.c_str(), to.c_str()) != 0) {
            win32_internal::SetLastErrorFromErrno(errno, to);
            return FALSE;
        }
    } else {
        // link refuses an existing name, so nothing is replaced, however late it appeared.
        if (link(from.c_str(), to.c_str()) != 0) {
            const int error = errno;
            if (error == EEXIST) {
                SetLastError(ERROR_ALREADY_EXISTS);
            } else {
                win32_internal::SetLastErrorFromErrno(error, to);
            }
            return FALSE;
        }
        unlink(from.c_str());
    }
    // The move has happened: a file system that cannot sync a folder leaves it to its own
    // schedule rather than reporting a move that was made as failed.
    if ((flags & MOVEFILE_WRITE_THROUGH) != 0) {
        SyncFolderOf(to);
    }
    return TRUE;
}

void win32_testing::SetMoveFileFails(bool fails) {
    movesFail.store(fails);
}
