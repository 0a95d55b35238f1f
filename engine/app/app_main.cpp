#include "app/app_main.h"

#include "app/module_order.h"
#include "frame/app_settings.h"
#include "frame/game_hooks.h"
#include "frame/log.h"
#include "frame/main_window.h"
#include "frame/message_box.h"
#include "frame/message_loop.h"
#include "frame/thread_manager.h"

namespace {

// The desktop, COM, the main window and the modules (or, in threaded mode, the thread
// manager). 0 when the window or the start-up failed.
int StartApplication() {
    ShowWindow(GetDesktopWindow(), SW_SHOW);
    CoInitialize(nullptr);
    if (CreateMainWindow() == 0) {
        return 0;
    }
    return IsThreadedMode() != 0 ? InitializeThread() : InitializeModules();
}

// The game's run, framed by the start and exit lines.
void RunApplication() {
    Log("\n-------------------------->> Start Application <<--------------------------\n\n");
    StartFrameClock();
    if (IsResizableWindow() != 0) {
        // Event-driven: the window procedure runs a frame of the game on every WM_PAINT.
        MSG* message = GetLastMessage();
        while (GetMessageA(message, nullptr, 0, 0) > 0) {
            TranslateMessage(message);
            DispatchMessageA(message);
        }
    } else {
        GameMain(GetProgramArgumentCount(), GetProgramArguments());
    }
    Log("\n-------------------------->> Exit Application <<--------------------------\n\n");
}

} // namespace

int WinMain(HINSTANCE instance, HINSTANCE /*previousInstance*/, LPSTR /*commandLine*/,
            int /*showCommand*/) {
    return ApplicationMain(instance);
}

int ApplicationMain(HINSTANCE instance) {
    SetInstanceHandle(instance);
    SetCurrentDirectoryToExe();
    GameInit();
    if (IsExitRequested() != 0) {
        return 0;
    }

    HANDLE mutex = CreateMutexA(nullptr, FALSE, GetApplicationName());
    const DWORD lock = mutex != nullptr ? WaitForSingleObject(mutex, 0) : WAIT_FAILED;
    if (lock == WAIT_OBJECT_0) {
        // This copy runs: its log starts afresh now, not before the check, so a refused copy
        // never deletes the log of the copy that is running.
        StartLogFile();
        if (StartApplication() != 0) {
            RunApplication();
        }
    } else {
        // Nothing of the refused copy reaches the running copy's log, not even the stop
        // steps' banners.
        const DWORD error = GetLastError();
        DiscardLogFile();
        if (lock == WAIT_TIMEOUT) {
            ErrorBox(MB_ICONERROR, "Error", "2重起動は出来ません");
        } else {
            // The lock itself failed (its folder or file cannot be used): no copy is known to
            // run, so the box says what went wrong rather than blaming a second copy.
            ErrorBox(MB_ICONERROR, "Error", "2重起動の確認が出来ません (エラー %u)",
                     static_cast<unsigned>(error));
        }
    }

    // The stop steps tolerate modules that never started.
    if (IsThreadedMode() != 0) {
        DestroyThread();
    } else {
        FinalizeModules();
    }
    if (mutex != nullptr) {
        CloseHandle(mutex);
    }
    return static_cast<int>(GetLastMessage()->wParam);
}
