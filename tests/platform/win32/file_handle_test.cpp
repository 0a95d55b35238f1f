/*
 * Covers reading a file through a Windows handle, from CreateFileA to CloseHandle, and the error
 * codes for what is refused. Test files are written under their real path and opened through the
 * Windows form of it. A handle keeps a read position between calls and is rejected once closed.
 */
#include <string>

#include <gtest/gtest.h>

#include "support/file_text.h"
#include "support/temp_dir.h"
#include "win32/win32.h"

namespace {

HANDLE OpenForReading(const std::string& windowsPath) {
    return CreateFileA(windowsPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(FileHandles, ReadAWholeFileByAnyLetterCase) {
    test_support::TempDir dir;
    ASSERT_TRUE(test_support::WriteFileBytes(dir.File("Picture.bin"), "0123456789"));
    const HANDLE file = OpenForReading(dir.WindowsFile("PICTURE.BIN"));
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Starts at a value other than 0, to show that the call writes the upper half even for a small
    // file.
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(file, &high), 10u);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(GetFileSize(file, nullptr), 10u);

    char bytes[16] = {};
    DWORD read = 0;
    // Moves the position by 4, so the next read starts at "4" and finds 6 bytes, though it asks
    // for 16.
    EXPECT_EQ(ReadFile(file, bytes, 4, &read, nullptr), TRUE);
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(std::string(bytes, 4), "0123");
    // Asking for more than is left reads the rest; at the end a read gives 0 bytes.
    EXPECT_EQ(ReadFile(file, bytes, sizeof(bytes), &read, nullptr), TRUE);
    EXPECT_EQ(std::string(bytes, read), "456789");
    EXPECT_EQ(ReadFile(file, bytes, sizeof(bytes), &read, nullptr), TRUE);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(CloseHandle(file), TRUE);
    EXPECT_EQ(ReadFile(file, bytes, 1, &read, nullptr), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetFileSize(file, nullptr), INVALID_FILE_SIZE);
}

TEST(FileHandles, RefuseWhatCannotBeRead) {
    test_support::TempDir dir;
    ASSERT_TRUE(test_support::WriteFileBytes(dir.File("a.bin"), "x"));
    // A missing file and a missing folder on the way have different errors. Reading is the one
    // access supported and OPEN_EXISTING the one way to open, so an added access bit or another
    // creation value is refused even for a file that exists.
    const struct {
        std::string path;
        DWORD access;
        DWORD creation;
        DWORD error;
    } cases[] = {
        {dir.WindowsFile("missing.bin"), GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {dir.WindowsFile("nofolder\\a.bin"), GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {dir.WindowsFile(""), GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED}, // a folder
        {dir.WindowsFile("a.bin"), GENERIC_READ | 0x40000000, OPEN_EXISTING, ERROR_NOT_SUPPORTED},
        {dir.WindowsFile("a.bin"), GENERIC_READ, 2, ERROR_NOT_SUPPORTED},
    };
    for (const auto& c : cases) {
        // Cleared each time, so an error left by the row before cannot pass for this one.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(CreateFileA(c.path.c_str(), c.access, 0, nullptr, c.creation, 0, nullptr),
                  INVALID_HANDLE_VALUE)
            << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    const HANDLE file = OpenForReading(dir.WindowsFile("a.bin"));
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char byte = 0;
    EXPECT_EQ(ReadFile(file, nullptr, 1, nullptr, nullptr), FALSE);
    // The pointer merely has to be other than null: overlapped reading is refused before anything
    // is read through it.
    EXPECT_EQ(ReadFile(file, &byte, 1, nullptr, reinterpret_cast<OVERLAPPED*>(&byte)), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    CloseHandle(file);
}

} // namespace
