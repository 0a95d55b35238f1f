// Shift-JIS text helpers.
#include "frame/sjis.h"

#include <array>

namespace {

constexpr std::uint8_t kVoicedMark = 0xDE;
constexpr std::uint8_t kSemiVoicedMark = 0xDF;
constexpr std::uint16_t kFullWidthU = 0x8345;  // ウ
constexpr std::uint16_t kFullWidthVu = 0x8394; // ヴ

// The full-width character of each single-byte character: spaces, controls and lead bytes
// become the full-width space, ASCII its full-width form, half-width katakana the
// full-width katakana (small forms to small forms).
// clang-format off
constexpr std::array<std::uint16_t, 256> kFullWidth = {
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,  // 0x00
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,  // 0x08
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,  // 0x10
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,  // 0x18
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,  // 0x20
    0x8169, 0x816A, 0x8196, 0x817B, 0x8141, 0x817C, 0x8144, 0x815E,  // 0x28
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,  // 0x30
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148,  // 0x38
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,  // 0x40
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,  // 0x48
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,  // 0x50
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151,  // 0x58
    0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,  // 0x60
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,  // 0x68
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,  // 0x70
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8160, 0x8145,  // 0x78
    0x8145, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,  // 0x80
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,  // 0x88
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,  // 0x90
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,  // 0x98
    0x8140, 0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340,  // 0xA0
    0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362,  // 0xA8
    0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C,  // 0xB0
    0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C,  // 0xB8
    0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B,  // 0xC0
    0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D,  // 0xC8
    0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,  // 0xD0
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,  // 0xD8
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,  // 0xE0
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,  // 0xE8
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,  // 0xF0
    0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140, 0x8140,  // 0xF8
};
// clang-format on

std::uint8_t ByteAt(const char* text, std::size_t i) {
    return static_cast<std::uint8_t>(text[i]);
}

// The length of the character at text[i]: 2 for a lead byte with a trail byte, else 1.
std::size_t CharLength(const char* text, std::size_t i) {
    return IsShiftJisLeadByte(ByteAt(text, i)) && text[i + 1] != '\0' ? 2 : 1;
}

} // namespace

int IsShiftJisLeadByte(std::uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFE) ? 1 : 0;
}

int IsHalfWidthKana(std::uint8_t byte) {
    return byte >= 0xA6 && byte <= 0xDF ? 1 : 0;
}

int ReadShiftJisChar(const char* text, std::uint16_t* code) {
    if (CharLength(text, 0) == 2) {
        *code = ShiftJisToCode(text);
        return 2;
    }
    *code = ByteAt(text, 0);
    return 1;
}

std::uint16_t ShiftJisToCode(const char* text) {
    return static_cast<std::uint16_t>(ByteAt(text, 0) << 8 | ByteAt(text, 1));
}

void CodeToShiftJis(std::uint16_t code, char* out) {
    out[0] = static_cast<char>(code >> 8);
    out[1] = static_cast<char>(code & 0xFF);
    out[2] = '\0';
}

int ExtractDelimited(char delimiter, const char* text, char* out, std::size_t outSize) {
    return ExtractBetween(delimiter, delimiter, text, out, outSize);
}

int ExtractBetween(char open, char close, const char* text, char* out, std::size_t outSize) {
    std::size_t i = 0;
    while (text[i] != '\0' && text[i] != open) {
        i += CharLength(text, i);
    }
    std::size_t written = 0;
    bool full = outSize == 0;
    if (text[i] != '\0') {
        ++i;
        while (text[i] != '\0' && text[i] != close) {
            const std::size_t length = CharLength(text, i);
            // A lead byte with no trail byte is not copied: it would swallow the zero.
            const bool lone = length == 1 && IsShiftJisLeadByte(ByteAt(text, i));
            if (!full && written + length >= outSize) {
                full = true; // later characters are not copied either
            }
            if (!full && !lone) {
                for (std::size_t k = 0; k < length; ++k) {
                    out[written++] = text[i + k];
                }
            }
            i += length;
        }
        if (text[i] == close) {
            ++i;
        }
    }
    if (outSize > 0) {
        out[written] = '\0';
    }
    return static_cast<int>(i);
}

int ParseInt(const char* text, int* out) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto hexValue = [&](char c) -> int {
        if (isDigit(c)) {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    std::size_t i = 0;
    while (text[i] != '\0' && text[i] != '-' && hexValue(text[i]) < 0) {
        ++i;
    }
    std::uint32_t value = 0;
    if (text[i] == '\0') {
        *out = 0;
        return static_cast<int>(i);
    }
    if (text[i + 1] == 'x' || text[i + 1] == 'X') {
        i += 2;
        for (int digit = hexValue(text[i]); digit >= 0; digit = hexValue(text[++i])) {
            value = value << 4 | static_cast<std::uint32_t>(digit);
        }
        *out = static_cast<int>(value);
        return static_cast<int>(i);
    }
    const bool negative = text[i] == '-';
    if (negative) {
        ++i;
    }
    for (; isDigit(text[i]); ++i) {
        value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
    }
    *out = static_cast<int>(negative ? 0u - value : value);
    return static_cast<int>(i);
}

int HalfToFullKanaChar(const char* text, char* out) {
    const std::uint16_t code = kFullWidth[ByteAt(text, 0)];
    const std::uint8_t next = text[0] != '\0' ? ByteAt(text, 1) : 0;
    if (next == kVoicedMark) {
        CodeToShiftJis(code == kFullWidthU ? kFullWidthVu : static_cast<std::uint16_t>(code + 1),
                       out);
        return 2;
    }
    if (next == kSemiVoicedMark) {
        CodeToShiftJis(static_cast<std::uint16_t>(code + 2), out);
        return 2;
    }
    CodeToShiftJis(code, out);
    return 1;
}

const char* HalfToFullKana(const char* text, char* out, std::size_t outSize) {
    if (outSize == 0) {
        return text;
    }
    std::size_t written = 0;
    // Each character takes two bytes, and the zero written after it is overwritten by the
    // next one; the last zero needs the final byte of the buffer.
    while (*text != '\0' && written + 3 <= outSize) {
        text += HalfToFullKanaChar(text, out + written);
        written += 2;
    }
    out[written] = '\0';
    return text;
}
