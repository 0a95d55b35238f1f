// The game's text tables: decimal integers each followed by a comma ("%d,"), in lines that
// end with "\n" where the table has lines, and words one a line ("%s\n"). Tables are read
// with the scanf formats of their layout, so the first value that cannot be read ends the
// reading (scanf stops on the bad byte), and written with the matching printf formats.
#pragma once

#include <string>

#include "game/state.h"

struct TableShape {
    int lines;
    int valuesPerLine;
    bool lineEnds; // false: one line without a line end
    constexpr int Values() const { return lines * valuesPerLine; }
};

// What a read found: -1 when the file could not be opened, else the number of values read
// from the start (the table's count when it read whole).
inline constexpr int kTableMissing = -1;

// Reads up to shape.Values() values of the game file `path` in file order into values[];
// values after the first one that cannot be read are left as they were.
int ReadTableValues(const char* path, const TableShape& shape, int* values);

// Reads up to `count` words of `path` into words[]: a word longer than a field is cut to
// kDataTextBytes - 1 bytes at a whole character, and the rest of it is skipped, so the next
// word still comes from the next line.
int ReadTableWords(const char* path, int count, char (*words)[kDataTextBytes]);

// The table's text: every value as "%d,", a "\n" after each line when the shape has them.
std::string TableText(const TableShape& shape, const int* values);

// Logs a table that did not read whole (nothing for a whole one): a missing table is kept
// in memory as it was; `whenShort` says what became of a short one. 1 for a whole table.
int ReportTableRead(const char* path, int read, int count, const char* whenShort);
