/*
 * Checks GetModuleFileNameA and the current-directory calls by comparing their CP932, backslashed
 * results with what std::filesystem and /proc report. The module tests replace the program's path
 * through a hook, so that cutting can be tried on a known string. The directory tests change the
 * working directory of the whole process, so their fixture records it first and puts it back at
 * the end.
 */
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "win32/platform_text.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

namespace fs = std::filesystem;

// Works byte by byte on CP932 text as well: '/' is 0x2F, and trail bytes start at 0x40, so half of
// a double-byte character is never replaced.
std::string WithBackslashes(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

// Restores the real module path after a test that replaces it.
class ModuleFileNameTest : public ::testing::Test {
protected:
    ~ModuleFileNameTest() override { win32_testing::SetModuleFileName(""); }
};

TEST_F(ModuleFileNameTest, ReportsTheProgramWithBackslashes) {
    char buffer[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    const std::string expected =
        WithBackslashes(win32_internal::Utf8ToCp932(fs::read_symlink("/proc/self/exe").string()));
    EXPECT_EQ(length, expected.size());
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(buffer[0], '\\');
}

// The full path is 18 bytes, so size 19 fits it with its terminator and size 18 keeps 17 bytes.
// Size 7 leaves room for six, but the sixth is the lead byte 0x83, so it is dropped and five
// remain. A cut call returns the buffer size, not the length of the text.
TEST_F(ModuleFileNameTest, ASmallBufferGetsACutTerminatedCopy) {
    // "\opt\ソ\Velkan.exe" with forward slashes in the hook: 0x83 0x5C at bytes 5 and 6.
    win32_testing::SetModuleFileName("/opt/\x83\x5C/Velkan.exe");
    const std::string full = "\\opt\\\x83\x5C\\Velkan.exe";
    struct Case {
        DWORD size;
        DWORD result;
        std::string text;
    };
    const Case cases[] = {
        {DWORD(full.size() + 1), DWORD(full.size()), full}, // exactly enough
        {DWORD(full.size()), DWORD(full.size()), full.substr(0, full.size() - 1)},
        {7, 7, "\\opt\\"}, // the double-byte character is not split
        {8, 8, "\\opt\\\x83\x5C"},
        {1, 1, ""},
    };
    for (const Case& c : cases) {
        char buffer[64];
        // With no zero byte in the buffer beforehand, the terminator has to come from the call.
        std::memset(buffer, '#', sizeof buffer);
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, c.size), c.result) << c.size;
        EXPECT_EQ(std::string(buffer), c.text) << c.size;
        EXPECT_EQ(GetLastError(), c.size > full.size() ? ERROR_SUCCESS : ERROR_INSUFFICIENT_BUFFER)
            << c.size;
    }
    // Size 0 leaves no room even for a terminator, so nothing may be written.
    char untouched = '#';
    EXPECT_EQ(GetModuleFileNameA(nullptr, &untouched, 0), 0u);
    EXPECT_EQ(untouched, '#');
}

TEST_F(ModuleFileNameTest, OnlyTheProgramItselfIsKnown) {
    char buffer[MAX_PATH];
    int other = 0;
    // The address of a local is a non-null handle that belongs to no module.
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(&other), buffer, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

class CurrentDirectoryTest : public ::testing::Test {
protected:
    CurrentDirectoryTest() : previous_(fs::current_path()) {
        fs::create_directories(temp_.File("作業/Data"));
    }
    // The body runs before the members are destroyed, so the process has left the temporary folder
    // by the time temp_ goes.
    ~CurrentDirectoryTest() override { fs::current_path(previous_); }

    test_support::TempDir temp_;

private:
    fs::path previous_;
};

TEST_F(CurrentDirectoryTest, RoundTripsAWindowsPath) {
    const std::string root = WithBackslashes(win32_internal::Utf8ToCp932(temp_.Path()));
    // "作業" in CP932, then a folder in another letter case.
    const std::string target = root + "\\\x8D\xEC\x8B\xC6\\DATA";
    ASSERT_EQ(SetCurrentDirectoryA(target.c_str()), TRUE);
    // The system reports the current folder with symlinks resolved, so the expected path is made
    // canonical too.
    EXPECT_EQ(fs::current_path(), fs::canonical(temp_.File("作業/Data")));

    const std::string expected =
        WithBackslashes(win32_internal::Utf8ToCp932(fs::canonical(temp_.File("作業/Data")).string()));
    char buffer[MAX_PATH] = {};
    // On success the result leaves out the terminator; when the buffer is too small, it counts it.
    EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, buffer), expected.size());
    EXPECT_EQ(std::string(buffer), expected);

    // Too small, even by the terminator: the size needed, and the buffer left alone.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetCurrentDirectoryA(DWORD(expected.size()), buffer), expected.size() + 1);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), expected.size() + 1);

    // A relative path with ".\" and "..".
    ASSERT_EQ(SetCurrentDirectoryA(".\\..\\"), TRUE);
    EXPECT_EQ(fs::current_path(), fs::canonical(temp_.File("作業")));
}

TEST_F(CurrentDirectoryTest, AMissingFolderLeavesTheCurrentOneAlone) {
    fs::current_path(temp_.Path());
    const fs::path before = fs::current_path();
    struct Case {
        const char* path;
        DWORD error;
    };
    // A missing last element and a missing folder above it give different errors.
    const Case cases[] = {
        {"Missing", ERROR_FILE_NOT_FOUND},
        {"Missing\\Deeper", ERROR_PATH_NOT_FOUND},
        {"", ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetCurrentDirectoryA(c.path), FALSE) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    EXPECT_EQ(fs::current_path(), before);
}

} // namespace
