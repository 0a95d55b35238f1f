// zenity behind the dialogs, and the hook that replaces it in tests.

#include "dialog_runner.h"

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "posix_path.h"
#include "program_spawn.h"
#include "win32/win32.h"
#include "win32/win32_dialogs.h"
#include "win32/win32_testing.h"

namespace {

using DialogHook = std::function<win32_testing::DialogReply(const std::vector<std::string>&)>;

// Runs one dialog, either as a child process or through the test hook, and reduces the result to
// whether the user chose something and what was printed. The mutex guards only the hook; the
// dialog error is kept per thread and needs no lock.
std::mutex hookMutex;
DialogHook dialogHook;

thread_local DWORD dialogError = 0;

constexpr const char* kDialogProgram = "zenity";

} // namespace

namespace win32_internal {

DialogAnswer RunDialog(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv;
    argv.reserve(arguments.size() + 1);
    argv.push_back(kDialogProgram);
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    DialogHook hook;
    {
        const std::lock_guard lock(hookMutex);
        // Copied so that the hook runs without the mutex: a dialog can take long, and a hook that
        // calls SetDialogHook would otherwise deadlock.
        hook = dialogHook;
    }
    bool shown = false;
    int exitStatus = -1;
    std::string output;
    if (hook) {
        win32_testing::DialogReply reply = hook(argv);
        shown = reply.shown;
        exitStatus = reply.exitStatus;
        output = std::move(reply.output);
    } else {
        SpawnRequest request;
        request.program = kDialogProgram;
        request.searchPath = true;
        request.arguments = std::move(argv);
        request.captureOutput = true;
        request.quiet = true; // GTK's warnings are not ours to show
        SpawnResult result = RunToEnd(request);
        shown = result.error == 0;
        exitStatus = result.exitStatus;
        output = std::move(result.output);
    }
    DialogAnswer answer;
    // A cancelled dialog and one that could not be started look the same to the caller: not
    // chosen, with no output.
    answer.chosen = shown && exitStatus == 0;
    if (answer.chosen) {
        // Removes just the one newline that ends the output, so a file name that itself ends in a
        // newline keeps it.
        if (!output.empty() && output.back() == '\n') {
            output.pop_back();
        }
        answer.output = std::move(output);
    }
    return answer;
}

void SetDialogError(unsigned long error) {
    dialogError = static_cast<DWORD>(error);
}

bool DialogPathToWindows(const std::string& posixPath, std::string* windowsPath) {
    bool lossless = true;
    *windowsPath = WindowsPathFromPosix(posixPath, &lossless);
    // An empty path or one that does not convert exactly is refused, though windowsPath has been
    // written by then.
    return lossless && !posixPath.empty();
}

} // namespace win32_internal

DWORD CommDlgExtendedError() {
    return dialogError;
}

void win32_testing::SetDialogHook(DialogHook hook) {
    const std::lock_guard lock(hookMutex);
    dialogHook = std::move(hook);
}
