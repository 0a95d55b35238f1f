// Conversions of one two-byte kanji code between JIS X 0208, Shift-JIS and EUC-JP. Each
// reads two bytes at `source` and writes two at `destination` (the two may be the same).
// JIS bytes are 0x21-0x7E, EUC-JP bytes 0xA1-0xFE; bytes outside the ranges convert by the
// same arithmetic and mean nothing.
#pragma once

#include <cstdint>

// Each byte's bit 7 flipped.
void EucToJis(std::uint8_t* destination, const std::uint8_t* source);
void JisToEuc(std::uint8_t* destination, const std::uint8_t* source);

// Row j1 and cell j2: lead (j1 + 1) / 2 + 0x70, plus 0x40 from 0xA0 on; trail j2 + 0x1F (plus 1
// from 0x7F on) for an odd row, j2 + 0x7E for an even one.
void JisToShiftJis(std::uint8_t* destination, const std::uint8_t* source);
// The reverse of JisToShiftJis.
void ShiftJisToJis(std::uint8_t* destination, const std::uint8_t* source);

void EucToShiftJis(std::uint8_t* destination, const std::uint8_t* source);
void ShiftJisToEuc(std::uint8_t* destination, const std::uint8_t* source);
