// Starting other programs with posix_spawn: an argument vector, never a shell (inside the
// Win32 layer; CreateProcessA, ShellExecuteA and the dialogs use it).
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace win32_internal {

struct SpawnRequest {
    // The program: a path (UTF-8), or with `searchPath` a name looked up in $PATH.
    std::string program;
    bool searchPath = false;
    // argv, program name first (UTF-8).
    std::vector<std::string> arguments;
    // The child's current folder (UTF-8 POSIX path); empty keeps ours.
    std::string workingFolder;
    // The child's standard output goes into a pipe whose reading end Spawn hands back.
    bool captureOutput = false;
    // Standard input and error read from and go to /dev/null.
    bool quiet = false;
};

// Starts the program. The child gets our environment, default signal handling, an empty
// signal mask and no descriptor of ours beyond 0, 1 and 2 (so no lock file or socket leaks
// into it). Returns 0 and the child's pid (and in *outputFd the pipe's reading end, which
// the caller closes), or the errno of the failure: exec failures such as ENOENT and EACCES
// are reported here, no child is left then.
int Spawn(const SpawnRequest& request, pid_t* pid, int* outputFd = nullptr);

// What a program that was run to its end reported.
struct SpawnResult {
    int error = 0;       // 0 when it started, else as Spawn
    int exitStatus = -1; // its exit code; 128 + the signal when a signal ended it
    std::string output;  // its standard output, when captured (at most 1 MB is kept)
};

// Spawn, then reads the output to its end and waits for the child. Blocks as long as the
// child runs: for programs that answer a person (the dialogs).
SpawnResult RunToEnd(const SpawnRequest& request);

// An exit status from waitpid as a process exit code (128 + signal for a signal).
int ExitCodeFromWaitStatus(int status);

} // namespace win32_internal
