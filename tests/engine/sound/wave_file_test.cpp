// The RIFF parser on images built by the test.
#include "sound/wave_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/sound/sound_fixture.h"

namespace {

using sound_test::Riff;

struct WaveCase {
    const char* name;
    std::vector<std::uint8_t> image;
    std::uint32_t dataSize; // 0: refused
};

// Byte i is i * 7 + 1 cut to 8 bits: 1, 8, 15 and so on. Neighbours differ, so a sample pointer
// that is off by one byte fails the comparison, and a shorter run is the start of a longer one.
std::vector<std::uint8_t> Samples(std::size_t bytes) {
    std::vector<std::uint8_t> samples(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        samples[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    return samples;
}

// Only the tail goes; the sizes written in the image stay, so they claim more than is there. The
// cut must not exceed the image size, or the unsigned subtraction wraps.
std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> image, std::size_t cut) {
    image.resize(image.size() - cut);
    return image;
}

TEST(ParseWaveTest, WalksTheChunksWithinTheBytesThatAreThere) {
    const auto pcm = sound_test::PcmFormatBytes(22050, 1);
    const auto data = Samples(100);
    // The RIFF size 4 + 8 + 16 covers the form name and the fmt chunk, so it ends just before
    // data. In the junk case the chunk body starts at 44, and 44 + 0xFFFFFFF0 wraps to 28 in 32
    // bits, back inside the fmt chunk; a parser adding that way would not notice the overrun.
    const WaveCase cases[] = {
        {"plain", Riff().Chunk("fmt ", pcm).Chunk("data", data).Image(), 100},
        {"odd LIST before data: its pad byte is stepped over",
         Riff().Chunk("fmt ", pcm).Chunk("LIST", Samples(5)).Chunk("data", data).Image(), 100},
        {"odd data at the very end, pad missing",
         Riff().Chunk("fmt ", pcm).Chunk("data", Samples(3)).Image(), 3},
        {"data before fmt", Riff().Chunk("data", data).Chunk("fmt ", pcm).Image(), 0},
        {"no fmt", Riff().Chunk("data", data).Image(), 0},
        {"no data", Riff().Chunk("fmt ", pcm).Image(), 0},
        {"empty data", Riff().Chunk("fmt ", pcm).Chunk("data", {}).Image(), 0},
        {"data size past the end",
         Truncated(Riff().Chunk("fmt ", pcm).Chunk("data", data).Image(), 1), 0},
        {"a skipped chunk's size past the end",
         Riff().Chunk("fmt ", pcm).SizedChunk("junk", 0xFFFFFFF0u, {}).Chunk("data", data).Image(),
         0},
        {"data beyond the RIFF size",
         Riff().Chunk("fmt ", pcm).Chunk("data", data).RiffSize(4 + 8 + 16).Image(), 0},
        {"not RIFF", Riff().Chunk("fmt ", pcm).Chunk("data", data).Magic("RIFX").Image(), 0},
        {"not WAVE", Riff().Chunk("fmt ", pcm).Chunk("data", data).Form("AVI ").Image(), 0},
        {"shorter than a header", {'R', 'I', 'F', 'F', 0, 0}, 0},
    };
    for (const WaveCase& c : cases) {
        const std::uint8_t* samples = nullptr;
        WaveFormatArea format = {};
        EXPECT_EQ(ParseWave(c.image.data(), c.image.size(), &samples, &format), c.dataSize)
            << c.name;
        // EXPECT_EQ lets the case run on after a mismatch, so the null check keeps memcmp from
        // reading through a pointer that was not set.
        if (c.dataSize != 0 && samples != nullptr) {
            EXPECT_EQ(std::memcmp(samples, Samples(c.dataSize).data(), c.dataSize), 0) << c.name;
            EXPECT_EQ(format.Format.nSamplesPerSec, 22050u) << c.name;
        }
    }
}

TEST(ReadWaveFormatTest, CopiesByTagAndReadsMissingBytesAsZero) {
    // PCM: 16 bytes, the extra size forced to 0 whatever the chunk says.
    auto pcm = sound_test::PcmFormatBytes(44100, 2);
    // These two bytes sit where the extra size would be and read as 0x1234, so the zero expected
    // below shows that they are ignored for PCM.
    pcm.push_back(0x34);
    pcm.push_back(0x12);
    WaveFormatArea format;
    // The fill makes a field left unwritten visible. The later calls reuse the same struct, so
    // each must also clear what the one before it left behind.
    std::memset(&format, 0xAB, sizeof format);
    ReadWaveFormat(pcm.data(), pcm.size(), &format);
    EXPECT_EQ(format.Format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format.Format.nBlockAlign, 4);
    EXPECT_EQ(format.Format.cbSize, 0);
    EXPECT_EQ(format.dwChannelMask, 0u);

    // Extensible: all 40 bytes.
    std::vector<std::uint8_t> extensible(40);
    for (std::size_t i = 0; i < extensible.size(); ++i) {
        extensible[i] = static_cast<std::uint8_t>(i + 1);
    }
    // Little-endian 0xFFFE, the extensible tag; the rest keeps its counting pattern, so a shifted
    // byte shows.
    extensible[0] = 0xFE;
    extensible[1] = 0xFF;
    ReadWaveFormat(extensible.data(), extensible.size(), &format);
    EXPECT_EQ(std::memcmp(&format, extensible.data(), 40), 0);

    // Another tag: the 18 bytes, extra size included, nothing after them.
    std::vector<std::uint8_t> other = extensible;
    // Tag 3 is neither PCM nor extensible. The channel mask lies past byte 18 and still holds the
    // previous call's bytes, so it must come back as 0.
    other[0] = 0x03;
    other[1] = 0x00;
    ReadWaveFormat(other.data(), other.size(), &format);
    EXPECT_EQ(std::memcmp(&format, other.data(), 18), 0);
    EXPECT_EQ(format.dwChannelMask, 0u);

    // A short chunk: the bytes that are there, zeros after them.
    ReadWaveFormat(pcm.data(), 4, &format);
    // Four bytes cover just the tag and the channel count; the sample rate starts at offset 4 and
    // is the first field to read as zero.
    EXPECT_EQ(format.Format.nChannels, 2);
    EXPECT_EQ(format.Format.nSamplesPerSec, 0u);
    EXPECT_EQ(format.Format.wBitsPerSample, 0);
}

} // namespace
