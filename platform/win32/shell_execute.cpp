// ShellExecuteA's "open" through xdg-open, started with an argument vector.

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <strings.h>
#include <sys/stat.h>

#include "last_error.h"
#include "posix_path.h"
#include "process_object.h"
#include "win32/platform_text.h"
#include "win32/win32.h"
#include "win32/win32_shell.h"

namespace {

// ShellExecuteA's results above 32 mean success; Windows returns an instance handle there.
constexpr int kStarted = 33;
// xdg-open either hands the file to a desktop service and ends, or runs the handler itself
// and ends with it: after this long it counts as started.
constexpr DWORD kOpenerWaitMilliseconds = 2000;
// xdg-open's exit code for a file that does not exist.
constexpr DWORD kOpenerFileMissing = 2;

HINSTANCE Result(int code) {
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code));
}

} // namespace

HINSTANCE ShellExecuteA(HWND /*window*/, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder,
                        int /*showCommand*/) {
    if (verb != nullptr && strcasecmp(verb, "open") != 0) {
        return Result(SE_ERR_NOASSOC);
    }
    if (parameters != nullptr || folder != nullptr) {
        return Result(SE_ERR_NOASSOC);
    }
    if (file == nullptr || *file == '\0') {
        return Result(static_cast<int>(ERROR_FILE_NOT_FOUND));
    }
    // An absolute path: xdg-open never takes it for an option ("-x") or a URL ("a:b").
    const std::string path = win32_internal::AbsolutePosixPath(win32_internal::ResolvePath(file));
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0) {
        const int error = path.empty() ? ENOENT : errno;
        return Result(static_cast<int>(win32_internal::Win32ErrorFromErrno(error, path)));
    }

    win32_internal::SpawnRequest request;
    request.program = "xdg-open";
    request.searchPath = true;
    request.arguments = {"xdg-open", path};
    int error = 0;
    std::shared_ptr<win32_internal::ProcessObject> opener =
        win32_internal::ProcessObject::Start(request, &error);
    if (opener == nullptr) {
        return Result(error == ENOMEM || error == EAGAIN ? 0 : SE_ERR_NOASSOC);
    }
    if (opener->Wait(kOpenerWaitMilliseconds) == WAIT_TIMEOUT) {
        return Result(kStarted);
    }
    const DWORD exitCode = opener->ExitCode();
    if (exitCode == 0) {
        return Result(kStarted);
    }
    return Result(exitCode == kOpenerFileMissing ? static_cast<int>(ERROR_FILE_NOT_FOUND)
                                                 : SE_ERR_NOASSOC);
}
