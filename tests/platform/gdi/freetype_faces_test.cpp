// The real faces through FreeType: Debian's IPA gothics behind the Windows face names,
// GDI's height semantics, glyphs inside their cells, bold, the proportional face.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gdi/gdi.h"
#include "gdi/gdi_testing.h"
#include "gdi_fixture.h"

namespace {

using gdi_test::AbcOf;
using gdi_test::FetchOutline;
using gdi_test::MakeFont;

// "ＭＳ ゴシック" and "ＭＳ Ｐゴシック" in CP932.
constexpr const char* kGothic = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";
// The bytes match kGothic's except for the extra 82 6F after the space, so only the name tells the
// two faces apart.
constexpr const char* kProportionalGothic =
    "\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";

// CP932 codes: A g j | ｱ ｲ × あ ア 漢 亜 ー 。 龠
const std::vector<UINT> kSample{0x41,   0x67,   0x6A,   0x7C,   0xB1,   0xB2,   0x817E,
                                0x82A0, 0x8341, 0x8ABF, 0x889F, 0x815B, 0x8142, 0xEA9E};
// Asking for it gives the face's default glyph, so its bitmap and widths are the reference for
// "the face could not map this code".
constexpr UINT kUnmapped = 0x8540; // no character in CP932

// No fake face is installed here, unlike in FakeFaceTest, so the fonts resolve to the installed
// ones. The tests never delete their fonts or release their DCs; the reset in TearDown does that
// for them.
class FreeTypeFaceTest : public testing::Test {
protected:
    void SetUp() override { gdi_testing::ResetGdi(); }
    void TearDown() override { gdi_testing::ResetGdi(); }

    // Takes a new screen DC on each call, so two fonts can stay selected side by side and be
    // compared. It uses EXPECT because ASSERT returns without a value, which does not compile in a
    // function that returns an HDC.
    static HDC Select(HFONT font) {
        HDC dc = GetDC(nullptr);
        EXPECT_NE(SelectObject(dc, font), nullptr);
        return dc;
    }

    static TEXTMETRICA Metrics(HDC dc) {
        TEXTMETRICA tm{};
        EXPECT_TRUE(GetTextMetricsA(dc, &tm));
        return tm;
    }

    // The advance is the sum of the three ABC parts. abcA and abcC can be negative while abcB is
    // unsigned, so the cast keeps the sum signed: -1, 4 and 0 give 3.
    static int AdvanceOf(HDC dc, UINT code) {
        const ABC abc = AbcOf(dc, code);
        return abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;
    }
};

// MakeFont asks for FIXED_PITCH with both names, so the variable pitch reported for the second
// font has to come from the face found and not from the request.
TEST_F(FreeTypeFaceTest, TheWindowsGothicsAreTheIpaGothics) {
    HFONT gothic = MakeFont(18, FW_DONTCARE, 0, kGothic);
    HFONT proportional = MakeFont(18, FW_DONTCARE, 0, kProportionalGothic);
    ASSERT_NE(gothic, nullptr);
    ASSERT_NE(proportional, nullptr);
    EXPECT_EQ(gdi_testing::FaceNameOf(gothic), "IPAGothic");
    EXPECT_EQ(gdi_testing::FaceNameOf(proportional), "IPAPGothic");
    EXPECT_EQ(Metrics(Select(gothic)).tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    EXPECT_EQ(Metrics(Select(proportional)).tmPitchAndFamily & TMPF_FIXED_PITCH,
              TMPF_FIXED_PITCH); // set means variable

    // Any other face falls back to a Japanese one: "あ" is a glyph of its own.
    HFONT other = MakeFont(18, FW_DONTCARE, 0, "Korvath Sans");
    ASSERT_NE(other, nullptr);
    HDC dc = Select(other);
    // A fallback face without Japanese glyphs would draw its default glyph for both codes, and the
    // two bitmaps would be equal.
    EXPECT_NE(FetchOutline(dc, 0x82A0, GGO_GRAY4_BITMAP).bytes,
              FetchOutline(dc, kUnmapped, GGO_GRAY4_BITMAP).bytes);
}

// A positive height is the whole cell, ascent plus descent. A negative one is the cell less its
// internal leading. For 16 and -16 the first font has a cell of exactly 16 rows, while the second
// has an em of 16 and a cell taller than that.
TEST_F(FreeTypeFaceTest, PositiveHeightsAreCellsAndNegativeOnesAreEms) {
    for (const char* face : {kGothic, kProportionalGothic}) {
        for (int height : {15, 16, 18, 36}) {
            SCOPED_TRACE(testing::Message() << face << " " << height);
            HDC cell = Select(MakeFont(height, FW_DONTCARE, 0, face));
            HDC em = Select(MakeFont(-height, FW_DONTCARE, 0, face));
            const TEXTMETRICA byCell = Metrics(cell);
            const TEXTMETRICA byEm = Metrics(em);
            EXPECT_EQ(byCell.tmHeight, height);
            EXPECT_EQ(byCell.tmAscent + byCell.tmDescent, height);
            EXPECT_EQ(byEm.tmHeight - byEm.tmInternalLeading, height);
            // The IPA faces' Windows extent is taller than their em.
            EXPECT_GT(byCell.tmInternalLeading, 0);
            EXPECT_GT(byEm.tmHeight, height);
            // Fitting the taller cell into the same number of pixels scales the glyph down, so the
            // kanji from the cell font cannot be the taller one. Equality is allowed because
            // rounding to whole pixels can hide the difference.
            EXPECT_LE(FetchOutline(cell, 0x8ABF, GGO_GRAY4_BITMAP).metrics.gmBlackBoxY,
                      FetchOutline(em, 0x8ABF, GGO_GRAY4_BITMAP).metrics.gmBlackBoxY);
        }
    }
}

// Text drawing places a glyph by its cell, so ink above row 0 or below tmHeight would land outside
// the area that opaque text fills. Both height signs, both weights and both bitmap formats are
// tried, since each can round or widen the box differently.
TEST_F(FreeTypeFaceTest, GlyphsLieWithinTheirCells) {
    std::vector<UINT> codes = kSample;
    codes.push_back(0x09); // the default glyph
    for (const char* face : {kGothic, kProportionalGothic}) {
        for (int height : {15, 16, 18, 36, -16}) {
            for (int weight : {FW_DONTCARE, 1000}) {
                HDC dc = Select(MakeFont(height, weight, 0, face));
                const TEXTMETRICA tm = Metrics(dc);
                for (UINT format : {GGO_BITMAP, GGO_GRAY4_BITMAP}) {
                    for (UINT code : codes) {
                        SCOPED_TRACE(testing::Message()
                                     << face << " " << height << " " << weight << " " << format
                                     << " " << std::hex << code);
                        const gdi_test::Outline outline = FetchOutline(dc, code, format);
                        ASSERT_NE(outline.result, GDI_ERROR);
                        const GLYPHMETRICS& gm = outline.metrics;
                        // The origin's y counts upwards from the baseline and cell rows count
                        // downwards from the top. With an ascent of 13 and an origin of 10 the box
                        // starts at row 3.
                        const LONG top = tm.tmAscent - gm.gmptGlyphOrigin.y;
                        EXPECT_GE(top, 0);
                        // The box height is unsigned and is cast so that the sum and the
                        // comparison stay signed.
                        EXPECT_LE(top + static_cast<LONG>(gm.gmBlackBoxY), tm.tmHeight);
                        EXPECT_GT(gm.gmCellIncX, 0);
                        // tmMaxCharWidth has to allow for the extra pixel of bold as well, because
                        // the loop also runs with weight 1000.
                        EXPECT_LE(gm.gmCellIncX, tm.tmMaxCharWidth);
                    }
                }
            }
        }
    }
}

// Synthetic bold grows to the right only: the origin and the height stay, while the box and the
// advance gain one pixel each. As both grow alike, the space after the ink does not change.
TEST_F(FreeTypeFaceTest, BoldIsOnePixelWiderThanRegular) {
    for (const char* face : {kGothic, kProportionalGothic}) {
        HDC regular = Select(MakeFont(18, FW_DONTCARE, 0, face));
        HDC bold = Select(MakeFont(18, 1000, 0, face));
        for (UINT code : kSample) {
            SCOPED_TRACE(testing::Message() << face << " " << std::hex << code);
            for (UINT format : {GGO_BITMAP, GGO_GRAY4_BITMAP}) {
                const GLYPHMETRICS thin = FetchOutline(regular, code, format).metrics;
                const GLYPHMETRICS thick = FetchOutline(bold, code, format).metrics;
                EXPECT_EQ(thick.gmBlackBoxX, thin.gmBlackBoxX + 1);
                EXPECT_EQ(thick.gmBlackBoxY, thin.gmBlackBoxY);
                EXPECT_EQ(thick.gmptGlyphOrigin.x, thin.gmptGlyphOrigin.x);
                EXPECT_EQ(thick.gmCellIncX, thin.gmCellIncX + 1);
            }
            EXPECT_EQ(AbcOf(bold, code).abcB, AbcOf(regular, code).abcB + 1);
        }
    }
}

// If a code failed to map, its bitmap would equal the default glyph's, so a difference shows that
// the face has that character.
TEST_F(FreeTypeFaceTest, KanaAndKanjiAreAntialiasedGlyphsOfTheirOwn) {
    HDC dc = Select(MakeFont(18, FW_DONTCARE, 0, kGothic));
    const std::vector<std::uint8_t> fallback = FetchOutline(dc, kUnmapped, GGO_GRAY4_BITMAP).bytes;
    for (UINT code : {0x82A0u, 0x8341u, 0xB1u, 0x8ABFu, 0xEA9Eu, 0x817Eu}) {
        SCOPED_TRACE(testing::Message() << std::hex << code);
        const gdi_test::Outline outline = FetchOutline(dc, code, GGO_GRAY4_BITMAP);
        ASSERT_GT(outline.result, 0u);
        EXPECT_NE(outline.bytes, fallback);
        const auto top = *std::max_element(outline.bytes.begin(), outline.bytes.end());
        // A bitmap made by mere thresholding would hold just 0 and 16, so one level in between
        // proves antialiasing. Row padding is 0 and cannot satisfy this check or raise the
        // maximum.
        const bool partial =
            std::any_of(outline.bytes.begin(), outline.bytes.end(),
                        [](std::uint8_t level) { return level > 0 && level < 16; });
        EXPECT_EQ(top, 16);
        EXPECT_TRUE(partial);
    }
}

TEST_F(FreeTypeFaceTest, TheProportionalFaceIsNarrowerOnKanaAndNarrowLetters) {
    HDC fixed = Select(MakeFont(18, FW_DONTCARE, 0, kGothic));
    HDC proportional = Select(MakeFont(18, FW_DONTCARE, 0, kProportionalGothic));
    // Sums plain advances, so the comparisons concern layout width and not the extent of the ink.
    auto width = [](HDC dc, const std::vector<UINT>& text) {
        int sum = 0;
        for (UINT code : text) {
            sum += AdvanceOf(dc, code);
        }
        return sum;
    };
    const std::vector<UINT> letters{'i', 'l'};
    const std::vector<UINT> kana{0x8341, 0x8343};      // アイ
    const std::vector<UINT> halfWidthKana{0xB1, 0xB2}; // ｱｲ
    EXPECT_LT(width(proportional, letters), width(fixed, letters));
    EXPECT_LT(width(proportional, kana), width(fixed, kana));
    EXPECT_EQ(width(fixed, kana), 2 * AdvanceOf(fixed, 0x82A0)); // full widths alike
    // IPAPGothic keeps its half-width kana at half an em, as IPAGothic does.
    EXPECT_EQ(width(proportional, halfWidthKana), width(fixed, halfWidthKana));
    // '0' stands for the half-width column. Even thin letters such as 'i' fill it in the fixed
    // face, which is why the proportional face can be narrower on them.
    for (UINT code : {UINT{'i'}, UINT{'l'}, UINT{'A'}, 0xB1u, 0xB2u}) {
        EXPECT_EQ(AdvanceOf(fixed, code), AdvanceOf(fixed, '0')) << code; // half widths alike
    }
}

// Pinned choice: control characters have the widths of the default glyph, the one the face
// shows for codes it cannot map.
TEST_F(FreeTypeFaceTest, ControlCharactersHaveTheDefaultGlyphsWidths) {
    HDC dc = Select(MakeFont(18, FW_DONTCARE, 0, kGothic));
    const ABC fallback = AbcOf(dc, kUnmapped);
    // A glyph without ink still reports a B width of 1, so only a larger value shows that the
    // default glyph draws something.
    EXPECT_GT(fallback.abcB, 1u); // a visible box
    for (UINT code : {0x08u, 0x09u, 0x0Au, 0x0Du, 0x7Fu}) {
        const ABC abc = AbcOf(dc, code);
        EXPECT_EQ(abc.abcA, fallback.abcA) << code;
        EXPECT_EQ(abc.abcB, fallback.abcB) << code;
        EXPECT_EQ(abc.abcC, fallback.abcC) << code;
    }
}

// A slant shifts the upper rows further right than the lower ones, so the box widens, most plainly
// for upright strokes such as 'l' and '|'. The advance stays, so italic text takes the same room
// on a line as upright text.
TEST_F(FreeTypeFaceTest, ItalicSlantsWithoutChangingTheAdvance) {
    HDC upright = Select(MakeFont(18, FW_DONTCARE, 0, kGothic));
    HDC italic = Select(MakeFont(18, FW_DONTCARE, 1, kGothic));
    for (UINT code : {UINT{'l'}, UINT{'|'}, 0x8ABFu}) {
        const GLYPHMETRICS straight = FetchOutline(upright, code, GGO_GRAY4_BITMAP).metrics;
        const GLYPHMETRICS slanted = FetchOutline(italic, code, GGO_GRAY4_BITMAP).metrics;
        EXPECT_GT(slanted.gmBlackBoxX, straight.gmBlackBoxX) << code;
        EXPECT_EQ(slanted.gmCellIncX, straight.gmCellIncX) << code;
    }
}

} // namespace
