// posix_spawn with an argument vector and a clean start for the child.

#include "program_spawn.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace win32_internal {
namespace {

constexpr std::size_t kMaxOutputBytes = 1 << 20;

class FileActions {
public:
    FileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~FileActions() {
        if (ok_) {
            posix_spawn_file_actions_destroy(&actions_);
        }
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    bool ok() const { return ok_; }
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
    bool ok_ = false;
};

class SpawnAttributes {
public:
    SpawnAttributes() { ok_ = posix_spawnattr_init(&attributes_) == 0; }
    ~SpawnAttributes() {
        if (ok_) {
            posix_spawnattr_destroy(&attributes_);
        }
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    bool ok() const { return ok_; }
    posix_spawnattr_t* get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
    bool ok_ = false;
};

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd = -1) {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

} // namespace

int ExitCodeFromWaitStatus(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return -1;
}

int Spawn(const SpawnRequest& request, pid_t* pid, int* outputFd) {
    if (request.program.empty() || request.arguments.empty()) {
        return EINVAL;
    }
    FileActions actions;
    SpawnAttributes attributes;
    if (!actions.ok() || !attributes.ok()) {
        return ENOMEM;
    }
    // Signals the program ignores or catches (SIGPIPE, say) start at their defaults in the
    // child, with nothing blocked.
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    // Every step must hold: a child that kept our descriptors, say, is not started.
    bool prepared = posix_spawnattr_setsigdefault(attributes.get(), &all) == 0 &&
                    posix_spawnattr_setsigmask(attributes.get(), &none) == 0 &&
                    posix_spawnattr_setflags(attributes.get(),
                                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;

    Descriptor readEnd;
    Descriptor writeEnd;
    if (request.captureOutput) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            return errno;
        }
        readEnd.Reset(fds[0]);
        writeEnd.Reset(fds[1]);
        prepared = prepared && posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(),
                                                                STDOUT_FILENO) == 0;
    }
    if (request.quiet) {
        prepared = prepared &&
                   posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null",
                                                    O_RDONLY, 0) == 0 &&
                   posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null",
                                                    O_WRONLY, 0) == 0;
    }
    prepared =
        prepared && posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1) == 0;
    if (!request.workingFolder.empty()) {
        prepared = prepared && posix_spawn_file_actions_addchdir_np(
                                   actions.get(), request.workingFolder.c_str()) == 0;
    }
    if (!prepared) {
        return ENOMEM;
    }

    std::vector<char*> argv;
    argv.reserve(request.arguments.size() + 1);
    for (const std::string& argument : request.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    pid_t child = -1;
    const int error = request.searchPath
                          ? posix_spawnp(&child, request.program.c_str(), actions.get(),
                                         attributes.get(), argv.data(), environ)
                          : posix_spawn(&child, request.program.c_str(), actions.get(),
                                        attributes.get(), argv.data(), environ);
    if (error != 0) {
        return error;
    }
    *pid = child;
    if (outputFd != nullptr) {
        *outputFd = readEnd.Release();
    }
    return 0;
}

SpawnResult RunToEnd(const SpawnRequest& request) {
    SpawnResult result;
    pid_t child = -1;
    int outputFd = -1;
    result.error = Spawn(request, &child, request.captureOutput ? &outputFd : nullptr);
    if (result.error != 0) {
        return result;
    }
    if (outputFd >= 0) {
        Descriptor output(outputFd);
        char chunk[4096];
        for (;;) {
            const ssize_t got = read(output.get(), chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            const std::size_t room = kMaxOutputBytes - result.output.size();
            result.output.append(chunk, std::min(static_cast<std::size_t>(got), room));
        }
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return result;
        }
    }
    result.exitStatus = ExitCodeFromWaitStatus(status);
    return result;
}

} // namespace win32_internal
