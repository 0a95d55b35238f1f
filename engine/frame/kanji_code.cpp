/*
 * Converts one two-byte code between encodings by arithmetic alone, without tables. JIS is the
 * pivot: the direct EUC and Shift-JIS routes pass through a two-byte JIS temporary. Both source
 * bytes are read before either is written, so converting in place works.
 */
#include "frame/kanji_code.h"

void EucToJis(std::uint8_t* destination, const std::uint8_t* source) {
    const std::uint8_t first = source[0];
    const std::uint8_t second = source[1];
    destination[0] = static_cast<std::uint8_t>(first ^ 0x80);
    destination[1] = static_cast<std::uint8_t>(second ^ 0x80);
}

void JisToEuc(std::uint8_t* destination, const std::uint8_t* source) {
    // Flipping bit 7 undoes itself, so one routine serves both directions.
    EucToJis(destination, source);
}

void JisToShiftJis(std::uint8_t* destination, const std::uint8_t* source) {
    const unsigned row = source[0];
    const unsigned cell = source[1];
    // Two rows share a lead: 0x2F and 0x30 both give 0x88, and 0x30 0x21 becomes 0x88 0x9F.
    unsigned lead = (row + 1) / 2 + 0x70;
    if (lead >= 0xA0) {
        lead += 0x40;
    }
    unsigned trail = 0;
    if ((row & 1) != 0) {
        trail = cell + 0x1F;
        if (trail >= 0x7F) {
            ++trail; // 0x7F is no trail byte
        }
    } else {
        trail = cell + 0x7E;
    }
    destination[0] = static_cast<std::uint8_t>(lead);
    destination[1] = static_cast<std::uint8_t>(trail);
}

void ShiftJisToJis(std::uint8_t* destination, const std::uint8_t* source) {
    unsigned lead = source[0];
    unsigned trail = source[1];
    if (lead >= 0xE0) {
        lead -= 0x40;
    }
    if (trail >= 0x80) {
        --trail;
    }
    unsigned row = 0;
    unsigned cell = 0;
    // After the decrement odd rows end at 0x9D and even rows start at 0x9E: 0x88 0x9F gives row
    // 0x30, cell 0x21.
    if (trail >= 0x9E) {
        row = (lead - 0x70) * 2;
        cell = trail - 0x7D;
    } else {
        row = (lead - 0x70) * 2 - 1;
        cell = trail - 0x1F;
    }
    destination[0] = static_cast<std::uint8_t>(row);
    destination[1] = static_cast<std::uint8_t>(cell);
}

void EucToShiftJis(std::uint8_t* destination, const std::uint8_t* source) {
    std::uint8_t jis[2];
    EucToJis(jis, source);
    JisToShiftJis(destination, jis);
}

void ShiftJisToEuc(std::uint8_t* destination, const std::uint8_t* source) {
    std::uint8_t jis[2];
    ShiftJisToJis(jis, source);
    JisToEuc(destination, jis);
}
