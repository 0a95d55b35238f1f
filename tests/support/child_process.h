// Runs part of a test in a forked child process, for code whose state lasts a whole process
// (the application's run, its settings and message queue) or that must run beside another
// process (the single-instance lock).
#pragma once

#include <functional>

namespace test_support {

// Runs `body` in a child process and returns its exit status: 0 when the body finished
// without a failed expectation, 1 when one failed (the child prints it as usual), 128 + the
// signal when the child was killed. Fork before anything starts threads in the test process.
int RunInChildProcess(const std::function<void()>& body);

// A child process that runs `body` and then waits until the object is destroyed (or Stop is
// called); the constructor returns once `body` has finished.
class BackgroundProcess {
public:
    explicit BackgroundProcess(const std::function<void()>& body);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    // Lets the child end and returns its exit status as RunInChildProcess does.
    int Stop();

private:
    int pid_ = -1;
    int releaseFd_ = -1;
    int status_ = -1;
};

} // namespace test_support
