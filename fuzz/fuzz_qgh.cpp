// The font sheet file reader over arbitrary bytes: it must stay inside the input, accept only
// the layouts the format allows, and hand on only records that fit the file's sheets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "draw2d/font_sheet_file.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace qgh = formats::qgh;
    // An exact copy, so that a read past the end lands outside the block. An input whose
    // first byte is even stands for a file that starts with the magic (the rest of the input
    // follows it), so that the header, the names and the table are reached at once.
    std::vector<std::uint8_t> bytes;
    if (size > 0 && (data[0] & 1) == 0) {
        bytes.assign(qgh::kMagic.begin(), qgh::kMagic.end());
        bytes.insert(bytes.end(), data + 1, data + size);
    } else {
        bytes.assign(data, data + size);
    }
    static std::vector<GlyphRecord> records(kGlyphRecordCount);
    records.assign(kGlyphRecordCount, GlyphRecord{});
    FontSheetLayout layout;
    const FontSheetFileStatus status =
        ReadFontSheetFile(bytes.data(), bytes.size(), &layout, records.data());
    if (status != FontSheetFileStatus::kRead) {
        for (const GlyphRecord& record : records)
            Check(record.sheet == -1);
        return 0;
    }
    Check(qgh::IsUsableHeader(layout.header));
    Check(bytes.size() >= qgh::TableOffset(layout.header.sheetCount));
    for (int sheet = 0; sheet < layout.header.sheetCount; ++sheet) {
        Check(std::memchr(layout.names[sheet].data(), 0, layout.names[sheet].size()) != nullptr);
    }
    Check(layout.recordsRead >= 0 && layout.recordsRead <= kGlyphRecordCount);
    for (const GlyphRecord& record : records)
        Check(record.sheet == -1 || qgh::IsUsableRecord(record, layout.header));
    return 0;
}
