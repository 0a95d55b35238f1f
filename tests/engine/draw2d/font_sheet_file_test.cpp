// Font sheet files: sheets built from a font, written with the tools' writer (the layout)
// and archive writer (the pictures), read back by LoadFontSprite and drawn exactly as the
// built ones; and the reader against files that break the layout.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "draw2d/font_sheet_file.h"
#include "engine/draw2d/font_fixture.h"
#include "font/qgh_writer.h"
#include "image/qix_writer.h"
#include "support/file_text.h"

namespace {

using font_test::Face;
using font_test::FontStarted;
using graphics_test::InChild;
using texture_test::BackBufferPicture;

namespace qgh = formats::qgh;

constexpr D3DCOLOR kWhite = 0xFFFFFFFF;

// 16-bit A4R4G4B4 texels as the archive's 8-bit BGRA bytes: each channel n becomes 17 n,
// which the loader's dither brings back to n exactly.
std::vector<std::uint8_t> Bgra4444(const std::vector<std::uint32_t>& texels) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t t : texels) {
        bytes.push_back(static_cast<std::uint8_t>((t & 0xF) * 17));
        bytes.push_back(static_cast<std::uint8_t>((t >> 4 & 0xF) * 17));
        bytes.push_back(static_cast<std::uint8_t>((t >> 8 & 0xF) * 17));
        bytes.push_back(static_cast<std::uint8_t>((t >> 12 & 0xF) * 17));
    }
    return bytes;
}

// Writes `sheets` as "<stem>.qgh" and its pictures as "<stem>.qix" in the program folder.
void WriteSheets(CFontSprite* sheets, const std::string& folder, const std::string& stem) {
    velkan::font::FontSheetFile file;
    file.fontSize = sheets->GetFontSizeValue();
    file.sheetWidth = sheets->GetSheetWidth();
    file.sheetHeight = sheets->GetSheetHeight();
    std::vector<velkan::image::QixEntry> entries;
    for (int i = 0; i < sheets->GetSheetCount(); ++i) {
        CTexture* texture = sheets->GetSheetSprite(i)->GetStageTexture(0);
        ASSERT_EQ(texture->GetFormat(), D3DFMT_A4R4G4B4);
        const std::string name = "sheet" + std::to_string(i);
        file.sheetNames.push_back(name);
        entries.push_back(
            velkan::image::MakeQixEntry(name, texture->GetWidth(), texture->GetHeight(),
                                        Bgra4444(texture_test::BackupTexels(texture))));
    }
    for (int i = 0; i < kGlyphRecordCount; ++i)
        file.records.push_back(sheets->GetGlyphRecord(i));
    std::string error;
    ASSERT_TRUE(velkan::font::WriteFontSheetFile(folder + "/" + stem + ".qgh", file, error))
        << error;
    ASSERT_TRUE(velkan::image::WriteQix(folder + "/" + stem + ".qix", entries, error)) << error;
}

// The text drawn through the sheets into a cleared back buffer.
test_support::RgbPicture Drawn(CFontSprite* sheets, const char* text) {
    ClearTarget(0xFF000000);
    EXPECT_EQ(BeginScene(), 1);
    sheets->Clear();
    sheets->DrawTextFixed(text, 2, 2, 10.0f, kWhite);
    sheets->DrawTextProportional(text, 2, 24, 10.0f, 0xFFFF8000);
    sheets->Render();
    EndScene();
    return BackBufferPicture();
}

TEST(FontSheetFileTest, AWrittenSheetFileLoadsAndDrawsAsTheBuiltSheets) {
    InChild([] {
        d3d8_testing::ScopedAdapterProfile profile(graphics_test::Profile([](auto& p) {
            p.caps.MaxTextureWidth = 64;
            p.caps.MaxTextureHeight = 64;
        }));
        FontStarted started(96, 48);
        Face face;
        face.Glyph(U'A', 5, 9, 1, 9, 7);
        face.Glyph(U'\u3042', 12, 12, 1, 11, 14, 160); // あ, half covered
        // Two sheets of 64 x 64 (three rows of 18).
        const char* text = "AあBCDEFGHIJKLMNOPQRSTUVWXYZ";
        CFontBuffer* buffer = CreateFontBufferFromString(text, nullptr);
        CFontSprite* built = CreateFontSprite(buffer, 64, 1, "Fake", 16, 0, nullptr);
        ASSERT_EQ(built->GetSheetCount(), 2);
        WriteSheets(built, started.sprites.started.fixture.Folder().Path(), "font");
        CFontSprite* loaded = LoadFontSprite("font.qgh", "font.qix", 1, 64, nullptr);
        ASSERT_EQ(loaded->GetSheetCount(), 2);
        EXPECT_EQ(loaded->GetFontSizeValue(), 16);
        EXPECT_EQ(loaded->GetSheetWidth(), 64);
        for (int i = 0; i < kGlyphRecordCount; ++i)
            ASSERT_EQ(loaded->GetGlyphRecord(i), built->GetGlyphRecord(i)) << i;
        const test_support::RgbPicture expected = Drawn(built, "ZAあB\nYX");
        const test_support::RgbPicture picture = Drawn(loaded, "ZAあB\nYX");
        EXPECT_EQ(picture.rgb, expected.rgb);
        int lit = 0;
        for (const std::uint8_t byte : picture.rgb)
            lit += byte != 0 ? 1 : 0;
        EXPECT_GT(lit, 100); // the text is there
        const std::string log = started.LogText();
        EXPECT_NE(log.find("シートサイズ [64x64] {\n\t○ CreateTexture"), std::string::npos);
        EXPECT_NE(log.find("\"sheet1\" ( \"font.qix\" ) / "), std::string::npos);
        EXPECT_NE(log.find("} シート数 2 / "), std::string::npos);
        buffer->Release();
    });
}

// A file of the layout: `sheets` names, the header's values, and the records given.
std::string FileBytes(int sheets, const std::vector<GlyphRecord>& records, int fontSize = 16,
                      int side = 64) {
    velkan::font::FontSheetFile file;
    file.fontSize = fontSize;
    file.sheetWidth = side;
    file.sheetHeight = side;
    for (int i = 0; i < sheets; ++i)
        file.sheetNames.push_back("sheet" + std::to_string(i));
    file.records = records;
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(velkan::font::EncodeFontSheetFile(file, bytes, error)) << error;
    return std::string(bytes.begin(), bytes.end());
}

void PutInt(std::string& bytes, std::size_t offset, std::int32_t value) {
    std::memcpy(&bytes[offset], &value, 4);
}

FontSheetFileStatus Read(const std::string& bytes, FontSheetLayout* layout,
                         std::vector<GlyphRecord>* records) {
    records->assign(kGlyphRecordCount, GlyphRecord{});
    return ReadFontSheetFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                             layout, records->data());
}

TEST(FontSheetFileTest, TheReaderTakesOnlyWhatTheBytesHold) {
    const GlyphRecord a{0, 0, 0, 8, 18, 1, 6, 1};
    std::vector<GlyphRecord> records(100, GlyphRecord{});
    records['A'] = a;
    records['B'] = GlyphRecord{0, 8, 0, 16, 18, 1, 6, 1};
    const std::string good = FileBytes(1, records);
    ASSERT_EQ(good.size(), 489972u); // 20 + 32 + 489920
    FontSheetLayout layout;
    std::vector<GlyphRecord> read;
    ASSERT_EQ(Read(good, &layout, &read), FontSheetFileStatus::kRead);
    EXPECT_EQ(layout.recordsRead, kGlyphRecordCount);
    EXPECT_STREQ(layout.names[0].data(), "sheet0");
    EXPECT_EQ(read['A'], a);

    struct Case {
        const char* name;
        std::string bytes;
        FontSheetFileStatus status;
    };
    std::string noZero = good;
    noZero[3] = ' ';
    std::string countHigh = good;
    PutInt(countHigh, 8, 257);
    std::string countLow = good;
    PutInt(countLow, 8, -1);
    std::string countBeyond = good.substr(0, 20 + 32 * 2); // three names promised, two there
    PutInt(countBeyond, 8, 3);
    std::string longName = good;
    std::memset(&longName[20], 'n', 32);
    std::string sideZero = good;
    PutInt(sideZero, 12, 0);
    std::string sizeHuge = good;
    PutInt(sizeHuge, 4, 1 << 30);
    const Case cases[] = {
        {"empty", "", FontSheetFileStatus::kNotQgh},
        {"letters only", "QGH", FontSheetFileStatus::kNotQgh},
        {"no zero after the letters", noZero, FontSheetFileStatus::kNotQgh},
        {"short header", good.substr(0, 19), FontSheetFileStatus::kNotQgh},
        {"257 sheets", countHigh, FontSheetFileStatus::kBroken},
        {"-1 sheets", countLow, FontSheetFileStatus::kBroken},
        {"names beyond the end", countBeyond, FontSheetFileStatus::kBroken},
        {"a name of 32 bytes", longName, FontSheetFileStatus::kBroken},
        {"a sheet of no width", sideZero, FontSheetFileStatus::kBroken},
        {"a huge font size", sizeHuge, FontSheetFileStatus::kBroken},
        {"no table at all", good.substr(0, 52), FontSheetFileStatus::kRead},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.bytes, &layout, &read), c.status) << c.name;
    }
    // A table cut inside the 'B' record: the records before it are read, the rest stay
    // without a glyph.
    const std::string cut = good.substr(0, 52 + 32 * 'B' + 20);
    ASSERT_EQ(Read(cut, &layout, &read), FontSheetFileStatus::kRead);
    EXPECT_EQ(layout.recordsRead, 'B');
    EXPECT_EQ(read['A'], a);
    EXPECT_EQ(read['B'].sheet, -1);

    // Records that do not fit the file's sheets lose their glyph.
    std::string bad = good;
    const auto record = [](int index) { return std::size_t(52 + 32 * index); };
    PutInt(bad, record('A'), 1);       // a sheet the file does not have
    PutInt(bad, record('B') + 12, 65); // right beyond the 64-texel sheet
    PutInt(bad, record('C'), 0);       // a cell turned inside out
    PutInt(bad, record('C') + 4, 10);
    PutInt(bad, record('C') + 12, 5);
    PutInt(bad, record('D'), 0); // widths that overflow the pen
    PutInt(bad, record('D') + 12, 8);
    PutInt(bad, record('D') + 16, 18);
    PutInt(bad, record('D') + 20, 0x7FFFFFFF);
    PutInt(bad, record('E'), -7); // no such sheet
    ASSERT_EQ(Read(bad, &layout, &read), FontSheetFileStatus::kRead);
    EXPECT_EQ(layout.recordsRejected, 5);
    for (const char c : {'A', 'B', 'C', 'D', 'E'})
        EXPECT_EQ(read[std::size_t(c)], GlyphRecord{}) << c;
}

TEST(FontSheetFileTest, LoadFontSpriteLogsWhatItRefusesAndDrawsWhatItHas) {
    InChild([] {
        FontStarted started;
        const std::string folder = started.sprites.started.fixture.Folder().Path();
        std::vector<GlyphRecord> records(100, GlyphRecord{});
        records['A'] = GlyphRecord{0, 0, 0, 8, 18, 1, 6, 1};
        std::string notQgh = FileBytes(1, records);
        notQgh[3] = 'X';
        ASSERT_TRUE(test_support::WriteFileBytes(folder + "/bad.qgh", notQgh));
        std::string broken = FileBytes(1, records);
        PutInt(broken, 8, 300);
        ASSERT_TRUE(test_support::WriteFileBytes(folder + "/broken.qgh", broken));
        // A sheet whose picture is not in the archive (there is no archive).
        ASSERT_TRUE(test_support::WriteFileBytes(folder + "/lost.qgh", FileBytes(1, records)));

        CFontSprite* missing = LoadFontSprite("none.qgh", "none.qix", 1, 16, nullptr);
        EXPECT_EQ(missing->GetSheetCount(), 0);
        EXPECT_NE(started.LogText().find("} シート数 0 / 0 KB UseTexture / "), std::string::npos);
        CFontSprite* bad = LoadFontSprite("bad.qgh", "none.qix", 1, 16, nullptr);
        EXPECT_EQ(bad->GetSheetCount(), 0);
        EXPECT_NE(started.LogText().find("Error : QGHファイルではありません\n"), std::string::npos);
        CFontSprite* brokenSheets = LoadFontSprite("broken.qgh", "none.qix", 1, 16, nullptr);
        EXPECT_EQ(brokenSheets->GetSheetCount(), 0);
        EXPECT_NE(started.LogText().find("Error : QGHファイルが壊れています\n"), std::string::npos);

        CFontSprite* lost = LoadFontSprite("lost.qgh", "none.qix", 1, 16, nullptr);
        EXPECT_EQ(lost->GetSheetCount(), 1);
        EXPECT_EQ(lost->GetSheetSprite(0), nullptr);
        // The glyph's sheet has nothing to draw with: A advances as a character without one.
        EXPECT_EQ(lost->DrawTextFixed("AA", 0, 0, 1.0f, kWhite), 2);
        EXPECT_EQ(lost->DrawChar("A", nullptr, 1.0f, kWhite), 0);
        EXPECT_EQ(lost->GetTextWidthProportional("AA"), 32);
        lost->Render();
        EXPECT_EQ(GetSpriteList()->GetCount(), 0);
    });
}

} // namespace
