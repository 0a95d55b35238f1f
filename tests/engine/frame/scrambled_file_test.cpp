/*
 * Checks the scrambled file writer and reader from both sides: what lands on disk, and what comes
 * back into the caller's buffer. Each test gets its own program folder from the fixture, writes
 * there by a relative name and inspects the raw file through its POSIX path. The stored form is an
 * 8-byte header, "QWX\0" and then the data length, followed by one scrambled byte for each data
 * byte. Both calls return 1 on success and 0 on failure, and a refused read must leave the buffer
 * as it was.
 */
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/scrambled_file.h"
#include "frame/scrambled_file.h"
#include "program_folder.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Global because the callback is a plain function that receives only an int; it has to be reset
// before each counted call.
int g_progressCalls = 0;
void CountProgress(int value) {
    EXPECT_EQ(value, 0);
    ++g_progressCalls;
}

std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // i * 7 alone repeats every 256 bytes, so i / 251 is added to tell the blocks apart: byte
        // 0 is 0, while byte 256 is 1792 + 1, which casts to 1.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    return bytes;
}

class ScrambledFileTest : public ::testing::Test {
protected:
    test_support::ProgramFolder program_;
};

TEST_F(ScrambledFileTest, RoundTripsAndReportsProgressPer64KiB) {
    struct Case {
        std::uint32_t length;
        int writeCalls; // each time the bytes left reach a multiple of 65536, 0 included
        int readCalls;  // before bytes 0, 65536, ...
    };
    // With 65537 bytes the writer has 65536 left after the first byte and 0 after the last, so two
    // calls; the reader calls before bytes 0 and 65536. With 65536 bytes the starting amount does
    // not count, leaving one call each. An empty file reaches 0 once but has no byte to read.
    const Case cases[] = {{0, 1, 0},     {1, 1, 1},     {65535, 1, 1},
                          {65536, 1, 1}, {65537, 2, 2}, {200000, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::vector<std::uint8_t> data = Pattern(c.length);
        g_progressCalls = 0;
        ASSERT_EQ(WriteScrambledFile("save.dat", data.data(), c.length, CountProgress), 1);
        EXPECT_EQ(g_progressCalls, c.writeCalls);

        const std::string stored = test_support::ReadFileBytes(program_.File("save.dat")).value();
        // Asserted first because substr and compare throw when their start lies past the end of
        // the string.
        ASSERT_EQ(stored.size(), c.length + 8u);
        EXPECT_EQ(stored.substr(0, 4), std::string("QWX\0", 4));
        EXPECT_EQ(formats::GetU32(reinterpret_cast<const std::uint8_t*>(stored.data()) + 4),
                  c.length);
        // A single byte could scramble to itself, so only cases with 16 bytes to compare are
        // tested for a difference.
        if (c.length >= 16) {
            EXPECT_NE(stored.compare(8, 16, reinterpret_cast<const char*>(data.data()), 16), 0);
        }

        // The extra last byte shows a write past the length, and is dropped before the comparison
        // with the data.
        std::vector<std::uint8_t> back(c.length + 1, 0xEE);
        g_progressCalls = 0;
        ASSERT_EQ(ReadScrambledFile("save.dat", back.data(), c.length, CountProgress), 1);
        EXPECT_EQ(g_progressCalls, c.readCalls);
        EXPECT_EQ(back.back(), 0xEE);
        back.pop_back();
        EXPECT_EQ(back, data);
    }
}

// The same key sequence from either end: the reader unscrambles what the layout scrambles.
TEST_F(ScrambledFileTest, StoredBytesFollowTheLayoutsKeySequence) {
    const std::vector<std::uint8_t> data = {0x00, 0x12, 0xFF, 0x80, 0x7F};
    ASSERT_EQ(WriteScrambledFile("k.dat", data.data(), 5, nullptr), 1);
    const std::string stored = test_support::ReadFileBytes(program_.File("k.dat")).value();
    // The key starts from the length and each next key comes from the previous key alone, not from
    // the data.
    std::uint8_t key = formats::scrambled::StartKey(5);
    for (std::size_t i = 0; i < data.size(); ++i) {
        EXPECT_EQ(static_cast<std::uint8_t>(stored[8 + i]),
                  formats::scrambled::ScrambleByte(data[i], key));
        key = formats::scrambled::NextKey(key);
    }
}

TEST_F(ScrambledFileTest, AFileThatDoesNotCheckOutLeavesTheBufferUntouched) {
    const std::vector<std::uint8_t> data = Pattern(100);
    ASSERT_EQ(WriteScrambledFile("good.dat", data.data(), 100, nullptr), 1);
    const std::string good = test_support::ReadFileBytes(program_.File("good.dat")).value();
    std::string wrongMagic = good;
    wrongMagic[2] = 'Y';
    std::string wrongLength = good;
    // Byte 4 belongs to the length field, so the magic stays right and only the length disagrees.
    wrongLength[4] = 99;
    std::string zeroMissing = good;
    // The zero is part of the magic: all four bytes must match, not just the three letters.
    zeroMissing[3] = ' ';
    struct Case {
        const char* what;
        std::string bytes;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"another expected length", good, 99},
        {"a longer expected length", good, 101},
        {"wrong magic", wrongMagic, 100},
        {"magic without its zero", zeroMissing, 100},
        {"stored length differs", wrongLength, 100},
        {"truncated data", good.substr(0, 60), 100},
        {"header only", good.substr(0, 8), 100},
        {"truncated header", good.substr(0, 6), 100},
        {"empty file", "", 0},
        {"trailing bytes", good + "extra", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(test_support::WriteFileBytes(program_.File("bad.dat"), c.bytes));
        std::vector<std::uint8_t> buffer(128, 0xAB);
        EXPECT_EQ(ReadScrambledFile("bad.dat", buffer.data(), c.expected, nullptr), 0);
        EXPECT_EQ(buffer, std::vector<std::uint8_t>(128, 0xAB));
    }
    std::vector<std::uint8_t> buffer(4, 0xAB);
    EXPECT_EQ(ReadScrambledFile("missing.dat", buffer.data(), 4, nullptr), 0);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(4, 0xAB));
}

// Relative names go to the program's folder, whatever the current directory was left as.
TEST_F(ScrambledFileTest, RelativeNamesAreInTheProgramsFolder) {
    test_support::TempDir elsewhere;
    const std::uint8_t data[3] = {1, 2, 3};
    fs::current_path(elsewhere.Path());
    ASSERT_EQ(WriteScrambledFile("slot.dat", data, 3, nullptr), 1);
    EXPECT_TRUE(fs::exists(program_.File("slot.dat")));
    // Set again so that the read also starts from the wrong directory, even if the write moved it.
    fs::current_path(elsewhere.Path());
    std::uint8_t back[3] = {};
    ASSERT_EQ(ReadScrambledFile("slot.dat", back, 3, nullptr), 1);
    EXPECT_EQ(back[2], 3);
    EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
}

TEST_F(ScrambledFileTest, AFileThatCannotBeWrittenIsReportedAndNotLeft) {
    const std::uint8_t data[3] = {1, 2, 3};
    EXPECT_EQ(WriteScrambledFile("no\\such\\folder.dat", data, 3, nullptr), 0);
    EXPECT_EQ(WriteScrambledFile("null.dat", nullptr, 3, nullptr), 0);
    EXPECT_FALSE(fs::exists(program_.File("null.dat")));
    // A write that fails part-way (the file size limit) leaves no file behind.
    const int status = test_support::RunInChildProcess([&] {
        // Without this the signal's default action would kill the child instead of letting the
        // write fail. The limit of 16 bytes admits the header and 8 data bytes out of 108. Both
        // settings are process-wide, hence the child process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {16, 16};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        const std::vector<std::uint8_t> large = Pattern(100);
        EXPECT_EQ(WriteScrambledFile("large.dat", large.data(), 100, nullptr), 0);
        EXPECT_FALSE(fs::exists(program_.File("large.dat")));
    });
    EXPECT_EQ(status, 0);
}

} // namespace
