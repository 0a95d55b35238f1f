// Decorated text on sheets of a fake face: the layout with its tags and wraps, the phases
// over frames with the per-record delay, the drawn boxes and priorities, and the texts and
// callbacks that must be harmless.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/draw2d/font_fixture.h"

namespace {

using font_test::Face;
using font_test::FontStarted;
using graphics_test::InChild;
using sprite_test::RenderedVertices;
using texture_test::FormatTexture;

// Sheets of the letters at size 16 on the fake face: every glyph A 1, B 6, C 1 (width 8).
CFontSprite* Letters() {
    CFontBuffer* buffer = CreateFontBufferFromString("ABCDEFGH", nullptr);
    CFontSprite* sheets = CreateFontSprite(buffer, 64, 1, "Fake", 16, 0, nullptr);
    buffer->Release();
    return sheets;
}

std::vector<_FONTFXDRAWDATA*> Records(CFontFx* fx) {
    std::vector<_FONTFXDRAWDATA*> records;
    for (CListBase* item = fx->GetRecords()->GetTop(); item != nullptr; item = item->GetNext())
        records.push_back(static_cast<_FONTFXDRAWDATA*>(item));
    return records;
}

// Each record as "<character or #image>@x,y".
std::string Placed(CFontFx* fx) {
    std::string text;
    for (const _FONTFXDRAWDATA* r : Records(fx)) {
        char item[48];
        if (r->kind == kFontFxImage) {
            std::snprintf(item, sizeof(item), "#%d@%d,%d ", r->image, r->x, r->y);
        } else {
            std::snprintf(item, sizeof(item), "%s@%d,%d ", r->effect.character, r->x, r->y);
        }
        text += item;
    }
    return text;
}

std::string Phases(CFontFx* fx) {
    std::string text;
    for (const _FONTFXDRAWDATA* r : Records(fx))
        text += std::to_string(r->phase);
    return text;
}

TEST(FontFxTest, LayoutPlacesCharactersTagsAndWraps) {
    InChild([] {
        FontStarted started(320, 240);
        Face face;
        CFontSprite* sheets = Letters();
        CFontFx* fx = CreateFontFx(sheets, nullptr, nullptr, nullptr);
        const RECT image{0, 0, 24, 12};
        fx->SetImageRect(2, &image);
        struct Case {
            const char* text;
            RECT area;
            int spacingX;
            int spacingY;
            const char* placed;
        };
        const Case cases[] = {
            // A new line: area left, line height (16) + 2 down.
            {"A[n]B", {10, 20, 200, 200}, 0, 0, "A@10,20 B@10,38 "},
            // The character that crosses the right edge starts the next line.
            {"ABCD", {0, 0, 30, 200}, 0, 0, "A@0,0 B@8,0 C@16,0 D@0,16 "},
            {"ABCD", {0, 0, 30, 200}, 1, 3, "A@0,0 B@9,0 C@18,0 D@0,19 "},
            // The layout ends at the bottom edge; the last character stays where it was.
            {"ABCDEFG", {0, 0, 20, 20}, 0, 0, "A@0,0 B@8,0 C@0,16 D@8,16 E@16,16 "},
            {"A[x:5]B[y:-3]C", {0, 0, 200, 200}, 0, 0, "A@0,0 B@13,0 C@21,-3 "},
            // An image 12 high on a 16-high line sits 2 lower; the pen moves by its width.
            {"A[t:2]B", {0, 0, 200, 200}, 0, 0, "A@0,0 #2@8,2 B@32,0 "},
            // Harmless: unknown tags, images beyond the 16, tags too short for their number,
            // a tag beyond 63 bytes, a "[" without "]", a lead byte cut off by the end.
            {"A[q:1][t:16][t:-1][x]B", {0, 0, 200, 200}, 0, 0, "A@0,0 B@8,0 "},
            {"A[x:"
             "0000000000000000000000000000000000000000000000000000000000000000000000000000000000009"
             "]B",
             {0, 0, 200, 200},
             0,
             0,
             "A@0,0 B@8,0 "},
            {"AB[n", {0, 0, 200, 200}, 0, 0, "A@0,0 B@8,0 "},
            {"A\x82", {0, 0, 200, 200}, 0, 0, "A@0,0 "},
            {"", {0, 0, 200, 200}, 0, 0, ""},
        };
        for (const Case& c : cases) {
            fx->SetSpacingX(c.spacingX)->SetSpacingY(c.spacingY);
            fx->SetString(c.text, &c.area);
            EXPECT_EQ(Placed(fx), c.placed) << c.text;
        }
        // Without an area the layout fills the screen.
        fx->SetSpacingX(0)->SetSpacingY(0);
        fx->SetString(std::string(50, 'A').c_str(), nullptr);
        EXPECT_EQ(Records(fx)[38]->x, 304);
        EXPECT_EQ(Records(fx)[39]->x, 0); // 312 + 8 reaches the right edge
        EXPECT_EQ(Records(fx)[39]->y, 16);
        EXPECT_NE(started.LogText().find("○ MirelFontFx [SetString] : CharCount 50 / "),
                  std::string::npos);
        fx->Release();
    });
}

// The callbacks of the phase table: appear shows the character and ends after 2, stay after
// 1, vanish at once. Every call is noted as "<character><phase>:<elapsed>".
std::vector<std::string> g_calls;

void Note(const FontFxEffect* e, int phase) {
    g_calls.push_back(std::string(e->character) + std::to_string(phase) + ":" +
                      std::to_string(static_cast<int>(e->elapsed)));
}
int Appear(FontFxEffect* e) {
    Note(e, 0);
    e->scaleX = e->scaleY = 1.0f;
    return e->elapsed >= 2.0f;
}
int Stay(FontFxEffect* e) {
    Note(e, 1);
    return e->elapsed >= 1.0f;
}
int Vanish(FontFxEffect* e) {
    Note(e, 2);
    return 1;
}

TEST(FontFxTest, RecordsRunThroughThePhasesADelayApart) {
    InChild([] {
        FontStarted started;
        Face face;
        CFontFx* fx = CreateFontFx(Letters(), &Appear, &Stay, &Vanish);
        fx->SetString("ABC", nullptr);
        fx->SetDelay(1.0f);
        EXPECT_EQ(fx->IsAllInPhase(0), 1);
        struct Frame {
            float time;
            const char* phases;
            std::vector<std::string> calls;
        };
        // Record k runs at time - k; a negative time runs nothing.
        const Frame frames[] = {
            {0, "000", {"A0:0"}},
            {1, "000", {"A0:1", "B0:0"}},
            {2, "100", {"A0:2", "B0:1", "C0:0"}},
            {3, "210", {"A1:1", "B0:2", "C0:1"}},
            {4, "321", {"A2:1", "B1:1", "C0:2"}},
            {5, "332", {"B2:1", "C1:1"}},
            {6, "333", {"C2:1"}},
            {7, "333", {}},
        };
        for (const Frame& f : frames) {
            g_calls.clear();
            fx->SetTime(f.time)->Update();
            EXPECT_EQ(Phases(fx), f.phases) << "time " << f.time;
            EXPECT_EQ(g_calls, f.calls) << "time " << f.time;
        }
        EXPECT_EQ(fx->IsAllInPhase(3), 1);
        // The fifth record of a longer text sees time - 4 delays - its start.
        fx->SetString("ABCDE", nullptr);
        fx->SetDelay(1.5f);
        g_calls.clear();
        fx->SetTime(10.0f)->Update();
        ASSERT_EQ(g_calls.size(), 5u);
        EXPECT_EQ(g_calls[4], "E0:4");
        fx->Release();
    });
}

TEST(FontFxTest, SkippingAndResettingPhases) {
    InChild([] {
        FontStarted started;
        Face face;
        CFontFx* fx = CreateFontFx(Letters(), nullptr, nullptr, nullptr);
        EXPECT_EQ(fx->IsAllInPhase(2), 1); // no records
        fx->SetString("ABC", nullptr);
        // Missing callbacks never end a phase.
        fx->SetTime(100.0f)->Update();
        EXPECT_EQ(Phases(fx), "000");
        g_calls.clear();
        fx->FinishAppear(&Appear);
        EXPECT_EQ(Phases(fx), "111");
        EXPECT_EQ(g_calls.size(), 3u);
        fx->SkipPhase(1);
        EXPECT_EQ(Phases(fx), "222");
        Records(fx)[1]->effect.colour = 0x80FF0000;
        Records(fx)[1]->effect.angle = 123;
        EXPECT_EQ(fx->ResetAll(), 1);
        EXPECT_EQ(Phases(fx), "000");
        EXPECT_EQ(Records(fx)[1]->effect.colour, 0x80FF0000u);
        EXPECT_EQ(Records(fx)[1]->effect.angle, 0);
        EXPECT_EQ(Records(fx)[1]->effect.scaleX, 0.0f);
        EXPECT_STREQ(Records(fx)[1]->effect.character, "B");
        fx->FinishAppear(nullptr);
        EXPECT_EQ(Phases(fx), "111");
        fx->Release();
    });
}

int Grow(FontFxEffect* e) {
    e->scaleX = 2.0f;
    e->scaleY = 0.5f;
    return 0;
}

TEST(FontFxTest, DrawScalesBoxesAboutTheirCentresAtFallingPriorities) {
    InChild([] {
        FontStarted started(320, 240);
        Face face;
        CFontSprite* sheets = Letters();
        CFontFx* fx = CreateFontFx(sheets, &Grow, nullptr, nullptr);
        fx->SetString("ABC", nullptr);
        fx->SetTime(0.0f)->Update();
        Records(fx)[0]->effect.offsetX = 4.7f;
        Records(fx)[2]->phase = 3; // finished: not drawn, its priority used up all the same
        fx->Draw();
        const std::vector<SpriteVertex> vertices = RenderedVertices(sheets->GetSheetSprite(0));
        ASSERT_EQ(vertices.size(), 12u); // A and B
        // A: w 6 (B), h 16 at offset (4, 0): centre (7, 8); scaled 2 x 0.5: (1, 4)-(13, 12).
        EXPECT_FLOAT_EQ(vertices[0].x + 0.5f, 1.0f);
        EXPECT_FLOAT_EQ(vertices[0].y + 0.5f, 4.0f);
        EXPECT_FLOAT_EQ(vertices[2].x + 0.5f, 13.0f);
        EXPECT_FLOAT_EQ(vertices[2].y + 0.5f, 12.0f);
        EXPECT_FLOAT_EQ(vertices[0].z, 65535.0f / 65536.0f);
        EXPECT_FLOAT_EQ(vertices[6].z, 65532.0f / 65536.0f);
        // B at (8, 0): scaled about (11, 8) to (5, 4)-(17, 12), moved by its position.
        EXPECT_FLOAT_EQ(vertices[6].x + 0.5f, 5.0f);
        EXPECT_FLOAT_EQ(vertices[8].x + 0.5f, 17.0f);
        fx->Release();
    });
}

CFontFx* g_fx = nullptr;
int ClearTheText(FontFxEffect*) {
    g_fx->ClearString();
    return 1;
}
int ReplaceTheText(FontFxEffect*) {
    g_fx->SetString("XYZW", nullptr);
    return 1;
}
// The owner lets go of its only reference (once) while the text runs.
int ReleaseTheOwner(FontFxEffect*) {
    if (g_fx != nullptr) g_fx->Release();
    g_fx = nullptr;
    return 1;
}

TEST(FontFxTest, CallbacksThatEndTheTextAndMissingImagesAreHarmless) {
    InChild([] {
        FontStarted started;
        Face face;
        CFontSprite* sheets = Letters();
        for (FontFxCallback callback : {&ClearTheText, &ReplaceTheText}) {
            g_fx = CreateFontFx(sheets, callback, nullptr, nullptr);
            g_fx->SetString("ABC", nullptr);
            g_fx->SetTime(5.0f)->Update();
            g_fx->Draw();
            EXPECT_EQ(g_fx->IsAllInPhase(0), 1); // the new records, untouched
            g_fx->Release();
        }
        g_fx = CreateFontFx(sheets, &ReleaseTheOwner, nullptr, nullptr);
        g_fx->SetString("ABC", nullptr);
        EXPECT_EQ(GetFontFxList()->GetCount(), 1);
        CFontFx* owner = g_fx;
        owner->Update(); // ends with the object
        EXPECT_EQ(GetFontFxList()->GetCount(), 0);
        // Images without an image sprite: laid out, drawn as nothing.
        CFontFx* fx = CreateFontFx(sheets, &Grow, nullptr, nullptr);
        const RECT image{0, 0, 8, 8};
        fx->SetImageRect(0, &image);
        fx->SetString("A[t:0]B", nullptr);
        fx->Update();
        fx->Draw();
        fx->Render();
        fx->SetClipRect(nullptr);
        EXPECT_EQ(fx->GetRecordCount(), 3);
        // With one, an image becomes a quad of its own sprite.
        auto* picture = new FormatTexture(D3DFMT_A8R8G8B8, 16, 16, true);
        fx->SetImageTexture(picture);
        fx->Draw();
        EXPECT_EQ(fx->GetImageSprite()->GetCount(), 2u);
        fx->SetImageTexture(nullptr);
        EXPECT_EQ(fx->GetImageSprite(), nullptr);
        picture->Release();
        fx->Release();
    });
}

TEST(FontFxTest, TheModuleReleasesItsObjectsAndTheirFonts) {
    InChild([] {
        FontStarted started;
        Face face;
        CFontSprite* sheets = Letters();
        CFontFx* fx = CreateFontFx(sheets, &Appear, nullptr, nullptr);
        EXPECT_EQ(sheets->GetRefCount(), 2);
        char line[160];
        std::snprintf(line, sizeof(line),
                      "○ Create MirelFontFx / ID [0x%08X] / FunctionAddress [0x%08X] [0x%08X] "
                      "[0x%08X] / UseMemory %dByte\n",
                      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(fx)),
                      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&Appear)), 0u, 0u,
                      static_cast<int>(sizeof(CFontFx)));
        EXPECT_NE(started.LogText().find(line), std::string::npos) << started.LogText();
        EXPECT_NE(started.LogText().find(
                      "\n============================================== Initialize FontFx\n"),
                  std::string::npos);
        DestroyFontFx();
        EXPECT_EQ(GetFontFxList()->GetCount(), 0);
        EXPECT_EQ(sheets->GetRefCount(), 1);
        EXPECT_NE(started.LogText().find(
                      "\n============================================== Destroy FontFx\n"
                      "● Release MirelFontFx / ID ["),
                  std::string::npos);
    });
}

} // namespace
