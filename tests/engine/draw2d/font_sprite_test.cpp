// Font sheets on a fake face: their size and rows, the packing of glyphs into rows and
// sheets with its limits (a full row, a glyph wider than a sheet, the 256th sheet, a glyph
// taller than its cell), the glyph table, text drawn as quads, widths, the pattern texture,
// and the font-sheet module.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/draw2d/font_fixture.h"

namespace {

using font_test::Face;
using font_test::FontStarted;
using font_test::InkBox;
using font_test::NonZero;
using font_test::RectText;
using graphics_test::InChild;
using graphics_test::Profile;
using sprite_test::RenderedVertices;
using texture_test::FormatTexture;

constexpr D3DCOLOR kWhite = 0xFFFFFFFF;

CFontSprite* Build(const std::string& text, int size = 16, int quads = 256) {
    CFontBuffer* buffer = CreateFontBufferFromString(text.c_str(), nullptr);
    CFontSprite* sheets = CreateFontSprite(buffer, quads, 1, "Fake", size, 0, nullptr);
    buffer->Release();
    return sheets;
}

std::string RecordText(const GlyphRecord& r) {
    char text[96];
    std::snprintf(text, sizeof(text), "%d:(%d,%d)-(%d,%d) %d/%d/%d", r.sheet, r.left, r.top,
                  r.right, r.bottom, r.a, r.b, r.c);
    return text;
}

const GlyphRecord& RecordOf(CFontSprite* sheets, std::uint16_t code) {
    return sheets->GetGlyphRecord(sheets->GetGlyphIndex(code));
}

// The sheet texture behind a sheet's sprite.
CTexture* SheetTexture(CFontSprite* sheets, int sheet) {
    return sheets->GetSheetSprite(sheet)->GetStageTexture(0);
}

// Screen left and top of each quad a batch drew (the screen offset taken back).
std::vector<std::pair<float, float>> QuadCorners(CSprite* sprite) {
    std::vector<std::pair<float, float>> corners;
    const std::vector<SpriteVertex> vertices = RenderedVertices(sprite);
    for (std::size_t i = 0; i + 5 < vertices.size(); i += 6)
        corners.emplace_back(vertices[i].x + 0.5f, vertices[i].y + 0.5f);
    return corners;
}

TEST(FontSpriteTest, SheetsAreSizedFromTheCharacterCountAndTheDevice) {
    struct Case {
        int bytes;
        int maxTexture;
        int size;
        int side;
        int rows;
    };
    // s = ((int)sqrt(n / 2) + 1) x (size + 2), to a power of two, held to the device's
    // maximum and 1024.
    const Case cases[] = {
        {24, 2048, 16, 128, 7},                            // the game's: s = 4 x 18 = 72
        {13716, 2048, 16, 1024, 56},                       // s = 83 x 18 = 1494
        {13716, 512, 16, 512, 28},   {2, 2048, 30, 64, 2}, // s = 2 x 32 = 64
        {8, 2048, 30, 128, 4},                             // s = 3 x 32 = 96
    };
    for (const Case& c : cases) {
        InChild([&c] {
            d3d8_testing::ScopedAdapterProfile profile(Profile([&c](auto& p) {
                p.caps.MaxTextureWidth = DWORD(c.maxTexture);
                p.caps.MaxTextureHeight = DWORD(c.maxTexture);
            }));
            FontStarted started;
            Face face;
            CFontBuffer* buffer = CreateFontBufferFromString(nullptr, nullptr);
            buffer->Append(GetAllJisPreset(), c.bytes);
            CFontSprite* sheets = CreateFontSprite(buffer, 16, 1, "Fake", c.size, 0, nullptr);
            EXPECT_EQ(sheets->GetSheetWidth(), c.side) << c.bytes << " " << c.maxTexture;
            EXPECT_EQ(sheets->GetSheetHeight(), c.side);
            EXPECT_EQ(sheets->GetRowCount(), c.rows);
            EXPECT_EQ(sheets->GetFontSizeValue(), c.size);
            EXPECT_GE(sheets->GetSheetCount(), 1);
            char line[64];
            std::snprintf(line, sizeof(line), "シートサイズ [%dx%d] / ", c.side, c.side);
            EXPECT_NE(started.LogText().find(line), std::string::npos);
        });
    }
}

TEST(FontSpriteTest, TheGamesCharacterSetPacksIntoOneSheet) {
    InChild([] {
        FontStarted started;
        Face face; // every glyph the default one: A 1, B 6, C 1
        CFontSprite* sheets = Build("1234567890×NOWLOADING. ");
        EXPECT_EQ(sheets->GetSheetCount(), 1);
        // B + used + 2 below 128: fifteen 8-texel cells a row. The buffer is not
        // normalised: the second O and N are placed again, on row 1.
        EXPECT_EQ(RecordText(RecordOf(sheets, '1')), "0:(0,0)-(8,18) 1/6/1");
        EXPECT_EQ(RecordText(RecordOf(sheets, 0x817E)), "0:(80,0)-(88,18) 1/6/1"); // ×
        EXPECT_EQ(RecordText(RecordOf(sheets, 'L')), "0:(112,0)-(120,18) 1/6/1");
        EXPECT_EQ(RecordText(RecordOf(sheets, 'O')), "0:(0,18)-(8,36) 1/6/1");
        EXPECT_EQ(RecordText(RecordOf(sheets, '.')), "0:(48,18)-(56,36) 1/6/1");
        EXPECT_EQ(RecordOf(sheets, ' ').sheet, -1); // spaces are advances only
        EXPECT_EQ(RecordOf(sheets, 'X').sheet, -1);
        // Each glyph was painted white inside its cell, one texel in.
        CTexture* texture = SheetTexture(sheets, 0);
        EXPECT_EQ(RectText(InkBox(texture, NonZero, RECT{0, 0, 8, 18})),
                  RectText(RECT{1, 4, 7, 14})); // top: 1 + ascent 13 - 10
        EXPECT_EQ(font_test::Texel(texture, 1, 4), 0xFFFFu);
        // The log brackets the sheets and counts them.
        const std::string log = started.LogText();
        EXPECT_NE(log.find("シートサイズ [128x128] /  {\n"), std::string::npos) << log;
        EXPECT_NE(log.find("} シート数 1 / "), std::string::npos) << log;
        EXPECT_EQ(GetFontList()->GetCount(), 0); // the building font is gone
    });
}

TEST(FontSpriteTest, AGlyphFillingTheRowExactlyGoesToTheNextRow) {
    InChild([] {
        FontStarted started;
        Face face;
        face.State().defaultGlyph = gdi_testing::SolidGlyph(14, 10, 0, 10, 14); // B 14
        CFontSprite* sheets = Build("ABCD"); // 64 x 64: 14 + 48 + 2 is not below 64
        EXPECT_EQ(sheets->GetSheetWidth(), 64);
        EXPECT_EQ(RecordText(RecordOf(sheets, 'C')), "0:(32,0)-(48,18) 0/14/0");
        EXPECT_EQ(RecordText(RecordOf(sheets, 'D')), "0:(0,18)-(16,36) 0/14/0");
    });
}

TEST(FontSpriteTest, AGlyphWiderThanASheetIsLeftOutWithoutNewSheets) {
    InChild([] {
        FontStarted started;
        Face face;
        face.Glyph(U'W', 70, 10, 0, 10, 70);
        CFontSprite* sheets = Build("AWB");
        EXPECT_EQ(sheets->GetSheetCount(), 1);
        EXPECT_EQ(RecordOf(sheets, 'W').sheet, -1);
        EXPECT_EQ(RecordText(RecordOf(sheets, 'B')), "0:(8,0)-(16,18) 1/6/1");
        EXPECT_NE(started.LogText().find("文字 0x0057 はシートの幅に収まりません"),
                  std::string::npos);
    });
}

TEST(FontSpriteTest, TheBuildStopsAtTheLastOfTheSheets) {
    InChild([] {
        d3d8_testing::ScopedAdapterProfile profile(Profile([](auto& p) {
            p.caps.MaxTextureWidth = 64;
            p.caps.MaxTextureHeight = 64;
        }));
        FontStarted started;
        Face face;
        // One 40-texel glyph a row, three rows a sheet: 256 sheets hold 768 of 800.
        face.State().defaultGlyph = gdi_testing::SolidGlyph(40, 10, 0, 10, 40);
        CFontBuffer* buffer = CreateFontBufferFromString(nullptr, nullptr);
        buffer->Append(GetAllJisPreset(), 1600);
        CFontSprite* sheets = CreateFontSprite(buffer, 1, 1, "Fake", 16, 0, nullptr);
        EXPECT_EQ(sheets->GetSheetCount(), kMaxFontSheets);
        const auto code = [&](int i) {
            return static_cast<std::uint16_t>(static_cast<std::uint8_t>(buffer->GetAt(2 * i)[0])
                                                  << 8 |
                                              static_cast<std::uint8_t>(buffer->GetAt(2 * i)[1]));
        };
        EXPECT_EQ(RecordText(RecordOf(sheets, code(767))), "255:(0,36)-(42,54) 0/40/0");
        EXPECT_EQ(RecordOf(sheets, code(768)).sheet, -1);
        EXPECT_EQ(RecordOf(sheets, code(799)).sheet, -1);
        EXPECT_NE(started.LogText().find("シートが 256 枚を超えるため"), std::string::npos);
        EXPECT_NE(started.LogText().find("} シート数 256 / "), std::string::npos);
        buffer->Release();
    });
}

TEST(FontSpriteTest, AGlyphTallerThanItsCellStaysInsideIt) {
    InChild([] {
        FontStarted started;
        Face face;
        // A cell of 30 rows against sheet cells of 18: the glyph would reach row 1.
        face.State().metrics.ascent = 20;
        face.State().metrics.descent = 10;
        face.Glyph(U'A', 4, 30, 0, 20, 5);
        CFontSprite* sheets = Build("AB");
        CTexture* texture = SheetTexture(sheets, 0);
        EXPECT_EQ(RectText(InkBox(texture, NonZero, RECT{0, 0, 6, 64})),
                  RectText(RECT{1, 1, 5, 18}));
        // Row 1 and the margins stay clear.
        EXPECT_EQ(RectText(InkBox(texture, NonZero, RECT{0, 18, 64, 64})),
                  RectText(RECT{-1, -1, -1, -1}));
        EXPECT_EQ(RectText(InkBox(texture, NonZero, RECT{0, 0, 1, 18})),
                  RectText(RECT{-1, -1, -1, -1}));
    });
}

TEST(FontSpriteTest, GlyphIndexesCoverTheShiftJisRanges) {
    struct Case {
        std::uint16_t code;
        int index;
    };
    const Case cases[] = {
        {0x0000, 0},     {0x00FF, 255},  {0x0100, -1}, {0x8000, -1},   {0x8140, 256},
        {0x9FFC, 8124},  {0x9FFD, 8125}, {0x9FFE, -1}, {0xE03F, 8126}, {0xE040, 8127},
        {0xFC4E, 15309}, {0xFC4F, -1},   {0xFFFF, -1},
    };
    InChild([&cases] {
        FontStarted started;
        auto* sheets = new CFontSprite();
        for (const Case& c : cases)
            EXPECT_EQ(sheets->GetGlyphIndex(c.code), c.index) << std::hex << c.code;
        sheets->Release();
    });
}

TEST(FontSpriteTest, TextBecomesOneQuadPerGlyphAtThePen) {
    InChild([] {
        FontStarted started;
        Face face;
        face.Glyph(U'A', 4, 10, 2, 10, 8); // A 2, B 4, C 2
        CFontSprite* sheets = Build("AB");
        CSprite* sprite = sheets->GetSheetSprite(0);
        // C has no glyph: it moves the pen by the font size (16); so does a character the
        // table cannot hold.
        EXPECT_EQ(sheets->DrawTextFixed("AC\xFC\xFF"
                                        "B",
                                        10, 20, 100.0f, kWhite),
                  5);
        EXPECT_EQ(QuadCorners(sprite),
                  (std::vector<std::pair<float, float>>{{12.0f, 20.0f}, {10.0f + 48 + 1, 20.0f}}));
        sprite->Clear();
        // Proportional: boxes at the pen, glyphs advance B + 1; new lines go one size down.
        sheets->DrawTextProportional("ACB\n\tA", 10, 20, 100.0f, kWhite);
        EXPECT_EQ(QuadCorners(sprite),
                  (std::vector<std::pair<float, float>>{
                      {10.0f, 20.0f}, {10.0f + 5 + 16, 20.0f}, {10.0f + 64, 36.0f}}));
        // A quad covers the whole cell: B + 2 wide and a cell high.
        const std::vector<SpriteVertex> vertices = RenderedVertices(sprite);
        ASSERT_GE(vertices.size(), 3u);
        EXPECT_FLOAT_EQ(vertices[1].x - vertices[0].x, 6.0f);
        EXPECT_FLOAT_EQ(vertices[2].y - vertices[1].y, 18.0f);
        sheets->Clear();
        EXPECT_EQ(sprite->GetCount(), 0u);
    });
}

TEST(FontSpriteTest, WidthsAreThoseOfTheWidestLine) {
    InChild([] {
        FontStarted started;
        Face face;
        face.Glyph(U'A', 4, 10, 2, 10, 8); // B 4
        CFontSprite* sheets = Build("AB");
        struct Case {
            const char* text;
            int fixed;
            int proportional;
        };
        const Case cases[] = {
            {"", 0, 0},
            {"abc\nabcde", 5 * 16, 5 * 16},
            {"AB\nA", 32, 5 + 7},
            {"A\tB", 16 + 64 + 16, 5 + 64 + 7},
            {"A B\b", 16 + 8 + 16 - 16, 5 + 8 + 7 - 16},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(sheets->GetTextWidthFixed(c.text), c.fixed) << '"' << c.text << '"';
            EXPECT_EQ(sheets->GetTextWidthProportional(c.text), c.proportional)
                << '"' << c.text << '"';
        }
        int a = -1, b = -1, c = -1;
        EXPECT_EQ(sheets->GetCharWidths("A", &a, &b, &c), 1);
        EXPECT_EQ(a * 100 + b * 10 + c, 2 * 100 + 4 * 10 + 2);
        EXPECT_EQ(sheets->GetCharWidths("C", &a, nullptr, nullptr), 1); // in the table, no glyph
        EXPECT_EQ(a, 0);
        EXPECT_EQ(sheets->GetCharWidths("\xFC\xFF", &a, &b, &c), 0);
        int size = 0;
        EXPECT_EQ(sheets->GetFontSize(&size), &size);
        EXPECT_EQ(size, 16);
    });
}

TEST(FontSpriteTest, SingleCharactersAndThePatternStage) {
    InChild([] {
        FontStarted started;
        Face face;
        CFontSprite* sheets = Build("Aあ");
        CSprite* sprite = sheets->GetSheetSprite(0);
        const RECT box{0, 0, 20, 20};
        const POINT corners[4] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
        EXPECT_EQ(sheets->DrawChar("あい", &box, 1.0f, kWhite), 2);
        EXPECT_EQ(sheets->DrawCharRotate("A", &box, 1.0f, kWhite, 0x4000, 10, 10), 1);
        EXPECT_EQ(sheets->DrawCharFree("A", corners, 1.0f, kWhite), 1);
        EXPECT_EQ(sheets->DrawChar("B", &box, 1.0f, kWhite), 0);
        EXPECT_EQ(sheets->DrawChar("", &box, 1.0f, kWhite), 0);
        EXPECT_EQ(sprite->GetCount(), 6u);
        // An invalid pattern is refused; a valid one becomes stage 1 of the quads.
        CTexture invalid;
        EXPECT_EQ(sheets->SetPatternTexture(&invalid), 0);
        auto* pattern = new FormatTexture(D3DFMT_A8R8G8B8, 8, 4, true);
        EXPECT_EQ(sheets->SetPatternTexture(pattern), 1);
        EXPECT_EQ(sprite->GetStageTexture(1), pattern);
        sprite->Clear();
        sheets->DrawTextFixed("A", 0, 0, 1.0f, kWhite);
        std::vector<SpriteVertex> vertices = RenderedVertices(sprite);
        ASSERT_EQ(vertices.size(), 6u);
        EXPECT_FLOAT_EQ(vertices[2].tex[1].u, 1.0f); // the pattern's whole width
        EXPECT_FLOAT_EQ(vertices[2].tex[1].v, 1.0f);
        EXPECT_EQ(sheets->SetPatternTexture(nullptr), 1);
        EXPECT_EQ(sprite->GetStageTexture(1), nullptr);
        EXPECT_EQ(pattern->GetRefCount(), 1);
        pattern->Release();
    });
}

TEST(FontSpriteTest, EmptyBuffersAndCellsLargerThanASheetGiveNoSheets) {
    InChild([] {
        d3d8_testing::ScopedAdapterProfile profile(Profile([](auto& p) {
            p.caps.MaxTextureWidth = 64;
            p.caps.MaxTextureHeight = 64;
        }));
        FontStarted started;
        Face face;
        CFontSprite* none = CreateFontSprite(nullptr, 16, 1, "Fake", 16, 0, nullptr);
        EXPECT_EQ(none->GetSheetCount(), 0);
        EXPECT_NE(started.LogText().find("エラー : バッファが存在しません\n"), std::string::npos);
        CFontSprite* large = Build("AB", 100);
        EXPECT_EQ(large->GetSheetCount(), 0);
        EXPECT_NE(started.LogText().find("エラー : フォントが大きすぎてシートに乗りません\n"),
                  std::string::npos);
        CFontSprite* negative = Build("AB", -4);
        EXPECT_EQ(negative->GetSheetCount(), 0);
        // Sheets without sheets draw nothing and advance as usual.
        EXPECT_EQ(large->DrawTextFixed("AB", 0, 0, 1.0f, kWhite), 2);
        EXPECT_EQ(large->GetTextWidthProportional("AB"), 200);
        large->Render();
    });
}

TEST(FontSpriteTest, TheModuleReleasesSheetsAndBuffers) {
    InChild([] {
        FontStarted started;
        Face face;
        auto* buffer = new CFontBuffer(); // as the game makes it
        buffer->Append("AB", 2);
        CFontSprite* sheets = CreateFontSprite(buffer, 16, 1, "Fake", 16, 0, nullptr);
        EXPECT_EQ(GetFontSpriteList()->GetCount(), 2);
        EXPECT_EQ(GetSpriteList()->GetCount(), 1);
        const std::uint32_t id =
            static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(sheets));
        DestroyFontSprite();
        EXPECT_EQ(GetFontSpriteList()->GetCount(), 0);
        EXPECT_EQ(GetSpriteList()->GetCount(), 0); // the sheet's sprite went with it
        char line[96];
        std::snprintf(line, sizeof(line), "● ReleaseFontSprite  / ID [0x%08X]\n", id);
        const std::string log = started.LogText();
        EXPECT_NE(log.find("\n============================================== Destroy FontSprite\n"),
                  std::string::npos);
        EXPECT_NE(log.find(line), std::string::npos);
        EXPECT_NE(log.find("● ReleaseFontBuffer  / ID ["), std::string::npos);
    });
}

} // namespace
