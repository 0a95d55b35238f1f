// CP932 byte classes and cuts at a whole character, for the platform and the tools.
// Header only: no conversion here (that is platform_text.h, on iconv).
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace cp932 {

// A byte that starts a double-byte character: 0x81-0x9F and 0xE0-0xFC, the code page's own
// range, which iconv's "CP932" decodes by. The engine's IsShiftJisLeadByte also takes 0xFD
// and 0xFE, as its text helpers are designed; no CP932 character starts there, and the
// platform and tools must agree with the decoder on where a character ends, so they use
// this range while the engine keeps its own.
constexpr bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// A byte that may follow a lead byte: 0x40-0x7E and 0x80-0xFC.
constexpr bool IsTrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Bytes of the character that starts at text[index] (index < length): 2 for a lead byte
// with a byte after it, else 1. A lead byte at the very end stands alone.
constexpr std::size_t CharLength(const char* text, std::size_t length, std::size_t index) {
    return IsLeadByte(static_cast<unsigned char>(text[index])) && index + 1 < length ? 2 : 1;
}

// The longest prefix of `text` (`length` bytes) of at most `limit` bytes that does not
// split a double-byte character.
constexpr std::size_t CutLength(const char* text, std::size_t length, std::size_t limit) {
    std::size_t kept = 0;
    while (kept < length) {
        const std::size_t step = CharLength(text, length, kept);
        if (kept + step > limit) {
            break;
        }
        kept += step;
    }
    return kept;
}

constexpr std::size_t CutLength(std::string_view text, std::size_t limit) {
    return CutLength(text.data(), text.size(), limit);
}

// Copies `text` into a buffer of `size` bytes (size >= 1), cut at a whole character to
// size - 1 bytes, and terminates it. Returns the bytes copied before the zero.
inline std::size_t CopyCut(char* buffer, std::size_t size, std::string_view text) {
    const std::size_t kept = CutLength(text, size - 1);
    std::memcpy(buffer, text.data(), kept);
    buffer[kept] = '\0';
    return kept;
}

} // namespace cp932
