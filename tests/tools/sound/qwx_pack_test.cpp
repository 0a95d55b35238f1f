/*
 * Writes small packs to a temporary folder and reads them back to check names, formats and
 * samples. A writer is opened, given its entries and closed before the file is read; a refused
 * entry or a failed open shows as a false result.
 */
#include "sound/qwx_pack.h"

#include <gtest/gtest.h>

#include "clean_pack.h"
#include "support/temp_dir.h"

namespace velkan::sound {
namespace {

using formats::qwx::Pcm16Format;
using formats::qwx::WaveFormat;

TEST(QwxPackWriter, EntriesReadBackWithNamesFormatsAndSamples) {
    test_support::TempDir dir;
    const std::string path = dir.File("pack.qwx");
    QwxPackWriter writer;
    ASSERT_TRUE(writer.Open(path));
    // 31 characters and the terminator fill the 32-byte name field exactly, so this is the longest
    // name that fits.
    const std::string longest(31, 'k');
    // The samples include both ends of the 16-bit range and a negative value, so a lost sign or
    // swapped bytes would show.
    ASSERT_TRUE(writer.Add("mono", Pcm16Format(1, 22050), {1, -2, 32767, -32768}));
    ASSERT_TRUE(writer.Add(longest, Pcm16Format(2, 44100), {7, 8, 9, 10}));
    ASSERT_TRUE(writer.Close());

    const auto entries = sound_test::ReadCleanPack(path);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "mono");
    EXPECT_EQ(entries[0].format, (WaveFormat{1, 1, 22050, 44100, 2, 16, 0}));
    EXPECT_EQ(entries[0].samples, (std::vector<std::int16_t>{1, -2, 32767, -32768}));
    EXPECT_EQ(entries[1].name, longest);
    EXPECT_EQ(entries[1].format, (WaveFormat{1, 2, 44100, 176400, 4, 16, 0}));
    EXPECT_EQ(entries[1].samples, (std::vector<std::int16_t>{7, 8, 9, 10}));
}

TEST(QwxPackWriter, RefusesNamesThatDoNotFitAndMissingFolders) {
    test_support::TempDir dir;
    QwxPackWriter writer;
    ASSERT_TRUE(writer.Open(dir.File("pack.qwx")));
    // One character more leaves no room for the terminator.
    EXPECT_FALSE(writer.Add(std::string(32, 'k'), Pcm16Format(1, 22050), {0}));
    EXPECT_FALSE(writer.Add("", Pcm16Format(1, 22050), {0}));
    EXPECT_TRUE(writer.Close()); // refused entries are not written: the pack stays valid
    EXPECT_TRUE(sound_test::ReadCleanPack(dir.File("pack.qwx")).empty());

    QwxPackWriter nowhere;
    EXPECT_FALSE(nowhere.Open(dir.File("missing/pack.qwx")));
    EXPECT_FALSE(nowhere.Add("a", Pcm16Format(1, 22050), {0}));
}

} // namespace
} // namespace velkan::sound
