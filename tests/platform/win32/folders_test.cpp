// Folders, attributes, copies, drives and the calls with no Linux meaning.

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/file_text.h"
#include "support/temp_dir.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

namespace fs = std::filesystem;

// Windows() builds the name passed to the Win32 calls, and temp_.File() the host path of the same
// entry. A test can therefore act through one side and check through the other, inside a folder of
// its own.
class FoldersTest : public ::testing::Test {
protected:
    std::string Windows(const std::string& relative) const { return temp_.WindowsFile(relative); }
    // Only the nine permission bits are kept. The struct starts zeroed, so a name that cannot be
    // found reads as mode 0 and not as leftover stack contents.
    mode_t Mode(const std::string& relative) const {
        struct stat info {};
        stat(temp_.File(relative).c_str(), &info);
        return info.st_mode & 0777;
    }

    test_support::TempDir temp_;
};

TEST_F(FoldersTest, CreateDirectoryReportsWhyItCouldNot) {
    ASSERT_TRUE(test_support::WriteFileBytes(temp_.File("file"), "x"));
    fs::create_directory(temp_.File("Saves"));
    struct Case {
        const char* path;
        bool made;
        DWORD error;
    };
    // The rows depend on their order: the first makes "new", the second finds it there, and the
    // last builds inside it, with a trailing backslash that must not matter.
    const Case cases[] = {
        {"new", true, 0},
        {"new", false, ERROR_ALREADY_EXISTS},
        {"SAVES", false, ERROR_ALREADY_EXISTS}, // found ignoring case
        {"file", false, ERROR_ALREADY_EXISTS},
        {"missing\\below", false, ERROR_PATH_NOT_FOUND},
        {"file\\below", false, ERROR_PATH_NOT_FOUND},
        {"new\\deeper\\", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Clears the code left by the previous row, so the one read below belongs to this call.
        SetLastError(0);
        EXPECT_EQ(CreateDirectoryA(Windows(c.path).c_str(), nullptr) != FALSE, c.made);
        // The error is compared only on failure; the 0 in the successful rows is a filler.
        if (!c.made) {
            EXPECT_EQ(GetLastError(), c.error);
        }
    }
    EXPECT_TRUE(fs::is_directory(temp_.File("new/deeper")));
}

TEST_F(FoldersTest, ADriveLetterNamesNoFolder) {
    // The working directory moves into the empty temp folder, because a drive path mistaken for a
    // relative name would create its entry there. The final emptiness check would then see it. The
    // old directory is put back before the temp folder goes away.
    const fs::path previous = fs::current_path();
    fs::current_path(temp_.Path());
    EXPECT_FALSE(CreateDirectoryA("C:", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(CreateDirectoryA("c:\\games", nullptr));
    fs::current_path(previous);
    EXPECT_TRUE(fs::is_empty(temp_.Path()));
}

TEST_F(FoldersTest, AttributesFollowTheOwnersWritePermission) {
    ASSERT_TRUE(test_support::WriteFileBytes(temp_.File("data.dat"), "x"));
    // Group write is set on purpose: it shows below that clearing the read-only attribute gives
    // back the owner's write bit alone.
    chmod(temp_.File("data.dat").c_str(), 0664);
    // The upper-case name finds data.dat, since lookup ignores case.
    EXPECT_EQ(GetFileAttributesA(Windows("DATA.DAT").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesA(temp_.WindowsFile("").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA(Windows("none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // Read-only takes the write bit from everyone: 0664 becomes 0444.
    ASSERT_TRUE(SetFileAttributesA(Windows("data.dat").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Mode("data.dat"), 0444u);
    EXPECT_EQ(GetFileAttributesA(Windows("data.dat").c_str()), FILE_ATTRIBUTE_READONLY);
    // Only the owner's write bit returns: 0444 becomes 0644, not the 0664 the file began with.
    ASSERT_TRUE(SetFileAttributesA(Windows("data.dat").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(Mode("data.dat"), 0644u);
    EXPECT_FALSE(SetFileAttributesA(Windows("none").c_str(), FILE_ATTRIBUTE_NORMAL));
}

TEST_F(FoldersTest, CopyReplacesTheDestinationOnlyWhenItSucceeds) {
    ASSERT_TRUE(test_support::WriteFileBytes(temp_.File("source"), "new bytes"));
    // An unusual mode, so that the permission check on the copy can tell a carried-over mode from
    // that of a newly written file.
    chmod(temp_.File("source").c_str(), 0444);
    ASSERT_TRUE(test_support::WriteFileBytes(temp_.File("copy"), "old"));
    fs::create_directory(temp_.File("folder"));

    // The last argument TRUE forbids replacing an existing destination.
    EXPECT_FALSE(CopyFileA(Windows("source").c_str(), Windows("copy").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(test_support::ReadFileBytes(temp_.File("copy")), "old");

    // From here replacing is allowed, so each call must fail for another reason: no source, a
    // folder as source, a folder as destination, then a destination whose parent does not exist.
    EXPECT_FALSE(CopyFileA(Windows("missing").c_str(), Windows("copy").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(CopyFileA(Windows("folder").c_str(), Windows("copy").c_str(), FALSE));
    EXPECT_FALSE(CopyFileA(Windows("source").c_str(), Windows("folder").c_str(), FALSE));
    EXPECT_FALSE(CopyFileA(Windows("source").c_str(), Windows("no\\copy").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // Two of the refused calls above were allowed to replace "copy", so its old bytes show that a
    // failing copy leaves the destination alone.
    EXPECT_EQ(test_support::ReadFileBytes(temp_.File("copy")), "old");

    ASSERT_TRUE(CopyFileA(Windows("source").c_str(), Windows("copy").c_str(), FALSE));
    EXPECT_EQ(test_support::ReadFileBytes(temp_.File("copy")), "new bytes");
    EXPECT_EQ(Mode("copy"), 0444u); // the source's permissions come along
    // TRUE does no harm when the destination does not exist yet.
    ASSERT_TRUE(CopyFileA(Windows("source").c_str(), Windows("fresh").c_str(), TRUE));
    // Onto itself: the file stays whole.
    ASSERT_TRUE(CopyFileA(Windows("source").c_str(), Windows("SOURCE").c_str(), FALSE));
    EXPECT_EQ(test_support::ReadFileBytes(temp_.File("source")), "new bytes");
    // Nothing of the temporary copies is left.
    int entries = 0;
    // A leftover temporary file would raise the count above the four expected entries.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp_.Path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 4); // source, copy, fresh, folder
}

TEST(DrivesTest, NoDriveExistsUnlessATestMakesOne) {
    char label[32] = "unchanged";
    EXPECT_EQ(GetDriveTypeA("D:\\"), DRIVE_NO_ROOT_DIR);
    EXPECT_FALSE(
        GetVolumeInformationA("D:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // E holds a labelled disc; F is a drive that exists but has no disc, which gives
    // ERROR_NOT_READY below instead of ERROR_PATH_NOT_FOUND.
    win32_testing::SetCdromDrives({{'E', true, "GAMEDISC"}, {'F', false, ""}});
    // The letter's case is ignored, but the path must be a drive's root: "E:\x" counts as no
    // drive.
    EXPECT_EQ(GetDriveTypeA("e:\\"), DRIVE_CDROM);
    EXPECT_EQ(GetDriveTypeA("D:\\"), DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(GetDriveTypeA("E:\\x"), DRIVE_NO_ROOT_DIR);
    ASSERT_TRUE(
        GetVolumeInformationA("E:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_STREQ(label, "GAMEDISC");
    // "GAMEDISC" takes 9 bytes with its terminator, so a size of 4 is refused.
    EXPECT_FALSE(GetVolumeInformationA("E:\\", label, 4, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_FALSE(
        GetVolumeInformationA("F:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
    // The drive list outlives the test, so it is emptied again for whatever runs next.
    win32_testing::SetCdromDrives({});
    EXPECT_EQ(GetDriveTypeA("E:\\"), DRIVE_NO_ROOT_DIR);
}

TEST(SystemFoldersTest, TheWindowsFolderIsTheSystemsSharedFiles) {
    char folder[MAX_PATH] = {};
    EXPECT_EQ(GetWindowsDirectoryA(folder, sizeof folder), 10u);
    EXPECT_STREQ(folder, "\\usr\\share");
    char small[4] = "abc";
    // When the buffer is too small the result is the size needed, terminator included (11), and
    // the buffer keeps its contents.
    EXPECT_EQ(GetWindowsDirectoryA(small, sizeof small), 11u);
    EXPECT_STREQ(small, "abc");
}

TEST(DesktopSettingsTest, NothingOpensAndNothingIsApplied) {
    // Starts as a non-null value, so the null check below proves that the failed open overwrote
    // it.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\desktop\\", 0, KEY_SET_VALUE, &key),
              static_cast<LSTATUS>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(key, nullptr);
    const BYTE value[] = "1";
    EXPECT_NE(RegSetValueExA(key, "TileWallpaper", 0, REG_SZ, value, sizeof value),
              static_cast<LSTATUS>(ERROR_SUCCESS));
    char file[] = "wall.bmp";
    EXPECT_FALSE(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, file, SPIF_UPDATEINIFILE));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST(LocalTimeTest, MatchesTheCLibrarysLocalTime) {
    // A zone nine hours ahead of UTC makes an answer given in UTC fail to match. tzset is called
    // because localtime_r need not read TZ by itself.
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    const std::time_t before = std::time(nullptr);
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    const std::time_t after = std::time(nullptr);
    bool matched = false;
    // The clock may tick between the calls, so every second from before to after is tried and one
    // match is enough.
    for (std::time_t t = before; t <= after; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        // tm_year counts from 1900 and tm_mon from 0, while SYSTEMTIME holds the full year and
        // months from 1.
        matched = matched || (now.wYear == local.tm_year + 1900 && now.wMonth == local.tm_mon + 1 &&
                              now.wDay == local.tm_mday && now.wDayOfWeek == local.tm_wday &&
                              now.wHour == local.tm_hour && now.wMinute == local.tm_min &&
                              now.wSecond == local.tm_sec);
    }
    EXPECT_TRUE(matched);
    EXPECT_LT(now.wMilliseconds, 1000);
}

} // namespace
