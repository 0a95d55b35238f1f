// CreateFontA, the metrics of a font, and the handles: fonts selected into DCs, deleted,
// released.

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "gdi/gdi.h"
#include "gdi/gdi_testing.h"
#include "gdi_fixture.h"

namespace {

using gdi_test::FakeFaceTest;
using gdi_test::MakeFont;

using FontObjectTest = FakeFaceTest;

// "ＭＳ Ｐゴシック" in CP932.
constexpr const char* kProportionalGothic =
    "\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";

TEST_F(FontObjectTest, TheRequestCarriesTheFaceInUtf8TheHeightAndTheSlant) {
    // The four calls below become requests 0 to 3 in the same order, and the checks rely on those
    // positions.
    ASSERT_NE(MakeFont(18, FW_DONTCARE, 0, kProportionalGothic), nullptr);
    ASSERT_NE(MakeFont(-36, 1000, 1, "Face"), nullptr);
    ASSERT_NE(MakeFont(0, FW_DONTCARE, 0, nullptr), nullptr);
    // Sixteen double-byte characters (32 bytes) keep fifteen: a face name holds 31 bytes.
    std::string sixteen;
    for (int i = 0; i < 16; ++i) {
        sixteen += "\x82\xA0"; // あ
    }
    ASSERT_NE(MakeFont(18, FW_DONTCARE, 0, sixteen.c_str()), nullptr);

    const auto& requests = face().requests;
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].faceUtf8, "ＭＳ Ｐゴシック");
    EXPECT_EQ(requests[0].height, 18);
    EXPECT_FALSE(requests[0].italic);
    EXPECT_EQ(requests[1].faceUtf8, "Face");
    // The sign is passed on untouched. In GDI a negative height asks for a character height and a
    // positive one for the cell height.
    EXPECT_EQ(requests[1].height, -36);
    EXPECT_TRUE(requests[1].italic);
    EXPECT_EQ(requests[2].faceUtf8, "");
    EXPECT_EQ(requests[2].height, 16); // height 0: a 16-pixel cell
    // Keeping 31 bytes would leave half of the sixteenth character. The name is cut at a character
    // boundary, to 30 bytes, before it is converted to UTF-8.
    std::string fifteen;
    for (int i = 0; i < 15; ++i) {
        fifteen += "あ";
    }
    EXPECT_EQ(requests[3].faceUtf8, fifteen);
}

TEST_F(FontObjectTest, FailuresAreReported) {
    // The limit is 2048 in either direction, so 2049 is the first height refused. INT_MIN is
    // included because its absolute value does not fit in an int.
    for (int height : {2049, -2049, INT_MIN, INT_MAX}) {
        // The error code is cleared in every pass; otherwise the code left by the previous height
        // would satisfy the check.
        SetLastError(0);
        EXPECT_EQ(MakeFont(height), nullptr) << height;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    EXPECT_NE(MakeFont(2048), nullptr);
    EXPECT_NE(MakeFont(-2048), nullptr);
    // A valid height that the face cannot serve gives a different error from a bad argument, so a
    // caller can tell the two apart.
    face().refuseFonts = true;
    SetLastError(0);
    EXPECT_EQ(MakeFont(18), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FontObjectTest, TextMetricsComeFromTheFaceAndTheRequest) {
    // Ascent and descent add up to the 18 that tmHeight must report, while the leading values are
    // separate and not added.
    face().metrics.ascent = 15;
    face().metrics.descent = 3;
    face().metrics.internalLeading = 1;
    face().metrics.externalLeading = 2;
    face().metrics.fixedPitch = true;
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontA(18, 0, 0, 0, FW_DONTCARE, 1, 0, 0, SHIFTJIS_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_MODERN | FIXED_PITCH, "x");
    ASSERT_NE(SelectObject(dc, font), nullptr);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 18);
    EXPECT_EQ(tm.tmAscent, 15);
    EXPECT_EQ(tm.tmDescent, 3);
    EXPECT_EQ(tm.tmInternalLeading, 1);
    EXPECT_EQ(tm.tmExternalLeading, 2);
    // The request said FW_DONTCARE, and the metrics report a real weight in its place.
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    EXPECT_NE(tm.tmItalic, 0);
    EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
    // The pitch bit has the reverse of its name: it is set for variable pitch. This fixed-pitch
    // font must therefore lack it, and the expected value leaves it out.
    EXPECT_EQ(tm.tmPitchAndFamily, TMPF_VECTOR | TMPF_TRUETYPE | FF_MODERN);

    face().metrics.fixedPitch = false;
    ASSERT_NE(SelectObject(dc, MakeFont(18)), nullptr);
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, TMPF_FIXED_PITCH); // variable pitch
    EXPECT_FALSE(GetTextMetricsA(dc, nullptr));
}

TEST_F(FontObjectTest, SelectingGivesBackThePreviousFontStartingWithTheStockFont) {
    HDC dc = GetDC(nullptr);
    HFONT first = MakeFont(18);
    HFONT second = MakeFont(36);
    // A new DC already has a font selected, so the first SelectObject returns that one and not
    // null.
    const auto stock = static_cast<HFONT>(SelectObject(dc, first));
    ASSERT_NE(stock, nullptr);
    EXPECT_NE(stock, first);
    EXPECT_EQ(SelectObject(dc, second), first);
    EXPECT_EQ(SelectObject(dc, stock), second);
    // The stock font serves queries and survives DeleteObject.
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(dc, &tm));
    // The stock font is selected at this moment, yet deleting it reports success and has no
    // effect. The next line still gets it back as the previous font.
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_EQ(SelectObject(dc, first), stock);
    EXPECT_EQ(face().requests.back().faceUtf8, "");

    EXPECT_EQ(SelectObject(nullptr, first), nullptr);
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    // A valid handle of another kind, a brush, is refused as well.
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), nullptr);
}

TEST_F(FontObjectTest, AFontSelectedIntoADcCannotBeDeleted) {
    HDC dc = GetDC(nullptr);
    HFONT font = MakeFont(18);
    HGDIOBJ previous = SelectObject(dc, font);
    EXPECT_FALSE(DeleteObject(font));
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(dc, &tm)); // still usable
    // The DC must let go of the font before it can be deleted, which is why the previous handle
    // was kept.
    SelectObject(dc, previous);
    EXPECT_TRUE(DeleteObject(font));
    // After the deletion the handle is dead: a second delete and a selection both fail instead of
    // reaching freed data.
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(SelectObject(dc, font), nullptr);
    EXPECT_FALSE(DeleteObject(nullptr));

    // A released DC no longer holds its font.
    HFONT other = MakeFont(18);
    HDC second = GetDC(nullptr);
    // The font is not selected back this time. Releasing the DC alone ends its hold, so the
    // deletion below succeeds.
    SelectObject(second, other);
    EXPECT_EQ(ReleaseDC(nullptr, second), 1);
    EXPECT_TRUE(DeleteObject(other));
}

TEST_F(FontObjectTest, DcsAreReleasedOnceAndStateIsPerDc) {
    HDC first = GetDC(nullptr);
    HDC second = GetDC(nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, second);
    // Each setter returns the value it replaces, so one call checks the one before it. A new DC
    // starts with black text and an opaque background.
    EXPECT_EQ(SetTextColor(first, RGB(240, 128, 160)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(first, RGB(255, 255, 255)), RGB(240, 128, 160));
    EXPECT_EQ(SetTextColor(second, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkMode(first, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(first, OPAQUE), TRANSPARENT);
    // Zero is no valid mode, so it can serve as the error result.
    EXPECT_EQ(SetBkMode(first, 3), 0);
    EXPECT_EQ(SetBkMode(second, TRANSPARENT), OPAQUE);

    EXPECT_EQ(ReleaseDC(nullptr, first), 1);
    EXPECT_EQ(ReleaseDC(nullptr, first), 0);
    // A released DC fails with each function's own error value, CLR_INVALID for the colour and 0
    // for the mode.
    EXPECT_EQ(SetTextColor(first, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(first, OPAQUE), 0);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x1234)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // The wrong window does not release the DC, which is why the next line can still do so. The
    // desktop window is accepted for a DC that was obtained with a null window.
    EXPECT_EQ(ReleaseDC(reinterpret_cast<HWND>(0x1234), second), 0);
    EXPECT_EQ(ReleaseDC(GetDesktopWindow(), second), 1);
}

} // namespace
