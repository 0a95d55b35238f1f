/*
 * Lays out a font sheet file in memory as a header, fixed-size name slots and a full glyph table,
 * then hands the bytes to the file writer. Header and records are checked before the buffer is
 * sized, names while they are copied in, so after a bad name the buffer is partly filled. Nothing
 * reaches the disk unless encoding succeeded.
 */
#include "font/qgh_writer.h"

#include <algorithm>
#include <string_view>

#include "files/whole_file.h"

namespace velkan::font {

namespace qgh = formats::qgh;

bool EncodeFontSheetFile(const FontSheetFile& file, std::vector<std::uint8_t>& bytes,
                         std::string& error) {
    const qgh::Header header{file.fontSize, static_cast<std::int32_t>(file.sheetNames.size()),
                             file.sheetWidth, file.sheetHeight};
    // The count is compared at full width because the header's 32-bit field could wrap: 4294967297
    // names would look like 1.
    if (file.sheetNames.size() > static_cast<std::size_t>(qgh::kMaxSheets) ||
        !qgh::IsUsableHeader(header)) {
        error = "the font size, sheet count or sheet size is out of bounds";
        return false;
    }
    if (file.records.size() > static_cast<std::size_t>(qgh::kGlyphCount)) {
        error = "more records than the glyph table holds";
        return false;
    }
    for (std::size_t i = 0; i < file.records.size(); ++i) {
        const qgh::GlyphRecord& record = file.records[i];
        // A sheet of -1 marks a glyph that is absent, so its other fields are not checked.
        if (record.sheet != -1 && !qgh::IsUsableRecord(record, header)) {
            error = "record " + std::to_string(i) + " lies outside the sheets";
            return false;
        }
    }
    // Filling with zeros first means the rest of each name slot is already padded.
    bytes.assign(qgh::FileSize(header.sheetCount), 0);
    const auto headerBytes = qgh::EncodeHeader(header);
    std::copy(headerBytes.begin(), headerBytes.end(), bytes.begin());
    for (std::size_t sheet = 0; sheet < file.sheetNames.size(); ++sheet) {
        const std::string& name = file.sheetNames[sheet];
        if (name.empty() || name.size() > qgh::kMaxSheetNameLength ||
            name.find('\0') != std::string::npos) {
            error = "sheet name \"" + name + "\" is empty, too long or holds a zero";
            return false;
        }
        std::copy(name.begin(), name.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(qgh::kHeaderBytes +
                                                              qgh::kSheetNameBytes * sheet));
    }
    const std::size_t table = qgh::TableOffset(header.sheetCount);
    // The table is always full length: with 3 records given, index 3 onward gets a default record.
    for (int i = 0; i < qgh::kGlyphCount; ++i) {
        const qgh::GlyphRecord record = static_cast<std::size_t>(i) < file.records.size()
                                            ? file.records[static_cast<std::size_t>(i)]
                                            : qgh::GlyphRecord{};
        const auto recordBytes = qgh::EncodeRecord(record);
        std::copy(recordBytes.begin(), recordBytes.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(table + qgh::kRecordBytes * i));
    }
    return true;
}

bool WriteFontSheetFile(const std::string& path, const FontSheetFile& file, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!EncodeFontSheetFile(file, bytes, error)) return false;
    // The view borrows bytes, which outlives the call.
    return files::WriteWholeFile(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

} // namespace velkan::font
