/*
 * Checks the size rule of the pad format and its byte layout. A file needs a 12-byte header plus
 * 16 bytes for each frame of each channel, so 2 channels of 600 frames need 12 + 19200 = 19212.
 * The large cases make sure that the product is not cut to a small number that would pass.
 */
#include "formats/pad.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

namespace pad = formats::pad;

TEST(PadFormatTest, AFileMustHoldEveryFrameItsHeaderCounts) {
    struct Case {
        std::uint32_t channels;
        std::uint32_t frames;
        std::uint64_t fileBytes;
        bool holds;
    };
    const Case cases[] = {
        {2, 600, 19212, true},
        {2, 600, 19211, false},
        {2, 600, 30000, true}, // bytes after the frames are not read
        {0, 0, 12, true},
        {0, 5, 12, true},
        {3, 0, 12, true},
        {1, 1, 11, false}, // not even a header
        {1, pad::kMaxFrames, 12 + std::uint64_t{pad::kMaxFrames} * 16, true},
        {1, pad::kMaxFrames + 1, UINT64_MAX, false}, // 16 x frames would pass 2^31
        {1, 0x10000000, 12, false},                  // 16 x 2^28 wraps to 0 in 32 bits
        {0xFFFFFFFF, pad::kMaxFrames, std::uint64_t{1} << 40, false}, // about 2^63 bytes
        {0xFFFFFFFF, 0xFFFFFFFF, UINT64_MAX, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pad::HoldsAllFrames({c.channels, c.frames}, c.fileBytes), c.holds)
            << c.channels << " x " << c.frames << " in " << c.fileBytes;
    }
    // The stored count stops at 256, but the size check uses the count as stated: 256 channels of
    // kMaxFrames would fit in the 2^40 bytes of the case above, which is refused.
    EXPECT_EQ(pad::StoredChannels({300, 1}), 256u);
    EXPECT_EQ(pad::StoredChannels({3, 1}), 3u);
}

TEST(PadFormatTest, HeaderAndFramesAreLittleEndian) {
    std::uint8_t bytes[pad::kHeaderBytes + pad::kFrameBytes];
    pad::EncodeHeader(bytes, {0x01020304, 0x0A0B0C0D});
    // Each value sets one bit in a different byte of its field, so a swapped byte order or field
    // order changes the expected bytes.
    pad::EncodeFrame(bytes + pad::kHeaderBytes, {1, 0x100, 0x10000, 0x80000000});
    const std::uint8_t expected[] = {'P', 'A', 'D', 0, 4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A, 1, 0,
                                     0,   0,   0,   1, 0, 0, 0, 0, 1,    0,    0,    0,    0, 0x80};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + sizeof bytes),
              std::vector<std::uint8_t>(expected, expected + sizeof expected));
    EXPECT_TRUE(pad::IsHeader(bytes, pad::kHeaderBytes));
    EXPECT_FALSE(pad::IsHeader(bytes, pad::kHeaderBytes - 1));
    EXPECT_EQ(pad::DecodeHeader(bytes), (pad::Header{0x01020304, 0x0A0B0C0D}));
    EXPECT_EQ(pad::DecodeFrame(bytes + pad::kHeaderBytes),
              (pad::Frame{1, 0x100, 0x10000, 0x80000000}));
}

} // namespace
