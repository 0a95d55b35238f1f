// The program's own path and the current folder, as Windows paths (CP932, "\").

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "win32/cp932.h"
#include "last_error.h"
#include "win32/platform_text.h"
#include "posix_path.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

struct ModulePathOverride {
    std::mutex mutex;
    std::string windowsPath; // empty: /proc/self/exe
};

ModulePathOverride& Override() {
    static ModulePathOverride state;
    return state;
}

// The program's path from the kernel, UTF-8; empty with errno set on failure.
std::string ReadExecutablePath() {
    std::vector<char> buffer(256);
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string ReadCurrentDirectory() {
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string ModuleWindowsPath() {
    {
        std::lock_guard lock(Override().mutex);
        if (!Override().windowsPath.empty()) {
            return Override().windowsPath;
        }
    }
    std::string posixPath = ReadExecutablePath();
    if (posixPath.empty()) {
        win32_internal::SetLastErrorFromErrno(errno, "/proc/self/exe");
        return {};
    }
    return win32_internal::WindowsPathFromPosix(posixPath);
}

} // namespace

namespace win32_testing {

void SetModuleFileName(const std::string& windowsPath) {
    std::string path = windowsPath;
    // 0x2F is never a CP932 trail byte: every "/" is a separator.
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    std::lock_guard lock(Override().mutex);
    Override().windowsPath = std::move(path);
}

} // namespace win32_testing

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    if (module != nullptr || (buffer == nullptr && size != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string path = ModuleWindowsPath();
    if (path.empty()) {
        return 0;
    }
    if (size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() < size) {
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        return static_cast<DWORD>(path.size());
    }
    // Too small: as Windows, a cut copy that is still terminated and the buffer's size as
    // the result; the cut never splits a double-byte character.
    cp932::CopyCut(buffer, size, path);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
    if (path == nullptr || *path == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string posixPath = win32_internal::ResolvePath(path);
    if (chdir(posixPath.c_str()) != 0) {
        win32_internal::SetLastErrorFromErrno(errno, posixPath);
        return FALSE;
    }
    return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    const std::string posixPath = ReadCurrentDirectory();
    if (posixPath.empty()) {
        win32_internal::SetLastErrorFromErrno(errno, "");
        return 0;
    }
    const std::string path = win32_internal::WindowsPathFromPosix(posixPath);
    if (buffer == nullptr || path.size() >= size) {
        // As Windows: the size needed, terminator included, and the buffer left alone.
        return static_cast<DWORD>(path.size() + 1);
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}
