// The front scenes drawn by the real device from the game's own pictures, fonts and tables
// (the programs' folder): one frame of each scene through the main loop, written as a PNG
// under <build>/tests/pictures/ for a person to look at, and checked where it must show
// something: the pictures' pixels where they are drawn, the texts' pixels where they are.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "draw2d/font.h"
#include "draw2d/font_sprite.h"
#include "draw2d/sprite.h"
#include "engine/graphics/texture_fixture.h"
#include "game/data_tables.h"
#include "game/save_tables.h"
#include "game/state.h"
#include "game/states.h"
#include "support/golden_picture.h"

namespace {

using graphics_test::InChild;
using texture_test::BackBufferPicture;
using texture_test::BackBufferPixel;

// The device, the 2D modules, the game's pictures and fonts loaded by its first frame, and
// its shipped tables read as the main menu reads them.
struct FrontScenes {
    texture_test::Started started{640, 480};
    explicit FrontScenes() {
        EXPECT_EQ(InitializeSprite(), 1);
        EXPECT_EQ(InitializeFont(), 1);
        EXPECT_EQ(InitializeFontSprite(), 1);
        game.Reset();
        for (const char* folder : {"image", "data"}) {
            std::filesystem::create_directory_symlink(
                std::filesystem::path(VELKAN_PROGRAM_FOLDER) / folder,
                std::filesystem::path(started.fixture.Folder().Path()) / folder);
        }
        PrepareResourceState prepare;
        EXPECT_EQ(prepare.Run(), kStateMainLoop);
    }
    ~FrontScenes() {
        game.Reset();
        DestroyFontSprite();
        DestroyFont();
        DestroySprite();
    }
    // One main-loop frame of the scene as `setUp` leaves the state; the picture it drew.
    test_support::RgbPicture Frame(const std::function<void()>& setUp) {
        setUp();
        MainLoopState frame;
        frame.Run();
        return BackBufferPicture();
    }
};

// The share of pixels in the rectangle that differ from black.
double LitShare(const test_support::RgbPicture& picture, int left, int top, int right, int bottom) {
    int lit = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint8_t* p = &picture.rgb[(std::size_t(y) * picture.width + x) * 3];
            if (p[0] + p[1] + p[2] > 24) ++lit;
        }
    }
    return double(lit) / double((right - left) * (bottom - top));
}

// The share of near-white pixels (text) in the rectangle.
double WhiteShare(const test_support::RgbPicture& picture, int left, int top, int right,
                  int bottom) {
    int white = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint8_t* p = &picture.rgb[(std::size_t(y) * picture.width + x) * 3];
            if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++white;
        }
    }
    return double(white) / double((right - left) * (bottom - top));
}

TEST(FrontPicturesTest, EachFrontSceneShowsItsPicturesAndTexts) {
    InChild([] {
        FrontScenes scenes;
        ASSERT_EQ(scenes.started.fixture.LogText().find("rror"), std::string::npos)
            << scenes.started.fixture.LogText();

        const auto opening = scenes.Frame([] {
            game.scene = kSceneOpening;
            game.openingStep = 1;
            game.openingAlpha = 255;
        });
        test_support::WritePicture("front_opening", opening);
        EXPECT_GT(LitShare(opening, 160, 120, 480, 360), 0.5);
        EXPECT_EQ(LitShare(opening, 0, 0, 640, 110), 0.0) << "black around the picture";

        const auto title = scenes.Frame([] {
            game.scene = kSceneTitle;
            game.frameCounter = 150; // the prompt near its brightest
        });
        test_support::WritePicture("front_title", title);
        EXPECT_GT(LitShare(title, 0, 0, 640, 480), 0.5);

        // The main menu with the shipped saves and tables, read by its load request.
        const auto menu = scenes.Frame([] {
            game.scene = kSceneMainMenu;
            game.loadRequest = 1;
        });
        test_support::WritePicture("front_main_menu", menu);
        EXPECT_EQ(game.loadRequest, 0);
        EXPECT_EQ(game.characterUnlocked[0], 1) << "the new player's saves were read";
        EXPECT_GT(LitShare(menu, 0, 0, 640, 480), 0.8);
        EXPECT_GT(WhiteShare(menu, 206, 96, 440, 150), 0.03) << "the help text";

        const auto equipment = scenes.Frame([] {
            game.scene = kSceneEquipment;
            game.menuRow = 1;
            game.equipMode = 1;
            game.cursorX = 0;
            game.cursorY = 0;
        });
        test_support::WritePicture("front_equipment", equipment);
        EXPECT_GT(WhiteShare(equipment, 32, 108, 200, 130), 0.03) << "the character's name";
        EXPECT_GT(WhiteShare(equipment, 32, 256, 280, 370), 0.02) << "the card's description";
        EXPECT_GT(LitShare(equipment, 320, 96, 368, 160), 0.3) << "the first card";

        const auto characters = scenes.Frame([] {
            game.scene = kSceneEquipment;
            game.menuRow = 0;
            game.equipMode = 0;
        });
        test_support::WritePicture("front_equipment_characters", characters);
        EXPECT_GT(WhiteShare(characters, 32, 400, 250, 452), 0.03) << "the figures";

        const auto sortie = scenes.Frame([] {
            game.scene = kSceneSortie;
            game.menuRow = 1;
            game.cursorX = 1;
            game.cursorY = 0;
            for (int s = 0; s < 12; ++s)
                game.stageOpen[s] = 1;
            game.clearRecord[0][0] = 1;
        });
        test_support::WritePicture("front_sortie", sortie);
        EXPECT_GT(WhiteShare(sortie, 172, 88, 230, 108), 0.03) << "Hard";
        EXPECT_GT(LitShare(sortie, 52, 180, 84, 212), 0.3) << "stage 1";

        const auto ending = scenes.Frame([] {
            game.scene = kSceneEnding;
            game.endingStep = 0;
            game.endingTimer = 500;
            game.endingAlpha[0] = 255;
        });
        test_support::WritePicture("front_ending", ending);
        EXPECT_GT(LitShare(ending, 0, 0, 640, 480), 0.5);
        EXPECT_NE(BackBufferPixel(320, 240), 0u);
    });
}

} // namespace
