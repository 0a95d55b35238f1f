// GetGlyphOutlineA and GetCharABCWidthsA over a fake face: the GGO layouts, GDI's boxes,
// the code mapping and synthetic bold.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "gdi/gdi.h"
#include "gdi/gdi_testing.h"
#include "gdi_fixture.h"

namespace {

using gdi_test::AbcOf;
using gdi_test::FakeFaceTest;
using gdi_test::FetchOutline;
using gdi_test::kIdentity;
using gdi_test::QueryOutline;
using gdi_testing::SolidGlyph;

using GlyphOutlineTest = FakeFaceTest;

// A GGO_BITMAP row holds eight pixels per byte, the leftmost in bit 0x80, and is padded to a
// multiple of four bytes. The widths lie on both sides of the byte and four-byte boundaries, where
// an error in rounding the pitch would show.
TEST_F(GlyphOutlineTest, MonoRowsAreMostSignificantBitFirstAndPaddedToFourBytes) {
    struct Case {
        int width;
        std::size_t pitch;
    };
    // The pitch is the width rounded up to 32 pixels, in bytes: 32 pixels need 4, 33 need 8 and 65
    // need 12.
    const std::vector<Case> cases{{1, 4}, {8, 4}, {9, 4}, {31, 4}, {32, 4}, {33, 8}, {65, 12}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int width = cases[i].width;
        // Two rows: every third pixel in the first, the last pixel in the second.
        gdi_internal::RenderedGlyph glyph = SolidGlyph(width, 2, 0, 8, width + 1, 0);
        for (int x = 0; x < width; x += 3) {
            glyph.coverage[x] = 255;
        }
        // The source coverage is packed without padding, so the second row starts at index width
        // and its last pixel is at 2 * width - 1. The value 200 shows that a pixel need not be
        // fully covered to be set.
        glyph.coverage[width + width - 1] = 200;
        face().glyphs[U'A' + i] = glyph;
    }
    HDC dc = ScreenWithFont();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int width = cases[i].width;
        const std::size_t pitch = cases[i].pitch;
        SCOPED_TRACE(width);
        // The buffer is four bytes longer than the glyph, so a write past the end would replace
        // the 0xCC prefill and be noticed.
        const gdi_test::Outline outline = QueryOutline(dc, 'A' + i, GGO_BITMAP, pitch * 2 + 4);
        ASSERT_EQ(outline.result, pitch * 2);
        std::vector<std::uint8_t> expected(pitch * 2 + 4, 0);
        for (int x = 0; x < width; x += 3) {
            // Pixel 9, for example, is bit 0x40 of byte 1.
            expected[x / 8] |= 0x80 >> (x % 8);
        }
        // For width 33 the last pixel is x = 32, so the bit is 0x80 in byte 8 + 4 = 12.
        expected[pitch + (width - 1) / 8] |= 0x80 >> ((width - 1) % 8);
        for (std::size_t j = pitch * 2; j < expected.size(); ++j) {
            expected[j] = 0xCC; // beyond the glyph: untouched
        }
        EXPECT_EQ(outline.bytes, expected);
        EXPECT_EQ(outline.metrics.gmBlackBoxX, static_cast<UINT>(width));
        EXPECT_EQ(outline.metrics.gmBlackBoxY, 2u);
    }
}

// Coverage 0 to 255 becomes a level from 0 to 16 as (coverage * 16 + 127) / 255 in whole numbers,
// and each row is padded to a multiple of four bytes.
TEST_F(GlyphOutlineTest, GrayLevelsRunFromZeroToSixteenInPaddedRows) {
    gdi_internal::RenderedGlyph glyph = SolidGlyph(7, 2, 0, 8, 8, 0);
    // The values sit at the steps of the rounding: 7 gives 239 / 255 = 0 and 8 gives 255 / 255 =
    // 1, while 247 gives 15 and 248 gives 16.
    const std::vector<std::uint8_t> coverage{0, 7, 8, 128, 247, 248, 255};
    for (std::size_t x = 0; x < coverage.size(); ++x) {
        glyph.coverage[x] = coverage[x];
        // The second row starts at index 7 in the source but at byte 8 in the result, because only
        // the result is padded.
        glyph.coverage[7 + x] = 255;
    }
    face().glyphs[U'G'] = glyph;
    HDC dc = ScreenWithFont();
    const gdi_test::Outline outline = FetchOutline(dc, 'G', GGO_GRAY4_BITMAP);
    ASSERT_EQ(outline.result, 16u);
    const std::vector<std::uint8_t> expected{0,  0,  1,  8,  15, 16, 16, 0,
                                             16, 16, 16, 16, 16, 16, 16, 0};
    EXPECT_EQ(outline.bytes, expected);
}

// A box 5 wide and 3 high takes 3 rows of 8 bytes in gray and 3 rows of 4 in mono, hence 24 and
// 12.
TEST_F(GlyphOutlineTest, SizeQueryThenBufferAndTooSmallBuffers) {
    face().glyphs[U'B'] = SolidGlyph(5, 3, 1, 9, 7);
    HDC dc = ScreenWithFont();
    GLYPHMETRICS metrics{};
    EXPECT_EQ(GetGlyphOutlineA(dc, 'B', GGO_GRAY4_BITMAP, &metrics, 0, nullptr, &kIdentity), 24u);
    EXPECT_EQ(GetGlyphOutlineA(dc, 'B', GGO_BITMAP, &metrics, 0, nullptr, &kIdentity), 12u);
    // A buffer with a size of 0 is a size query too: nothing is written.
    EXPECT_EQ(QueryOutline(dc, 'B', GGO_GRAY4_BITMAP, 0).result, 24u);
    // One byte short is refused as a whole: the prefill is intact, so no partial glyph is written.
    const gdi_test::Outline small = QueryOutline(dc, 'B', GGO_GRAY4_BITMAP, 23);
    EXPECT_EQ(small.result, GDI_ERROR);
    EXPECT_EQ(small.bytes, std::vector<std::uint8_t>(23, 0xCC));
    const gdi_test::Outline exact = QueryOutline(dc, 'B', GGO_GRAY4_BITMAP, 24);
    EXPECT_EQ(exact.result, 24u);
    EXPECT_EQ(exact.bytes[0], 16);
    // The prefill was 0xCC, so a 0 here shows that padding is written and not left as it was.
    EXPECT_EQ(exact.bytes[5], 0); // padding
}

TEST_F(GlyphOutlineTest, MetricsCarryTheOriginAndAdvanceAndEmptyGlyphsAreOneByOne) {
    face().glyphs[U'C'] = SolidGlyph(4, 6, -1, 12, 9);
    // Its bearing of 3 and top of 5 must not come through: without ink the origin is reported as
    // 0, 0, and only the advance survives.
    face().glyphs[U'E'] = SolidGlyph(0, 0, 3, 5, 5); // no ink
    HDC dc = ScreenWithFont();
    for (UINT format : {GGO_BITMAP, GGO_GRAY4_BITMAP}) {
        const gdi_test::Outline inked = FetchOutline(dc, 'C', format);
        EXPECT_EQ(inked.metrics.gmBlackBoxX, 4u);
        EXPECT_EQ(inked.metrics.gmBlackBoxY, 6u);
        EXPECT_EQ(inked.metrics.gmptGlyphOrigin.x, -1);
        EXPECT_EQ(inked.metrics.gmptGlyphOrigin.y, 12);
        EXPECT_EQ(inked.metrics.gmCellIncX, 9);
        EXPECT_EQ(inked.metrics.gmCellIncY, 0);

        // The size is 0 for this glyph, so FetchOutline would pass no buffer. A real buffer of 8
        // bytes is needed to show that nothing is written.
        const gdi_test::Outline empty = QueryOutline(dc, 'E', format, 8);
        EXPECT_EQ(empty.result, 0u);
        EXPECT_EQ(empty.bytes, std::vector<std::uint8_t>(8, 0xCC));
        EXPECT_EQ(empty.metrics.gmBlackBoxX, 1u);
        EXPECT_EQ(empty.metrics.gmBlackBoxY, 1u);
        EXPECT_EQ(empty.metrics.gmptGlyphOrigin.x, 0);
        EXPECT_EQ(empty.metrics.gmptGlyphOrigin.y, 0);
        EXPECT_EQ(empty.metrics.gmCellIncX, 5);
    }
}

// Antialiasing can reach a row beyond a face's Windows extent: boxes are cut to the cell
// (ascent 13 above the baseline, descent 3 below it in the fake face).
TEST_F(GlyphOutlineTest, GlyphsAreCutToTheCell) {
    // The top is 15 above the baseline and the cell ends at 13, so two rows go. The glyph reaches
    // 5 below the baseline and the cell only 3, so two more go, leaving 16 of 20.
    gdi_internal::RenderedGlyph tall = SolidGlyph(1, 20, 0, 15, 2);
    for (int y = 0; y < 20; ++y) {
        // Each row has its own coverage, so the result tells which source row came first. The
        // largest value is 200 and fits in a byte.
        tall.coverage[y] = static_cast<std::uint8_t>(10 * (y + 1));
    }
    face().glyphs[U'T'] = tall;
    face().glyphs[U'U'] = SolidGlyph(2, 2, 0, 16, 3); // wholly above the cell
    HDC dc = ScreenWithFont();
    const gdi_test::Outline cut = FetchOutline(dc, 'T', GGO_GRAY4_BITMAP);
    EXPECT_EQ(cut.metrics.gmBlackBoxY, 16u);
    EXPECT_EQ(cut.metrics.gmptGlyphOrigin.y, 13);
    ASSERT_EQ(cut.result, 64u);
    EXPECT_EQ(cut.bytes[0], (30 * 16 + 127) / 255);   // source row 2
    EXPECT_EQ(cut.bytes[60], (170 * 16 + 127) / 255); // source row 16
    const gdi_test::Outline gone = FetchOutline(dc, 'U', GGO_GRAY4_BITMAP);
    // With every row cut, the glyph is treated like one without ink: size 0 and a 1 x 1 box. Its
    // advance of 3 stays, so the text after it does not move.
    EXPECT_EQ(gone.result, 0u);
    EXPECT_EQ(gone.metrics.gmBlackBoxY, 1u);
    EXPECT_EQ(gone.metrics.gmCellIncX, 3);
}

// A is the bearing, B the box width, and C whatever the advance leaves: 9 - 2 - 5 = 2 for 'a'. C
// is negative when the ink passes the advance, 8 - 10 = -2 for 'c'. 'd' has no ink but counts as
// one pixel wide, so C is 6 - 1 = 5.
TEST_F(GlyphOutlineTest, AbcIsBearingBoxAndTheRestOfTheAdvance) {
    face().glyphs[U'a'] = SolidGlyph(5, 4, 2, 4, 9);
    face().glyphs[U'b'] = SolidGlyph(4, 4, -1, 4, 3);
    face().glyphs[U'c'] = SolidGlyph(10, 4, 0, 4, 8);
    face().glyphs[U'd'] = SolidGlyph(0, 0, 0, 0, 6);
    HDC dc = ScreenWithFont();
    ABC widths[4]{};
    ASSERT_TRUE(GetCharABCWidthsA(dc, 'a', 'd', widths));
    const int expected[4][3]{{2, 5, 2}, {-1, 4, 0}, {0, 10, -2}, {0, 1, 5}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(widths[i].abcA, expected[i][0]);
        EXPECT_EQ(widths[i].abcB, static_cast<UINT>(expected[i][1]));
        EXPECT_EQ(widths[i].abcC, expected[i][2]);
    }
}

TEST_F(GlyphOutlineTest, CodesReachTheFaceAsUnicodeAndTheRestAsTheDefaultGlyph) {
    HDC dc = ScreenWithFont();
    struct Case {
        UINT code;
        char32_t codePoint; // 0: the default glyph
    };
    // The codes with 0 are control characters, a lead byte alone (0x81), a pair with a bad trail
    // (0x8100) or no valid lead (0x4142), and a code above two bytes. 0x10041 must not be cut down
    // to 0x41 and shown as 'A'.
    const std::vector<Case> cases{
        {0x41, U'A'},   {0xB1, U'ｱ'},    {0x5C, U'\\'},   {0x82A0, U'あ'}, {0x8140, U'　'},
        {0x817E, U'×'}, {0x889F, U'亜'}, {0xEA9E, U'龠'}, {0x09, 0},       {0x0A, 0},
        {0x0D, 0},      {0x00, 0},       {0x7F, 0},       {0x80, 0},       {0x81, 0},
        {0x8540, 0},    {0x8100, 0},     {0x4142, 0},     {0x10041, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << test.code);
        GLYPHMETRICS metrics{};
        // The fake face records the code points it is asked for, so the list is cleared to hold
        // this code's request alone.
        face().asked.clear();
        ASSERT_NE(
            GetGlyphOutlineA(dc, test.code, GGO_GRAY4_BITMAP, &metrics, 0, nullptr, &kIdentity),
            GDI_ERROR);
        if (test.codePoint != 0) {
            EXPECT_EQ(face().asked, std::vector<char32_t>{test.codePoint});
        } else {
            // Asked once for code point 0, then taken from the font's cache.
            EXPECT_TRUE(face().asked.empty() || face().asked == std::vector<char32_t>{0});
        }
    }
}

// A choice of ours, as GDI shows unmapped codes: control characters, which the engine's
// text layout queries for their widths too, have the default glyph's widths even where the
// face has glyphs of their own.
TEST_F(GlyphOutlineTest, ControlCharactersHaveTheDefaultGlyphsWidths) {
    face().defaultGlyph = SolidGlyph(6, 10, 1, 10, 8);
    // If the face's own tab were used, the widths would be 5, 2 and 23 in place of the default
    // glyph's 1, 6 and 1.
    face().glyphs[U'\t'] = SolidGlyph(2, 2, 5, 2, 30);
    face().glyphs[U'\n'] = SolidGlyph(0, 0, 0, 0, 0);
    HDC dc = ScreenWithFont();
    for (UINT code : {0x08u, 0x09u, 0x0Au, 0x0Du, 0x1Fu, 0x8540u}) {
        const ABC abc = AbcOf(dc, code);
        EXPECT_EQ(abc.abcA, 1) << code;
        EXPECT_EQ(abc.abcB, 6u) << code;
        EXPECT_EQ(abc.abcC, 1) << code;
    }
}

// Bold starts somewhere above 600 and no later than FW_BOLD. Each weight gets a new font, so
// glyphs cached for one weight do not serve another.
TEST_F(GlyphOutlineTest, BoldWeightsWidenBoxesAndAdvancesByOnePixel) {
    gdi_internal::RenderedGlyph glyph = SolidGlyph(3, 1, 1, 5, 6, 0);
    glyph.coverage = {255, 0, 128};
    face().glyphs[U'x'] = glyph;
    face().glyphs[U' '] = SolidGlyph(0, 0, 0, 0, 4);
    struct Case {
        int weight;
        bool bold;
    };
    for (const Case& test : {Case{FW_DONTCARE, false}, Case{FW_NORMAL, false}, Case{600, false},
                             Case{FW_BOLD, true}, Case{1000, true}}) {
        SCOPED_TRACE(test.weight);
        HDC dc = ScreenWithFont(test.weight);
        const gdi_test::Outline gray = FetchOutline(dc, 'x', GGO_GRAY4_BITMAP);
        const gdi_test::Outline mono = FetchOutline(dc, 'x', GGO_BITMAP);
        const ABC abc = AbcOf(dc, 'x');
        const ABC space = AbcOf(dc, ' ');
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(dc, &tm));
        if (test.bold) {
            // Each pixel also covers its right neighbour: 255, 0, 128 becomes 255, 255, 128, 128,
            // which is 16, 16, 8, 8 in gray and the bits 1111 in mono.
            EXPECT_EQ(gray.bytes, (std::vector<std::uint8_t>{16, 16, 8, 8}));
            EXPECT_EQ(mono.bytes, (std::vector<std::uint8_t>{0xF0, 0, 0, 0}));
            EXPECT_EQ(gray.metrics.gmCellIncX, 7);
            EXPECT_EQ(abc.abcB, 4u);
            // A glyph without ink keeps its 1 x 1 box, and only the advance grows, from 4 to 5.
            EXPECT_EQ(space.abcC, 4); // 1 x 1 box, advance 5
            EXPECT_EQ(tm.tmAveCharWidth, 9);
            EXPECT_EQ(tm.tmMaxCharWidth, 17);
            EXPECT_EQ(tm.tmWeight, test.weight);
        } else {
            EXPECT_EQ(gray.bytes, (std::vector<std::uint8_t>{16, 0, 8, 0}));
            EXPECT_EQ(mono.bytes, (std::vector<std::uint8_t>{0xA0, 0, 0, 0}));
            EXPECT_EQ(gray.metrics.gmCellIncX, 6);
            EXPECT_EQ(abc.abcB, 3u);
            EXPECT_EQ(space.abcC, 3);
            EXPECT_EQ(tm.tmAveCharWidth, 8);
            // Weights drawn as regular are reported as FW_NORMAL, even the 600 that was asked for.
            // Bold ones keep the requested number.
            EXPECT_EQ(tm.tmWeight, FW_NORMAL);
        }
        EXPECT_EQ(abc.abcA, 1);
        EXPECT_EQ(abc.abcC, 2);
    }
}

// Outlines need a metrics struct, an identity matrix, a supported format and a live DC. Widths
// need an ordered range and an array to fill.
TEST_F(GlyphOutlineTest, RefusedArguments) {
    HDC dc = ScreenWithFont();
    GLYPHMETRICS metrics{};
    std::uint8_t buffer[64]{};
    const MAT2 doubled{{0, 2}, {0, 0}, {0, 0}, {0, 2}};
    EXPECT_EQ(GetGlyphOutlineA(dc, 'A', GGO_BITMAP, nullptr, 0, nullptr, &kIdentity), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineA(dc, 'A', GGO_BITMAP, &metrics, 0, nullptr, nullptr), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineA(dc, 'A', GGO_BITMAP, &metrics, 0, nullptr, &doubled), GDI_ERROR);
    // These are the values from 0 to 6 except GGO_BITMAP and GGO_GRAY4_BITMAP. The buffer is real
    // and large, so the format alone causes the refusal.
    for (UINT format : {0u, 2u, 3u, 4u, 6u}) {
        EXPECT_EQ(GetGlyphOutlineA(dc, 'A', format, &metrics, sizeof buffer, buffer, &kIdentity),
                  GDI_ERROR)
            << format;
    }
    HDC stale = GetDC(nullptr);
    ASSERT_EQ(ReleaseDC(nullptr, stale), 1);
    EXPECT_EQ(GetGlyphOutlineA(stale, 'A', GGO_BITMAP, &metrics, 0, nullptr, &kIdentity),
              GDI_ERROR);

    ABC widths[2]{};
    EXPECT_FALSE(GetCharABCWidthsA(dc, 'B', 'A', widths));
    EXPECT_FALSE(GetCharABCWidthsA(dc, 'A', 'B', nullptr));
    EXPECT_FALSE(GetCharABCWidthsA(stale, 'A', 'A', widths));
    // The range holds 2^32 codes, a count that wraps to 0 in 32 bits, and the array has room for
    // two.
    EXPECT_FALSE(GetCharABCWidthsA(dc, 0, 0xFFFFFFFF, widths));
}

} // namespace
