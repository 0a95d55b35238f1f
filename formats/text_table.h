// The shape of the game's text tables: lines of comma-terminated integers ("%d,", a line end
// "\n" after each line where the table has lines), one word a line ("%s\n"), or integers one
// blank apart ("%d"). A layout lists its lines in blocks of the same shape; the readers take
// the lines in file order, the fields of a line from the left.
#pragma once

#include <array>
#include <cstddef>

namespace formats::text_table {

enum class FieldForm {
    Value,   // "%d,": a decimal integer and a comma
    Integer, // "%d": decimal integers, one blank between two on a line
    Word,    // "%s\n": a run of non-blank bytes, one a line
};

// The game reads a word into a field of this many bytes, its zero included.
inline constexpr std::size_t kWordFieldBytes = 100;

// Lines of the same shape, and the names of what they hold for reports.
struct Block {
    int lines = 0;
    int fieldsPerLine = 0;
    const char* name = nullptr;              // the game's name of the table or field
    const char* const* fieldNames = nullptr; // one name per field of a line, or null
};

struct Layout {
    FieldForm form = FieldForm::Value;
    bool lineEnds = true; // false: the table is one line without a line end
    std::array<Block, 2> blocks{};

    constexpr int Lines() const { return blocks[0].lines + blocks[1].lines; }
    constexpr int Fields() const {
        return blocks[0].lines * blocks[0].fieldsPerLine +
               blocks[1].lines * blocks[1].fieldsPerLine;
    }
    // The block of a 0-based line.
    constexpr const Block& BlockOfLine(int line) const {
        return line < blocks[0].lines ? blocks[0] : blocks[1];
    }
};

// A table file of the program's folder; the path has "/" between folders.
struct File {
    const char* path = nullptr;
    Layout layout;
};

} // namespace formats::text_table
