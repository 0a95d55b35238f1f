// The game's text on the installed faces: "ＭＳ Ｐゴシック" bold at 18 and 36 and
// "ＭＳ ゴシック" at 16, Japanese and ASCII, drawn through CFont into the back buffer as the
// game draws it (a shadow, then the text) and written as a picture a person can read
// (<build>/tests/pictures/font_game_faces.png). Glyph shapes change with the font version,
// so the picture is not compared with a golden one: the test checks where the ink lies.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/draw2d/font_fixture.h"
#include "support/golden_picture.h"

namespace {

using font_test::FontStarted;
using graphics_test::InChild;

constexpr D3DCOLOR kBackground = 0xFF182850;
constexpr D3DCOLOR kShadow = 0xFF404040;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;

struct Line {
    const char* face;
    int height;
    int bold;
    int x;
    int y;
    const char* text;
};

// The menu help, the equipment figures, the difficulty labels, the loading text and a
// mixed line per face.
const Line kLines[] = {
    {"ＭＳ Ｐゴシック", 18, 1, 8, 6, "出撃するステージを選択して"},
    {"ＭＳ Ｐゴシック", 18, 1, 8, 30, "ゲームを開始します。装備するスペルカードを２つ"},
    {"ＭＳ Ｐゴシック", 18, 1, 8, 54, "LV : 12   EX : 3400   HP : 250   MP : 80"},
    {"ＭＳ Ｐゴシック", 18, 1, 8, 78, "Easy   Normal   Hard   Frantic   ----"},
    {"ＭＳ Ｐゴシック", 36, 1, 8, 102, "NOW LOADING ×１２３ あア漢字"},
    {"ＭＳ ゴシック", 16, 0, 8, 150, "1234567890×NOWLOADING. キャラクターと選択します。"},
    {"ＭＳ ゴシック", 16, 0, 8, 172, "ASCII il WW 全角ｶﾀｶﾅ iiii llll"},
};

// The box of every pixel unlike the background within `region`.
RECT Ink(const test_support::RgbPicture& picture, RECT region) {
    RECT box{-1, -1, -1, -1};
    for (int y = std::max<int>(0, region.top); y < std::min<int>(picture.height, region.bottom);
         ++y) {
        for (int x = std::max<int>(0, region.left); x < std::min<int>(picture.width, region.right);
             ++x) {
            const std::uint8_t* p = &picture.rgb[(std::size_t(y) * picture.width + x) * 3];
            if (p[0] == 0x18 && p[1] == 0x28 && p[2] == 0x50) continue;
            if (box.left < 0) box = RECT{x, y, x + 1, y + 1};
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return box;
}

TEST(FontPictureTest, TheGamesFacesDrawJapaneseAndAsciiInsideTheirLines) {
    InChild([] {
        FontStarted started(640, 200);
        std::vector<CFont*> fonts;
        std::vector<int> widths;
        ClearTarget(kBackground);
        for (const Line& line : kLines) {
            CFont* font = CreateFontObject(line.face, line.height, 0, line.bold, nullptr);
            ASSERT_NE(font->GetFontHandle(), nullptr) << line.face;
            ASSERT_EQ(font->BeginDraw(), 1);
            const TEXTMETRICA& tm = font->GetTextMetrics();
            // A positive height is the cell: ascent and descent fill it.
            EXPECT_EQ(tm.tmHeight, line.height);
            EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
            font->Printf(line.x + 2, line.y + 2, kShadow, "%s", line.text);
            widths.push_back(font->Printf(line.x, line.y, kWhite, "%s", line.text));
            font->EndDraw();
            fonts.push_back(font);
        }
        const test_support::RgbPicture picture = texture_test::BackBufferPicture();
        std::filesystem::create_directories(VELKAN_PICTURE_DIR);
        EXPECT_TRUE(test_support::WritePng(std::string(VELKAN_PICTURE_DIR) + "/font_game_faces.png",
                                           picture));

        for (std::size_t i = 0; i < std::size(kLines); ++i) {
            const Line& line = kLines[i];
            // The band between this line's top and the next line's: the ink of the text and
            // its shadow starts at the pen and stays within the advance and the cell.
            const int bandBottom = i + 1 < std::size(kLines) ? kLines[i + 1].y : picture.height;
            const RECT ink = Ink(picture, RECT{0, line.y, picture.width, bandBottom});
            SCOPED_TRACE(line.text);
            ASSERT_GE(ink.left, 0);
            EXPECT_GE(ink.left, line.x);
            EXPECT_LE(ink.left, line.x + 3);
            EXPECT_LE(ink.right, line.x + widths[i] + 2 + 2);
            EXPECT_GE(ink.top, line.y);
            EXPECT_LE(ink.bottom, line.y + line.height + 2);
            EXPECT_GT(widths[i], line.height * 10);
        }

        // Kana and kanji have ink of their own; bold is wider; the proportional face is
        // narrower on narrow letters and on kana.
        CFont* pBold = fonts[0];
        CFont* fixed = fonts[5];
        CFont* pRegular = CreateFontObject("ＭＳ Ｐゴシック", 18, 0, 0, nullptr);
        CFont* fixed18 = CreateFontObject("ＭＳ ゴシック", 18, 0, 0, nullptr);
        auto* scratch = new texture_test::FormatTexture(D3DFMT_A8R8G8B8, 64, 32);
        for (CFont* font : {pBold, pRegular, fixed18, fixed}) {
            font->SetTarget(kFontTargetTexture, scratch);
            ASSERT_EQ(font->BeginDraw(), 1);
        }
        for (const char* character : {"あ", "ア", "漢", "ｶ", "A"}) {
            scratch->FillColor(0);
            pBold->Printf(0, 0, kWhite, "%s", character);
            EXPECT_GT(font_test::InkCount(scratch, font_test::NonZero), 10) << character;
        }
        EXPECT_GT(pBold->Printf(0, 0, kWhite, "Easy"), pRegular->Printf(0, 0, kWhite, "Easy"));
        EXPECT_LT(pRegular->Printf(0, 0, kWhite, "il"), fixed18->Printf(0, 0, kWhite, "il"));
        EXPECT_LT(pRegular->Printf(0, 0, kWhite, "アイ"), fixed18->Printf(0, 0, kWhite, "アイ"));
        EXPECT_EQ(fixed18->Printf(0, 0, kWhite, "il"), fixed18->Printf(0, 0, kWhite, "WW"));
        for (CFont* font : {pBold, pRegular, fixed18, fixed})
            font->EndDraw();
        scratch->Release();
    });
}

// The game's font sheet ("ＭＳ ゴシック" 16, cells of 18) with its loading text and the menu
// texts drawn from the sheets, fixed and proportional, as a second picture
// (font_sheet_game_face.png).
TEST(FontPictureTest, TheGamesFontSheetDrawsItsCharactersInsideTheirLines) {
    InChild([] {
        FontStarted started(640, 120);
        CFontBuffer* buffer = CreateFontBufferFromString("1234567890×NOWLOADING. ", nullptr);
        const char* menu = "出撃するステージを選択してゲームを開始します。EasyNormalHardFrantic";
        buffer->Append(menu, int(std::strlen(menu)));
        buffer->Normalize();
        CFontSprite* sheets = CreateFontSprite(buffer, 256, 1, "ＭＳ ゴシック", 16, 0, nullptr);
        ASSERT_EQ(sheets->GetSheetCount(), 1);
        struct Row {
            int y;
            bool proportional;
            const char* text;
        };
        const Row rows[] = {
            {4, false, "NOW LOADING... 1234567890 × 0"},
            {28, true, "NOW LOADING... 1234567890 × 0"},
            {52, false, "出撃するステージを選択して"},
            {76, true, "ゲームを開始します。 Easy Normal Hard Frantic"},
        };
        ClearTarget(kBackground);
        ASSERT_EQ(BeginScene(), 1);
        for (const Row& row : rows) {
            if (row.proportional) {
                sheets->DrawTextProportional(row.text, 8, row.y, 1.0f, kWhite);
            } else {
                sheets->DrawTextFixed(row.text, 8, row.y, 1.0f, kWhite);
            }
        }
        sheets->Render();
        EndScene();
        const test_support::RgbPicture picture = texture_test::BackBufferPicture();
        std::filesystem::create_directories(VELKAN_PICTURE_DIR);
        EXPECT_TRUE(test_support::WritePng(
            std::string(VELKAN_PICTURE_DIR) + "/font_sheet_game_face.png", picture));
        for (const Row& row : rows) {
            SCOPED_TRACE(row.text);
            const int width = row.proportional ? sheets->GetTextWidthProportional(row.text)
                                               : sheets->GetTextWidthFixed(row.text);
            const RECT ink = Ink(picture, RECT{0, row.y, picture.width, row.y + 24});
            ASSERT_GE(ink.left, 8);
            EXPECT_LE(ink.right, 8 + width + 2);
            EXPECT_LE(ink.bottom, row.y + 18);
            EXPECT_GT(ink.right - ink.left, width / 2);
        }
        buffer->Release();
    });
}

} // namespace
