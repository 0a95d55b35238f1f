/*
 * Checks the log file's life on disk by making calls and reading the file back from a test folder.
 * SetLogFile chooses the file, StartLogFile or else the first Log removes what an earlier run
 * left, and later Log calls append. DiscardLogFile or a refused SetLogFile leaves no log to write
 * to. The chosen file and whether its run has started are state kept between calls, so the order
 * of calls decides each result. Log and SetLogFile return 1 on success and 0 on failure.
 */
#include "frame/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "program_folder.h"
#include "support/file_text.h"

namespace {

using test_support::ReadFileBytes;
using test_support::WriteFileBytes;
namespace fs = std::filesystem;

class LogTest : public testing::Test {
protected:
    std::string LogText() const {
        return ReadFileBytes(folder_.File("debug.log")).value_or("<none>");
    }
    void WriteOldLog() const {
        ASSERT_TRUE(WriteFileBytes(folder_.File("debug.log"), "old run\n"));
    }

    test_support::ProgramFolder folder_;
};

TEST_F(LogTest, WithoutLogFileNothingIsWritten) {
    EXPECT_EQ(Log("line %d\n", 1), 0);
    EXPECT_TRUE(fs::is_empty(folder_.Path()));
}

TEST_F(LogTest, CallsAppendExactlyTheirFormattedBytes) {
    ASSERT_EQ(SetLogFile("debug.log"), 1);
    EXPECT_EQ(Log("\n============================================== Initialize %s\n", "Test"), 1);
    // No newline is added: this text has none, so the next non-empty call continues on the same
    // line. The empty string after it writes nothing but still counts as success.
    EXPECT_EQ(Log("  ■ value %d / %.3lf", -12, 1.5), 1);
    EXPECT_EQ(Log("%s", ""), 1);
    EXPECT_EQ(Log("  エラー : %s\n", "x"), 1);
    EXPECT_EQ(LogText(), "\n============================================== Initialize Test\n"
                         "  ■ value -12 / 1.500"
                         "  エラー : x\n");
}

// The old log survives SetLogFile: a copy refused by the single-instance check must not
// delete the log of the copy that is running.
TEST_F(LogTest, SetLogFileLeavesTheOldLogUntilTheRunStarts) {
    WriteOldLog();
    ASSERT_EQ(SetLogFile("debug.log"), 1);
    EXPECT_EQ(LogText(), "old run\n");

    StartLogFile();
    // Starting only deletes; the file exists again once Log writes to it.
    EXPECT_FALSE(fs::exists(folder_.File("debug.log")));
    EXPECT_EQ(Log("new run\n"), 1);
    StartLogFile(); // a second start deletes nothing
    EXPECT_EQ(Log("more\n"), 1);
    EXPECT_EQ(LogText(), "new run\nmore\n");
}

TEST_F(LogTest, FirstLogStartsTheRunWhenNoStartWasMade) {
    WriteOldLog();
    ASSERT_EQ(SetLogFile("debug.log"), 1);
    EXPECT_EQ(Log("first\n"), 1);
    EXPECT_EQ(Log("second\n"), 1);
    EXPECT_EQ(LogText(), "first\nsecond\n");

    // The next run (SetLogFile again) holds only its own lines.
    ASSERT_EQ(SetLogFile("debug.log"), 1);
    EXPECT_EQ(Log("next run\n"), 1);
    EXPECT_EQ(LogText(), "next run\n");
}

TEST_F(LogTest, DiscardedLogIsNeitherDeletedNorWritten) {
    WriteOldLog();
    ASSERT_EQ(SetLogFile("debug.log"), 1);
    DiscardLogFile();
    // With the log discarded, starting has no file to delete, so the old text stays.
    StartLogFile();
    EXPECT_EQ(Log("refused copy\n"), 0);
    EXPECT_EQ(LogText(), "old run\n");
}

TEST_F(LogTest, PathMustFitItsBuffer) {
    const int folderLength = static_cast<int>(folder_.WindowsPath().size());
    // One byte is kept for the terminator and one for the separator between folder and name. With
    // a 256-byte buffer and a 20-byte folder path, the name gets 234 bytes: 20 + 1 + 234 = 255.
    const std::string longest(kLogPathBytes - 1 - folderLength - 1, 'n'); // 255 bytes in all
    ASSERT_EQ(SetLogFile(longest.c_str()), 1);
    EXPECT_EQ(Log("fits\n"), 1);
    EXPECT_EQ(ReadFileBytes(folder_.File(longest)), "fits\n");

    const std::string tooLong = longest + "x";
    // A refused name also drops the file set before it; the next Log returns 0 instead of writing
    // there.
    EXPECT_EQ(SetLogFile(tooLong.c_str()), 0);
    EXPECT_EQ(Log("refused\n"), 0);
    EXPECT_EQ(SetLogFile(nullptr), 0);
    EXPECT_EQ(Log("refused\n"), 0);
    // A cut path would have named the first file.
    EXPECT_EQ(ReadFileBytes(folder_.File(longest)), "fits\n");
}

TEST_F(LogTest, FailuresToOpenOrWriteReturnZero) {
    fs::create_directory(folder_.File("folder.log"));
    // Naming a folder succeeds, since the failure to open it shows only in Log.
    ASSERT_EQ(SetLogFile("folder.log"), 1);
    EXPECT_EQ(Log("cannot open a folder\n"), 0);

    // A log that accepts the open but no bytes: the failure shows when the file is closed.
    ASSERT_EQ(SetLogFile("full.log"), 1);
    // The run must start before the link exists, or the first Log would delete the link as an old
    // log and write an ordinary file.
    StartLogFile();
    fs::create_symlink("/dev/full", folder_.File("full.log"));
    EXPECT_EQ(Log("no space\n"), 0);
}

TEST_F(LogTest, LinesFromSeveralThreadsStayWhole) {
    // With an old log present, the threads' first calls also compete to start the run. The
    // deletion must happen once, before any line is written, or lines would be lost.
    WriteOldLog();
    ASSERT_EQ(SetLogFile("debug.log"), 1);
    constexpr int kThreads = 4;
    constexpr int kLinesPerThread = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLinesPerThread; ++i) {
                Log("thread %d line %03d ..............................\n", t, i);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::string text = LogText();
    // Threads may interleave in any order, but each one's own lines must appear as 0, 1, 2 and so
    // on, so the next expected number is kept per thread.
    std::vector<int> nextLine(kThreads, 0);
    std::size_t start = 0;
    int lines = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        int thread = -1;
        int line = -1;
        // A torn or mixed line fails to parse or breaks the count; "%d" reads the padded "007" as
        // 7.
        ASSERT_EQ(std::sscanf(text.c_str() + start, "thread %d line %d", &thread, &line), 2)
            << text.substr(start, end - start);
        ASSERT_TRUE(thread >= 0 && thread < kThreads);
        EXPECT_EQ(line, nextLine[thread]++);
        start = end + 1;
        ++lines;
    }
    EXPECT_EQ(lines, kThreads * kLinesPerThread); // the old run's line is gone too
}

} // namespace
