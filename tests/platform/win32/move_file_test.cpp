// MoveFileExA and the run-time's _fileno/_commit: renames in one step, with and without
// replacing, the refusals, and the failure switch.

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/file_text.h"
#include "support/temp_dir.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

// Only the calls under test get Windows paths; Write and Read go to the files by their POSIX
// paths, so the checks don't depend on the path translation being tested.
class MoveFileTest : public ::testing::Test {
protected:
    std::string Windows(const std::string& name) const { return temp_.WindowsFile(name); }
    void Write(const std::string& name, const std::string& bytes) const {
        ASSERT_TRUE(test_support::WriteFileBytes(temp_.File(name), bytes));
    }
    // An unreadable file becomes a marker text, so a comparison fails with a readable message
    // instead of an empty optional being dereferenced.
    std::string Read(const std::string& name) const {
        return test_support::ReadFileBytes(temp_.File(name)).value_or("<missing>");
    }
    test_support::TempDir temp_;
};

TEST_F(MoveFileTest, ReplacesOnlyWhenAskedAndSyncsWhenAsked) {
    Write("new.tmp", "new");
    Write("table.dat", "old");
    EXPECT_FALSE(MoveFileExA(Windows("new.tmp").c_str(), Windows("table.dat").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(Read("table.dat"), "old");
    EXPECT_EQ(Read("new.tmp"), "new");

    // The source is spelled in another letter case than the file on disk, so the move must find it
    // by its case-insensitive match.
    ASSERT_TRUE(MoveFileExA(Windows("NEW.TMP").c_str(), Windows("table.dat").c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(Read("table.dat"), "new");
    EXPECT_FALSE(std::filesystem::exists(temp_.File("new.tmp")));

    // Without the replace flag a move still succeeds as long as the target name is free.
    ASSERT_TRUE(MoveFileExA(Windows("table.dat").c_str(), Windows("moved.dat").c_str(), 0));
    EXPECT_EQ(Read("moved.dat"), "new");
    EXPECT_FALSE(std::filesystem::exists(temp_.File("table.dat")));
}

TEST_F(MoveFileTest, RefusalsLeaveBothNamesAsTheyWere) {
    Write("a.tmp", "a");
    std::filesystem::create_directory(temp_.File("folder"));
    struct Case {
        const char* from;
        const char* to;
        DWORD flags;
        DWORD error;
    };
    // Replacing covers files only: a folder as target is refused even with the flag. An
    // unsupported flag is refused outright, though the same move without it could be done.
    for (const Case& row :
         {Case{"a.tmp", "folder", MOVEFILE_REPLACE_EXISTING, ERROR_ACCESS_DENIED},
          Case{"missing.tmp", "b.dat", MOVEFILE_REPLACE_EXISTING, ERROR_FILE_NOT_FOUND},
          Case{"a.tmp", "b.dat", 0x2 /* copy allowed */, ERROR_NOT_SUPPORTED}}) {
        SCOPED_TRACE(row.to);
        EXPECT_FALSE(MoveFileExA(Windows(row.from).c_str(), Windows(row.to).c_str(), row.flags));
        EXPECT_EQ(GetLastError(), row.error);
    }
    win32_testing::SetMoveFileFails(true);
    EXPECT_FALSE(
        MoveFileExA(Windows("a.tmp").c_str(), Windows("b.dat").c_str(), MOVEFILE_REPLACE_EXISTING));
    // Switched off before the checks that follow, so that later moves are real again. The last
    // error is read after this call, which therefore has to leave it alone.
    win32_testing::SetMoveFileFails(false);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // None of the refusals above may have moved the source, created the target or replaced the
    // folder.
    EXPECT_EQ(Read("a.tmp"), "a");
    EXPECT_FALSE(std::filesystem::exists(temp_.File("b.dat")));
    EXPECT_TRUE(std::filesystem::is_directory(temp_.File("folder")));
    EXPECT_FALSE(MoveFileExA(nullptr, Windows("b.dat").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(MoveFileTest, CommitTakesTheDescriptorOfAFlushedStream) {
    std::FILE* file = crt_fopen(Windows("c.dat").c_str(), "w");
    ASSERT_NE(file, nullptr);
    ASSERT_GE(std::fputs("kept", file), 0);
    // Committing works on the descriptor, below the stream's own buffer, so the bytes must be
    // flushed first or there would be nothing of them to sync.
    ASSERT_EQ(std::fflush(file), 0);
    EXPECT_GE(crt_fileno(file), 0);
    EXPECT_EQ(crt_commit(crt_fileno(file)), 0);
    EXPECT_EQ(Read("c.dat"), "kept");
    std::fclose(file);
    // A null stream gives -1, and committing that value fails in turn, so the two calls can be
    // chained without a check between them.
    EXPECT_EQ(crt_fileno(nullptr), -1);
    EXPECT_EQ(crt_commit(-1), -1);
}

} // namespace
