// JIS X 0208, Shift-JIS and EUC-JP codes: the arithmetic, full round trips, and the codes
// checked against iconv's own tables.

#include <iconv.h>

#include <cstdint>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "frame/kanji_code.h"

namespace {

using Convert = void (*)(std::uint8_t*, const std::uint8_t*);

// Packs the two-byte convention of the converters into one number, first byte high: 0x3021 goes in
// as {0x30, 0x21}, and the output {0x88, 0x9F} comes back as 0x889F. Input and output are separate
// arrays here; ConvertsInPlace covers the shared one.
std::uint16_t Apply(Convert convert, std::uint16_t code) {
    const std::uint8_t in[2] = {static_cast<std::uint8_t>(code >> 8),
                                static_cast<std::uint8_t>(code)};
    std::uint8_t out[2] = {};
    convert(out, in);
    return static_cast<std::uint16_t>(out[0] << 8 | out[1]);
}

TEST(KanjiCodeTest, KnownPairs) {
    struct Case {
        const char* what;
        Convert convert;
        std::uint16_t from;
        std::uint16_t to;
    };
    // The Shift-JIS trail depends on whether the JIS row is odd or even. Odd row 0x21 adds 0x1F to
    // the cell, so 0x3C gives 0x5B, but from cell 0x60 on it adds 0x20, because 0x7F is no valid
    // trail: 0x60 gives 0x80. Even row 0x30 adds 0x7E, so 0x21 gives 0x9F.
    const Case cases[] = {
        {"亜 JIS to SJIS", JisToShiftJis, 0x3021, 0x889F},
        {"space JIS to SJIS", JisToShiftJis, 0x2121, 0x8140},
        {"亜 SJIS to JIS", ShiftJisToJis, 0x889F, 0x3021},
        {"漾 SJIS to JIS", ShiftJisToJis, 0xE040, 0x5F21},
        {"ー odd row", JisToShiftJis, 0x213C, 0x815B},
        {"÷ odd row, trail past 0x7F", JisToShiftJis, 0x2160, 0x8180},
        {"÷ SJIS to JIS", ShiftJisToJis, 0x8180, 0x2160},
        {"あ even row", JisToShiftJis, 0x2422, 0x82A0},
        {"亜 EUC to JIS", EucToJis, 0xB0A1, 0x3021},
        {"亜 JIS to EUC", JisToEuc, 0x3021, 0xB0A1},
        {"亜 EUC to SJIS", EucToShiftJis, 0xB0A1, 0x889F},
        {"漾 SJIS to EUC", ShiftJisToEuc, 0xE040, 0xDFA1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Apply(c.convert, c.from), c.to) << c.what;
    }
}

TEST(KanjiCodeTest, EveryJisCodeRoundTrips) {
    std::set<std::uint16_t> shiftJisCodes;
    for (unsigned row = 0x21; row <= 0x7E; ++row) {
        for (unsigned cell = 0x21; cell <= 0x7E; ++cell) {
            const auto jis = static_cast<std::uint16_t>(row << 8 | cell);
            const std::uint16_t sjis = Apply(JisToShiftJis, jis);
            const unsigned lead = sjis >> 8;
            const unsigned trail = sjis & 0xFF;
            // Two rows share one lead byte, and the leads jump from 0x9F to 0xE0: rows 0x5D and
            // 0x5E give 0x9F, row 0x5F gives 0xE0, and the last row, 0x7E, gives 0xEF.
            ASSERT_TRUE((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF))
                << std::hex << jis;
            ASSERT_TRUE(trail >= 0x40 && trail <= 0xFC && trail != 0x7F) << std::hex << jis;
            ASSERT_EQ(Apply(ShiftJisToJis, sjis), jis) << std::hex << jis;
            shiftJisCodes.insert(sjis);

            const std::uint16_t euc = Apply(JisToEuc, jis);
            // EUC-JP is the JIS code with the top bit of both bytes set: 0x3021 becomes 0xB0A1.
            ASSERT_EQ(euc, jis | 0x8080);
            ASSERT_EQ(Apply(EucToJis, euc), jis);
            // The direct conversions between EUC and Shift-JIS must give the same codes as the way
            // through JIS.
            ASSERT_EQ(Apply(EucToShiftJis, euc), sjis);
            ASSERT_EQ(Apply(ShiftJisToEuc, sjis), euc);
        }
    }
    EXPECT_EQ(shiftJisCodes.size(), 94u * 94u); // no two JIS codes share a Shift-JIS code
}

// Output and input may be the same two bytes, so a converter has to take what it needs from both
// before it overwrites them. The second call starts from the first one's result.
TEST(KanjiCodeTest, ConvertsInPlace) {
    std::uint8_t code[2] = {0x30, 0x21};
    JisToShiftJis(code, code);
    EXPECT_EQ(code[0], 0x88);
    EXPECT_EQ(code[1], 0x9F);
    ShiftJisToEuc(code, code);
    EXPECT_EQ(code[0], 0xB0);
    EXPECT_EQ(code[1], 0xA1);
}

// The same character through iconv's EUC-JP and Shift_JIS tables, for every code that both
// define.
TEST(KanjiCodeTest, AgreesWithIconvsTables) {
    // Returns the character as UTF-8, or an empty string if iconv rejects the code or leaves a
    // byte unread. The length comes from the space left in the buffer, as iconv writes no
    // terminator.
    const auto decode = [](const char* charset, std::uint16_t code) {
        iconv_t converter = iconv_open("UTF-8", charset);
        char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code)};
        char out[8] = {};
        char* inPointer = in;
        char* outPointer = out;
        std::size_t inLeft = 2;
        std::size_t outLeft = sizeof out;
        const bool ok = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) !=
                            static_cast<std::size_t>(-1) &&
                        inLeft == 0;
        iconv_close(converter);
        return ok ? std::string(out, sizeof out - outLeft) : std::string();
    };
    int compared = 0;
    // Row 0x74 is the last one in which JIS X 0208 assigns characters.
    for (unsigned row = 0x21; row <= 0x74; ++row) {
        for (unsigned cell = 0x21; cell <= 0x7E; ++cell) {
            const auto jis = static_cast<std::uint16_t>(row << 8 | cell);
            const std::string viaEuc = decode("EUC-JP", Apply(JisToEuc, jis));
            const std::string viaShiftJis = decode("SHIFT_JIS", Apply(JisToShiftJis, jis));
            // One empty result is enough to skip the cell.
            if (viaEuc.empty() || viaShiftJis.empty()) {
                continue; // a cell neither table fills
            }
            ASSERT_EQ(viaEuc, viaShiftJis) << std::hex << jis;
            ++compared;
        }
    }
    // Without this floor the test would pass even if every decode failed and every cell were
    // skipped.
    EXPECT_GT(compared, 6800); // the JIS X 0208 characters
}

} // namespace
