/*
 * Forks the test process to run a body in the child and turns the way the child ended into one
 * status number. RunInChildProcess waits for the child at once. BackgroundProcess uses two pipes
 * instead: the child writes a byte on one when its body is done, then blocks on the other until
 * the parent closes its end.
 */
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

namespace {

// A signal can interrupt the wait, so EINTR only retries it. A child killed by signal 9 gives 128
// + 9 = 137.
int ExitStatusOf(int pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return 255;
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 255;
}

[[noreturn]] void EndChild() {
    // _exit does not flush the stdio buffers, so output still held in them would be lost.
    std::fflush(stdout);
    std::fflush(stderr);
    // _exit: no static destructors or exit handlers of the copied test process run twice.
    _exit(testing::Test::HasFailure() ? 1 : 0);
}

} // namespace

int RunInChildProcess(const std::function<void()>& body) {
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const int pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return 255;
    }
    if (pid == 0) {
        body();
        EndChild();
    }
    return ExitStatusOf(pid);
}

BackgroundProcess::BackgroundProcess(const std::function<void()>& body) {
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) {
        ADD_FAILURE() << "pipe failed";
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        // The child must drop its own copy of this write end; otherwise its read below would never
        // see the pipe close.
        close(release[1]);
        body();
        const char done = 1;
        (void)!write(ready[1], &done, 1);
        char ignored = 0;
        // Ends when the parent closes its side (or dies).
        (void)!read(release[0], &ignored, 1);
        EndChild();
    }
    // With the parent's copy closed, the read below returns 0 if the child dies early, instead of
    // blocking.
    close(ready[1]);
    close(release[0]);
    releaseFd_ = release[1];
    char done = 0;
    if (pid_ < 0 || read(ready[0], &done, 1) != 1) {
        ADD_FAILURE() << "the background process did not start";
    }
    close(ready[0]);
}

BackgroundProcess::~BackgroundProcess() {
    Stop();
}

int BackgroundProcess::Stop() {
    // The pipe is closed before the wait, since the child ends only after that. Clearing both
    // members lets a second Stop return the saved status.
    if (releaseFd_ >= 0) {
        close(releaseFd_);
        releaseFd_ = -1;
    }
    if (pid_ > 0) {
        status_ = ExitStatusOf(pid_);
        pid_ = -1;
    }
    return status_;
}

} // namespace test_support
