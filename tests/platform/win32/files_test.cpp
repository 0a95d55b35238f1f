/*
 * Checks opening, writing and deleting files by Windows paths on a file system that tells upper
 * from lower case. The tests create files under their real names, reach them through crt_fopen and
 * DeleteFileA in another spelling, and look at the disk again with the standard library. Failures
 * are read from GetLastError, which is kept per thread.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/file_text.h"
#include "support/temp_dir.h"
#include "win32/win32.h"

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    // A name inside the temporary folder as a Windows path.
    std::string Windows(const std::string& relative) const { return temp_.WindowsFile(relative); }

    test_support::TempDir temp_;
};

// The file is closed before the result of the write is looked at, so it does not stay open after a
// short write. Buffered data may fail to reach the disk as late as fclose, so that result counts
// too.
bool WriteWith(const std::string& path, const char* mode, const std::string& text) {
    std::FILE* file = crt_fopen(path.c_str(), mode);
    if (file == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

TEST_F(FilesTest, TextModesKeepLineFeedsAndAppend) {
    ASSERT_TRUE(WriteWith(Windows("debug.log"), "wt", "one\n"));
    ASSERT_TRUE(WriteWith(Windows("debug.log"), "at", "two\n"));
    // The "t" in the mode is accepted but changes nothing: a line feed stays one byte and gets no
    // carriage return.
    EXPECT_EQ(test_support::ReadFileBytes(temp_.File("debug.log")), "one\ntwo\n");

    std::FILE* file = crt_fopen(Windows("DEBUG.LOG").c_str(), "rt");
    ASSERT_NE(file, nullptr);
    char line[16] = {};
    ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "one\n");
    std::fclose(file);
}

TEST_F(FilesTest, WritingFindsExistingFoldersAndFilesInAnyCase) {
    fs::create_directories(temp_.File("Save/Slot"));
    // Folder and file parts are looked up one by one without regard to case. The last part does
    // not exist yet and is created as spelled here, Game.dat.
    ASSERT_TRUE(WriteWith(Windows("SAVE\\slot\\Game.dat"), "wb", "new"));
    EXPECT_EQ(test_support::ReadFileBytes(temp_.File("Save/Slot/Game.dat")), "new");

    // Rewriting under another case replaces the file rather than adding a second one.
    ASSERT_TRUE(WriteWith(Windows("save\\SLOT\\game.DAT"), "wb", "again"));
    EXPECT_EQ(test_support::ReadFileBytes(temp_.File("Save/Slot/Game.dat")), "again");
    EXPECT_EQ(
        std::distance(fs::directory_iterator(temp_.File("Save/Slot")), fs::directory_iterator()),
        1);
}

// As on Windows, "." and ".." go by name before the lookup, so a missing folder before ".."
// does not matter, and the root is its own parent.
TEST_F(FilesTest, DotsGoByNameBeforeAnyLookup) {
    ASSERT_TRUE(test_support::WriteFileBytes(temp_.File("A.txt"), "text"));
    for (const std::string& path :
         {Windows("nosuch\\..\\A.txt"), Windows("nosuch\\.\\deeper\\..\\..\\a.TXT"),
          "\\..\\" + Windows("A.txt")}) {
        SCOPED_TRACE(path);
        std::FILE* file = crt_fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        char text[8] = {};
        // The file has 4 bytes and the buffer 8 zeroed ones, so the text is still terminated for
        // the comparison below.
        EXPECT_EQ(std::fread(text, 1, sizeof text, file), 4u);
        EXPECT_STREQ(text, "text");
        std::fclose(file);
    }
    EXPECT_EQ(DeleteFileA(Windows("nosuch\\..\\A.txt").c_str()), TRUE);
    EXPECT_FALSE(fs::exists(temp_.File("A.txt")));
}

TEST_F(FilesTest, FailedOpensSetTheLastError) {
    SetLastError(ERROR_SUCCESS);
    // A missing file and a missing folder are told apart, and a null path is an error of its own,
    // not a crash.
    EXPECT_EQ(crt_fopen(Windows("missing.txt").c_str(), "rb"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(crt_fopen(Windows("nofolder\\new.txt").c_str(), "wb"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(crt_fopen(nullptr, "rb"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(FilesTest, DeleteFileRemovesInAnyCaseAndReportsWhyItCannot) {
    fs::create_directories(temp_.File("Logs"));
    ASSERT_TRUE(test_support::WriteFileBytes(temp_.File("Logs/Debug.log"), "x"));
    EXPECT_EQ(DeleteFileA(Windows("LOGS\\debug.LOG").c_str()), TRUE);
    EXPECT_FALSE(fs::exists(temp_.File("Logs/Debug.log")));

    struct Case {
        std::string path;
        DWORD error;
    };
    // The first row names the file deleted just above. By the last row Logs is empty, so a plain
    // remove() would succeed on it; it has to be refused for being a folder.
    const Case cases[] = {
        {Windows("Logs\\Debug.log"), ERROR_FILE_NOT_FOUND},
        {Windows("Gone\\Debug.log"), ERROR_PATH_NOT_FOUND},
        {Windows("Logs"), ERROR_ACCESS_DENIED}, // a folder
    };
    for (const Case& c : cases) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(DeleteFileA(c.path.c_str()), FALSE) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    EXPECT_TRUE(fs::is_directory(temp_.File("Logs")));
}

TEST(LastErrorTest, EachThreadHasItsOwn) {
    SetLastError(ERROR_ACCESS_DENIED);
    // Starts at 1, so the 0 found later must have come from the thread.
    DWORD seenByThread = 1;
    std::thread other([&] {
        seenByThread = GetLastError();
        SetLastError(ERROR_NO_MORE_FILES);
    });
    // Waiting here makes it correct to read seenByThread without a lock, and ensures that the
    // thread's own SetLastError has already run.
    other.join();
    EXPECT_EQ(seenByThread, ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

} // namespace
