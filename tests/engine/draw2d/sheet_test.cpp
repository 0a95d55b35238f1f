// CSheet: the tile grid and its log, the grid's limit, what the transformed draws make of
// the vertices, clipping, the draw calls, failed images and tiles, and the sheet module.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/draw2d/batch2d_fixture.h"
#include "platform/d3dx8/image_writers.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace {

using batch2d_test::BatchesStarted;
using batch2d_test::VerticesOf;
using graphics_test::CallTexts;
using graphics_test::InChild;

// A BMP file of width x height pixels in a colour ramp.
std::string ImageFile(const test_support::TempDir& dir, int width, int height) {
    // Red holds x and green holds y, each cut to 8 bits, with blue fixed at 0x40 and alpha full.
    // The ramp therefore repeats every 256 pixels: pixel (300, 20) becomes 0xFF2C1440, since 300 &
    // 0xFF is 44.
    image_test::Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.pixels.push_back(0xFF000000u | std::uint32_t(x & 0xFF) << 16 |
                                     std::uint32_t(y & 0xFF) << 8 | 0x40);
        }
    }
    // The name depends on the size alone, so two calls with the same size and folder write the
    // same path. The content also depends on the size alone, so the second write changes nothing.
    const std::string path =
        dir.File("sheet_" + std::to_string(width) + "x" + std::to_string(height) + ".bmp");
    // EXPECT rather than ASSERT: a fatal gtest assertion returns without a value, which does not
    // compile in a function returning a string.
    EXPECT_TRUE(test_support::WriteFileBytes(path, image_test::MakeBmp(picture, {})));
    return path;
}

// Every vertex of every recorded draw of the tiles (52-byte vertices).
std::vector<SpriteVertex> DrawnVertices(const d3d8_testing::CallRecorder& recorder) {
    std::vector<SpriteVertex> vertices;
    for (const d3d8_testing::RecordedCall& call : recorder.CallsNamed("DrawPrimitiveUP")) {
        // args[3] is the vertex stride. An effect pass draws its own quads of 20-byte vertices
        // through the same call, and reading those as SpriteVertex would give garbage. The size
        // test comes first so that args[3] is not read past the end.
        if (call.args.size() < 4 || call.args[3] != sizeof(SpriteVertex)) continue;
        for (const SpriteVertex& v : VerticesOf<SpriteVertex>(call))
            vertices.push_back(v);
    }
    return vertices;
}

// The limits start inverted so that the first vertex replaces all four. With no vertices they stay
// at 1e9 and -1e9, which no expected rectangle here matches, so a draw that recorded nothing fails
// the comparison. The member order matters, as the cases below fill it by position: left, top,
// right, bottom.
struct Bounds {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};

Bounds BoundsOf(const std::vector<SpriteVertex>& vertices) {
    Bounds b;
    for (const SpriteVertex& v : vertices) {
        b.left = std::min(b.left, v.x);
        b.top = std::min(b.top, v.y);
        b.right = std::max(b.right, v.x);
        b.bottom = std::max(b.bottom, v.y);
    }
    return b;
}

// Columns = width / 256 + 1 and rows = height / 256 + 1 (an exact multiple adds a tile of
// size 0), logged row by row; at most 16 a side, so a wider image shows its first 4096.
TEST(SheetTest, TheImageIsCutIntoAGridOfTiles) {
    InChild([] {
        BatchesStarted started;
        test_support::TempDir dir;
        struct Tile {
            int x, y, width, height;
        };
        struct Case {
            int width, height, columns, rows;
            std::vector<Tile> tiles; // row by row
        };
        // For 640 x 480 the last column is 640 - 512 = 128 wide and the last row 480 - 256 = 224
        // high. 512 x 256 divides exactly both ways, so its third column has width 0 and its
        // second row height 0.
        const Case cases[] = {
            {640,
             480,
             3,
             2,
             {{0, 0, 256, 256},
              {256, 0, 256, 256},
              {512, 0, 128, 256},
              {0, 256, 256, 224},
              {256, 256, 256, 224},
              {512, 256, 128, 224}}},
            {512,
             256,
             3,
             2,
             {{0, 0, 256, 256},
              {256, 0, 256, 256},
              {512, 0, 0, 256},
              {0, 256, 256, 0},
              {256, 256, 256, 0},
              {512, 256, 0, 0}}},
            {10, 3, 1, 1, {{0, 0, 10, 3}}},
        };
        for (const Case& c : cases) {
            // The log keeps growing from case to case, so its length is noted first and only the
            // text added by this creation is searched.
            const std::size_t logged = started.LogText().size();
            CSheet* sheet = CreateSheetFromFile(ImageFile(dir, c.width, c.height).c_str(), 0, 0);
            EXPECT_EQ(sheet->GetImageWidth(), c.width);
            EXPECT_EQ(sheet->GetImageHeight(), c.height);
            // Fatal, because the loop below turns an index into a column and row with these
            // counts, and GetTile gives null outside the grid.
            ASSERT_EQ(sheet->GetColumns(), c.columns);
            ASSERT_EQ(sheet->GetRows(), c.rows);
            const std::string log = started.LogText().substr(logged);
            char id[64];
            // The logged ID is the sheet's own address in eight hex digits. Going through
            // uintptr_t lets the cast to unsigned compile where pointers are wider than 32 bits,
            // keeping the low bits. Finding it at position 0 means that nothing is logged ahead of
            // it.
            std::snprintf(id, sizeof(id), "○ CreateSheet / ID [0x%08X] / {\n\t",
                          static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(sheet)));
            EXPECT_EQ(log.find(id), 0u);
            std::size_t at = log.find("} Create Sheet Data {\n");
            EXPECT_NE(at, std::string::npos);
            int total = 0;
            for (std::size_t i = 0; i < c.tiles.size(); ++i) {
                const Tile& expected = c.tiles[i];
                // Row by row order: in the 640 x 480 case i = 4 gives column 4 % 3 = 1 and row 4 /
                // 3 = 1, the tile at (256, 256).
                const SheetTile* tile = sheet->GetTile(int(i) % c.columns, int(i) / c.columns);
                ASSERT_NE(tile, nullptr);
                EXPECT_EQ(tile->x, expected.x) << i;
                EXPECT_EQ(tile->y, expected.y) << i;
                EXPECT_EQ(tile->width, expected.width) << i;
                EXPECT_EQ(tile->height, expected.height) << i;
                // This holds for tiles of size 0 as well: they still own a texture, and its memory
                // counts in the total.
                ASSERT_NE(tile->texture, nullptr);
                EXPECT_EQ(tile->texture->GetFormat(), D3DFMT_A1R5G5B5);
                total += tile->texture->GetMemorySize();
                char line[80];
                std::snprintf(line, sizeof(line), "\tSheetNo.%02d : (%d, %d) - (%d, %d)\n", int(i),
                              expected.x, expected.y, expected.width, expected.height);
                // Each search starts where the last line was found, so the tile lines must appear
                // in grid order. A missing line sets the position to npos, after which the later
                // searches fail too.
                const std::size_t found = log.find(line, at);
                EXPECT_NE(found, std::string::npos) << line;
                at = found;
            }
            EXPECT_EQ(sheet->GetTile(c.columns, 0), nullptr);
            char closing[64];
            // The bytes of all the textures and of the CSheet object are added first and divided
            // once, so the fraction is dropped from the sum and not from each tile.
            std::snprintf(closing, sizeof(closing), "} %d KBytesUse / Complete!\n",
                          int((total + sizeof(CSheet)) / 1024));
            EXPECT_NE(log.find(closing, at), std::string::npos) << closing;
            sheet->Release();
        }

        // 4100 pixels would need 17 columns: the grid stops at 16, the image's first 4096.
        CSheet* wide = CreateSheetFromFile(ImageFile(dir, 4100, 2).c_str(), 0, 1);
        // 4100 / 256 + 1 is 17, one over the limit. The last tile kept starts at 15 * 256 = 3840
        // and ends at 4096, leaving the final 4 pixels outside the grid.
        EXPECT_EQ(wide->GetColumns(), kSheetMaxTiles);
        EXPECT_EQ(wide->GetRows(), 1);
        EXPECT_EQ(wide->GetTile(15, 0)->x, 3840);
        EXPECT_EQ(wide->GetTile(15, 0)->width, 256);
        EXPECT_EQ(wide->GetTile(0, 0)->texture->GetFormat(), D3DFMT_A4R4G4B4);
        EXPECT_EQ(wide->GetTile(16, 0), nullptr);
        wide->Release();
        // Every sheet made above has been released by now, and each release must also have taken
        // its sheet off the list.
        EXPECT_EQ(GetSheetList()->GetCount(), 0);
        EXPECT_NE(started.LogText().find("● ReleaseSheet / ID [0x"), std::string::npos);
    });
}

// The tiles' quads: (x + tile.x, y + tile.y) to that plus the tile's size, u and v inside
// the tile's edges by the texel offset over the texture's 256, z = priority / 65536, rhw 1,
// the colour on every corner; DrawAt adds the screen offset.
TEST(SheetTest, DrawAtPlacesEveryTile) {
    InChild([] {
        BatchesStarted started(640, 480);
        test_support::TempDir dir;
        // 300 pixels give 300 / 256 + 1 = 2 columns, the second 300 - 256 = 44 wide, and 20 pixels
        // give a single row.
        CSheet* sheet = CreateSheetFromFile(ImageFile(dir, 300, 20).c_str(), 0, 0);
        ASSERT_EQ(sheet->GetColumns(), 2);
        d3d8_testing::CallRecorder recorder;
        sheet->DrawAt(10, 30, 16384, 0x80FF8040, 1);
        const auto draws = recorder.CallsNamed("DrawPrimitiveUP");
        ASSERT_EQ(draws.size(), 2u); // one per tile; each a triangle list of 2
        for (int tile = 0; tile < 2; ++tile) {
            EXPECT_EQ(draws[tile].args[0], std::uint64_t(D3DPT_TRIANGLELIST));
            EXPECT_EQ(draws[tile].args[1], 2u);
            const auto v = VerticesOf<SpriteVertex>(draws[tile]);
            ASSERT_EQ(v.size(), 6u);
            // The screen offset is -0.5: the first tile starts at 10 - 0.5 and the second at 10 +
            // 256 - 0.5.
            const float left = tile == 0 ? 9.5f : 265.5f;
            const float width = tile == 0 ? 256.0f : 44.0f;
            const Bounds b = BoundsOf(v);
            EXPECT_FLOAT_EQ(b.left, left) << tile;
            EXPECT_FLOAT_EQ(b.right, left + width) << tile;
            EXPECT_FLOAT_EQ(b.top, 29.5f) << tile;
            EXPECT_FLOAT_EQ(b.bottom, 49.5f) << tile;
            for (const SpriteVertex& p : v) {
                EXPECT_EQ(p.z, 0.25f);
                EXPECT_EQ(p.rhw, 1.0f);
                EXPECT_EQ(p.colour, 0x80FF8040u);
                // The exact comparison works because 9.5, 265.5 and 29.5 have exact float values.
                // A vertex not on the left edge is taken as the right one, where the narrow tile
                // ends at 43.5 / 256: u is measured against the whole texture, not the tile's
                // width.
                const float u = p.x == left ? 0.5f / 256 : (width - 0.5f) / 256;
                const float vv = p.y == 29.5f ? 0.5f / 256 : 19.5f / 256;
                EXPECT_FLOAT_EQ(p.tex[0].u, u) << tile << " " << p.x;
                EXPECT_FLOAT_EQ(p.tex[0].v, vv) << tile << " " << p.y;
                EXPECT_EQ(p.tex[1].u, 0.0f);
            }
        }
        // Draw alone draws the vertices as built: no offset.
        sheet->BuildVertices(0, 0, 0, 0xFFFFFFFF);
        // Drops the DrawAt calls recorded above, so the bounds come from this Draw alone.
        recorder.Clear();
        sheet->Draw(1);
        EXPECT_FLOAT_EQ(BoundsOf(DrawnVertices(recorder)).left, 0.0f);
        sheet->Release();
    });
}

// Scale 2 doubles the image about its centre; a quarter turn turns it clockwise about
// (x + centreX, y + centreY); both add the screen offset.
TEST(SheetTest, TurnedAndScaledDrawsMoveEveryVertex) {
    InChild([] {
        BatchesStarted started(640, 480);
        test_support::TempDir dir;
        CSheet* sheet = CreateSheetFromFile(ImageFile(dir, 40, 20).c_str(), 0, 0);
        struct Case {
            const char* name;
            // A plain function pointer is enough, since the lambdas below capture nothing and take
            // the sheet as an argument.
            void (*draw)(CSheet*);
            Bounds expected;
        };
        // A full turn is 65536, y grows downwards and every edge ends 0.5 lower. Scale 2 keeps the
        // centre (120, 110) and makes 40 x 20 into 80 x 40, so x runs from 80 to 160. The quarter
        // turn about (100, 100) sends (dx, dy) to (-dy, dx), giving x 80 to 100 and y 100 to 140.
        // The half turn about the centre lands on the same rectangle. The last case halves to 20 x
        // 10 and swaps the sides: x 115 to 125, y 100 to 120.
        const Case cases[] = {
            {"scale 2",
             [](CSheet* s) { s->DrawScale(100, 100, 0, 2.0f, 0xFFFFFFFF, 1); },
             {79.5f, 89.5f, 159.5f, 129.5f}},
            {"quarter turn",
             [](CSheet* s) { s->DrawRotate(100, 100, 0, 16384, 0, 0, 0xFFFFFFFF, 1); },
             {79.5f, 99.5f, 99.5f, 139.5f}},
            {"half turn about the centre",
             [](CSheet* s) { s->DrawRotate(100, 100, 0, 32768, 20, 10, 0xFFFFFFFF, 1); },
             {99.5f, 99.5f, 139.5f, 119.5f}},
            {"quarter turn and scale 0.5",
             [](CSheet* s) { s->DrawRotateScale(100, 100, 0, 16384, 0.5f, 20, 10, 0xFFFFFFFF, 1); },
             {114.5f, 99.5f, 124.5f, 119.5f}},
        };
        for (const Case& c : cases) {
            // A new recorder for each case keeps the earlier draws out of its bounds.
            d3d8_testing::CallRecorder recorder;
            c.draw(sheet);
            const Bounds b = BoundsOf(DrawnVertices(recorder));
            // The tolerance absorbs the float rounding of the turn and the scale.
            EXPECT_NEAR(b.left, c.expected.left, 1e-3f) << c.name;
            EXPECT_NEAR(b.top, c.expected.top, 1e-3f) << c.name;
            EXPECT_NEAR(b.right, c.expected.right, 1e-3f) << c.name;
            EXPECT_NEAR(b.bottom, c.expected.bottom, 1e-3f) << c.name;
        }
        // The quarter turn sends the image's top-left corner to the centre and its top-right
        // corner below it.
        d3d8_testing::CallRecorder recorder;
        sheet->DrawRotate(100, 100, 0, 16384, 0, 0, 0xFFFFFFFF, 1);
        // Bounds alone cannot tell a turn from a mirrored image, so the texture coordinates of one
        // corner are checked. The flag makes the test fail if no vertex is found there.
        bool belowCentre = false;
        for (const SpriteVertex& v : DrawnVertices(recorder)) {
            // The top-right corner is (40, 0) from the centre of the turn. It goes to (0, 40), so
            // to (100, 140), less the offset.
            if (std::abs(v.x - 99.5f) < 1e-3f && std::abs(v.y - 139.5f) < 1e-3f) {
                EXPECT_FLOAT_EQ(v.tex[0].u, 39.5f / 256);
                EXPECT_FLOAT_EQ(v.tex[0].v, 0.5f / 256);
                belowCentre = true;
            }
        }
        EXPECT_TRUE(belowCentre);
        sheet->Release();
    });
}

// With a clipping rectangle every vertex drawn lies inside it, turned or not; without one
// the viewport clips.
TEST(SheetTest, ClippingKeepsTheTilesInsideTheRectangle) {
    InChild([] {
        BatchesStarted started(640, 480);
        test_support::TempDir dir;
        CSheet* sheet = CreateSheetFromFile(ImageFile(dir, 300, 200).c_str(), 0, 0);
        const RECT clip{0, 0, 100, 100};
        sheet->SetClipRect(&clip);
        // 5000 is about 27 degrees, where the tile edges cross the rectangle at a slant; the other
        // two angles keep them parallel to its sides.
        for (const int angle : {0, 5000, 16384}) {
            d3d8_testing::CallRecorder recorder;
            // The turn is about (100, 50). Unturned, the image runs from -50 to 250 across and -50
            // to 150 down, past the rectangle on all four sides, so there is something to cut.
            sheet->DrawRotate(-50, -50, 0, angle, 150, 100, 0xFFFFFFFF, 1);
            const auto vertices = DrawnVertices(recorder);
            // Without this, a draw that clipped everything away would pass the loop below.
            EXPECT_FALSE(vertices.empty()) << angle;
            for (const SpriteVertex& v : vertices) {
                EXPECT_TRUE(v.x >= 0 && v.x <= 100 && v.y >= 0 && v.y <= 100)
                    << angle << ": " << v.x << "," << v.y;
            }
        }
        sheet->SetClipRect(nullptr);
        const RECT viewport{10, 20, 60, 70};
        SetViewport(&viewport);
        d3d8_testing::CallRecorder recorder;
        sheet->DrawAt(0, 0, 0, 0xFFFFFFFF, 1);
        // The image covers the whole viewport, so the bounds must equal it exactly: the cut edges
        // lie on whole pixels, without the half-pixel offset.
        const Bounds b = BoundsOf(DrawnVertices(recorder));
        EXPECT_FLOAT_EQ(b.left, 10);
        EXPECT_FLOAT_EQ(b.top, 20);
        EXPECT_FLOAT_EQ(b.right, 60);
        EXPECT_FLOAT_EQ(b.bottom, 70);
        sheet->Release();
    });
}

// Draw switches stages 1-3 off, sets the 52-byte format and the tile's texture before each
// tile; Sub goes inside the effect pass. A sheet whose image failed has no tile; a tile
// whose texture failed is skipped rather than drawn white.
TEST(SheetTest, DrawCallsAndFailedImagesAndTiles) {
    InChild([] {
        BatchesStarted started(640, 480);
        test_support::TempDir dir;
        const std::string file = ImageFile(dir, 300, 20);
        CSheet* sheet = CreateSheetFromFile(file.c_str(), 0, 0);
        // Stages 1-3 are first put in another state, so that switching them off is a real change.
        // This happens before the recorder exists, which keeps these calls out of the expected
        // list.
        for (DWORD stage = 1; stage < 4; ++stage) {
            SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
            SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        }
        {
            d3d8_testing::CallRecorder recorder;
            sheet->DrawAt(0, 0, 0, 0xFFFFFFFF, 3);
            // Texture stage calls read stage, state, value: states 1 and 4 are the colour and
            // alpha operations, and value 1 disables them. Format 68 is a transformed position
            // with a colour, 20 bytes; 1092 adds four texture coordinate pairs, 52 bytes. The two
            // triangle fans (type 6) belong to the effect pass and must enclose both tile lists
            // (type 4). The tile format appears once, ahead of the first tile.
            EXPECT_EQ(
                CallTexts(recorder, {"SetTextureStageState", "SetVertexShader", "DrawPrimitiveUP"}),
                (std::vector<std::string>{
                    "SetTextureStageState(1,1,1)", "SetTextureStageState(1,4,1)",
                    "SetTextureStageState(2,1,1)", "SetTextureStageState(2,4,1)",
                    "SetTextureStageState(3,1,1)", "SetTextureStageState(3,4,1)",
                    "SetVertexShader(68)", "DrawPrimitiveUP(6,2,1,20)", "SetVertexShader(1092)",
                    "DrawPrimitiveUP(4,2,1,52)", "DrawPrimitiveUP(4,2,1,52)", "SetVertexShader(68)",
                    "DrawPrimitiveUP(6,2,1,20)"}));
            // Each tile's texture in turn, none again after the pass.
            const auto textures = CallTexts(recorder, {"SetTexture"});
            // Fatal, because end() - 3 below is only valid with at least three entries. Only the
            // last three are compared, so earlier texture calls are left open.
            ASSERT_GE(textures.size(), 3u);
            EXPECT_EQ(std::vector<std::string>(textures.end() - 3, textures.end()),
                      (std::vector<std::string>{"SetTexture(0,1)", "SetTexture(0,1)",
                                                "SetTexture(0,0)"}));
        }
        sheet->Release();

        // Creation still returns a sheet when the file does not exist, and it must be released
        // like any other.
        CSheet* missing = CreateSheetFromFile(dir.File("none.bmp").c_str(), 0, 0);
        EXPECT_EQ(missing->GetColumns(), 0);
        EXPECT_EQ(missing->GetRows(), 0);
        // With no textures the total is the object alone, and the closing line must follow the
        // header directly, with no tile line between.
        const std::string closing =
            "} " + std::to_string(sizeof(CSheet) / 1024) + " KBytesUse / Complete!\n";
        EXPECT_NE(started.LogText().find("} Create Sheet Data {\n" + closing), std::string::npos);
        {
            d3d8_testing::CallRecorder recorder;
            missing->DrawAt(0, 0, 0, 0xFFFFFFFF, 1);
            EXPECT_TRUE(recorder.CallsNamed("DrawPrimitiveUP").empty());
        }
        missing->Release();

        // The second tile's video texture cannot be made.
        d3d8_testing::FailCreation(GetDevice(), d3d8_testing::CreationKind::kDefaultPoolTexture, 1);
        CSheet* holed = CreateSheetFromFile(file.c_str(), 0, 0);
        ASSERT_EQ(holed->GetColumns(), 2);
        // The tile keeps a texture object that reports itself invalid, so the grid still has two
        // columns and the pointer can be followed.
        EXPECT_EQ(holed->GetTile(1, 0)->texture->IsValid(), 0);
        {
            d3d8_testing::CallRecorder recorder;
            holed->DrawAt(0, 0, 0, 0xFFFFFFFF, 1);
            EXPECT_EQ(recorder.CallsNamed("DrawPrimitiveUP").size(), 1u);
        }
        holed->Release();
    });
}

// Neither sheet is released by hand here. DestroySheet does it, so the two pointers must not be
// used after that call.
TEST(SheetTest, ModuleReleasesItsSheets) {
    InChild([] {
        BatchesStarted started;
        test_support::TempDir dir;
        CSheet* first = CreateSheetFromFile(ImageFile(dir, 8, 8).c_str(), 0, 0);
        CSheet* second = CreateSheetFromFile(ImageFile(dir, 8, 8).c_str(), 0, 0);
        // The newest sheet is at the top of the list.
        EXPECT_EQ(GetSheetList()->GetTop(), second);
        // The tile holds the only reference to its texture, even though both sheets come from the
        // same file path.
        EXPECT_EQ(first->GetTile(0, 0)->texture->GetRefCount(), 1);
        const std::string before = started.LogText();
        EXPECT_EQ(before.find("Initialize Sheet"), std::string::npos); // its start logs nothing
        DestroySheet();
        EXPECT_EQ(GetSheetList()->GetCount(), 0);
        EXPECT_NE(started.LogText().find(
                      "\n============================================== Destroy Sheet\n"),
                  std::string::npos);
    });
}

} // namespace
