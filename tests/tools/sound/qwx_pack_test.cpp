#include "sound/qwx_pack.h"

#include <gtest/gtest.h>

#include "qwx_reader.h"
#include "support/temp_dir.h"

namespace velkan::sound {
namespace {

TEST(QwxPackWriter, EntriesReadBackWithNamesFormatsAndSamples) {
    test_support::TempDir dir;
    const std::string path = dir.File("pack.qwx");
    QwxPackWriter writer;
    ASSERT_TRUE(writer.Open(path));
    const std::string longest(31, 'k');
    ASSERT_TRUE(writer.Add("mono", Pcm16Format(1, 22050), {1, -2, 32767, -32768}));
    ASSERT_TRUE(writer.Add(longest, Pcm16Format(2, 44100), {7, 8, 9, 10}));
    ASSERT_TRUE(writer.Close());

    const auto entries = sound_test::ReadPack(path);
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 2u);
    const sound_test::PackEntry& mono = (*entries)[0];
    EXPECT_EQ(mono.name, "mono");
    EXPECT_EQ(mono.formatTag, 1);
    EXPECT_EQ(mono.channels, 1);
    EXPECT_EQ(mono.samplesPerSecond, 22050u);
    EXPECT_EQ(mono.averageBytesPerSecond, 44100u);
    EXPECT_EQ(mono.blockAlign, 2);
    EXPECT_EQ(mono.bitsPerSample, 16);
    EXPECT_EQ(mono.extraSize, 0);
    EXPECT_EQ(mono.samples, (std::vector<std::int16_t>{1, -2, 32767, -32768}));
    const sound_test::PackEntry& stereo = (*entries)[1];
    EXPECT_EQ(stereo.name, longest);
    EXPECT_EQ(stereo.channels, 2);
    EXPECT_EQ(stereo.averageBytesPerSecond, 176400u);
    EXPECT_EQ(stereo.blockAlign, 4);
    EXPECT_EQ(stereo.samples, (std::vector<std::int16_t>{7, 8, 9, 10}));
}

TEST(QwxPackWriter, RefusesNamesThatDoNotFitAndMissingFolders) {
    test_support::TempDir dir;
    QwxPackWriter writer;
    ASSERT_TRUE(writer.Open(dir.File("pack.qwx")));
    EXPECT_FALSE(writer.Add(std::string(32, 'k'), Pcm16Format(1, 22050), {0}));
    EXPECT_FALSE(writer.Add("", Pcm16Format(1, 22050), {0}));
    EXPECT_TRUE(writer.Close()); // refused entries are not written: the pack stays valid
    const auto entries = sound_test::ReadPack(dir.File("pack.qwx"));
    ASSERT_TRUE(entries.has_value());
    EXPECT_TRUE(entries->empty());

    QwxPackWriter nowhere;
    EXPECT_FALSE(nowhere.Open(dir.File("missing/pack.qwx")));
    EXPECT_FALSE(nowhere.Add("a", Pcm16Format(1, 22050), {0}));
}

} // namespace
} // namespace velkan::sound
