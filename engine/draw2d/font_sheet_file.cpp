// The checked reader of font sheet files.

#include "draw2d/font_sheet_file.h"

#include <cstring>

namespace qgh = formats::qgh;

// Checks a sheet file in stages, header, then names, then glyph table, and stops at the first
// stage that fails. The layout is reset first and its header is stored only after the last name
// passes, so a broken file leaves the header at its defaults, though names copied before the bad
// one remain. A table cut short still counts as a successful read.
FontSheetFileStatus ReadFontSheetFile(const std::uint8_t* bytes, std::size_t size,
                                      FontSheetLayout* layout, GlyphRecord* records) {
    *layout = FontSheetLayout{};
    if (bytes == nullptr || !qgh::IsFileHeader(bytes, size)) {
        // Three letters alone, or without their zero, are no sheet file either.
        return FontSheetFileStatus::kNotQgh;
    }
    const qgh::Header header = qgh::DecodeHeader(bytes);
    if (!qgh::IsUsableHeader(header) || size < qgh::TableOffset(header.sheetCount)) {
        return FontSheetFileStatus::kBroken;
    }
    for (int sheet = 0; sheet < header.sheetCount; ++sheet) {
        const std::uint8_t* name = bytes + qgh::kHeaderBytes + qgh::kSheetNameBytes * sheet;
        if (std::memchr(name, 0, qgh::kSheetNameBytes) == nullptr) {
            return FontSheetFileStatus::kBroken;
        }
        std::memcpy(layout->names[sheet].data(), name, qgh::kSheetNameBytes);
    }
    layout->header = header;
    const std::size_t table = qgh::TableOffset(header.sheetCount);
    // The subtraction cannot wrap, because the size was checked against the table offset above.
    // The division drops a partial last record.
    const std::size_t present = (size - table) / qgh::kRecordBytes;
    layout->recordsRead = static_cast<int>(present < qgh::kGlyphCount ? present : qgh::kGlyphCount);
    for (int i = 0; i < layout->recordsRead; ++i) {
        const GlyphRecord record = qgh::DecodeRecord(bytes + table + qgh::kRecordBytes * i);
        if (record.sheet == -1) {
            records[i] = GlyphRecord{};
        } else if (qgh::IsUsableRecord(record, header)) {
            records[i] = record;
        } else {
            records[i] = GlyphRecord{};
            ++layout->recordsRejected;
        }
    }
    return FontSheetFileStatus::kRead;
}
