// CFont on a fake face: where glyphs land and how the pen moves, the clip, the writers of
// every target format, the antialiased pass and the targets without alpha, the bounded
// formatting, the scratch buffer, targets and their locks, and what a failed font does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw2d/font_fixture.h"
#include "frame/log.h"
#include "graphics/surface.h"

namespace {

using font_test::Face;
using font_test::FontStarted;
using font_test::InkBox;
using font_test::InkCount;
using font_test::NonZero;
using font_test::RectText;
using font_test::Texel;
using graphics_test::InChild;
using texture_test::BackupTexels;
using texture_test::FormatTexture;

constexpr D3DCOLOR kWhite = 0xFFFFFFFF;

// A font on the fake face aimed at a fresh texture of the format, inside a draw.
struct TextureFont {
    FormatTexture* texture;
    CFont* font;
    explicit TextureFont(D3DFORMAT format, int size = 64, int height = 16)
        : texture(new FormatTexture(format, size, size)),
          font(CreateFontObject("Fake", height, 0, 0, nullptr)) {
        EXPECT_EQ(texture->IsValid(), 1) << format;
        font->SetTarget(kFontTargetTexture, texture);
        EXPECT_EQ(font->BeginDraw(), 1);
    }
    ~TextureFont() {
        font->EndDraw();
        font->Release();
        texture->Release();
    }
};

// A font whose target locks can be counted or refused.
class LockCountingFont : public CFont {
public:
    int locks = 0;
    int unlocks = 0;
    bool refuse = false;
    int LockTarget(void** bits, int* pitch) override {
        if (refuse) return 0;
        ++locks;
        return CFont::LockTarget(bits, pitch);
    }
    void UnlockTarget() override {
        ++unlocks;
        CFont::UnlockTarget();
    }
};

// The glyphs of the placement tests: A 3 x 4 at left 2, top 10, advance 7 (A 2, B 3, C 2);
// B 5 x 4 at left 1, top 9, advance 8 (A 1, B 5, C 2); spaces without ink.
void SetUpGlyphs(Face& face) {
    face.Glyph(U'A', 3, 4, 2, 10, 7);
    face.Glyph(U'B', 5, 4, 1, 9, 8);
    face.Glyph(U' ', 0, 0, 0, 0, 5);
    face.Glyph(U'\u3000', 0, 0, 0, 0, 16);
}

TEST(FontTest, ANewLineStartsTheNextLineAtXOneHeightLower) {
    InChild([] {
        FontStarted started;
        Face face;
        SetUpGlyphs(face);
        TextureFont target(D3DFMT_A8R8G8B8);
        // The result is the pen advance of the last line: B's A + B + C alone.
        EXPECT_EQ(target.font->Printf(10, 20, kWhite, "A\nB"), 8);
        // A: pen 10 + A 2; top 20 + ascent 13 - origin 10. B: pen 10 + A 1, line 20 + 16,
        // top 36 + 13 - 9.
        EXPECT_EQ(RectText(InkBox(target.texture, NonZero, RECT{0, 0, 64, 32})),
                  RectText(RECT{12, 23, 15, 27}));
        EXPECT_EQ(RectText(InkBox(target.texture, NonZero, RECT{0, 32, 64, 64})),
                  RectText(RECT{11, 40, 16, 44}));
        EXPECT_EQ(InkCount(target.texture, NonZero), 3 * 4 + 5 * 4);
    });
}

TEST(FontTest, ControlCharactersAndSpacesMoveThePenAfterTheirAWidth) {
    InChild([] {
        FontStarted started;
        Face face;
        SetUpGlyphs(face);
        TextureFont target(D3DFMT_A8R8G8B8);
        struct Case {
            const char* text;
            bool packed;
            int advance;
        };
        // tmHeight 16. Control characters have the default glyph's widths (A 1); glyphs
        // without ink A 0. The packed forms drop every A and advance glyphs by B.
        const Case cases[] = {
            {"", false, 0},           {"\t", false, 1 + 4 * 16},  {" ", false, 0 + 16 / 2},
            {"　", false, 0 + 16},    {"A\b", false, 7 + 1 - 16}, {"AB", false, 7 + 8},
            {"A\nAB", false, 7 + 8},  {"\t", true, 4 * 16},       {"AB", true, 3 + 5},
            {"A B", true, 3 + 8 + 5},
        };
        for (const Case& c : cases) {
            const int advance = c.packed ? target.font->PrintfPacked(0, 0, kWhite, "%s", c.text)
                                         : target.font->Printf(0, 0, kWhite, "%s", c.text);
            EXPECT_EQ(advance, c.advance) << '"' << c.text << '"' << (c.packed ? " packed" : "");
        }
    });
}

TEST(FontTest, EveryTextLocksTheTargetOnceAndALockThatFailsDrawsNothing) {
    InChild([] {
        FontStarted started;
        Face face;
        SetUpGlyphs(face);
        auto* texture = new FormatTexture(D3DFMT_A8R8G8B8, 32, 32);
        auto* font = new LockCountingFont();
        font->SetTarget(kFontTargetTexture, texture);
        EXPECT_EQ(font->Printf(0, 0, kWhite, "%s", ""), 0);
        EXPECT_EQ(font->PrintfAA(0, 0, kWhite, "%s", ""), 0);
        EXPECT_EQ(font->locks, 2);
        EXPECT_EQ(font->unlocks, 2);
        font->refuse = true;
        EXPECT_EQ(font->Printf(0, 0, kWhite, "AB"), 0);
        EXPECT_EQ(font->DrawChar(0, 0, kWhite, 'A'), 0);
        EXPECT_EQ(font->DrawCharAA(0, 0, kWhite, 'A'), 0);
        EXPECT_EQ(font->unlocks, 2);
        EXPECT_EQ(InkCount(texture, NonZero), 0);
        font->Release();
        texture->Release();
    });
}

TEST(FontTest, ClipGlyphCutsBothRectanglesToTheTarget) {
    struct Case {
        RECT dst;
        RECT clippedDst;
        RECT clippedSrc;
        int visible;
    };
    // A 10 x 8 glyph against a 32 x 16 target.
    const Case cases[] = {
        {{4, 4, 14, 12}, {4, 4, 14, 12}, {0, 0, 10, 8}, 1},      // inside
        {{-3, 4, 7, 12}, {0, 4, 7, 12}, {3, 0, 10, 8}, 1},       // left cut
        {{4, -5, 14, 3}, {4, 0, 14, 3}, {0, 5, 10, 8}, 1},       // top cut: lower rows stay
        {{26, 12, 36, 20}, {26, 12, 32, 16}, {0, 0, 6, 4}, 1},   // right and bottom cut
        {{40, 4, 50, 12}, {40, 4, 32, 12}, {0, 0, -8, 8}, 0},    // wholly right
        {{4, 20, 14, 28}, {4, 20, 14, 16}, {0, 0, 10, -4}, 0},   // wholly below
        {{-20, 4, -10, 12}, {0, 4, -10, 12}, {20, 0, 10, 8}, 0}, // wholly left
    };
    CFont font;
    for (const Case& c : cases) {
        GlyphRect dst{c.dst.left, c.dst.top, c.dst.right, c.dst.bottom, 0, nullptr};
        GlyphRect src{0, 0, 10, 8, 4, nullptr};
        EXPECT_EQ(font.ClipGlyph(&dst, &src, 32, 16), c.visible) << RectText(c.dst);
        EXPECT_EQ(RectText(RECT{dst.left, dst.top, dst.right, dst.bottom}), RectText(c.clippedDst));
        EXPECT_EQ(RectText(RECT{src.left, src.top, src.right, src.bottom}), RectText(c.clippedSrc));
    }
}

TEST(FontTest, WritersPutTheColourInTheTargetLayout) {
    // Three pixels: a 1-bit source with pixels 0 and 2 set, or grey levels 16, 8 and 0.
    // The colour's own alpha byte is never used.
    const D3DCOLOR colour = 0x12C08040;
    std::uint8_t mono[4] = {0xA0, 0, 0, 0};
    std::uint8_t grey[4] = {16, 8, 0, 0};
    struct Case {
        const char* name;
        void (CFont::*writer)(D3DCOLOR, GlyphRect*, GlyphRect*);
        bool wide;
        bool antialiased;
        std::uint32_t expected[3];
    };
    const Case cases[] = {
        {"555", &CFont::WriteGlyph555, false, false, {0xE208, 0x1234, 0xE208}},
        {"565", &CFont::WriteGlyph565, false, false, {0xC408, 0x1234, 0xC408}},
        {"4444", &CFont::WriteGlyph4444, false, false, {0xFC84, 0x1234, 0xFC84}},
        {"8888", &CFont::WriteGlyph8888, true, false, {0xFFC08040, 0x12345678, 0xFFC08040}},
        // Every pixel of the box is replaced, level 0 too (alpha 0, the colour kept).
        {"AA4444", &CFont::WriteGlyphAA4444, false, true, {0xFC84, 0x7C84, 0x0C84}},
        {"AA8888", &CFont::WriteGlyphAA8888, true, true, {0xFFC08040, 0x7FC08040, 0x00C08040}},
    };
    CFont font;
    for (const Case& c : cases) {
        std::uint32_t wide[3] = {0x12345678, 0x12345678, 0x12345678};
        std::uint16_t narrow[3] = {0x1234, 0x1234, 0x1234};
        GlyphRect dst{0, 0, 3, 1, 12, c.wide ? static_cast<void*>(wide) : narrow};
        GlyphRect src{0, 0, 3, 1, 4, c.antialiased ? grey : mono};
        (font.*c.writer)(colour, &dst, &src);
        for (int i = 0; i < 3; ++i) {
            const std::uint32_t written = c.wide ? wide[i] : narrow[i];
            EXPECT_EQ(written, c.expected[i]) << c.name << " pixel " << i;
        }
    }
    // The alpha table: i x 255 / 16.
    EXPECT_EQ(GetFontAlpha(0), 0);
    EXPECT_EQ(GetFontAlpha(1), 15);
    EXPECT_EQ(GetFontAlpha(8), 127);
    EXPECT_EQ(GetFontAlpha(16), 255);
}

TEST(FontTest, TheAlphaFlagFollowsTheTargetsAlphaChannel) {
    InChild([] {
        d3d8_testing::ScopedAdapterProfile profile(
            graphics_test::Profile([](auto& p) { p.textureFormats.push_back(D3DFMT_X4R4G4B4); }));
        FontStarted started;
        Face face;
        CFont* font = CreateFontObject("Fake", 16, 0, 0, nullptr);
        struct Case {
            D3DFORMAT format;
            int alpha;
        };
        // X8R8G8B8 and X4R4G4B4 have no alpha channel; A1R5G5B5 has no antialiased writer.
        const Case cases[] = {{D3DFMT_A8R8G8B8, 1}, {D3DFMT_X8R8G8B8, 0}, {D3DFMT_R5G6B5, 0},
                              {D3DFMT_X1R5G5B5, 0}, {D3DFMT_A1R5G5B5, 0}, {D3DFMT_A4R4G4B4, 1},
                              {D3DFMT_X4R4G4B4, 0}};
        for (const Case& c : cases) {
            auto* texture = new FormatTexture(c.format, 16, 16);
            font->SetTarget(kFontTargetTexture, texture);
            EXPECT_EQ(font->GetAlphaFlag(), c.alpha) << c.format;
            EXPECT_EQ(font->GetTargetFormat(), c.format);
            EXPECT_EQ(texture->GetRefCount(), 2); // the font's reference
            font->SetTarget(kFontTargetBackBuffer, nullptr);
            EXPECT_EQ(texture->GetRefCount(), 1);
            texture->Release();
        }
        EXPECT_EQ(font->GetAlphaFlag(), 0);
        EXPECT_EQ(font->GetTargetFormat(), D3DFMT_X8R8G8B8);
        EXPECT_EQ(font->GetTargetWidth(), 64);
        CSurface* surface = CreatePlainSurface(16, 16, kSurfaceFullColorFormat, nullptr);
        font->SetTarget(kFontTargetSurface, surface);
        EXPECT_EQ(font->GetAlphaFlag(), 1);
        EXPECT_EQ(font->GetTargetWidth(), 16);
        font->Release(); // releases the surface it holds
        EXPECT_EQ(surface->GetRefCount(), 1);
        surface->Release();
    });
}

// A glyph whose coverage is 255 on its diagonal and 0 elsewhere: every box pixel but the
// diagonal is fully transparent.
void SetUpDiagonal(Face& face) {
    gdi_internal::RenderedGlyph glyph = gdi_testing::SolidGlyph(3, 3, 0, 10, 4, 0);
    for (int i = 0; i < 3; ++i)
        glyph.coverage[std::size_t(i) * 3 + i] = 255;
    face.State().glyphs[U'A'] = glyph;
}

TEST(FontTest, OnAlphaTexturesTheAntialiasedPassWritesTheWholeBox) {
    InChild([] {
        FontStarted started;
        Face face;
        SetUpDiagonal(face);
        {
            TextureFont target(D3DFMT_A8R8G8B8, 16);
            EXPECT_EQ(target.font->DrawCharAA(2, 0, 0x00FF8000, 'A'), 1);
            // The box starts at (2, 13 - 10): colour everywhere, alpha by coverage.
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 3; ++x) {
                    EXPECT_EQ(Texel(target.texture, 2 + x, 3 + y),
                              x == y ? 0xFFFF8000u : 0x00FF8000u)
                        << x << "," << y;
                }
            }
            EXPECT_EQ(Texel(target.texture, 5, 3), 0u); // outside the box: untouched
        }
        {
            TextureFont target(D3DFMT_A4R4G4B4, 16);
            EXPECT_EQ(target.font->PrintfAA(2, 0, 0x00FF8000, "A"), 4);
            EXPECT_EQ(Texel(target.texture, 2, 3), 0xFF80u);
            EXPECT_EQ(Texel(target.texture, 3, 3), 0x0F80u);
            EXPECT_EQ(Texel(target.texture, 5, 3), 0u);
        }
    });
}

TEST(FontTest, WithoutAnAlphaChannelTheAntialiasedOperationsDrawAsThePlainOnes) {
    InChild([] {
        // X4R4G4B4 textures too, which the default adapter does not offer.
        d3d8_testing::ScopedAdapterProfile profile(
            graphics_test::Profile([](auto& p) { p.textureFormats.push_back(D3DFMT_X4R4G4B4); }));
        FontStarted started;
        Face face;
        SetUpDiagonal(face);
        face.Glyph(U'B', 4, 6, 1, 10, 6);
        // On X8R8G8B8 and X4R4G4B4 an antialiased pass would fill each box solid.
        for (const D3DFORMAT format :
             {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_X4R4G4B4}) {
            TextureFont plain(format, 32);
            TextureFont smooth(format, 32);
            EXPECT_EQ(plain.font->Printf(1, 1, 0x00FF8040, "AB A"),
                      smooth.font->PrintfAA(1, 1, 0x00FF8040, "AB A"));
            plain.font->PrintfPacked(1, 14, 0x00FF8040, "BA");
            smooth.font->PrintfPackedAA(1, 14, 0x00FF8040, "BA");
            plain.font->DrawChar(20, 14, 0x00FF8040, 'A');
            smooth.font->DrawCharAA(20, 14, 0x00FF8040, 'A');
            EXPECT_EQ(BackupTexels(plain.texture), BackupTexels(smooth.texture)) << format;
            // The diagonal's 3 pixels per A and B's 24: no box was filled.
            EXPECT_EQ(InkCount(smooth.texture, NonZero), 3 * 4 + 24 * 2) << format;
        }
    });
}

TEST(FontTest, TheGameDrawsIntoTheBackBufferInItsColours) {
    InChild([] {
        FontStarted started;
        Face face;
        face.Glyph(U'A', 3, 4, 2, 10, 7);
        CFont* font = CreateFontObject("Fake", 18, 0, 1, nullptr);
        font->SetTarget(kFontTargetBackBuffer, nullptr);
        ASSERT_EQ(font->BeginDraw(), 1);
        // Bold: the box and the advance grow by a pixel (4 x 4 from x 2 + 2).
        EXPECT_EQ(font->Printf(2, 2, 0xFF404040, "A"), 8);
        EXPECT_EQ(font->PrintfAA(30, 2, 0xFFFFFFFF, "A"), 8);
        font->EndDraw();
        EXPECT_EQ(texture_test::BackBufferPixel(4, 5), 0x404040u);
        EXPECT_EQ(texture_test::BackBufferPixel(7, 8), 0x404040u);
        EXPECT_EQ(texture_test::BackBufferPixel(8, 5), 0u);
        EXPECT_EQ(texture_test::BackBufferPixel(32, 5), 0xFFFFFFu);
        EXPECT_EQ(texture_test::BackBufferPixel(31, 5), 0u); // no solid box around it
        // A back buffer its holder keeps locked is left to it: nothing drawn, lock kept.
        void* bits = nullptr;
        int pitch = 0;
        ASSERT_EQ(LockBackBuffer(&bits, &pitch), 1);
        ASSERT_EQ(font->BeginDraw(), 1);
        EXPECT_EQ(font->Printf(2, 30, 0xFFFFFFFF, "A"), 0);
        font->EndDraw();
        void* again = nullptr;
        EXPECT_EQ(LockBackBuffer(&again, &pitch), 1);
        EXPECT_EQ(again, nullptr); // still the holder's
        UnlockBackBuffer();
        EXPECT_EQ(texture_test::BackBufferPixel(4, 33), 0u);
    });
}

TEST(FontTest, FormattedTextIsCutAtTheBufferOnAWholeCharacter) {
    InChild([] {
        FontStarted started;
        Face face;
        SetUpGlyphs(face);
        TextureFont target(D3DFMT_A8R8G8B8);
        const std::string longText(300, 'A');
        // 255 bytes of text fit; the rest is dropped.
        EXPECT_EQ(target.font->Printf(0, 0, kWhite, "%s", longText.c_str()), 255 * 7);
        EXPECT_EQ(target.font->PrintfAA(0, 0, kWhite, "%s", longText.c_str()), 255 * 7);
        // A double-byte character across the limit goes whole.
        const std::string cut = std::string(254, 'A') + "あ";
        EXPECT_EQ(target.font->Printf(0, 0, kWhite, "%s", cut.c_str()), 254 * 7);
        // A text ending in a lone lead byte ends before it.
        EXPECT_EQ(target.font->Printf(0, 0, kWhite, "A\x82"), 7);
        EXPECT_EQ(target.font->Printf(0, 0, kWhite, "%s%s", "A", "\x82"), 7);
        // Arguments reach the antialiased forms as they reach Printf (the default glyph
        // for digits: advance 8).
        for (const D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_R5G6B5}) {
            TextureFont other(format);
            EXPECT_EQ(other.font->PrintfAA(0, 0, kWhite, "%d%c", 42, 'A'), 8 + 8 + 7);
            EXPECT_EQ(other.font->PrintfPackedAA(0, 0, kWhite, "%d%s", 4, "B"), 6 + 5);
        }
    });
}

TEST(FontTest, TheScratchBufferHoldsThreeHalvesOfTheHeightSquared) {
    InChild([] {
        FontStarted started;
        Face face;
        struct Case {
            int height;
            std::uint32_t bytes;
        };
        const Case cases[] = {{18, 4096}, {36, 4096}, {-36, 4096}, {60, 8192}, {0, 4096}};
        for (const Case& c : cases) {
            CFont* font = CreateFontObject("Fake", c.height, 0, 0, nullptr);
            EXPECT_EQ(font->GetScratchBytes(), c.bytes) << c.height;
            font->Release();
        }
    });
}

TEST(FontTest, AGlyphLargerThanTheScratchBufferIsNotDrawnButMovesThePen) {
    InChild([] {
        FontStarted started;
        Face face;
        // A tall face, so that the 80 x 80 glyph is not cut to the cell: 6400 grey bytes
        // against the 4096 of a height-18 font; its 1-bit form (12 bytes a row) fits.
        face.State().metrics.ascent = 90;
        face.State().metrics.descent = 10;
        face.Glyph(U'W', 80, 80, 0, 85, 82);
        face.Glyph(U'A', 3, 4, 2, 10, 7);
        TextureFont target(D3DFMT_A8R8G8B8, 128, 18);
        EXPECT_EQ(target.font->PrintfAA(0, 0, kWhite, "WA"), 82 + 7);
        // Only A, after W's advance: 2 + 82, top 90 - 10.
        EXPECT_EQ(RectText(InkBox(target.texture, NonZero)), RectText(RECT{84, 80, 87, 84}));
        EXPECT_EQ(target.font->Printf(0, 0, kWhite, "W"), 82);
        // The plain glyph is drawn, clipped to the texture.
        EXPECT_EQ(RectText(InkBox(target.texture, NonZero)), RectText(RECT{0, 5, 87, 85}));
    });
}

TEST(FontTest, AClipRectangleKeepsGlyphsInsideIt) {
    InChild([] {
        FontStarted started;
        Face face;
        face.Glyph(U'A', 10, 10, 0, 10, 10);
        TextureFont target(D3DFMT_A8R8G8B8, 32);
        const RECT cell{4, 4, 9, 8};
        target.font->SetClipRect(&cell);
        target.font->DrawChar(2, 0, kWhite, 'A'); // box (2, 3)-(12, 13)
        EXPECT_EQ(RectText(InkBox(target.texture, NonZero)), RectText(cell));
        target.font->SetClipRect(nullptr);
        target.font->DrawChar(20, 0, kWhite, 'A');
        EXPECT_EQ(RectText(InkBox(target.texture, NonZero, RECT{16, 0, 32, 32})),
                  RectText(RECT{20, 3, 30, 13}));
    });
}

TEST(FontTest, AFontGdiRefusesIsReportedAndDrawsNothing) {
    InChild([] {
        FontStarted started;
        Face face;
        face.State().refuseFonts = true;
        auto* texture = new FormatTexture(D3DFMT_A8R8G8B8, 32, 32);
        CFont* font = CreateFontObject("Missing", 18, 0, 1, nullptr);
        EXPECT_EQ(font->GetFontHandle(), nullptr);
        font->SetTarget(kFontTargetTexture, texture);
        EXPECT_EQ(font->BeginDraw(), 0);
        EXPECT_EQ(font->Printf(0, 0, kWhite, "AB"), 0);
        EXPECT_EQ(font->DrawCharAA(0, 0, kWhite, 'A'), 1); // locked, nothing to draw
        EXPECT_EQ(InkCount(texture, NonZero), 0);
        font->EndDraw();
        const std::string log = started.LogText();
        EXPECT_NE(log.find("エラー : フォントを作成できません [Missing] (18)"), std::string::npos)
            << log;
        EXPECT_EQ(log.find("ByteUse / Complete!"), std::string::npos) << log;
        font->Release();
        texture->Release();
        // Heights GDI does not take fail the same way.
        face.State().refuseFonts = false;
        CFont* huge = CreateFontObject("Fake", 5000, 0, 0, nullptr);
        EXPECT_EQ(huge->GetFontHandle(), nullptr);
        huge->Release();
    });
}

TEST(FontTest, CreationAsksGdiForTheGamesFontAndLogsItsLife) {
    InChild([] {
        FontStarted started;
        Face face;
        CFont* font = CreateFontObject("ＭＳ Ｐゴシック", 18, 0, 1, nullptr);
        ASSERT_EQ(face.State().requests.size(), 1u);
        EXPECT_EQ(face.State().requests[0].faceUtf8,
                  reinterpret_cast<const char*>(u8"ＭＳ Ｐゴシック"));
        EXPECT_EQ(face.State().requests[0].height, 18);
        EXPECT_FALSE(face.State().requests[0].italic);
        ASSERT_EQ(font->BeginDraw(), 1);
        EXPECT_EQ(font->GetTextMetrics().tmHeight, 16);
        EXPECT_EQ(font->GetTextMetrics().tmWeight, 1000);
        font->EndDraw();
        EXPECT_EQ(GetFontList()->GetCount(), 1);
        char line[128];
        std::snprintf(line, sizeof(line),
                      "○ CreateFont    / ID [0x%08X] / %u ByteUse / Complete!\n",
                      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(font)),
                      static_cast<unsigned>(sizeof(CFont)));
        EXPECT_NE(started.LogText().find(line), std::string::npos) << started.LogText();
        DestroyFont();
        EXPECT_EQ(GetFontList()->GetCount(), 0);
        std::snprintf(line, sizeof(line),
                      "\n============================================== Destroy Font\n"
                      "● ReleaseFont  / ID [0x%08X]\n",
                      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(font)));
        EXPECT_NE(started.LogText().find(line), std::string::npos) << started.LogText();
    });
}

} // namespace
