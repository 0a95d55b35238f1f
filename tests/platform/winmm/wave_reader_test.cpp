// The waveaudio device's RIFF reader on well-formed and damaged files.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "support/wave_writer.h"
#include "wave_reader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using test_support::PcmFormatChunk;
using test_support::PutChunk;
using test_support::RiffWave;

// Puts the format before the data, the order the reader requires. The result has no RIFF header
// yet; RiffWave adds it.
Bytes Chunks(const Bytes& format, const Bytes& data) {
    Bytes chunks;
    PutChunk(chunks, "fmt ", format);
    PutChunk(chunks, "data", data);
    return chunks;
}

// Builds a WAVE_FORMAT_EXTENSIBLE format chunk, tag 0xFFFE stored low byte first. The 22 extension
// bytes are 2 for the valid bits, 4 for the channel mask and 16 for the sub-format.
Bytes Extensible(const std::uint8_t subFormatFirst) {
    Bytes format = PcmFormatChunk(8000, 1, 16);
    format[0] = 0xFE;
    format[1] = 0xFF;
    test_support::PutLittleEndian(format, 22, 2); // extension size
    test_support::PutLittleEndian(format, 16, 2); // valid bits
    test_support::PutLittleEndian(format, 4, 4);  // channel mask
    const std::uint8_t pcm[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                  0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    format.insert(format.end(), pcm, pcm + 16);
    // The sub-format starts at 16 + 2 + 2 + 4 = 24. Its first byte tells PCM (1) from other
    // encodings, so changing it alone turns an accepted file into a refused one.
    format[24] = subFormatFirst;
    return format;
}

TEST(WaveReaderTest, ReadsThePcmItPlays) {
    struct Case {
        const char* what;
        Bytes file;
        std::uint16_t channels, bits;
        // Bytes expected after the reader has dropped an incomplete last frame.
        std::size_t sampleBytes;
    };
    Bytes padded;
    PutChunk(padded, "LIST", Bytes(3, 'x')); // odd: a pad byte follows
    const Bytes formatAndData = Chunks(PcmFormatChunk(22050, 2, 16), Bytes(8, 1));
    padded.insert(padded.end(), formatAndData.begin(), formatAndData.end());
    // A data chunk that says it is longer than the file keeps its whole frames.
    Bytes cut;
    PutChunk(cut, "fmt ", PcmFormatChunk(8000, 2, 16));
    // Written by hand so that the stated size, 100, can disagree with the 10 bytes that follow. A
    // stereo 16-bit frame takes 4 bytes, so 8 of the 10 are kept.
    cut.insert(cut.end(), {'d', 'a', 't', 'a', 100, 0, 0, 0});
    cut.insert(cut.end(), 10, 7);
    // A RIFF size shorter than the file bounds the chunks.
    Bytes tail = RiffWave(Chunks(PcmFormatChunk(8000, 1, 16), Bytes(4, 3)));
    // Appended after RiffWave has written its size, so these bytes lie outside the RIFF and must
    // not disturb the 4 data bytes inside it.
    tail.insert(tail.end(), {'j', 'u', 'n', 'k'});
    // In the 8-bit stereo case a frame is 2 bytes, so 5 data bytes leave 4.
    const Case cases[] = {
        {"16-bit mono", RiffWave(Chunks(PcmFormatChunk(44100, 1, 16), Bytes(6, 2))), 1, 16, 6},
        {"8-bit stereo", RiffWave(Chunks(PcmFormatChunk(11025, 2, 8), Bytes(5, 128))), 2, 8, 4},
        {"extensible PCM", RiffWave(Chunks(Extensible(0x01), Bytes(4, 0))), 1, 16, 4},
        {"after a padded chunk", RiffWave(padded), 2, 16, 8},
        {"data cut short", RiffWave(cut), 2, 16, 8},
        {"bytes after the RIFF size", tail, 1, 16, 4},
    };
    for (const Case& c : cases) {
        const auto wave = winmm_internal::ReadWave(c.file.data(), c.file.size());
        // Ends the test here on failure, because the checks below dereference the optional.
        ASSERT_TRUE(wave.has_value()) << c.what;
        EXPECT_EQ(wave->channels, c.channels) << c.what;
        EXPECT_EQ(wave->bits, c.bits) << c.what;
        EXPECT_EQ(wave->samples.size(), c.sampleBytes) << c.what;
    }
}

// Each file breaks one rule, so that a refusal points at that rule; the label in the failure
// output says which.
TEST(WaveReaderTest, RefusesOtherFormatsAndDamagedFiles) {
    Bytes badAlign = PcmFormatChunk(8000, 2, 16);
    // Byte 12 starts the block size. Two channels of 16 bits need 4, so 3 contradicts the other
    // fields.
    badAlign[12] = 3;
    Bytes dataFirst;
    PutChunk(dataFirst, "data", Bytes(4, 0));
    PutChunk(dataFirst, "fmt ", PcmFormatChunk(8000, 1, 16));
    Bytes longFormat;
    // The header claims 40 bytes of format, but the file ends after the plain PCM fields.
    longFormat.insert(longFormat.end(), {'f', 'm', 't', ' ', 40, 0, 0, 0});
    const Bytes format = PcmFormatChunk(8000, 1, 16);
    longFormat.insert(longFormat.end(), format.begin(), format.end());
    Bytes formatOnly;
    PutChunk(formatOnly, "fmt ", PcmFormatChunk(8000, 1, 16));
    Bytes notWave = RiffWave(Chunks(PcmFormatChunk(8000, 1, 16), Bytes(4, 0)));
    // Byte 8 is the first letter of "WAVE", after the 4-byte "RIFF" and the 4-byte size.
    notWave[8] = 'A';
    const std::pair<const char*, Bytes> cases[] = {
        {"24-bit", RiffWave(Chunks(PcmFormatChunk(8000, 1, 24), Bytes(6, 0)))},
        {"three channels", RiffWave(Chunks(PcmFormatChunk(8000, 3, 16), Bytes(6, 0)))},
        {"rate below 100", RiffWave(Chunks(PcmFormatChunk(50, 1, 16), Bytes(4, 0)))},
        {"block size", RiffWave(Chunks(badAlign, Bytes(4, 0)))},
        {"extensible, not PCM", RiffWave(Chunks(Extensible(0x03), Bytes(4, 0)))},
        {"data before its format", RiffWave(dataFirst)},
        {"format longer than the file", RiffWave(longFormat)},
        {"no data", RiffWave(formatOnly)},
        {"not WAVE", notWave},
        {"too short", Bytes{'R', 'I', 'F', 'F'}},
        {"empty", Bytes{}},
    };
    // The empty vector may hand over a null pointer, so the reader has to go by the size before it
    // touches the data.
    for (const auto& [what, file] : cases) {
        EXPECT_FALSE(winmm_internal::ReadWave(file.data(), file.size()).has_value()) << what;
    }
}

} // namespace
