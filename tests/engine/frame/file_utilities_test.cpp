/*
 * Exercises the path and file helpers on a temporary folder, and the drive and system folder
 * lookups on a simulated Win32 layer. Paths go in with backslashes through the fixture's
 * Windows(), while results are checked on the host through std::filesystem or stat, so the path
 * conversion is tested as well. The drive and shell tests change settings that outlive a single
 * call, namely the drive list, the allocator failure and environment variables. The first two are
 * put back at the end of their tests.
 */
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "frame/file_utilities.h"
#include "program_folder.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "win32/win32_testing.h"

namespace {

namespace fs = std::filesystem;

class FileUtilitiesTest : public ::testing::Test {
protected:
    // Gives the backslash form that the functions under test receive; temp_.File gives the host's
    // form of the same place for checking.
    std::string Windows(const std::string& relative) const { return temp_.WindowsFile(relative); }
    bool IsFolder(const std::string& relative) const {
        return fs::is_directory(temp_.File(relative));
    }

    test_support::TempDir temp_;
};

TEST_F(FileUtilitiesTest, CreateDirectoryTreeMakesEveryLevel) {
    ASSERT_TRUE(test_support::WriteFileBytes(temp_.File("file"), "x"));
    fs::create_directories(temp_.File("old/kept"));
    struct Case {
        const char* path; // below the temporary folder
        int result;
        const char* folder; // a folder that exists afterwards
    };
    // The rows run in order on one folder: the second row repeats the first to show that an
    // existing tree counts as success, and the last two need the plain file written above.
    const Case cases[] = {
        {"a\\b\\c", 1, "a/b/c"},
        {"a\\b\\c", 1, "a/b/c"},                 // all there already
        {"old\\kept\\new\\", 1, "old/kept/new"}, // a final "\" adds no level
        {"d\\\\e", 1, "d/e"},                    // nor does a doubled one
        {"f/g", 1, "f/g"},
        {"file\\sub", 0, nullptr}, // a file stands where a folder should
        {"file", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CreateDirectoryTree(Windows(c.path).c_str()), c.result);
        if (c.folder != nullptr) {
            EXPECT_TRUE(IsFolder(c.folder));
        }
    }
    EXPECT_TRUE(IsFolder("old/kept"));
}

// "表" is 0x95 0x5C in CP932: its second byte is no separator, and a folder "表" ends there.
TEST_F(FileUtilitiesTest, CreateDirectoryTreeStepsOverDoubleByteCharacters) {
    EXPECT_EQ(CreateDirectoryTree(Windows("表\\ソフト\\表").c_str()), 1);
    EXPECT_TRUE(fs::is_directory(fs::path(temp_.File("")) / u8"表" / u8"ソフト" / u8"表"));
    int entries = 0;
    // Counts everything below the folder. Taking the trail byte 0x5C for a separator would split a
    // name and change the names or the total of 3.
    for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(temp_.Path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 3);
}

TEST_F(FileUtilitiesTest, CreateDirectoryTreeReportsWhatItCannotMake) {
    // The working folder belongs to the whole process, so it is saved here and put back once the
    // relative paths have been tried.
    const fs::path previous = fs::current_path();
    fs::current_path(temp_.Path());
    // No drive letters here: C:\a is no folder, and nothing named "C:" appears.
    EXPECT_EQ(CreateDirectoryTree("C:\\a\\b\\c"), 0);
    EXPECT_EQ(CreateDirectoryTree("relative\\tree"), 1);
    fs::current_path(previous);
    EXPECT_TRUE(IsFolder("relative/tree"));
    EXPECT_FALSE(fs::exists(temp_.File("C:")));

    // The name alone already has kUtilityPathBytes characters, so with the folder in front it
    // cannot fit whatever the temporary path is.
    const std::string tooLong = Windows(std::string(kUtilityPathBytes, 'x'));
    EXPECT_EQ(CreateDirectoryTree(tooLong.c_str()), 0);
    EXPECT_EQ(CreateDirectoryTree(""), 0);
    EXPECT_EQ(CreateDirectoryTree(nullptr), 0);
    // The system refuses the first level (even to root): the deeper ones are not tried.
    EXPECT_EQ(CreateDirectoryTree("\\proc\\velkan\\x"), 0);
}

TEST_F(FileUtilitiesTest, FileSizeTellsAMissingFileFromAnEmptyOne) {
    ASSERT_TRUE(test_support::WriteFileBytes(temp_.File("empty"), ""));
    ASSERT_TRUE(test_support::WriteFileBytes(temp_.File("five"), "12345"));
    fs::create_directory(temp_.File("folder"));
    struct Case {
        const char* name;
        std::uint32_t size;
        int opened;
    };
    // "FIVE" finds the file "five", so the lookup ignores letter case. The size is 0 for an empty
    // file, a missing one and a folder alike; just the opened flag tells them apart.
    const Case cases[] = {{"empty", 0, 1}, {"FIVE", 5, 1}, {"missing", 0, 0}, {"folder", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int opened = -1;
        EXPECT_EQ(GetFileSizeByName(Windows(c.name).c_str(), &opened), c.size);
        EXPECT_EQ(opened, c.opened);
        // The flag's pointer may be left out, and the size stays the same.
        EXPECT_EQ(GetFileSizeByName(Windows(c.name).c_str()), c.size);
    }
}

TEST_F(FileUtilitiesTest, ExistsDeleteAndCopy) {
    ASSERT_TRUE(test_support::WriteFileBytes(temp_.File("stage1.dat"), "one"));
    ASSERT_TRUE(test_support::WriteFileBytes(temp_.File("stage2.dat"), "two"));
    struct Case {
        const char* pattern;
        int exists;
    };
    // Covers exact names, both wildcards and a folder that does not exist, which reads as no
    // match.
    const Case cases[] = {{"stage1.dat", 1}, {"STAGE?.DAT", 1}, {"*.dat", 1},
                          {"stage3.dat", 0}, {"*.txt", 0},      {"none\\*.dat", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(Windows(c.pattern).c_str()), c.exists) << c.pattern;
    }

    // The copy of a read-only file is writable.
    chmod(temp_.File("stage1.dat").c_str(), 0444);
    // The target already exists and holds "two", so this also shows that a copy overwrites.
    EXPECT_EQ(CopyFileNormal(Windows("stage1.dat").c_str(), Windows("stage2.dat").c_str()), 1);
    EXPECT_EQ(test_support::ReadFileBytes(temp_.File("stage2.dat")), "one");
    struct stat info {};
    ASSERT_EQ(stat(temp_.File("stage2.dat").c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IWUSR, 0u);
    // A copy whose source is missing fails before it harms the target, which keeps the text of the
    // earlier copy.
    EXPECT_EQ(CopyFileNormal(Windows("missing").c_str(), Windows("stage2.dat").c_str()), 0);
    EXPECT_EQ(test_support::ReadFileBytes(temp_.File("stage2.dat")), "one");

    // As the C library reports it: 0 on success.
    EXPECT_EQ(DeleteFileByName(Windows("stage2.dat").c_str()), 0);
    EXPECT_EQ(DeleteFileByName(Windows("stage2.dat").c_str()), -1);
    EXPECT_EQ(FileExists(Windows("stage2.dat").c_str()), 0);
}

TEST(CdromDriveTest, FindsTheFirstDriveWithTheLabel) {
    // Four bytes are just enough for a root such as "H:\" with its zero. The "--" shows whether a
    // failed search wrote anything.
    char root[4] = "--";
    EXPECT_EQ(FindCdromDrive("NO CDROM", root), 0);
    EXPECT_STREQ(root, "--");

    // Each entry is a drive letter, whether a disc can be read, and the disc's label.
    win32_testing::SetCdromDrives(
        {{'E', true, "OTHER"}, {'G', false, ""}, {'H', true, "VELKAN"}, {'K', false, ""}});
    struct Case {
        const char* label;
        int found;
        const char* root;
    };
    // The label is compared with its letter case. "NO CDROM" asks for an unreadable drive, so G is
    // found before K.
    const Case cases[] = {
        {"VELKAN", 1, "H:\\"},
        {"NO CDROM", 1, "G:\\"}, // the first drive without a readable disc
        {"OTHER", 1, "E:\\"},
        {"velkan", 0, "--"},
    };
    for (const Case& c : cases) {
        std::strcpy(root, "--");
        EXPECT_EQ(FindCdromDrive(c.label, root), c.found) << c.label;
        EXPECT_STREQ(root, c.root);
    }
    // Empties the simulated drive list again, because it is shared by the whole test program.
    win32_testing::SetCdromDrives({});
}

TEST(SystemFoldersTest, WindowsAndDesktopFolders) {
    char folder[kUtilityPathBytes] = {};
    GetWindowsFolder(folder);
    EXPECT_STREQ(folder, "\\usr\\share");

    test_support::TempDir home;
    setenv("HOME", home.Path().c_str(), 1);
    // Points the configuration folder at a path that does not exist, so that the desktop settings
    // of the user running the test cannot change the result.
    setenv("XDG_CONFIG_HOME", home.File("none").c_str(), 1);
    EXPECT_EQ(GetDesktopFolder(folder), 1);
    EXPECT_EQ(std::string(folder), home.WindowsFile("Desktop"));

    // With the shell's allocator failing, the call must return 0 and also clear the path left by
    // the successful call above.
    win32_testing::SetShellAllocatorFails(true);
    EXPECT_EQ(GetDesktopFolder(folder), 0);
    EXPECT_STREQ(folder, "");
    win32_testing::SetShellAllocatorFails(false);

    // A desktop path that does not fit the 256-byte slot.
    const std::string deep = "/" + std::string(250, 'd');
    setenv("HOME", deep.c_str(), 1);
    // The slash and 250 letters make 251 characters. "\Desktop" adds 8, giving 259 before the
    // zero, which is more than 256.
    EXPECT_EQ(GetDesktopFolder(folder), 0);
}

} // namespace
