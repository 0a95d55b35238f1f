// CreateProcessA and GetExitCodeProcess: started programs as kernel objects.

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>

#include "last_error.h"
#include "posix_path.h"
#include "process_object.h"
#include "program_spawn.h"
#include "win32/platform_text.h"
#include "win32/win32.h"
#include "win32/win32_process.h"
#include "win32/win32_testing.h"

namespace {

// The programs started and not yet ended, for the tests' wait.
struct RunningPrograms {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};

// Never destroyed: reaper threads are detached and may still signal it while the process
// ends.
RunningPrograms& Running() {
    static RunningPrograms* running = new RunningPrograms;
    return *running;
}

} // namespace

namespace win32_internal {

std::shared_ptr<ProcessObject> ProcessObject::Start(const SpawnRequest& request, int* error) {
    auto object = std::make_shared<ProcessObject>();
    // The reaper thread exists before the child does: should no thread be had, nothing has
    // been started.
    struct Handshake {
        std::mutex mutex;
        std::condition_variable decided;
        bool known = false;
        bool started = false;
    };
    auto handshake = std::make_shared<Handshake>();
    try {
        std::thread([object, handshake] {
            {
                std::unique_lock lock(handshake->mutex);
                handshake->decided.wait(lock, [&] { return handshake->known; });
                if (!handshake->started) {
                    return;
                }
            }
            object->Reap();
        }).detach();
    } catch (const std::system_error&) {
        *error = EAGAIN;
        return nullptr;
    }
    pid_t pid = -1;
    const int spawned = Spawn(request, &pid);
    if (spawned == 0) {
        const std::lock_guard lock(Running().mutex);
        ++Running().count;
    }
    {
        const std::lock_guard lock(handshake->mutex);
        object->pid_ = pid;
        handshake->known = true;
        handshake->started = spawned == 0;
    }
    handshake->decided.notify_one();
    if (spawned != 0) {
        *error = spawned;
        return nullptr;
    }
    return object;
}

void ProcessObject::Reap() {
    int status = 0;
    pid_t waited = -1;
    do {
        waited = waitpid(pid_, &status, 0);
    } while (waited < 0 && errno == EINTR);
    {
        const std::lock_guard lock(SyncLock());
        exitCode_ = waited == pid_ ? static_cast<DWORD>(ExitCodeFromWaitStatus(status)) : 0;
        finished_ = true;
        WakeWaitersLocked();
    }
    const std::lock_guard lock(Running().mutex);
    --Running().count;
    Running().ended.notify_all();
}

DWORD ProcessObject::ExitCode() const {
    const std::lock_guard lock(SyncLock());
    return finished_ ? exitCode_ : STILL_ACTIVE;
}

} // namespace win32_internal

namespace {

DWORD ErrorFromSpawn(int error, const std::string& program) {
    switch (error) {
    case ENOEXEC:
        return ERROR_BAD_EXE_FORMAT;
    case EAGAIN:
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return win32_internal::Win32ErrorFromErrno(error, program);
    }
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                    SECURITY_ATTRIBUTES* /*processAttributes*/,
                    SECURITY_ATTRIBUTES* /*threadAttributes*/, BOOL /*inheritHandles*/,
                    DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                    STARTUPINFOA* startupInfo, PROCESS_INFORMATION* processInformation) {
    if (applicationName == nullptr || startupInfo == nullptr || processInformation == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (commandLine != nullptr || environment != nullptr ||
        (creationFlags & ~NORMAL_PRIORITY_CLASS) != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    // Both paths are taken against our own current folder, as Windows does: the child's
    // folder change must not move a relative program path.
    const std::string program =
        win32_internal::AbsolutePosixPath(win32_internal::ResolvePath(applicationName));
    std::string folder;
    if (currentDirectory != nullptr) {
        folder = win32_internal::AbsolutePosixPath(win32_internal::ResolvePath(currentDirectory));
        if (folder.empty() || !IsFolder(folder)) {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
    }
    if (program.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    struct stat info {};
    if (stat(program.c_str(), &info) != 0) {
        win32_internal::SetLastErrorFromErrno(errno, program);
        return FALSE;
    }
    if (!S_ISREG(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }

    win32_internal::SpawnRequest request;
    request.program = program;
    request.arguments = {program};
    request.workingFolder = folder;
    int error = 0;
    std::shared_ptr<win32_internal::ProcessObject> process =
        win32_internal::ProcessObject::Start(request, &error);
    if (process == nullptr) {
        SetLastError(ErrorFromSpawn(error, program));
        return FALSE;
    }
    const auto pid = static_cast<DWORD>(process->Pid());
    processInformation->hProcess = win32_internal::AddKernelHandle(process);
    processInformation->hThread = win32_internal::AddKernelHandle(std::move(process));
    processInformation->dwProcessId = pid;
    processInformation->dwThreadId = pid;
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode) {
    const auto found = win32_internal::FindSyncObject<win32_internal::ProcessObject>(process);
    if (found == nullptr || exitCode == nullptr) {
        SetLastError(found == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *exitCode = found->ExitCode();
    return TRUE;
}

bool win32_testing::WaitForStartedPrograms(DWORD milliseconds) {
    RunningPrograms& running = Running();
    std::unique_lock lock(running.mutex);
    return running.ended.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [&] { return running.count == 0; });
}
