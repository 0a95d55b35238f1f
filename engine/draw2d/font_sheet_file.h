// The reader of font sheet files (formats/qgh.h), apart from the textures it leads to: the
// bytes of a file are outside input, so every count, offset and size is checked against
// what is there before anything is used.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "draw2d/font_sprite.h"
#include "formats/qgh.h"

enum class FontSheetFileStatus {
    kRead,   // header and names whole; the records that are there were read
    kNotQgh, // not the magic and its zero
    kBroken, // a header no sheets can be made from, or names cut short or unterminated
};

struct FontSheetLayout {
    formats::qgh::Header header{};
    // The sheets' picture names, zero-terminated (header.sheetCount of them).
    std::array<std::array<char, formats::qgh::kSheetNameBytes>, kMaxFontSheets> names{};
    int recordsRead = 0;     // whole records present in the file
    int recordsRejected = 0; // of those, the ones with a glyph that breaks the layout
};

// Reads `size` bytes of a sheet file. `records` (kGlyphRecordCount entries) receives the
// table: records beyond the file's end keep sheet -1, and a record whose sheet, cell or
// widths do not fit the header becomes a record without a glyph. On kNotQgh and kBroken
// `records` is left alone.
FontSheetFileStatus ReadFontSheetFile(const std::uint8_t* bytes, std::size_t size,
                                      FontSheetLayout* layout, GlyphRecord* records);
