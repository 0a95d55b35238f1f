// Writes font sheet files (formats/qgh.h): the sheet layout and the glyph table. The sheet
// pictures themselves go into an image archive under the names the file gives them
// (image/qix_writer.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/qgh.h"

namespace velkan::font {

struct FontSheetFile {
    int fontSize = 0;
    int sheetWidth = 0;
    int sheetHeight = 0;
    std::vector<std::string> sheetNames; // 0 to 256 names of at most 31 bytes
    // In glyph-index order; missing entries at the end are written without a glyph.
    std::vector<formats::qgh::GlyphRecord> records;
};

// The file's bytes; false with the reason in `error` when the layout breaks the format (a
// reader would refuse it): the header's bounds, a name, more records than the table holds,
// or a record whose sheet or cell lies outside the sheets.
bool EncodeFontSheetFile(const FontSheetFile& file, std::vector<std::uint8_t>& bytes,
                         std::string& error);
// Encodes and writes the file, creating its folders; false with the reason in `error`.
bool WriteFontSheetFile(const std::string& path, const FontSheetFile& file, std::string& error);

} // namespace velkan::font
