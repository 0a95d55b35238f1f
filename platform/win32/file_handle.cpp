// Files opened by handle for reading (CreateFileA, ReadFile, GetFileSize): a POSIX file
// descriptor behind a kernel handle, closed by CloseHandle.

#include <cerrno>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel_object.h"
#include "last_error.h"
#include "win32/platform_text.h"
#include "win32/win32.h"

namespace {

// Opens existing files for reading and puts each descriptor behind a kernel handle, in an object
// that closes it on destruction. ReadFile and GetFileSize turn the handle back into that object
// through FindFile and hold a shared_ptr to it while they work, so the descriptor stays open until
// they return. Failures are reported through the thread's last error.
class OpenFile final : public win32_internal::KernelObject {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() override { close(fd_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // A file handle is always signalled: no I/O is ever pending on it.
    DWORD Wait(DWORD /*milliseconds*/) override { return WAIT_OBJECT_0; }
    int Descriptor() const { return fd_; }

private:
    int fd_;
};

// The cast gives null both for an unknown handle and for a kernel object of another kind, so both
// end in ERROR_INVALID_HANDLE.
std::shared_ptr<OpenFile> FindFile(HANDLE handle) {
    auto file = std::dynamic_pointer_cast<OpenFile>(win32_internal::FindKernelObject(handle));
    if (file == nullptr) SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

} // namespace

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD /*shareMode*/,
                   SECURITY_ATTRIBUTES* /*security*/, DWORD creation, DWORD /*flags*/,
                   HANDLE /*templateFile*/) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Compared for equality, so GENERIC_READ combined with any other access bit is refused too.
    if (access != GENERIC_READ || creation != OPEN_EXISTING) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    const std::string posixPath = win32_internal::ResolvePath(path);
    const int fd = open(posixPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        win32_internal::SetLastErrorFromErrno(errno, posixPath);
        return INVALID_HANDLE_VALUE;
    }
    struct stat status {};
    // Opening a folder with O_RDONLY succeeds on POSIX, so folders have to be turned away here. No
    // OpenFile owns the descriptor yet, hence the explicit close.
    if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return win32_internal::AddKernelHandle(std::make_shared<OpenFile>(fd));
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD count, DWORD* read, OVERLAPPED* overlapped) {
    if (read != nullptr) *read = 0;
    if (overlapped != nullptr || (buffer == nullptr && count != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::shared_ptr<OpenFile> file = FindFile(handle);
    if (file == nullptr) return FALSE;
    auto* bytes = static_cast<char*>(buffer);
    DWORD done = 0;
    // One read may deliver less than asked: with count 10 and a first read of 4, the next asks for
    // 6 at bytes + 4. End of file stops the loop and still returns TRUE, with *read below count.
    while (done < count) {
        const ssize_t got = ::read(file->Descriptor(), bytes + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            win32_internal::SetLastErrorFromErrno(errno, "");
            if (read != nullptr) *read = done;
            return FALSE;
        }
        if (got == 0) break;
        done += static_cast<DWORD>(got);
    }
    if (read != nullptr) *read = done;
    return TRUE;
}

DWORD GetFileSize(HANDLE handle, DWORD* high) {
    const std::shared_ptr<OpenFile> file = FindFile(handle);
    if (file == nullptr) return INVALID_FILE_SIZE;
    struct stat status {};
    if (fstat(file->Descriptor(), &status) != 0) {
        win32_internal::SetLastErrorFromErrno(errno, "");
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    // A 5 GiB size, 0x140000000, gives high 1 and low 0x40000000. Without `high`, a size that
    // needs more than 32 bits is an error rather than cut short.
    if (high != nullptr) {
        *high = static_cast<DWORD>(size >> 32);
    } else if (size > 0xFFFFFFFFull) {
        SetLastError(ERROR_FILE_TOO_LARGE);
        return INVALID_FILE_SIZE;
    }
    // A size whose low part is INVALID_FILE_SIZE is told apart by ERROR_SUCCESS.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}
