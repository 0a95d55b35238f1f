/*
 * Runs EnumerateFiles against a real temporary folder and checks both of its modes: counting with
 * a null destination, and filling an array of fixed-size path slots. The fixture prepares names
 * that match and names that almost match. Fill wraps the call, turns the slots into strings and
 * checks that nothing past the returned count was touched. The tests then compare count, order,
 * truncation and refusal at the slot size.
 */
#include "frame/enumerate_files.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace {

using test_support::ProgramFolder;
namespace fs = std::filesystem;

using Slot = char[kPathSlotBytes];

class EnumerateFilesTest : public testing::Test {
protected:
    void SetUp() override {
        // The first three match "spi" once letter case is ignored. The rest have another
        // extension, a longer one, or no dot at all. With the folder made below, 4 entries match,
        // which is the count the tests expect.
        for (const char* name : {"b.spi", "A.SPI", "c.Spi", "d.txt", "e.spix", "spi"}) {
            ASSERT_TRUE(test_support::WriteFileBytes(dir_.File(name), "x"));
        }
        fs::create_directory(dir_.File("plug.spi")); // folders count too
    }

    // Slots pre-filled with a marker, so that writes beyond the count show.
    static std::vector<std::string> Fill(const std::string& folder, int slotCount, int* written) {
        // One slot more than the callee is told about, so a write just past the limit lands in
        // owned memory and is noticed, even when slotCount is 0.
        std::vector<std::array<char, kPathSlotBytes>> slots(slotCount + 1);
        for (auto& slot : slots) {
            slot.fill('#');
        }
        *written =
            EnumerateFiles(folder.c_str(), "spi", reinterpret_cast<Slot*>(slots.data()), slotCount);
        std::vector<std::string> paths;
        for (int i = 0; i < *written; ++i) {
            // strnlen keeps the read inside the slot if a path was stored without its terminating
            // zero.
            paths.emplace_back(slots[i].data(), strnlen(slots[i].data(), kPathSlotBytes));
        }
        for (int i = *written; i <= slotCount; ++i) {
            EXPECT_EQ(slots[i][0], '#') << "slot " << i << " written";
        }
        return paths;
    }

    std::string Folder() const { return ProgramFolder::ToWindowsPath(dir_.Path()); }

    test_support::TempDir dir_;
};

TEST_F(EnumerateFilesTest, CountAndFillAgreeIgnoringLetterCase) {
    const std::string folder = Folder();
    EXPECT_EQ(EnumerateFiles(folder.c_str(), "spi", nullptr, 0), 4);

    int written = 0;
    const std::vector<std::string> paths = Fill(folder, 8, &written);
    EXPECT_EQ(written, 4);
    // The expected order ignores letter case and differs from the order in which the files were
    // made: b.spi was written before A.SPI.
    EXPECT_EQ(paths, (std::vector<std::string>{folder + "\\A.SPI", folder + "\\b.spi",
                                               folder + "\\c.Spi", folder + "\\plug.spi"}));
}

TEST_F(EnumerateFilesTest, FillStopsAtTheSlotCount) {
    int written = 0;
    EXPECT_EQ(Fill(Folder(), 2, &written),
              (std::vector<std::string>{Folder() + "\\A.SPI", Folder() + "\\b.spi"}));
    EXPECT_EQ(written, 2);
    // A non-null array with no room is still a fill, so the answer is 0 and not the number of
    // matches.
    Fill(Folder(), 0, &written);
    EXPECT_EQ(written, 0);
    Slot one = "#";
    EXPECT_EQ(EnumerateFiles(Folder().c_str(), "spi", &one, -1), 0);
    EXPECT_STREQ(one, "#");
}

TEST_F(EnumerateFilesTest, NoMatchesGiveZeroInBothModes) {
    test_support::TempDir empty;
    for (const std::string& folder :
         {ProgramFolder::ToWindowsPath(empty.Path()), Folder() + "\\missing"}) {
        EXPECT_EQ(EnumerateFiles(folder.c_str(), "spi", nullptr, 0), 0) << folder;
        // Starts at -1 so that the 0 below must come from the call.
        int written = -1;
        Fill(folder, 4, &written);
        EXPECT_EQ(written, 0) << folder;
    }
    EXPECT_EQ(EnumerateFiles(Folder().c_str(), "bmp", nullptr, 0), 0);
    EXPECT_EQ(EnumerateFiles(nullptr, "spi", nullptr, 0), 0);
}

TEST_F(EnumerateFilesTest, LongPathsAreCutToTheSlotAndLongPatternsRefused) {
    const std::string folder = Folder();
    const std::string longName(kPathSlotBytes - folder.size(), 'n'); // path is 1 too long
    ASSERT_TRUE(test_support::WriteFileBytes(dir_.File(longName + ".spi"), "x"));

    int written = 0;
    const std::vector<std::string> paths = Fill(folder, 8, &written);
    ASSERT_EQ(written, 5);
    const std::string full = folder + "\\" + longName + ".spi";
    // The slot keeps kPathSlotBytes - 1 characters and a zero, so the cut falls inside the run of
    // 'n' and the extension is lost. The entry is still counted, and sorts between c.Spi and
    // plug.spi.
    EXPECT_EQ(paths[3], full.substr(0, kPathSlotBytes - 1));

    // A pattern "folder\*.ext" that does not fit is refused: cut, it would match a file
    // whose extension is only the start of the one asked for.
    const std::string fitting(kPathSlotBytes - 1 - folder.size() - 3, 'e');
    // The folder, the three characters "\*." and this extension add up to kPathSlotBytes - 1,
    // which leaves exactly one byte for the zero. One more 'e' is refused.
    ASSERT_TRUE(test_support::WriteFileBytes(dir_.File("z." + fitting), "x"));
    EXPECT_EQ(EnumerateFiles(folder.c_str(), fitting.c_str(), nullptr, 0), 1);
    const std::string tooLong = fitting + "e";
    EXPECT_EQ(EnumerateFiles(folder.c_str(), tooLong.c_str(), nullptr, 0), 0);
}

} // namespace
