// The game's own archive from the programs' folder, loaded into textures as the game loads
// it, and drawn as the loading picture, the title screen and the battle view draw it. The
// frames go to <build>/tests/pictures/ for a person to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/graphics/texture_fixture.h"
#include "formats/qix.h"
#include "frame/math_table.h"
#include "graphics/texture.h"
#include "support/file_text.h"
#include "support/golden_picture.h"

namespace {

using graphics_test::InChild;
using texture_test::BackBufferPicture;
using texture_test::BackBufferPixel;
using texture_test::BackupTexels;
using texture_test::Started;

struct Key {
    std::string name;
    int width, height;
};

// The entries of the archive in their order, read from its headers.
std::vector<Key> ArchiveKeys(const std::string& bytes) {
    std::vector<Key> keys;
    std::size_t at = formats::qix::kFileHeaderBytes;
    while (at + formats::qix::kEntryHeaderBytes <= bytes.size()) {
        const auto header = formats::qix::DecodeEntryHeader(
            reinterpret_cast<const std::uint8_t*>(bytes.data() + at));
        keys.push_back(
            {std::string(formats::qix::EntryName(header)), int(header.width), int(header.height)});
        at += formats::qix::kEntryHeaderBytes + header.storedSize;
    }
    return keys;
}

// The game's program folder as the engine sees it: the test's own, with the shipped image
// folder linked into it.
struct GameFolder {
    Started started{640, 480};
    std::vector<Key> keys;
    std::map<std::string, CTexture*> textures;

    GameFolder() {
        const std::filesystem::path images = std::filesystem::path(VELKAN_PROGRAM_FOLDER) / "image";
        std::filesystem::create_directory_symlink(
            images, std::filesystem::path(started.fixture.Folder().Path()) / "image");
        const auto bytes =
            test_support::ReadFileBytes((images / "image_p.qix").string()).value_or("");
        keys = ArchiveKeys(bytes);
    }

    // Every entry, in load order, as the game asks for it: alpha format, no progress.
    void LoadAll() {
        for (const Key& key : keys) {
            textures[key.name] =
                CreateTextureFromArchive(".\\image\\image_p.qix", key.name.c_str(), 1, nullptr);
        }
    }
};

TEST(GameArchiveTest, EveryPictureLoadsAtItsSizeIntoVideoMemory) {
    InChild([] {
        GameFolder game;
        ASSERT_EQ(game.keys.size(), 127u);
        game.LoadAll();
        for (const Key& key : game.keys) {
            CTexture* texture = game.textures[key.name];
            SCOPED_TRACE(key.name);
            EXPECT_EQ(texture->IsValid(), 1);
            EXPECT_EQ(texture->GetWidth(), key.width); // nothing halved in 64 MB
            EXPECT_EQ(texture->GetHeight(), key.height);
            EXPECT_EQ(texture->GetFormat(), GetAlphaTextureFormat());
        }
        const std::string log = game.started.fixture.LogText();
        EXPECT_EQ(log.find("エラー"), std::string::npos) << log;
        EXPECT_EQ(GetTextureList()->GetCount(), 127);
    });
}

// The loading picture and the title screen: "title" drawn at its own size.
TEST(GameArchiveTest, TitleScreenShowsTheTitlePictureTexelForTexel) {
    InChild([] {
        InitializeMathTable();
        GameFolder game;
        CTexture* title = CreateTextureFromArchive(".\\image\\image_p.qix", "title", 1, nullptr);
        ASSERT_EQ(title->IsValid(), 1);
        const std::vector<std::uint32_t> texels = BackupTexels(title);

        // The loading picture.
        ClearTarget(0xFF000000);
        ASSERT_EQ(BeginScene(), 1);
        const RECT loadingSource{640, 480, 768, 512}, loadingDest{480, 430, 608, 462};
        title->DrawRotate(&loadingDest, 0, &loadingSource, 0, 0xFFFFFFFF, 1);
        EndScene();
        test_support::WritePicture("game_loading", BackBufferPicture());

        // The title: the picture's part (0, 240)-(640, 720) over the whole screen. The texel
        // offset puts the edge texels' centres on the quad's edges, so pixel x samples texel
        // (x + 0.5) x 639 / 640 (texel centres on whole numbers) with bilinear filtering.
        ClearTarget(0xFF000000);
        ASSERT_EQ(BeginScene(), 1);
        const RECT background{0, 240, 640, 720}, screen{0, 0, 640, 480};
        title->DrawRotate(&screen, 0, &background, 0, 0xFFFFFFFF, 1);
        const test_support::RgbPicture frame = BackBufferPicture();
        auto texel = [&](int x, int y) { return texels[std::size_t(y) * 1024 + x]; };
        int opaque = 0, wrong = 0;
        for (int y = 0; y < 480; ++y) {
            const double t = (y + 0.5) * 479.0 / 480.0 + 240;
            const int j = int(t);
            for (int x = 0; x < 640; ++x) {
                const double s = (x + 0.5) * 639.0 / 640.0;
                const int i = int(s);
                const std::uint32_t corners[4] = {texel(i, j), texel(i + 1, j), texel(i, j + 1),
                                                  texel(i + 1, j + 1)};
                bool solid = true;
                for (std::uint32_t c : corners)
                    solid = solid && (c >> 12) == 15;
                if (!solid) continue;
                ++opaque;
                const double fx = s - i, fy = t - j;
                const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy,
                                           fx * fy};
                const std::uint8_t* p = &frame.rgb[(std::size_t(y) * 640 + x) * 3];
                for (int channel = 0; channel < 3; ++channel) {
                    double expected = 0;
                    for (int c = 0; c < 4; ++c)
                        expected +=
                            weights[c] * double((corners[c] >> (8 - 4 * channel) & 15) * 17);
                    if (std::abs(double(p[channel]) - expected) > 2.0 && wrong++ == 0) {
                        ADD_FAILURE() << "(" << x << ", " << y << ") channel " << channel << ": "
                                      << int(p[channel]) << " not about " << expected;
                    }
                }
            }
        }
        EXPECT_GT(opaque, 640 * 480 / 2);
        // ... and the pulsing prompt at alpha 128 + 127 sin(0).
        const RECT promptSource{640, 512, 845, 560}, promptDest{116, 292, 321, 340};
        title->DrawRotate(&promptDest, 0, &promptSource, 0, 0x80FFFFFF, 1);
        EndScene();
        test_support::WritePicture("game_title", BackBufferPicture());
    });
}

// The battle view: the tile sheet's backdrop over the screen, a patch of map cells as
// diamonds turned 45 degrees, a character and an item.
TEST(GameArchiveTest, BattleViewDrawsTheMapAsSeamlessDiamonds) {
    InChild([] {
        InitializeMathTable();
        GameFolder game;
        CTexture* sheet = CreateTextureFromArchive(".\\image\\image_p.qix", "map1", 1, nullptr);
        CTexture* player =
            CreateTextureFromArchive(".\\image\\image_p.qix", "char_zaruk", 1, nullptr);
        CTexture* items = CreateTextureFromArchive(".\\image\\image_p.qix", "item_set", 1, nullptr);
        ASSERT_EQ(sheet->IsValid() + player->IsValid() + items->IsValid(), 3);

        constexpr int kCells = 14;
        const double k = 1.4142135 * 0.5;
        auto project = [&](double x, double y) {
            return std::pair<float, float>{float(x * k - y * k), float(x * k + y * k)};
        };
        const auto [px, py] = project(32 * 7 + 16, 32 * 7 + 16); // the player, mid-map
        const float cameraX = px - 320, cameraY = py - 240;
        auto drawTiles = [&] {
            for (int y = 0; y < kCells; ++y) {
                for (int x = 0; x < kCells; ++x) {
                    // Ground codes 1-7, a path (100-103) along one row of cells.
                    const int code = y == 7 ? 100 + x % 4 : 1 + (x * 3 + y * 5) % 7;
                    const float tx = float(32 * 0.7071068 * (x - y) - 16);
                    const float ty = float(32 * 0.7071068 * (x + y) - 16);
                    const RECT source{16 * (code % 100), 16 * (code / 100), 16 * (code % 100) + 16,
                                      16 * (code / 100) + 16};
                    const RECT dest{int(double(tx) - 1 - cameraX), int(double(ty) - 1 - cameraY),
                                    int(double(tx) + 33 - cameraX), int(double(ty) + 33 - cameraY)};
                    sheet->DrawRotate(&dest, 0, &source, DegreeToAngle(45), 0xFFFFFFFF, 1);
                }
            }
        };

        // Tiles alone over a colour no picture has: the diamonds meet without gaps.
        ClearTarget(0xFFFF00FF);
        ASSERT_EQ(BeginScene(), 1);
        drawTiles();
        EndScene();
        int gaps = 0;
        for (int y = 140; y < 340; ++y) {
            for (int x = 220; x < 420; ++x)
                gaps += BackBufferPixel(x, y) == 0xFF00FFu;
        }
        EXPECT_EQ(gaps, 0);

        ClearTarget(0xFF000000);
        ASSERT_EQ(BeginScene(), 1);
        const RECT backdrop{0, 0, 16, 16}, screen{0, 0, 640, 480};
        sheet->DrawRotate(&screen, 0, &backdrop, 0, 0xFFFFFFFF, 1);
        drawTiles();
        const auto [ix, iy] = project(32 * 5 + 16, 32 * 8 + 16);
        const RECT itemSource{0, 0, 16, 16};
        const RECT itemDest{int(ix - 16 - cameraX), int(iy - 16 - cameraY), int(ix + 16 - cameraX),
                            int(iy + 16 - cameraY)};
        items->DrawRotate(&itemDest, 0, &itemSource, 0, 0xFFFFFFFF, 1);
        const RECT cell{0, 32, 24, 64}; // facing row 1, first step
        const float sy = py - 16;
        const RECT playerDest{int(px - 24 - cameraX), int(sy - 32 - cameraY),
                              int(px + 24 - cameraX), int(sy + 32 - cameraY)};
        player->DrawRotate(&playerDest, 0, &cell, 0, 0xFFFFFFFF, 1);
        EndScene();
        test_support::WritePicture("game_battle", BackBufferPicture());
    });
}

} // namespace
