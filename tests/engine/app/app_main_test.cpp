/*
 * Runs ApplicationMain from start to stop once for each row of a table and checks how far it came:
 * exit code, hooks called, window created, error box, stop steps and log. Each row runs in a child
 * process, because the start changes process-wide state such as the environment, the window
 * classes and the static flags used here. The parent prepares the folder, the old log and, for one
 * row, a process holding the lock. The child then installs the fakes and the game hooks, calls
 * ApplicationMain and compares the outcome with the row.
 */
#include "app/app_main.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/frame/program_folder.h"
#include "frame/app_settings.h"
#include "frame/list_base.h"
#include "frame/log.h"
#include "render3d/camera.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/game_hooks.h"
#include "win32/win32_testing.h"

namespace {

using test_support::GameScript;
using test_support::ProgramFolder;
using win32_testing::MessageBoxCall;

// Written before the run, so that a log left alone can be told from one that was replaced.
constexpr const char* kOldLog = "the log of the running copy\n";
constexpr const char* kStartLine =
    "\n-------------------------->> Start Application <<--------------------------\n\n";
constexpr const char* kExitLine =
    "\n-------------------------->> Exit Application <<--------------------------\n\n";

// An object in the camera list: the stop sequence (DestroyCamera) releases it.
class StopSentinel : public CListBase {
public:
    ~StopSentinel() override { released = true; }
    // Set in the child process that runs the row, so it is false again at the start of the next
    // row.
    static inline bool released = false;
};

bool g_windowCreated = false;

// The camera module's start forgets what its list held: GameMain links a sentinel of its own.
void LinkSentinel() {
    // Called from both hooks. The one linked by GameInit serves the rows that fail before the
    // modules start; the one linked by GameMain serves the full runs.
    GetCameraList()->InsertEnd(new StopSentinel);
}

// A name of its own for each run, so that tests running side by side do not share the lock.
std::string UniqueName(const char* row) {
    // The parent builds the name once, for example MirelTest-4242-SecondCopyIsRefused, and both
    // child processes use that text. Calling this inside a child would give another process id and
    // so another lock.
    return "MirelTest-" + std::to_string(getpid()) + "-" + row;
}

// The defaults describe a start that ends early with code 0, no box and the old log untouched. A
// row names just what differs from that.
struct StartupCase {
    const char* name = "";
    bool otherCopyRuns = false; // another process holds the application's lock
    std::function<void(const std::string& appName)> prepare = {}; // in the child, first
    std::function<void()> init = {};                              // after the game's settings
    std::function<void()> main = {};
    int exitCode = 0;
    bool gameMainRuns = false;
    bool windowCreated = false;
    bool stopStepsRun = false;
    bool logStarted = false;       // the old log was replaced by this run's log
    const char* boxText = nullptr; // the captured error box, or null for none
    const char* logText = nullptr; // a line this run's log holds, or null
};

// Test names and failure messages show the row by its name.
void PrintTo(const StartupCase& row, std::ostream* out) {
    *out << row.name;
}

// The request comes from inside the first frame, so the loop has really been entered before it
// ends, with exit code 0.
void QuitAtFirstFrame() {
    test_support::RunGameLoop([](int) { RequestExit(); });
}

// The rows follow the order of the start: GameInit, the lock, the window class, the window, then
// GameMain. An exit requested by GameInit returns before the stop steps, so its sentinel stays
// unreleased, while a refused lock already runs them.
const StartupCase kStartupCases[] = {
    {.name = "ExitRequestedByGameInit", .init = [] { RequestExit(); }},
    {.name = "SecondCopyIsRefused",
     .otherCopyRuns = true,
     .stopStepsRun = true,
     .boxText = "2重起動は出来ません"},
    {.name = "LockCannotBeTaken",
     .prepare =
         [](const std::string&) {
             // The lock's fallback folder is a symbolic link, as another user could have left
             // it: the lock is refused, and no second copy is blamed.
             const std::string state = std::filesystem::current_path().string() + "/state";
             ASSERT_EQ(mkdir(state.c_str(), 0700), 0);
             // The link points back to the state folder itself, an existing folder with mode 0700,
             // so the target gives no other reason for the refusal than being reached through a
             // link.
             ASSERT_EQ(symlink(state.c_str(), (state + "/velkan").c_str()), 0);
             // With the runtime folder unset, the lock has to use the state folder set on the next
             // line.
             unsetenv("XDG_RUNTIME_DIR");
             setenv("XDG_STATE_HOME", state.c_str(), 1);
         },
     .stopStepsRun = true,
     .boxText = "2重起動の確認が出来ません (エラー 5)"},
    {.name = "WindowClassCannotBeRegistered",
     .prepare =
         [](const std::string& appName) {
             WNDCLASSA taken{};
             taken.lpfnWndProc = DefWindowProcA;
             taken.lpszClassName = appName.c_str();
             // Takes the class name first. A class name can be registered once per process, so the
             // engine's own registration under the application name fails.
             ASSERT_NE(RegisterClassA(&taken), 0);
         },
     .stopStepsRun = true,
     .logStarted = true,
     .boxText = "ウィンドウクラスのレジストに失敗",
     .logText = "  エラー : ウィンドウクラスの登録に失敗しました\n"},
    {.name = "WindowCannotBeCreated",
     .prepare = [](const std::string&) { win32_testing::SetCreateWindowFails(true); },
     .stopStepsRun = true,
     .logStarted = true,
     .boxText = "ウィンドウの生成に失敗",
     .logText = "  エラー : ウィンドウの生成に失敗しました\n"},
    {.name = "NormalRunEndsWithTheQuitCode",
     .main = QuitAtFirstFrame,
     .gameMainRuns = true,
     .windowCreated = true,
     .stopStepsRun = true,
     .logStarted = true},
    {.name = "ExitCodeIsTheQuitMessagesWordParameter",
     .main =
         [] {
             // The quit message is already queued when the loop starts, so no frame callback is
             // needed, and its 7 must come back as the exit code.
             PostQuitMessage(7);
             test_support::RunGameLoop(nullptr);
         },
     .exitCode = 7,
     .gameMainRuns = true,
     .windowCreated = true,
     .stopStepsRun = true,
     .logStarted = true},
};

class ApplicationMainTest : public testing::TestWithParam<StartupCase> {};

TEST_P(ApplicationMainTest, RunsTheStartUpScenario) {
    const StartupCase& row = GetParam();
    ProgramFolder folder;
    ASSERT_TRUE(test_support::WriteFileBytes(folder.File("debug.log"), kOldLog));
    const std::string appName = UniqueName(row.name);

    // The second-copy row: another process holds the application's lock meanwhile.
    std::unique_ptr<test_support::BackgroundProcess> firstCopy;
    // firstCopy is declared outside this block so that the holder outlives it and still has the
    // lock while the child below runs.
    if (row.otherCopyRuns) {
        firstCopy = std::make_unique<test_support::BackgroundProcess>([&] {
            // The mutex is created unowned and then taken by a wait of zero time, which fails at
            // once instead of hanging if something else owns it.
            HANDLE lock = CreateMutexA(nullptr, FALSE, appName.c_str());
            ASSERT_EQ(WaitForSingleObject(lock, 0), WAIT_OBJECT_0);
        });
    }

    const int status = test_support::RunInChildProcess([&] {
        win32_testing::FakeClock clock;
        win32_testing::ScopedClock scopedClock(clock);
        std::vector<MessageBoxCall> boxes;
        // Records each box and answers OK at once, so that no error row waits for a person.
        win32_testing::SetMessageBoxHook([&](const MessageBoxCall& call) {
            boxes.push_back(call);
            return IDOK;
        });
        char program[] = "Velkan";
        char argument[] = "-x";
        char* arguments[] = {program, argument, nullptr};
        // ApplicationMain is not given the arguments, so they are stored here beforehand; the
        // GameMain hook checks that they arrive.
        SetProgramArguments(2, arguments);
        if (row.prepare) {
            // Runs before ApplicationMain, so that the obstacle is in place when the start reaches
            // it.
            row.prepare(appName);
        }
        test_support::SetGameScript(GameScript{[&] {
                                                   SetApplicationName(appName.c_str());
                                                   SetWindowMode(1);
                                                   // Zero still starts the graphics modules, and their
                                                   // stop steps release the camera list and write the
                                                   // "Destroy Scene" line checked below.
                                                   SetUseFlags(0);
                                                   // Naming the log must not touch the file yet: a
                                                   // refused second copy would otherwise destroy the
                                                   // log of the running one.
                                                   SetLogFile("debug.log");
                                                   SetShowStartupText(0);
                                                   AddMessageCallback(WM_CREATE,
                                                                      [](DWORD, LONG) -> LONG {
                                                                          g_windowCreated = true;
                                                                          return 0;
                                                                      });
                                                   LinkSentinel();
                                                   if (row.init) {
                                                       row.init();
                                                   }
                                               },
                                               [&](int argc, char** argv) {
                                                   EXPECT_EQ(argc, 2);
                                                   EXPECT_STREQ(argv[1], "-x");
                                                   LinkSentinel();
                                                   if (row.main) {
                                                       row.main();
                                                   }
                                               }});

        const int exitCode = ApplicationMain(nullptr);

        EXPECT_EQ(exitCode, row.exitCode);
        // GameInit runs even in the refused rows, since it supplies the name that the lock is
        // taken under.
        EXPECT_EQ(test_support::GameInitCalls(), 1);
        EXPECT_EQ(test_support::GameMainCalls(), row.gameMainRuns ? 1 : 0);
        EXPECT_EQ(g_windowCreated, row.windowCreated);
        EXPECT_EQ(StopSentinel::released, row.stopStepsRun);
        if (row.boxText == nullptr) {
            EXPECT_TRUE(boxes.empty());
        } else {
            // Asserted rather than expected, because the next lines index the first box.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, row.boxText);
            EXPECT_EQ(boxes[0].caption, "Error");
            EXPECT_EQ(boxes[0].type, MB_ICONERROR);
        }

        const std::string log = test_support::ReadFileBytes(folder.File("debug.log")).value_or("");
        // Holds for the rows that end at GameInit or at the lock, before the log is started.
        if (!row.logStarted) {
            EXPECT_EQ(log, kOldLog); // untouched: neither deleted nor written
            return;
        }
        EXPECT_EQ(log.find(kOldLog), std::string::npos);
        const std::size_t start = log.find(kStartLine);
        const std::size_t exit = log.find(kExitLine);
        // The start and exit lines frame GameMain alone. A failed window class or window leaves a
        // new log with neither of them.
        EXPECT_EQ(start != std::string::npos, row.gameMainRuns);
        EXPECT_EQ(exit != std::string::npos, row.gameMainRuns);
        if (row.gameMainRuns) {
            EXPECT_LT(start, exit);
            // The stop steps write after the exit line.
            EXPECT_GT(log.find("Destroy Scene\n"), exit);
        } else {
            // With no exit line to compare against, it is enough that the stop steps wrote to the
            // log.
            EXPECT_NE(log.find("Destroy Scene\n"), std::string::npos);
        }
        if (row.logText != nullptr) {
            EXPECT_NE(log.find(row.logText), std::string::npos) << log;
        }
        win32_testing::SetMessageBoxHook({});
    });
    // The checks above ran in the child, so its exit status is what tells this process whether
    // they held.
    EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(StartUp, ApplicationMainTest, testing::ValuesIn(kStartupCases),
                         [](const testing::TestParamInfo<StartupCase>& row) {
                             // The row's name becomes the end of the test's name, so it must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(row.param.name);
                         });

} // namespace
