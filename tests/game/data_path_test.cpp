// Where the game's relative paths lead: the program's folder, or a data root.

#include "game/data_path.h"

#include <gtest/gtest.h>

#include <string>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace {

// Checks how a game path is resolved against one global data root, first as text through a table
// of cases, then by opening a real file in a temporary folder. The root outlives a test, so each
// test sets its own and ends by setting it back to null.
struct PathCase {
    const char* root;
    const char* path;
    const char* resolved;
};

// With a null or empty root the path comes back unchanged. Otherwise a leading ".\" or "./" is
// dropped and the rest joined to the root with a backslash, its inner separators kept; a path
// starting with a slash or backslash ignores the root.
const PathCase kPathCases[] = {
    {nullptr, ".\\data\\sys1.dat", ".\\data\\sys1.dat"},
    {"", ".\\stage\\stage7_map.dat", ".\\stage\\stage7_map.dat"},
    {"/tmp/fixture", ".\\data\\sys1.dat", "/tmp/fixture\\data\\sys1.dat"},
    {"/tmp/fixture", "Game.conf", "/tmp/fixture\\Game.conf"},
    {"/tmp/fixture", "./data/exp.dat", "/tmp/fixture\\data/exp.dat"},
    {"/tmp/fixture", "/var/other.dat", "/var/other.dat"},
    {"/tmp/fixture", "\\root.dat", "\\root.dat"},
};

TEST(DataPathTest, RelativePathsResolveBelowTheDataRoot) {
    for (const PathCase& row : kPathCases) {
        SetDataRoot(row.root);
        char out[260];
        ASSERT_EQ(ResolveDataPath(row.path, out, sizeof out), 1) << row.path;
        EXPECT_STREQ(out, row.resolved);
    }
    SetDataRoot(nullptr);
}

TEST(DataPathTest, ResultsThatDoNotFitAreRefused) {
    SetDataRoot("/a/long/root");
    // The joined path needs 12 + 14 characters and a terminator, 27 bytes, so 16 cannot hold it.
    char out[16];
    EXPECT_EQ(ResolveDataPath(".\\data\\sys1.dat", out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(ResolveDataPath(nullptr, out, sizeof out), 0);
    SetDataRoot(nullptr);
}

TEST(DataPathTest, GameFilesOpenBelowTheRootWithWindowsPaths) {
    test_support::TempDir dir;
    ASSERT_TRUE(test_support::WriteFileBytes(dir.File("sys1.dat"), "1,0,0,0,0,0,0,0,"));
    SetDataRoot(dir.Path().c_str());
    std::FILE* file = OpenGameFile(".\\SYS1.DAT", "r"); // names are found case-insensitively
    ASSERT_NE(file, nullptr);
    int value = 0;
    EXPECT_EQ(std::fscanf(file, "%d,", &value), 1);
    EXPECT_EQ(value, 1);
    std::fclose(file);
    EXPECT_EQ(OpenGameFile(".\\missing.dat", "r"), nullptr);
    SetDataRoot(nullptr);
}

} // namespace
