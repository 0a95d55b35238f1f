// The engine's literals are CP932 bytes: "ゾ" below is 0x83 0x5D. Half-width katakana are
// written as explicit bytes.
#include "frame/sjis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "win32/platform_text.h"

namespace {

TEST(SjisTest, ByteClasses) {
    struct Case {
        int byte, lead, kana;
    };
    const Case cases[] = {
        {0x00, 0, 0}, {0x41, 0, 0}, {0x80, 0, 0}, {0x81, 1, 0}, {0x9F, 1, 0}, {0xA0, 0, 0},
        {0xA5, 0, 0}, {0xA6, 0, 1}, {0xDF, 0, 1}, {0xE0, 1, 0}, {0xFE, 1, 0}, {0xFF, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(IsShiftJisLeadByte(static_cast<std::uint8_t>(c.byte)), c.lead);
        EXPECT_EQ(IsHalfWidthKana(static_cast<std::uint8_t>(c.byte)), c.kana);
    }
}

TEST(SjisTest, ReadsAndWritesCharacters) {
    struct Case {
        const char* text;
        std::uint16_t code;
        int length;
    };
    const Case cases[] = {
        {"あ", 0x82A0, 2}, {"A", 0x41, 1}, {"\xB1", 0xB1, 1}, // half-width kana are single bytes
        {"\x82", 0x82, 1}, // a lead byte before the zero stands alone
        {"", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::uint16_t code = 0xFFFF;
        EXPECT_EQ(ReadShiftJisChar(c.text, &code), c.length);
        EXPECT_EQ(code, c.code);
    }

    // A walk over the characters ends on the terminator, also after a dangling lead byte.
    const char text[] = "あA\xB1\x82";
    std::size_t position = 0;
    int characters = 0;
    while (text[position] != '\0') {
        std::uint16_t code = 0;
        position += static_cast<std::size_t>(ReadShiftJisChar(text + position, &code));
        ++characters;
    }
    EXPECT_EQ(position, sizeof text - 1);
    EXPECT_EQ(characters, 4);

    EXPECT_EQ(ShiftJisToCode("\x83\x5D"), 0x835D);
    EXPECT_EQ(ShiftJisToCode("A\x40"), 0x4140); // no lead-byte test
    char out[4] = {'x', 'x', 'x', 'x'};
    CodeToShiftJis(0x835D, out);
    EXPECT_EQ(std::memcmp(out, "\x83\x5D\0x", 4), 0);
}

TEST(SjisTest, ParseInt) {
    struct Case {
        const char* text;
        int value;
        int index;
    };
    const Case cases[] = {
        {"0x1F", 31, 4},
        {"0XfF,", 255, 4},
        {"-12,", -12, 3},
        {" 42", 42, 3},
        {"Level 3", 0, 1}, // "e" is a hex letter with no "x" after it
        {"-x5", 5, 3},     // hex after "-" is not negated
        {"0x", 0, 2},
        {"-", 0, 1},
        {"-2147483648", INT32_MIN, 11},
        // Too long: wraps modulo 2^32 rather than overflowing.
        {"4294967295", -1, 10},
        {"99999999999", 1215752191, 11},
        {"0x123456789", 0x23456789, 11},
        // No number: 0 at the terminator.
        {"", 0, 0},
        {"xyz!", 0, 4},
        {"\x82", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int value = 12345;
        EXPECT_EQ(ParseInt(c.text, &value), c.index);
        EXPECT_EQ(value, c.value);
    }
}

TEST(SjisTest, ExtractBetween) {
    struct Case {
        const char* text;
        std::size_t outSize;
        const char* out;
        int index;
    };
    const Case cases[] = {
        // The trail byte of "ゾ" is "]".
        {"[ゾ]", 16, "ゾ", 4},
        // The trail byte of "ー" is "[": the tag is the real one.
        {"スーパー[c]x", 16, "c", 11},
        {"ab[cd]ef", 16, "cd", 6},
        {"[]", 16, "", 2},
        // No closing delimiter: the rest of the text, ending at the terminator.
        {"ab[cd", 16, "cd", 5},
        {"[", 16, "", 1},
        // No opening delimiter: empty, at the terminator.
        {"abc", 16, "", 3},
        {"ーー", 16, "", 4},
        // A lead byte before the zero is neither copied nor stepped past.
        {"[a\x83", 16, "a", 3},
        {"ab\x81", 16, "", 3},
        // A small buffer is cut at a character boundary; the index stays the same.
        {"[abcdef]z", 4, "abc", 8},
        {"[あい]", 4, "あ", 6},
        {"[あい]", 5, "あい", 6},
        {"[あい]", 1, "", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(c.outSize);
        char out[16];
        std::memset(out, 'Z', sizeof out);
        EXPECT_EQ(ExtractBetween('[', ']', c.text, out, c.outSize), c.index);
        EXPECT_STREQ(out, c.out);
        if (c.outSize < sizeof out) {
            EXPECT_EQ(out[c.outSize], 'Z'); // nothing written past the given size
        }
    }

    char untouched = 'Z';
    EXPECT_EQ(ExtractBetween('[', ']', "[ab]", &untouched, 0), 4);
    EXPECT_EQ(untouched, 'Z');
}

TEST(SjisTest, ExtractDelimited) {
    char out[16];
    EXPECT_EQ(ExtractDelimited('"', "say \"hi\" now", out, sizeof out), 8);
    EXPECT_STREQ(out, "hi");
    // "ァ" is 0x83 0x40: its trail byte is "@".
    EXPECT_EQ(ExtractDelimited('@', "ァ@x@", out, sizeof out), 5);
    EXPECT_STREQ(out, "x");
    EXPECT_EQ(ExtractDelimited('@', "@ァ@", out, sizeof out), 4);
    EXPECT_STREQ(out, "ァ");
}

std::uint16_t WidenedCode(const char* text, int* consumed) {
    char out[4] = "xxx";
    *consumed = HalfToFullKanaChar(text, out);
    EXPECT_EQ(out[2], '\0');
    return ShiftJisToCode(out);
}

TEST(SjisTest, HalfToFullKanaChar) {
    struct Case {
        const char* text;
        std::uint16_t code;
        int consumed;
    };
    const Case cases[] = {
        {"\xB6\xDE", 0x834B, 2}, // ｶﾞ -> ガ
        {"\xCA\xDF", 0x8370, 2}, // ﾊﾟ -> パ
        {"\xB3\xDE", 0x8394, 2}, // ｳﾞ -> ヴ
        {"\xB6", 0x834A, 1},     // ｶ
        {"\xB6\x41", 0x834A, 1}, // ｶA
        // The marks apply to whatever precedes them: ｱﾞ -> ィ, Aﾞ -> Ｂ.
        {"\xB1\xDE", 0x8342, 2},
        {"A\xDE", 0x8261, 2},
        {"\xDE", 0x814A, 1}, // a mark alone is ゛
        {" ", 0x8140, 1},
        {"\x82\xA0", 0x8140, 1}, // a lead byte becomes a space
        {"", 0x8140, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        int consumed = 0;
        EXPECT_EQ(WidenedCode(c.text, &consumed), c.code);
        EXPECT_EQ(consumed, c.consumed);
    }
}

TEST(SjisTest, HalfToFullKanaWholeText) {
    struct Case {
        const char* text;
        const char* out;
    };
    const Case cases[] = {
        {"A1", "Ａ１"},
        {",\\~", "\x81\x41\x81\x8F\x81\x60"}, // 、￥～
        {"\xB6\xDE\xB7\xDE"
         "z",
         "ガギｚ"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char out[32];
        const char* end = HalfToFullKana(c.text, out, sizeof out);
        EXPECT_STREQ(out, c.out);
        EXPECT_EQ(end, c.text + std::strlen(c.text));
    }

    // A full buffer stops at a character boundary, terminated.
    const char* text = "ABC";
    char out[6];
    std::memset(out, 'Z', sizeof out);
    EXPECT_EQ(HalfToFullKana(text, out, 5), text + 2);
    EXPECT_STREQ(out, "ＡＢ");
    EXPECT_EQ(out[5], 'Z');
    EXPECT_EQ(HalfToFullKana(text, out, 2), text);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(HalfToFullKana(text, out + 5, 0), text);
    EXPECT_EQ(out[5], 'Z');
}

// The code point of a UTF-8 text holding exactly one character, or 0.
std::uint32_t SingleCodePoint(const std::string& utf8) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    if (utf8.size() == 3 && (byte(0) & 0xF0) == 0xE0) {
        return static_cast<std::uint32_t>((byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 |
                                          (byte(2) & 0x3F));
    }
    return 0;
}

TEST(SjisTest, EveryHalfWidthKanaWidensToADistinctKatakana) {
    std::set<std::uint32_t> seen;
    for (int b = 0xA6; b <= 0xDD; ++b) {
        SCOPED_TRACE(b);
        const char text[2] = {static_cast<char>(b), '\0'};
        char out[3];
        ASSERT_EQ(HalfToFullKanaChar(text, out), 1);
        const std::uint32_t c = SingleCodePoint(win32_internal::Cp932ToUtf8(std::string(out, 2)));
        // Katakana ァ to ヺ, or the prolonged sound mark ー.
        EXPECT_TRUE((c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC) << std::hex << c;
        EXPECT_TRUE(seen.insert(c).second) << std::hex << c;
    }
}

TEST(SjisTest, AsciiLettersAndDigitsWidenToTheirFullWidthForms) {
    for (int b = 0x21; b <= 0x7E; ++b) {
        SCOPED_TRACE(b);
        const char text[2] = {static_cast<char>(b), '\0'};
        char out[3];
        HalfToFullKanaChar(text, out);
        const std::uint32_t c = SingleCodePoint(win32_internal::Cp932ToUtf8(std::string(out, 2)));
        ASSERT_NE(c, 0u);
        ASSERT_NE(c, 0xFFFDu);
        const bool alnum =
            (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        if (alnum) {
            EXPECT_EQ(c, static_cast<std::uint32_t>(0xFF00 + b - 0x20));
        }
    }
}

} // namespace
