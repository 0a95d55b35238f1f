/*
 * Checks named mutexes that are backed by lock files, across processes, threads and handles, and
 * then where those files are put. The first tests point the lock folder at a temporary one; the
 * folder tests clear that override and steer the choice through environment variables and prepared
 * folders. What CreateMutexA returns is then compared with what really lies on disk. Lock folder
 * and environment are shared by the whole process, so each change is undone when its test ends.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/file_text.h"
#include "support/temp_dir.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

// A folder that can't be opened gives an empty list, just like an empty one. The names come in the
// order of readdir, so callers compare counts or single entries.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    return names;
}

class NamedMutexTest : public testing::Test {
protected:
    void SetUp() override { win32_testing::SetMutexFolder(folder_.Path()); }
    void TearDown() override { win32_testing::SetMutexFolder(""); }

    test_support::TempDir folder_;
};

// Two pipes order the steps: the child reports on ready once it holds the lock, and waits on
// finish until the parent has seen it held. The child is forked after SetUp, so both processes use
// the same lock folder.
TEST_F(NamedMutexTest, HeldByAnotherProcessUntilItDies) {
    int ready[2];
    int finish[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(finish), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HANDLE mine = CreateMutexA(nullptr, FALSE, "Korvath");
        const char held =
            mine != nullptr && WaitForSingleObject(mine, 0) == WAIT_OBJECT_0 ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        char done = 0;
        (void)!read(finish[0], &done, 1); // hold it until the parent has looked
        // _exit skips destructors and exit handlers, so the child neither destroys the parent's
        // fixture nor runs the rest of the test program.
        _exit(0);                         // dies holding the lock
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    HANDLE mutex = CreateMutexA(nullptr, FALSE, "Korvath");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);
    EXPECT_FALSE(ReleaseMutex(mutex)); // not ours
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

    ASSERT_EQ(write(finish[1], "x", 1), 1);
    int status = 0;
    // Only after waitpid is the child surely gone and its lock given up, so the wait below can use
    // a timeout of 0. The lock of a dead owner is reported as WAIT_OBJECT_0, not as
    // WAIT_ABANDONED.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(CloseHandle(mutex));
    for (int fd : {ready[0], ready[1], finish[0], finish[1]}) {
        close(fd);
    }
}

// The count belongs to the object, not to the handle: creating it owned makes 1, the wait through
// the second handle 2, and the releases through either handle bring it to 1 and 0. A third release
// fails.
TEST_F(NamedMutexTest, OwnershipIsPerThreadAndRecursive) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, "Owned");
    ASSERT_NE(mutex, nullptr);
    // A successful create also sets the last error, which is the only way to tell a new mutex from
    // one that was already there.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE again = CreateMutexA(nullptr, FALSE, "Owned");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0); // the same object, owned twice

    DWORD otherThread = 0;
    std::thread([&] { otherThread = WaitForSingleObject(mutex, 0); }).join();
    EXPECT_EQ(otherThread, WAIT_TIMEOUT);

    EXPECT_TRUE(ReleaseMutex(mutex));
    std::thread([&] { otherThread = WaitForSingleObject(mutex, 0); }).join();
    EXPECT_EQ(otherThread, WAIT_TIMEOUT); // still held once
    EXPECT_TRUE(ReleaseMutex(again));
    EXPECT_FALSE(ReleaseMutex(mutex));
    // The thread that took the mutex must release it itself, since no other thread owns it.
    std::thread([&] {
        otherThread = WaitForSingleObject(mutex, 0);
        ReleaseMutex(mutex);
    }).join();
    EXPECT_EQ(otherThread, WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(again));
    EXPECT_TRUE(CloseHandle(mutex));
    EXPECT_FALSE(CloseHandle(mutex));
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(NamedMutexTest, NamesCannotLeaveTheirFolder) {
    // The lock folder sits one level down, so a name that climbs out with ".." would leave a
    // visible entry in outer.
    test_support::TempDir outer;
    const std::string inner = outer.File("locks");
    ASSERT_EQ(mkdir(inner.c_str(), 0700), 0);
    win32_testing::SetMutexFolder(inner);
    // The last two names differ only in their 301st character, while file names may have at most
    // 128. Simply cutting them would give both the same file.
    const std::vector<std::string> names{"../escape",           "..\\..\\escape",
                                         "/etc/passwd",         "..",
                                         std::string(300, 'n'), std::string(300, 'n') + "x"};
    std::vector<HANDLE> handles;
    for (const std::string& name : names) {
        SCOPED_TRACE(name.substr(0, 20));
        HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
        ASSERT_NE(mutex, nullptr);
        EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
        handles.push_back(mutex);
    }
    // Listed while all the mutexes are still held and open, so each name must have its own file at
    // this point.
    EXPECT_EQ(Entries(outer.Path()), std::vector<std::string>{"locks"});
    const std::vector<std::string> files = Entries(inner);
    EXPECT_EQ(files.size(), names.size()); // long names that differ late stay distinct
    for (const std::string& file : files) {
        EXPECT_EQ(file.find('/'), std::string::npos);
        EXPECT_EQ(file.find(".."), std::string::npos);
        EXPECT_LE(file.size(), 128u);
    }
    for (HANDLE mutex : handles) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
}

// Sets or unsets an environment variable for one scope.
class ScopedVariable {
public:
    // The old value is copied, because setenv may invalidate the pointer from getenv. The name is
    // kept as a bare pointer and must outlive the object; the callers pass literals.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(value);
    }
    // A variable that was not set before is removed again, not left as an empty string.
    ~ScopedVariable() { Set(old_); }
    // A copy would restore the old value a second time, at the end of its own scope.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

enum class Runtime { Unset, Private, WritableByOthers };
enum class StateHome { Unset, Absolute, Relative };
// What stands where the fallback folder belongs before the first lock.
enum class Obstacle { None, Symlink, WritableByOthers, File, OtherUsersFolder };

struct FolderCase {
    const char* name;
    Runtime runtime;
    StateHome state;
    Obstacle obstacle;
    const char* folder; // where the lock file lands, below the test's folder; null: refused
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in messages instead
// of its raw bytes.
void PrintTo(const FolderCase& row, std::ostream* out) {
    *out << row.name;
}

// A runtime folder that others may write to is passed over for the state folder, but an unfit
// state folder is refused, as nothing comes after it.
const FolderCase kFolderCases[] = {
    {"RuntimeFolder", Runtime::Private, StateHome::Absolute, Obstacle::None, "run"},
    {"RuntimeFolderOthersMayWriteTo", Runtime::WritableByOthers, StateHome::Absolute,
     Obstacle::None, "state/velkan"},
    {"StateHome", Runtime::Unset, StateHome::Absolute, Obstacle::None, "state/velkan"},
    {"HomeWithoutStateHome", Runtime::Unset, StateHome::Unset, Obstacle::None,
     "home/.local/state/velkan"},
    {"RelativeStateHomeIsIgnored", Runtime::Unset, StateHome::Relative, Obstacle::None,
     "home/.local/state/velkan"},
    {"FallbackIsASymlink", Runtime::Unset, StateHome::Absolute, Obstacle::Symlink, nullptr},
    {"FallbackOthersMayWriteTo", Runtime::Unset, StateHome::Absolute, Obstacle::WritableByOthers,
     nullptr},
    {"FallbackIsAFile", Runtime::Unset, StateHome::Absolute, Obstacle::File, nullptr},
    {"FallbackOfAnotherUser", Runtime::Unset, StateHome::Absolute, Obstacle::OtherUsersFolder,
     nullptr},
};

class LockFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(LockFolderTest, IsTheRuntimeFolderOrTheUsersOwnStateFolder) {
    const FolderCase& row = GetParam();
    if (row.obstacle == Obstacle::OtherUsersFolder && geteuid() != 0) {
        GTEST_SKIP() << "giving a folder to another user needs root";
    }
    test_support::TempDir root;
    const std::string run = root.File("run");
    const std::string elsewhere = root.File("elsewhere");
    for (const std::string& folder : {run, root.File("home"), elsewhere}) {
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    }
    // The umask trims the mode given to mkdir but not the one given to chmod, so the wide mode has
    // to be set here.
    ASSERT_EQ(chmod(run.c_str(), row.runtime == Runtime::WritableByOthers ? 0777 : 0700), 0);
    std::optional<std::string> state;
    if (row.state == StateHome::Absolute) {
        state = root.File("state");
    } else if (row.state == StateHome::Relative) {
        state = "state";
    }
    // The fallback's place, as another user (or a mistake) may have left it.
    const std::string fallback = root.File("state/velkan");
    // Without an obstacle the state folder is left missing, so that CreateMutexA has to make it
    // and its mode can be checked below.
    if (row.obstacle != Obstacle::None) {
        ASSERT_EQ(mkdir(root.File("state").c_str(), 0700), 0);
    }
    switch (row.obstacle) {
    case Obstacle::None:
        break;
    case Obstacle::Symlink:
        ASSERT_EQ(symlink(elsewhere.c_str(), fallback.c_str()), 0);
        break;
    case Obstacle::WritableByOthers:
        ASSERT_EQ(mkdir(fallback.c_str(), 0700), 0);
        ASSERT_EQ(chmod(fallback.c_str(), 0777), 0);
        break;
    case Obstacle::File:
        ASSERT_TRUE(test_support::WriteFileBytes(fallback, ""));
        break;
    case Obstacle::OtherUsersFolder:
        ASSERT_EQ(mkdir(fallback.c_str(), 0700), 0);
        // This point is reached only as root, so a nonzero owner is always another user.
        ASSERT_EQ(chown(fallback.c_str(), 65534, 65534), 0);
        break;
    }

    // The override must be off, or the variables below would have no say in the folder.
    win32_testing::SetMutexFolder("");
    const ScopedVariable runtimeVariable(
        "XDG_RUNTIME_DIR", row.runtime == Runtime::Unset ? std::nullopt : std::optional(run));
    const ScopedVariable stateVariable("XDG_STATE_HOME", state);
    // HOME is replaced in every row, so a fallback can't end up in the real home of whoever runs
    // the tests.
    const ScopedVariable homeVariable("HOME", root.File("home"));
    // The process id and the row keep the name unique, so parallel runs don't meet in one mutex.
    const std::string name = "Folder-" + std::to_string(getpid()) + "-" + row.name;
    // Cleared first, so that an error left by earlier calls can't be taken for the result of this
    // one.
    SetLastError(ERROR_SUCCESS);
    HANDLE mutex = CreateMutexA(nullptr, TRUE, name.c_str());
    if (row.folder == nullptr) {
        EXPECT_EQ(mutex, nullptr);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        EXPECT_TRUE(Entries(elsewhere).empty()); // nothing written through the symlink
        EXPECT_TRUE(Entries(run).empty());
        return;
    }
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS); // taken at once
    const std::string folder = root.File(row.folder);
    EXPECT_EQ(Entries(folder).size(), 1u);
    if (row.runtime != Runtime::Private) {
        EXPECT_TRUE(Entries(run).empty());
        // The fallback and every folder made for it are the user's alone.
        const std::string above =
            row.state == StateHome::Absolute ? root.Path() : root.File("home");
        // Walks up from the lock folder to the first folder the test made itself. For
        // "home/.local/state/velkan" it checks velkan, state and .local, and stops at home; for
        // "state/velkan" it checks both and stops at the root.
        for (std::string made = folder; made != above; made = made.substr(0, made.rfind('/'))) {
            struct stat info {};
            // lstat doesn't follow links, so a symlink to a proper folder would still fail the
            // check.
            ASSERT_EQ(lstat(made.c_str(), &info), 0) << made;
            EXPECT_TRUE(S_ISDIR(info.st_mode)) << made;
            EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
            EXPECT_EQ(info.st_uid, geteuid()) << made;
        }
    }
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(CloseHandle(mutex));
}

// The row names become part of the test names, so they must be unique and consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Folders, LockFolderTest, testing::ValuesIn(kFolderCases),
                         [](const testing::TestParamInfo<FolderCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(UnnamedMutexTest, IsLocalToTheProcess) {
    HANDLE first = CreateMutexA(nullptr, TRUE, nullptr);
    HANDLE second = CreateMutexA(nullptr, FALSE, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, first);
    DWORD result = 0;
    // The first mutex is owned by the main thread. If both handles meant one object, the wait in
    // this thread would time out.
    std::thread([&] {
        result = WaitForSingleObject(second, 0);
        ReleaseMutex(second);
    }).join();
    EXPECT_EQ(result, WAIT_OBJECT_0); // a different object
    CloseHandle(first);
    CloseHandle(second);
}

} // namespace
