// Shift-JIS (code page 932) text helpers.
//
// One byte for ASCII and half-width katakana, two bytes for everything else. Characters
// are handled as 16-bit codes with the first byte in the high half. All texts are
// zero-terminated; no helper reads past the terminating zero, and a lead byte directly
// before the zero is read as a single byte.
#pragma once

#include <cstddef>
#include <cstdint>

// 1 for 0x81 to 0x9F and 0xE0 to 0xFE.
int IsShiftJisLeadByte(std::uint8_t byte);
// 1 for 0xA6 to 0xDF (half-width katakana from "ｦ" to "ﾟ").
int IsHalfWidthKana(std::uint8_t byte);

// Reads one character: a lead byte with its trail byte gives first * 256 + second and
// returns 2; any other byte (also a lead byte followed by the terminating zero) gives the
// byte itself and returns 1.
int ReadShiftJisChar(const char* text, std::uint16_t* code);
// first * 256 + second, with no lead-byte test.
std::uint16_t ShiftJisToCode(const char* text);
// Writes the high byte, the low byte and a zero (3 bytes). For double-byte codes only:
// a single-byte code writes an empty text.
void CodeToShiftJis(std::uint16_t code, char* out);

// Copies the text between the first `delimiter` and the next one into `out` and returns
// the index just after the closing delimiter. Both searches step over double-byte
// characters, so a trail byte equal to a delimiter is not taken for one.
// - No opening delimiter: `out` is empty and the result is the index of the terminator.
// - No closing delimiter: `out` holds the text up to the terminator, whose index is the
//   result.
// - A lead byte directly before the zero is not copied.
// - `out` holds at most outSize - 1 bytes and a zero; a longer text is cut at a character
//   boundary, and the result is the same as with room enough. outSize 0 writes nothing.
int ExtractDelimited(char delimiter, const char* text, char* out, std::size_t outSize);
// The same with an opening and a closing character ("[" and "]" for tags).
int ExtractBetween(char open, char close, const char* text, char* out, std::size_t outSize);

// Finds the first byte that is "-", a digit or a hex letter (A-F, a-f). Followed by "x" or
// "X", hexadecimal digits are read after the "x" (a leading "-" is not applied); else
// decimal digits, after a "-" that negates them, so a hex letter alone reads 0 ("Level 3"
// reads 0 at index 1). Stores the value (wrapping modulo 2^32 when too long) and returns
// the index of the first byte not read. With no such byte: stores 0 and returns the index
// of the terminator.
int ParseInt(const char* text, int* out);

// Widens one single-byte character, with a following voiced mark, into one full-width
// character written as by CodeToShiftJis (3 bytes): returns 2 when a mark (0xDE or 0xDF)
// was taken with it, else 1. A voiced mark adds 1 to the code (ウ becomes ヴ), a semi-voiced
// mark 2, whatever the character before it.
int HalfToFullKanaChar(const char* text, char* out);
// Widens a whole single-byte text, two output bytes per character, then a zero. Stops
// early, at a character boundary, when `out` (outSize bytes) is full; the text is always
// terminated unless outSize is 0. Returns the position in `text` where it stopped: its
// terminating zero when the whole text was converted.
const char* HalfToFullKana(const char* text, char* out, std::size_t outSize);
