// The font sheet layout: file sizes and offsets, the encoded fields and their bounds.
#include "formats/qgh.h"

#include <gtest/gtest.h>

namespace formats::qgh {
namespace {

// The sizes add up as 20 bytes of header, 32 for each sheet, then the table: one sheet gives 20 +
// 32 + 489920 = 489972, and with three the table starts at 20 + 96 = 116.
TEST(QghFormat, SizesAndOffsetsFollowTheSheetCount) {
    EXPECT_EQ(kTableBytes, 489920u);
    EXPECT_EQ(FileSize(0), 489940u);
    EXPECT_EQ(FileSize(1), 489972u);
    EXPECT_EQ(FileSize(256), 20u + 32u * 256 + 489920u);
    EXPECT_EQ(TableOffset(3), 116u);
}

TEST(QghFormat, HeadersAndRecordsRoundTripLittleEndian) {
    const Header header{16, 2, 512, 256};
    const auto bytes = EncodeHeader(header);
    EXPECT_TRUE(IsFileHeader(bytes.data(), bytes.size()));
    EXPECT_EQ(bytes[4], 16);
    // The width starts at byte 12, and 512 is 0x0200, so its second byte holds the 2.
    EXPECT_EQ(bytes[13], 2); // 512
    const Header back = DecodeHeader(bytes.data());
    EXPECT_EQ(back.fontSize, 16);
    EXPECT_EQ(back.sheetCount, 2);
    EXPECT_EQ(back.sheetWidth, 512);
    EXPECT_EQ(back.sheetHeight, 256);
    const GlyphRecord record{1, 10, 18, 20, 36, -1, 8, 2};
    EXPECT_EQ(DecodeRecord(EncodeRecord(record).data()), record);
    EXPECT_EQ(EncodeRecord(GlyphRecord{})[0], 0xFF); // sheet -1
    EXPECT_TRUE(IsUsableRecord(record, header));
    // With two sheets the valid indexes are 0 and 1; the next record fails because 513 passes the
    // 512-wide sheet.
    EXPECT_FALSE(IsUsableRecord(GlyphRecord{2, 0, 0, 1, 1, 0, 1, 0}, header));
    EXPECT_FALSE(IsUsableRecord(GlyphRecord{0, 0, 0, 513, 1, 0, 1, 0}, header));
    // One sheet above the 256 used in the size test is refused, and so is a font size of 0.
    EXPECT_FALSE(IsUsableHeader(Header{16, 257, 64, 64}));
    EXPECT_FALSE(IsUsableHeader(Header{0, 1, 64, 64}));
}

} // namespace
} // namespace formats::qgh
