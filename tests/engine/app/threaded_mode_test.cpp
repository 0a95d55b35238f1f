#include "app/app_main.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

#include "engine/frame/program_folder.h"
#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/thread_manager.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/game_hooks.h"

namespace {

using testing::HasSubstr;
using testing::Not;

struct Worker {
    int id;
    int pieces = 0; // on the thread's turns only
    int exits = 0;
};

void CountExit(void* data) {
    ++static_cast<Worker*>(data)->exits;
}

// The first thread asks the program to end after five pieces: WM_CLOSE suspends the threads
// (the window procedure waits for the turn holder to finish its piece), the quit message ends
// RunThreads, which resumes and stops them.
DWORD WorkerProc(void* data) {
    Worker& worker = *static_cast<Worker*>(data);
    ThreadBegin(worker.id);
    while (PassThread(worker.id) != 0) {
        if (++worker.pieces == 5 && worker.id == 1) {
            RequestExit();
        }
    }
    ThreadEnd(worker.id);
    return 0;
}

// Module bit 0x100: ApplicationMain starts the thread manager in place of the module order
// and stops it at the end.
TEST(ThreadedModeTest, ApplicationMainRunsTheThreadManagerInPlaceOfTheModules) {
    test_support::ProgramFolder folder;
    const int status = test_support::RunInChildProcess([&] {
        const std::string name = "ThreadedModeTest-" + std::to_string(getpid());
        Worker first{1};
        Worker second{2};
        int runResult = -1;
        test_support::SetGameScript(
            {[&] {
                 SetApplicationName(name.c_str());
                 SetWindowMode(1);
                 SetUseFlags(kUseThreads | kUseInput | kUseSound);
                 SetLogFile("debug.log");
                 SetShowStartupText(0);
             },
             [&](int, char**) {
                 ASSERT_EQ(RegisterThread(1, nullptr, CountExit, WorkerProc, &first, 0, "one"), 1);
                 ASSERT_EQ(RegisterThread(2, nullptr, CountExit, WorkerProc, &second, 0, "two"), 1);
                 runResult = RunThreads();
             }});

        EXPECT_EQ(ApplicationMain(nullptr), 0);
        EXPECT_EQ(runResult, 1);
        EXPECT_GE(first.pieces, 5);
        EXPECT_EQ(first.exits, 1);
        EXPECT_EQ(second.exits, 1);
        const std::string log = test_support::ReadFileBytes(folder.File("debug.log")).value_or("");
        EXPECT_THAT(log, HasSubstr("= Initialize Thread\n"));
        EXPECT_THAT(log, HasSubstr("■ Boot Thread System\n"));
        EXPECT_THAT(log, HasSubstr("■ MirelThread AllThread Abort\n"));
        EXPECT_THAT(log, HasSubstr("] [two] Exit\n"));
        EXPECT_LT(log.find("] [one] Exit\n"), log.find("= Destroy Thread\n"));
        // No module of the order starts or stops in this mode.
        EXPECT_THAT(log, Not(HasSubstr("Initialize DirectInput")));
        EXPECT_THAT(log, Not(HasSubstr("Destroy DirectInput")));
        EXPECT_THAT(log, Not(HasSubstr("Initialize MultiMediaTimer")));
    });
    EXPECT_EQ(status, 0);
}

} // namespace
