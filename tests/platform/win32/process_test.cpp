// CreateProcessA on posix_spawn, and ShellExecuteA through a stand-in xdg-open.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/fake_tools.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

namespace fs = std::filesystem;

// An upper bound, so that a child that hangs fails the test instead of blocking it.
constexpr DWORD kWaitMilliseconds = 20000;
// Must agree with the exit status of the probe program. It is not 0, so a variable still at its
// initial 0 can't pass for it.
constexpr DWORD kProbeExitCode = 7;

std::string AsWindows(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

// The program goes in as the application name and the command line stays null unless a test sets
// it. No handles are to be inherited, and the environment is left at its default.
BOOL Start(const std::string& program, const char* folder, PROCESS_INFORMATION* process,
           LPSTR commandLine = nullptr, DWORD flags = NORMAL_PRIORITY_CLASS) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    return CreateProcessA(program.c_str(), commandLine, nullptr, nullptr, FALSE, flags, nullptr,
                          folder, &startup, process);
}

// ShellExecuteA returns a number dressed as a handle: above 32 means success, anything else is an
// error code.
int ShellOpen(const std::string& file) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(
        ShellExecuteA(nullptr, "open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL)));
}

TEST(CreateProcessTest, RunsTheProgramInItsFolderWithNothingOfOurs) {
    test_support::TempDir folder;
    // A descriptor of ours without close-on-exec, as stdio opens them.
    const int ours = open(folder.File("ours.txt").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(ours, 0);

    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(Start(AsWindows(VELKAN_SPAWN_PROBE), AsWindows(folder.Path()).c_str(), &process));
    EXPECT_NE(process.dwProcessId, 0u);
    ASSERT_EQ(WaitForSingleObject(process.hProcess, kWaitMilliseconds), WAIT_OBJECT_0);
    // The thread handle is signalled along with the process, so no time is needed here.
    EXPECT_EQ(WaitForSingleObject(process.hThread, 0), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    ASSERT_TRUE(GetExitCodeProcess(process.hProcess, &exitCode));
    EXPECT_EQ(exitCode, kProbeExitCode);
    EXPECT_TRUE(CloseHandle(process.hThread));
    EXPECT_TRUE(CloseHandle(process.hProcess));
    close(ours);

    // No arguments, the given folder, no descriptor beyond the standard three.
    EXPECT_EQ(test_support::ReadFileBytes(folder.File("probe.txt")),
              "folder=" + fs::canonical(folder.Path()).string() + "\ninherited=\n");
}

// Only home holds a copy of the probe, so a lookup from the child's folder would find nothing,
// while the report must still land in work.
TEST(CreateProcessTest, ARelativeProgramIsFoundFromOurFolderNotTheChilds) {
    test_support::TempDir home;
    test_support::TempDir work;
    fs::copy_file(VELKAN_SPAWN_PROBE, home.File("probe"));
    const fs::path previous = fs::current_path();
    fs::current_path(home.Path());
    PROCESS_INFORMATION process = {};
    const BOOL started = Start("probe", AsWindows(work.Path()).c_str(), &process);
    // Restored before the assertions, which return from the test when they fail.
    fs::current_path(previous);
    ASSERT_TRUE(started);
    ASSERT_EQ(WaitForSingleObject(process.hProcess, kWaitMilliseconds), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_TRUE(fs::exists(work.File("probe.txt")));
}

TEST(CreateProcessTest, RefusesWhatCannotBeStarted) {
    test_support::TempDir folder;
    ASSERT_TRUE(test_support::WriteFileBytes(folder.File("data.txt"), "text"));
    // Executable by its mode but without program content, unlike data.txt, which fails on its mode
    // alone. The two must give different errors.
    ASSERT_TRUE(test_support::WriteFileBytes(folder.File("noprogram"), "text"));
    ASSERT_EQ(chmod(folder.File("noprogram").c_str(), 0755), 0);
    fs::create_directory(folder.File("sub"));
    const std::string probe = AsWindows(VELKAN_SPAWN_PROBE);
    const std::string inFolder = AsWindows(folder.Path());
    // An array, because the parameter is a pointer to writable characters and can't take a
    // literal.
    char commandLine[] = "probe --flag";

    struct Case {
        const char* what;
        std::string program;
        std::string folder;
        LPSTR commandLine;
        DWORD flags;
        DWORD error;
    };
    // An empty folder in a row stands for the test's own folder, filled in by the loop.
    const Case cases[] = {
        {"missing program", AsWindows(folder.File("nothing")), "", nullptr, 0,
         ERROR_FILE_NOT_FOUND},
        {"missing folder above it", AsWindows(folder.File("no/thing")), "", nullptr, 0,
         ERROR_PATH_NOT_FOUND},
        {"a folder", AsWindows(folder.File("sub")), "", nullptr, 0, ERROR_ACCESS_DENIED},
        {"not executable", AsWindows(folder.File("data.txt")), "", nullptr, 0, ERROR_ACCESS_DENIED},
        {"no program inside", AsWindows(folder.File("noprogram")), "", nullptr, 0,
         ERROR_BAD_EXE_FORMAT},
        {"missing current folder", probe, AsWindows(folder.File("gone")), nullptr, 0,
         ERROR_DIRECTORY},
        {"a file as current folder", probe, AsWindows(folder.File("data.txt")), nullptr, 0,
         ERROR_DIRECTORY},
        {"a command line", probe, "", commandLine, 0, ERROR_NOT_SUPPORTED},
        {"suspended", probe, "", nullptr, 0x4, ERROR_NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PROCESS_INFORMATION process = {};
        // Neighbouring rows expect the same error, so a value left by the row before could hide a
        // call that sets none.
        SetLastError(0);
        EXPECT_FALSE(Start(c.program, c.folder.empty() ? inFolder.c_str() : c.folder.c_str(),
                           &process, c.commandLine, c.flags));
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(process.hProcess, nullptr);
    }
    // A probe started by mistake might write its report late, so the check for the file comes only
    // after all children have ended.
    EXPECT_TRUE(win32_testing::WaitForStartedPrograms(kWaitMilliseconds));
    EXPECT_FALSE(fs::exists(folder.File("probe.txt")));
}

TEST(CreateProcessTest, ExitCodeOfOtherHandlesIsRefused) {
    DWORD exitCode = 0;
    EXPECT_FALSE(GetExitCodeProcess(nullptr, &exitCode));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

class ShellExecuteTest : public ::testing::Test {
protected:
    void InstallOpener(int exitCode) {
        ASSERT_TRUE(tools_.Add("xdg-open", tools_.RecordArguments("xdg-open") + "exit " +
                                               std::to_string(exitCode)));
    }

    test_support::TempDir files_;
    test_support::FakeTools tools_;
};

TEST_F(ShellExecuteTest, ResultsFollowTheOpener) {
    ASSERT_TRUE(test_support::WriteFileBytes(files_.File("picture.png"), "png"));
    const std::string file = AsWindows(files_.File("picture.png"));
    struct Case {
        int openerExit;
        int result;
    };
    // 0: the handler started; 2: xdg-open found no such file; 3 and 4: no handler, or it
    // failed.
    const Case cases[] = {{0, 33}, {2, 2}, {3, SE_ERR_NOASSOC}, {4, SE_ERR_NOASSOC}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openerExit);
        InstallOpener(c.openerExit);
        EXPECT_EQ(ShellOpen(file), c.result);
        // The opener must get the POSIX form of the path, as one argument on its own line.
        EXPECT_EQ(tools_.Arguments("xdg-open"), files_.File("picture.png") + "\n");
    }
}

// Passed on as written, "-v" would be read as an option. Made absolute from the current folder it
// starts with a slash and can only be a file.
TEST_F(ShellExecuteTest, PassesAnAbsolutePathThatNoOptionCanHideIn) {
    ASSERT_TRUE(test_support::WriteFileBytes(files_.File("-v"), "x"));
    InstallOpener(0);
    const fs::path previous = fs::current_path();
    fs::current_path(files_.Path());
    const int result = ShellOpen("-v");
    fs::current_path(previous);
    EXPECT_EQ(result, 33);
    EXPECT_EQ(tools_.Arguments("xdg-open"), fs::canonical(files_.Path()).string() + "/-v\n");
}

TEST_F(ShellExecuteTest, StartsNothingForWhatItCannotOpen) {
    ASSERT_TRUE(test_support::WriteFileBytes(files_.File("a.txt"), "x"));
    const std::string file = AsWindows(files_.File("a.txt"));
    // Without xdg-open there is no handler.
    EXPECT_EQ(ShellOpen(file), SE_ERR_NOASSOC);

    // Installed only now, since the check above needs it to be absent. From here on a refusal
    // can't be due to a missing opener.
    InstallOpener(0);
    EXPECT_EQ(ShellOpen(AsWindows(files_.File("missing.txt"))), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ShellOpen(AsWindows(files_.File("no/missing.txt"))), ERROR_PATH_NOT_FOUND);
    const auto result = [](HINSTANCE instance) {
        return static_cast<int>(reinterpret_cast<std::intptr_t>(instance));
    };
    // Only the verb "open" without parameters can be handed to the opener; other requests are
    // reported as having no handler.
    EXPECT_EQ(result(ShellExecuteA(nullptr, "print", file.c_str(), nullptr, nullptr, 1)),
              SE_ERR_NOASSOC);
    EXPECT_EQ(result(ShellExecuteA(nullptr, "open", file.c_str(), "--all", nullptr, 1)),
              SE_ERR_NOASSOC);
    // No record at all means the installed opener was not run by any of the refused calls.
    EXPECT_FALSE(tools_.Arguments("xdg-open").has_value());
}

} // namespace
