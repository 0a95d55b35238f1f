// The font sheet file (QGH): the layout of ready-made font sheets, whose pictures are entries
// of an image archive (formats/qix.h). Little-endian, no padding:
//   0   4          "QGH" and a zero byte
//   4   4          font size (the advance unit of fixed text, tabs, spaces and line feeds)
//   8   4          sheet count n, 0 to 256
//   12  4          sheet width in texels
//   16  4          sheet height in texels
//   20  32 x n     per sheet the name of its picture in the archive, zero-padded
//   20 + 32 n      15310 glyph records in glyph-index order (GlyphIndexOf)
// A glyph record is eight signed 32-bit values: sheet (-1 when the character has no glyph),
// left, top, right, bottom (texels on that sheet, right and bottom exclusive), A, B, C.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/binary_fields.h"

namespace formats::qgh {

inline constexpr std::array<std::uint8_t, 4> kMagic = {'Q', 'G', 'H', 0};
inline constexpr std::size_t kHeaderBytes = 20;
inline constexpr std::size_t kSheetNameBytes = 32;
inline constexpr std::size_t kMaxSheetNameLength = kSheetNameBytes - 1; // the zero must fit
inline constexpr int kMaxSheets = 256;
inline constexpr int kGlyphCount = 15310;
inline constexpr std::size_t kRecordBytes = 32;
inline constexpr std::size_t kTableBytes = kGlyphCount * kRecordBytes; // 489920

// Bounds a reader holds a file to: the sheets of any device and any font a sheet can hold.
inline constexpr int kMaxSheetSide = 4096;
inline constexpr int kMaxFontSize = kMaxSheetSide;
// Widths beyond this are no glyph's; they would only push the pen out of any screen.
inline constexpr int kMaxGlyphWidth = 65536;

// The same 32 bytes in memory and in the file.
struct GlyphRecord {
    std::int32_t sheet = -1;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;

    bool operator==(const GlyphRecord&) const = default;
};
static_assert(sizeof(GlyphRecord) == kRecordBytes);

struct Header {
    std::int32_t fontSize = 0;
    std::int32_t sheetCount = 0;
    std::int32_t sheetWidth = 0;
    std::int32_t sheetHeight = 0;
};

// The table entry of a character code (a double-byte character has its lead byte in the
// high half), or -1: single bytes use entries 0-255, 0x8140-0x9FFC entries 256-8124 and
// 0xE040-0xFC4E entries 8127-15309. The subtraction wraps in 16 bits, so codes between the
// ranges and below 0x8140 land on entries at or above kGlyphCount, which count as -1.
constexpr int GlyphIndexOf(std::uint16_t code) {
    if (code > 0xFC4E) return -1;
    if (code <= 0xFF) return code;
    const std::uint16_t index =
        static_cast<std::uint16_t>(code >= 0x9FFE ? code - 0xC081 : code - 0x8040);
    return index < kGlyphCount ? index : -1;
}

// Bytes of a whole file of `sheets` sheets.
constexpr std::size_t FileSize(int sheets) {
    return kHeaderBytes + kSheetNameBytes * static_cast<std::size_t>(sheets) + kTableBytes;
}

// Offset of the glyph table in a file of `sheets` sheets.
constexpr std::size_t TableOffset(int sheets) {
    return kHeaderBytes + kSheetNameBytes * static_cast<std::size_t>(sheets);
}

// Whether `size` bytes start with the magic and its zero (and hold a whole header).
constexpr bool IsFileHeader(const std::uint8_t* bytes, std::size_t size) {
    return StartsWithMagic(bytes, size, kMagic, kHeaderBytes);
}

// `bytes` holds kHeaderBytes (the magic is not examined).
constexpr Header DecodeHeader(const std::uint8_t* bytes) {
    Header header;
    header.fontSize = static_cast<std::int32_t>(GetU32(bytes + 4));
    header.sheetCount = static_cast<std::int32_t>(GetU32(bytes + 8));
    header.sheetWidth = static_cast<std::int32_t>(GetU32(bytes + 12));
    header.sheetHeight = static_cast<std::int32_t>(GetU32(bytes + 16));
    return header;
}

constexpr std::array<std::uint8_t, kHeaderBytes> EncodeHeader(const Header& header) {
    std::array<std::uint8_t, kHeaderBytes> bytes{};
    for (std::size_t i = 0; i < kMagic.size(); ++i)
        bytes[i] = kMagic[i];
    PutU32(bytes.data() + 4, static_cast<std::uint32_t>(header.fontSize));
    PutU32(bytes.data() + 8, static_cast<std::uint32_t>(header.sheetCount));
    PutU32(bytes.data() + 12, static_cast<std::uint32_t>(header.sheetWidth));
    PutU32(bytes.data() + 16, static_cast<std::uint32_t>(header.sheetHeight));
    return bytes;
}

// Whether a header describes sheets a reader can make: a font size of 1 to kMaxFontSize,
// 0 to 256 sheets of 1 to kMaxSheetSide texels a side.
constexpr bool IsUsableHeader(const Header& header) {
    return header.fontSize >= 1 && header.fontSize <= kMaxFontSize && header.sheetCount >= 0 &&
           header.sheetCount <= kMaxSheets && header.sheetWidth >= 1 &&
           header.sheetWidth <= kMaxSheetSide && header.sheetHeight >= 1 &&
           header.sheetHeight <= kMaxSheetSide;
}

// `bytes` holds kRecordBytes.
constexpr GlyphRecord DecodeRecord(const std::uint8_t* bytes) {
    std::int32_t v[8] = {};
    for (int i = 0; i < 8; ++i)
        v[i] = static_cast<std::int32_t>(GetU32(bytes + 4 * i));
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}

constexpr std::array<std::uint8_t, kRecordBytes> EncodeRecord(const GlyphRecord& record) {
    std::array<std::uint8_t, kRecordBytes> bytes{};
    const std::int32_t v[8] = {record.sheet,  record.left, record.top, record.right,
                               record.bottom, record.a,    record.b,   record.c};
    for (int i = 0; i < 8; ++i)
        PutU32(bytes.data() + 4 * i, static_cast<std::uint32_t>(v[i]));
    return bytes;
}

// Whether a record with a glyph can be drawn from sheets of the header's layout: its sheet
// one of the file's, its cell inside the sheet and its widths within kMaxGlyphWidth.
constexpr bool IsUsableRecord(const GlyphRecord& record, const Header& header) {
    const auto width = [](std::int32_t w) { return w >= -kMaxGlyphWidth && w <= kMaxGlyphWidth; };
    return record.sheet >= 0 && record.sheet < header.sheetCount && record.left >= 0 &&
           record.left <= record.right && record.right <= header.sheetWidth && record.top >= 0 &&
           record.top <= record.bottom && record.bottom <= header.sheetHeight && width(record.a) &&
           record.b >= 0 && record.b <= kMaxGlyphWidth && width(record.c);
}

} // namespace formats::qgh
