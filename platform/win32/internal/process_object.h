// A started program as a kernel object: signalled when it has ended (inside the Win32
// layer). A thread of its own waits for the child, so that it never lingers as a zombie,
// whether or not anyone keeps a handle.
#pragma once

#include <memory>

#include "program_spawn.h"
#include "waitable.h"
#include "win32/win32.h"

namespace win32_internal {

class ProcessObject final : public Waitable {
public:
    // Starts the program; null with the errno in *error when it could not be started.
    static std::shared_ptr<ProcessObject> Start(const SpawnRequest& request, int* error);

    pid_t Pid() const { return pid_; }
    // STILL_ACTIVE while it runs, then its exit code.
    DWORD ExitCode() const;

    bool IsSignalledLocked() const override { return finished_; }

private:
    void Reap();

    pid_t pid_ = -1;
    bool finished_ = false; // SyncLock guards it and the exit code
    DWORD exitCode_ = STILL_ACTIVE;
};

} // namespace win32_internal
