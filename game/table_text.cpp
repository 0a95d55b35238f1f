/*
 * Moves tables between game text files and flat arrays, line by line in file order. The readers
 * return how many entries they got, or kTableMissing; that number goes to ReportTableRead, which
 * turns it into a log line and a 1 or 0. TableText is the writing counterpart of ReadTableValues
 * and uses the same shape.
 */
#include "game/table_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frame/log.h"
#include "frame/sjis.h"
#include "game/data_path.h"

int ReadTableValues(const char* path, const TableShape& shape, int* values) {
    std::FILE* file = OpenGameFile(path, "r");
    if (file == nullptr) {
        return kTableMissing;
    }
    int read = 0;
    bool whole = true;
    for (int line = 0; line < shape.lines && whole; ++line) {
        for (int field = 0; field < shape.valuesPerLine; ++field) {
            int value = 0;
            // The comma is not counted in scanf's result, so a last value without one still reads
            // as 1.
            if (std::fscanf(file, "%d,", &value) != 1) {
                whole = false;
                break;
            }
            values[read++] = value;
        }
        if (whole && shape.lineEnds) {
            std::fscanf(file, "\n");
        }
    }
    std::fclose(file);
    return read;
}

namespace {

// Drops a lead byte whose trail byte was cut off.
void CutAtWholeCharacter(char* text) {
    // The walk must start at the front, because a trail byte can have a lead byte's value. Bytes
    // 82 A0 82 step from 0 to 2, where the lone 82 becomes the terminator.
    for (int at = 0; text[at] != '\0';) {
        if (IsShiftJisLeadByte(static_cast<std::uint8_t>(text[at])) == 0) {
            at += 1;
        } else if (text[at + 1] == '\0') {
            text[at] = '\0';
        } else {
            at += 2;
        }
    }
}

} // namespace

int ReadTableWords(const char* path, int count, char (*words)[kDataTextBytes]) {
    static_assert(kDataTextBytes == 100, "the width of the word format below");
    std::FILE* file = OpenGameFile(path, "r");
    if (file == nullptr) {
        return kTableMissing;
    }
    int read = 0;
    while (read < count) {
        char word[kDataTextBytes];
        if (std::fscanf(file, "%99s", word) != 1) {
            break;
        }
        // After a word that fitted, the next byte is white space or the end, so this matches
        // nothing and consumes nothing.
        std::fscanf(file, "%*[^ \t\n\v\f\r]"); // what did not fit
        std::fscanf(file, "\n");
        CutAtWholeCharacter(word);
        std::memcpy(words[read], word, std::strlen(word) + 1);
        ++read;
    }
    std::fclose(file);
    return read;
}

std::string TableText(const TableShape& shape, const int* values) {
    std::string text;
    // The longest entry, "-2147483648,", takes 12 characters and a terminator.
    char number[16];
    for (int line = 0; line < shape.lines; ++line) {
        for (int field = 0; field < shape.valuesPerLine; ++field) {
            std::snprintf(number, sizeof number, "%d,", values[line * shape.valuesPerLine + field]);
            text += number;
        }
        if (shape.lineEnds) {
            text += '\n';
        }
    }
    return text;
}

int ReportTableRead(const char* path, int read, int count, const char* whenShort) {
    // Tested first, since -1 would also pass as a short read below.
    if (read == kTableMissing) {
        Log("error: %s : not found, the table in memory is kept\n", path);
        return 0;
    }
    if (read < count) {
        Log("error: %s : %d of %d values read, %s\n", path, read, count, whenShort);
        return 0;
    }
    return 1;
}
