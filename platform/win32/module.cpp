// The program's own path and the current folder, as Windows paths (CP932, "\").

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "win32/last_error.h"
#include "win32/platform_text.h"
#include "win32/posix_path.h"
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

bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The longest prefix of a CP932 text within `limit` bytes that does not cut a character.
std::size_t Cp932PrefixLength(const std::string& text, std::size_t limit) {
    std::size_t length = 0;
    while (length < text.size()) {
        std::size_t step = IsCp932LeadByte(static_cast<unsigned char>(text[length])) ? 2 : 1;
        if (length + step > limit) {
            break;
        }
        length += step;
    }
    return std::min(length, text.size());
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
        platform::SetLastErrorFromErrno(errno, "/proc/self/exe");
        return {};
    }
    return platform::WindowsPathFromPosix(posixPath);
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
    const std::size_t kept = Cp932PrefixLength(path, size - 1);
    std::memcpy(buffer, path.data(), kept);
    buffer[kept] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
    if (path == nullptr || *path == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string posixPath = platform::ResolvePath(path);
    if (chdir(posixPath.c_str()) != 0) {
        platform::SetLastErrorFromErrno(errno, posixPath);
        return FALSE;
    }
    return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    const std::string posixPath = ReadCurrentDirectory();
    if (posixPath.empty()) {
        platform::SetLastErrorFromErrno(errno, "");
        return 0;
    }
    const std::string path = platform::WindowsPathFromPosix(posixPath);
    if (buffer == nullptr || path.size() >= size) {
        // As Windows: the size needed, terminator included, and the buffer left alone.
        return static_cast<DWORD>(path.size() + 1);
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}
