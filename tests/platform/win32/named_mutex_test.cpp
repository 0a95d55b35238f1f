#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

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
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(CloseHandle(mutex));
    for (int fd : {ready[0], ready[1], finish[0], finish[1]}) {
        close(fd);
    }
}

TEST_F(NamedMutexTest, OwnershipIsPerThreadAndRecursive) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, "Owned");
    ASSERT_NE(mutex, nullptr);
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
    test_support::TempDir outer;
    const std::string inner = outer.File("locks");
    ASSERT_EQ(mkdir(inner.c_str(), 0700), 0);
    win32_testing::SetMutexFolder(inner);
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

TEST_F(NamedMutexTest, LocksLiveInTheRuntimeFolderOrAPrivateFallback) {
    win32_testing::SetMutexFolder("");
    test_support::TempDir runtime;
    ASSERT_EQ(chmod(runtime.Path().c_str(), 0700), 0);
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    HANDLE mutex = CreateMutexA(nullptr, FALSE, "Runtime");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(Entries(runtime.Path()).size(), 1u);
    CloseHandle(mutex);

    // A runtime folder that others may write to is not used.
    ASSERT_EQ(chmod(runtime.Path().c_str(), 0777), 0);
    mutex = CreateMutexA(nullptr, FALSE, "Shared");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(Entries(runtime.Path()).size(), 1u);
    struct stat info {};
    const std::string fallback = "/tmp/velkan-" + std::to_string(geteuid());
    ASSERT_EQ(lstat(fallback.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u);
    CloseHandle(mutex);
    unsetenv("XDG_RUNTIME_DIR");
}

TEST(UnnamedMutexTest, IsLocalToTheProcess) {
    HANDLE first = CreateMutexA(nullptr, TRUE, nullptr);
    HANDLE second = CreateMutexA(nullptr, FALSE, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, first);
    DWORD result = 0;
    std::thread([&] {
        result = WaitForSingleObject(second, 0);
        ReleaseMutex(second);
    }).join();
    EXPECT_EQ(result, WAIT_OBJECT_0); // a different object
    CloseHandle(first);
    CloseHandle(second);
}

} // namespace
