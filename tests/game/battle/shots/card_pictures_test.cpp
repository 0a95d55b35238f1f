// A battle frame of the game's own stage 1 per character, drawn by the real device with the
// shipped pictures, with the character's two strongest cards in flight: the stage loaded
// by the main loop, the generator seeded, the cards fired by scripted keys, the last frame
// drawn by the main loop. Each picture is compared with its golden
// (tests/golden/cards_<name>.png) and written under <build>/tests/pictures/.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/texture_fixture.h"
#include "game/battle/battle.h"
#include "game/data_tables.h"
#include "game/random.h"
#include "game/state.h"
#include "game/states.h"
#include "support/golden_picture.h"
#include "../picture_fixture.h"
#include "win32/win32_kernel.h"

namespace {

constexpr unsigned kSeed = 15118;
constexpr int kIdleFrames = 12; // the stage load, then past the battle's first ten frames

// A run of frames with these controls down (pressed in the run's first frame).
struct KeyRun {
    int frames;
    std::vector<int> keys;
};

struct CardPicture {
    const char* name;
    int character;
    int card1;
    int card2;
    std::vector<KeyRun> script;
    std::vector<int> inFlight; // ids that must be in the table when the frame is drawn
};

int CountLiving(int id) {
    int count = 0;
    for (int i = 0; i < game.objectCount; ++i) {
        const BattleObject& object = game.objects[i];
        count += object.alive == 1 && object.type == kObjectShot && object.id == id;
    }
    return count;
}

// The ids of the shots in the table, for a failure's message.
std::string LivingIds() {
    std::string ids = "; in the table:";
    for (int i = 0; i < game.objectCount; ++i) {
        const BattleObject& object = game.objects[i];
        if (object.alive == 1 && object.type == kObjectShot) ids += " " + std::to_string(object.id);
    }
    return ids;
}

void DrawCardPicture(const CardPicture& picture) {
    graphics_test::InChild([&picture] {
        texture_test::Started started(640, 480);
        ASSERT_NO_FATAL_FAILURE(battle_test::StartPictureGame(started, {"image", "data", "stage"}));
        ASSERT_NO_FATAL_FAILURE(battle_test::LoadPictureGame());

        game.scene = kSceneBattle;
        game.stage = 1;
        game.character = picture.character;
        game.difficulty = 0;
        game.equippedCard1[picture.character] = picture.card1;
        game.equippedCard2[picture.character] = picture.card2;
        game.loadRequest = 1;
        crt_srand(kSeed);
        MainLoopState frame;
        for (int i = 0; i < kIdleFrames; ++i) frame.Run();
        ASSERT_EQ(game.scene, kSceneBattle);
        // Enough MP for the strongest cards at the first level.
        BattleObject& player = game.objects[game.playerIndex];
        player.mp = player.maxMp = 5000;

        // The battle's updates with the script's controls, as the main loop runs them.
        for (const KeyRun& run : picture.script) {
            for (int f = 0; f < run.frames; ++f) {
                for (InputPair& pair : game.input.pairs) {
                    pair.prev = pair.now;
                    pair.now = 0;
                }
                for (int key : run.keys) game.input.pairs[key].now = 1;
                game.frameRandom = GameRand();
                UpdateBattle();
                game.frameCounter += 1;
            }
        }
        frame.Run(); // every key up; this frame is drawn
        ASSERT_EQ(game.scene, kSceneBattle);
        for (int id : picture.inFlight) EXPECT_GT(CountLiving(id), 0) << id << LivingIds();
        battle_test::ExpectCleanLog(started);

        test_support::ExpectGoldenPicture(std::string("cards_") + picture.name,
                                          texture_test::BackBufferPicture());
        battle_test::StopPictureGame();
    });
}

TEST(CardPicturesTest, ZarukBurstingShotsAndTwentyDrifts) {
    DrawCardPicture({"zaruk", 0, 11, 14,
                     {{20, {kInputZ}}, {1, {kInputX}}, {12, {}}},
                     {110, 140}});
}

TEST(CardPicturesTest, MelfiParallelStreamsAndAWideBeam) {
    DrawCardPicture({"melfi", 1, 10, 13,
                     {{12, {kInputZ}}, {1, {kInputX}}, {14, {}}},
                     {1111, 1400, 1401}});
}

TEST(CardPicturesTest, TovanFourWayShotsUnderTheFallingObjects) {
    DrawCardPicture({"tovan", 2, 14, 10,
                     {{1, {kInputZ}}, {110, {kInputX}}},
                     {2140, 2141, 2100}});
}

TEST(CardPicturesTest, GribbShellDebrisAndTheBlast) {
    DrawCardPicture({"gribb", 3, 13, 15,
                     {{1, {kInputZ}}, {11, {}}, {1, {kInputX}}, {26, {}}},
                     {3132, 3152}});
}

TEST(CardPicturesTest, PellowShellAndRing) {
    DrawCardPicture({"pellow", 4, 14, 12,
                     {{1, {kInputZ}}, {20, {}}, {1, {kInputX}}, {10, {}}},
                     {4142, 4120}});
}

TEST(CardPicturesTest, SanveeTwoHeldFans) {
    DrawCardPicture({"sanvee", 5, 11, 9,
                     {{20, {kInputZ}}, {12, {kInputX}}},
                     {5110, 5090}});
}

TEST(CardPicturesTest, HorvikFullCircleAndTheLargePiece) {
    DrawCardPicture({"horvik", 6, 11, 5,
                     {{14, {kInputX}}, {20, {kInputZ}}, {10, {}}},
                     {6110, 6052}});
}

TEST(CardPicturesTest, QuenbyWideFanAndTheSlashingFan) {
    DrawCardPicture({"quenby", 7, 9, 5,
                     {{20, {kInputX}}, {10, {kInputZ}}},
                     {7050, 7090}});
}

} // namespace
