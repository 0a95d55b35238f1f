// CopyFileA: the bytes into a new file beside the destination, then a rename over it.

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "last_error.h"
#include "win32/platform_text.h"
#include "win32/win32.h"

namespace {

// Copies a regular file by writing its bytes to a uniquely named temporary next to the
// destination, which gets the final name only after the data, the mode and the close have all
// succeeded. Until then an existing destination keeps its old content, and a failed copy drops its
// temporary through the destructors. With failIfExists the name is made by a hard link, which
// cannot replace a file, otherwise by a rename, which can.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting a failed close (a late write error).
    bool Close() {
        const int fd = fd_;
        // Forgotten before the close, so the destructor cannot close the same number again.
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

// The temporary copy, removed unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!kept_) {
            unlink(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

// write may accept only part of the buffer, so pointer and size advance by what it took: of 65536
// bytes with 4096 written, 61440 remain. EINTR repeats the call; other errors return false with
// errno left for the caller.
bool WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool CopyBytes(int from, int to) {
    std::vector<char> chunk(1 << 16);
    for (;;) {
        const ssize_t got = read(from, chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // Zero bytes read means end of file, so an empty source gives an empty copy.
        if (got == 0) {
            return true;
        }
        if (!WriteAll(to, chunk.data(), static_cast<std::size_t>(got))) {
            return false;
        }
    }
}

} // namespace

BOOL CopyFileA(LPCSTR source, LPCSTR destination, BOOL failIfExists) {
    if (source == nullptr || destination == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string from = win32_internal::ResolvePath(source);
    const std::string to = win32_internal::ResolvePath(destination);
    Descriptor input(open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.get() < 0) {
        win32_internal::SetLastErrorFromErrno(errno, from);
        return FALSE;
    }
    struct stat info {};
    if (fstat(input.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    struct stat existing {};
    if (stat(to.c_str(), &existing) == 0) {
        if (failIfExists) {
            SetLastError(ERROR_FILE_EXISTS);
            return FALSE;
        }
        if (S_ISDIR(existing.st_mode)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }

    std::string pattern = to + ".copy-XXXXXX";
    // mkostemp writes the chosen name over the X characters, so it needs a writable,
    // zero-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    Descriptor output(mkostemp(name.data(), O_CLOEXEC));
    if (output.get() < 0) {
        win32_internal::SetLastErrorFromErrno(errno, to);
        return FALSE;
    }
    TemporaryFile temporary(name.data());
    // mkostemp creates the file with mode 0600, so the source's permission bits are set before the
    // copy appears under its final name.
    if (!CopyBytes(input.get(), output.get()) || fchmod(output.get(), info.st_mode & 07777) != 0 ||
        !output.Close()) {
        win32_internal::SetLastErrorFromErrno(errno, to);
        return FALSE;
    }
    if (failIfExists) {
        // link refuses an existing name, so a destination made meanwhile is not replaced.
        if (link(temporary.path().c_str(), to.c_str()) != 0) {
            const int error = errno;
            if (error == EEXIST) {
                SetLastError(ERROR_FILE_EXISTS);
            } else {
                win32_internal::SetLastErrorFromErrno(error, to);
            }
            return FALSE;
        }
        // The data has two names here; without Keep the destructor removes the temporary one and
        // the destination stays.
        return TRUE;
    }
    if (rename(temporary.path().c_str(), to.c_str()) != 0) {
        win32_internal::SetLastErrorFromErrno(errno, to);
        return FALSE;
    }
    temporary.Keep();
    return TRUE;
}
