/*
 * Checks the search for files with FindFirstFileA, FindNextFileA and FindClose on a real folder.
 * The fixture fills a temporary folder with awkward names, and Found walks a whole search and
 * returns the names in the order given. The tests compare these lists for patterns, case and
 * sorting, then look at attributes, errors and handles directly. A search handle is valid from a
 * successful first call until FindClose.
 */
#include <sys/stat.h>

#include <fcntl.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/file_text.h"
#include "support/temp_dir.h"
#include "win32/win32.h"

namespace {

namespace fs = std::filesystem;

// A plug-in folder with names in mixed case, a folder that matches, a file that does not,
// a Japanese name, a name CP932 cannot hold and one holding a "\\" (no Windows name can).
class FindFileTest : public ::testing::Test {
protected:
    FindFileTest() {
        fs::create_directories(temp_.File("Plugins/Dir.spi"));
        for (const char* name :
             {"b.SPI", "zz.Spi", "readme.txt", "ソ.spi", "é.spi", "x[1].txt", "noext", "a\\b.spi"}) {
            test_support::WriteFileBytes(temp_.File(std::string("Plugins/") + name), "x");
        }
        // The one file of 5 bytes; the others have 1, so the size check can tell it apart.
        test_support::WriteFileBytes(temp_.File("Plugins/A.spi"), "12345");
    }

    std::string Windows(const std::string& relative) const { return temp_.WindowsFile(relative); }

    // Every name a search returns, in order; empty when FindFirstFileA fails.
    std::vector<std::string> Found(const std::string& pattern) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data{};
        HANDLE find = FindFirstFileA(pattern.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            names.push_back(data.cFileName);
        } while (FindNextFileA(find, &data));
        // A search has to end because no names are left and not through some other error. The code
        // is read before FindClose, which might change it.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_EQ(FindClose(find), TRUE);
        return names;
    }

    test_support::TempDir temp_;
};

using Names = std::vector<std::string>;

TEST_F(FindFileTest, MatchesIgnoreCaseIncludeFoldersAndComeSortedByCp932Bytes) {
    // "ソ" is 0x83 0x5C: after every ASCII name. "é.spi" has no CP932 form.
    const Names spi = {"A.spi", "Dir.spi", "b.SPI", "zz.Spi", "\x83\x5C.spi"};
    EXPECT_EQ(Found(Windows("Plugins\\*.spi")), spi);
    EXPECT_EQ(Found(Windows("PLUGINS\\*.SPI")), spi);
    EXPECT_EQ(Found(Windows("plugins/*.spi")), spi);
}

TEST_F(FindFileTest, WildcardsCountCharactersAndTreatBracketsAsText) {
    // "ソ" is two bytes in CP932 but still one character for "?". A comparison by bytes would miss
    // it, and its second byte 0x5C could be taken for a path separator.
    EXPECT_EQ(Found(Windows("Plugins\\?.spi")), (Names{"A.spi", "b.SPI", "\x83\x5C.spi"}));
    EXPECT_EQ(Found(Windows("Plugins\\x[1].TXT")), Names{"x[1].txt"});
    EXPECT_EQ(Found(Windows("Plugins\\*e*")), (Names{"noext", "readme.txt"}));
    // As on Windows, "*.*" also takes names without a dot.
    EXPECT_EQ(Found(Windows("Plugins\\*.*")),
              (Names{"A.spi", "Dir.spi", "b.SPI", "noext", "readme.txt", "x[1].txt", "zz.Spi",
                     "\x83\x5C.spi"}));
    // A pattern ending in ".*" also fits a name that has no dot.
    EXPECT_EQ(Found(Windows("Plugins\\noext.*")), Names{"noext"});
}

TEST_F(FindFileTest, FillsAttributesSizesAndWriteTime) {
    // One second and 500 ns after 1970-01-01, in 100 ns units since 1601-01-01.
    const timespec times[2] = {{1, 500}, {1, 500}};
    // The first entry of times is the access time and the second the time of writing, which is the
    // one checked below.
    ASSERT_EQ(utimensat(AT_FDCWD, temp_.File("Plugins/A.spi").c_str(), times, 0), 0);
    // Taking away the write permission is what shows up as FILE_ATTRIBUTE_READONLY.
    chmod(temp_.File("Plugins/b.SPI").c_str(), 0444);

    WIN32_FIND_DATAA data{};
    HANDLE find = FindFirstFileA(Windows("Plugins\\*.spi").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "A.spi");
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    const std::uint64_t written = (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                                  data.ftLastWriteTime.dwLowDateTime;
    // The first number is the span from 1601 to 1970 in units of 100 ns. One second adds 10000000
    // units and the 500 ns add 5.
    EXPECT_EQ(written, 116444736000000000u + 10000000u + 5u);

    ASSERT_TRUE(FindNextFileA(find, &data));
    EXPECT_STREQ(data.cFileName, "Dir.spi");
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    ASSERT_TRUE(FindNextFileA(find, &data));
    EXPECT_STREQ(data.cFileName, "b.SPI");
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(FindClose(find), TRUE);
}

TEST_F(FindFileTest, FailuresSayWhy) {
    WIN32_FIND_DATAA data{};
    struct Case {
        std::string pattern;
        DWORD error;
    };
    // An existing folder without a match is "file not found", even when the pattern after the "\"
    // is empty. A folder that is missing, or is really a file like A.spi, is "path not found".
    const Case cases[] = {
        {Windows("Plugins\\*.dll"), ERROR_FILE_NOT_FOUND},
        {Windows("Plugins\\"), ERROR_FILE_NOT_FOUND},
        {Windows("Missing\\*.spi"), ERROR_PATH_NOT_FOUND},
        {Windows("Plugins\\A.spi\\*"), ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(FindFirstFileA(c.pattern.c_str(), &data), INVALID_HANDLE_VALUE) << c.pattern;
        EXPECT_EQ(GetLastError(), c.error) << c.pattern;
    }
    fs::create_directories(temp_.File("Empty"));
    // An empty folder gives nothing even for "*", so no "." or ".." entries are made up.
    EXPECT_EQ(FindFirstFileA(Windows("Empty\\*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FindFileTest, ClosedAndForeignHandlesAreRefused) {
    WIN32_FIND_DATAA data{};
    HANDLE find = FindFirstFileA(Windows("Plugins\\*.txt").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindClose(find), TRUE);

    // Its address looks like a plausible handle. Both functions must recognise their own handles
    // and not read through whatever pointer they get.
    int notAHandle = 0;
    for (HANDLE bad : {find, INVALID_HANDLE_VALUE, HANDLE{nullptr}, HANDLE{&notAHandle}}) {
        // Reset before both calls, so that each one has to set the error itself.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(FindNextFileA(bad, &data), FALSE);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(FindClose(bad), FALSE);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
}

TEST_F(FindFileTest, ARelativePatternSearchesTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(temp_.File("Plugins"));
    EXPECT_EQ(Found("*.TXT"), (Names{"readme.txt", "x[1].txt"}));
    EXPECT_EQ(Found(".\\z*"), Names{"zz.Spi"});
    // The current folder belongs to the whole process, so it is put back for later tests. Found
    // uses EXPECT checks, so a mismatch does not skip this line.
    fs::current_path(previous);
}

} // namespace
