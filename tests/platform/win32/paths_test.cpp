#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/file_text.h"
#include "support/temp_dir.h"
#include "win32/platform_text.h"

namespace {

namespace fs = std::filesystem;

// A temporary folder that is also the current folder while the test runs.
class PathsTest : public ::testing::Test {
protected:
    PathsTest() : previous_(fs::current_path()) { fs::current_path(temp_.Path()); }
    ~PathsTest() override { fs::current_path(previous_); }

    // The temporary folder as a Windows path.
    std::string WindowsRoot() const {
        std::string path = temp_.Path();
        for (char& c : path) {
            if (c == '/') c = '\\';
        }
        return path;
    }
    void MakeFile(const std::string& relative) {
        fs::create_directories(fs::path(temp_.File(relative)).parent_path());
        ASSERT_TRUE(test_support::WriteFileBytes(temp_.File(relative), "x"));
    }

    test_support::TempDir temp_;

private:
    fs::path previous_;
};

TEST_F(PathsTest, SeparatorsBecomeSlashesAndCollapse) {
    struct Case {
        const char* windows;
        const char* posix;
    };
    // None of these names exist: they are kept as written, "." and ".." resolved by name.
    const Case cases[] = {
        {"", ""},
        {"a\\b\\c.txt", "a/b/c.txt"},
        {"a/b\\C.txt", "a/b/C.txt"},
        {"a\\\\b//\\c", "a/b/c"},
        {".\\a", "a"},
        {"a\\..\\b", "b"},
        {"a\\.\\b\\..\\..\\..\\c", "../c"},
        {"a\\..", "."},
        {".\\", "./"},
        {"\\..\\nonexistent-velkan", "/nonexistent-velkan"},
        {"a\\", "a/"},
        {"\\nonexistent-velkan\\x", "/nonexistent-velkan/x"},
        {"\\\\nonexistent-velkan", "/nonexistent-velkan"},
        {"\\", "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win32_internal::ResolvePath(c.windows), c.posix) << c.windows;
    }
}

TEST_F(PathsTest, EachElementFallsBackToItsCaseInsensitiveMatch) {
    MakeFile("Data/Image/Title.PNG");
    const std::string root = WindowsRoot();
    EXPECT_EQ(win32_internal::ResolvePath(root + "\\DATA\\image\\title.png"),
              temp_.Path() + "/Data/Image/Title.PNG");
    EXPECT_EQ(win32_internal::ResolvePath(".\\data\\IMAGE\\"), "Data/Image/");
    EXPECT_EQ(win32_internal::ResolvePath("nosuch\\..\\data\\image"), "Data/Image");
    // A new name under existing folders keeps its own spelling, and so does all below it.
    EXPECT_EQ(win32_internal::ResolvePath("data\\New\\image"), "Data/New/image");
}

TEST_F(PathsTest, AnElementThatExistsAsWrittenWinsOverOtherCases) {
    MakeFile("abc");
    MakeFile("ABC");
    MakeFile("aBc");
    EXPECT_EQ(win32_internal::ResolvePath("abc"), "abc");
    EXPECT_EQ(win32_internal::ResolvePath("aBc"), "aBc");
    EXPECT_EQ(win32_internal::ResolvePath("Abc"), "ABC"); // the first in byte order
}

TEST_F(PathsTest, TrailByte5CDoesNotSplitAnElement) {
    MakeFile("ソフト/表示.txt");
    // "ソ" is 0x83 0x5C and "表" 0x95 0x5C in CP932.
    EXPECT_EQ(win32_internal::ResolvePath("\x83\x5C\x83\x74\x83\x67\\\x95\x5C\x8E\xA6.txt"),
              "ソフト/表示.txt");
    EXPECT_EQ(win32_internal::ResolvePath("\x83\x5C\x83\x74\x83\x67\\\x95\x5C\x8E\xA6.TXT"),
              "ソフト/表示.txt");
}

} // namespace
