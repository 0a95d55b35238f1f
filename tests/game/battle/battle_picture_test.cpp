// A battle frame of one of the game's own stages drawn by the real device: the shipped
// pictures, tables and stage files (the programs' folder), the generator seeded, the stage
// loaded by the first battle frame. The player walks up the path toward the first enemies
// (Up held over frames 11-89, a dash in frame 40), then stands; frames 1-134 are the main
// loop's update half with these keys, and frame 135 is a whole main-loop frame, whose picture
// is compared with its golden (tests/golden/battle_stage1.png) and written under
// <build>/tests/pictures/ for a person to look at.

#include <gtest/gtest.h>


#include "engine/graphics/texture_fixture.h"
#include "game/battle/battle.h"
#include "game/data_tables.h"
#include "game/random.h"
#include "game/state.h"
#include "game/states.h"
#include "support/golden_picture.h"
#include "picture_fixture.h"
#include "win32/win32_kernel.h"

namespace {

constexpr int kStage = 1;
constexpr unsigned kSeed = 20240;
constexpr int kFrames = 135;

// The keys of frame `frame` (1-based): Up held from frame 11 to 89, C pressed in frame 40.
InputRecord ScriptedKeys(int frame, const InputRecord& previous) {
    InputRecord input{};
    for (int k = 0; k < kInputPairs; ++k) input.pairs[k].prev = previous.pairs[k].now;
    input.pairs[kInputUp].now = frame > 10 && frame < 90 ? 1 : 0;
    input.pairs[kInputC].now = frame == 40 ? 1 : 0;
    return input;
}

TEST(BattlePictureTest, AFrameOfStageOneAsThePlayerSeesIt) {
    graphics_test::InChild([] {
        texture_test::Started started(640, 480);
        ASSERT_NO_FATAL_FAILURE(battle_test::StartPictureGame(started, {"image", "data", "stage"}));
        ASSERT_NO_FATAL_FAILURE(battle_test::LoadPictureGame());
        ReadExpTable();
        game.expTableLoaded = 1;

        // The sortie's choice: zaruk with his first two cards, Normal, stage 1.
        game.scene = kSceneBattle;
        game.stage = kStage;
        game.objectCount = 1000;
        game.character = 0;
        game.difficulty = 1;
        game.equippedCard1[0] = 0;
        game.equippedCard2[0] = 1;
        game.loadRequest = 1;
        crt_srand(kSeed);
        for (int frame = 1; frame < kFrames; ++frame) {
            game.input = ScriptedKeys(frame, game.input);
            game.frameRandom = GameRand();
            UpdateBattle();
            game.frameCounter += 1;
        }
        MainLoopState().Run();

        ASSERT_EQ(game.scene, kSceneBattle);
        EXPECT_EQ(game.battleFrame, kFrames);
        battle_test::ExpectCleanLog(started);
        // The walk brought the first enemies within reach, and the player is still untouched.
        const BattleObject& player = game.objects[game.playerIndex];
        EXPECT_EQ(player.hp, player.maxHp);
        int near = 0;
        for (int i = 0; i < game.objectCount; ++i) {
            const BattleObject& enemy = game.objects[i];
            if (enemy.alive != 1 || enemy.type != kObjectEnemy) continue;
            const float dx = enemy.x - player.x, dy = enemy.y - player.y;
            near += dx * dx + dy * dy < 320.0f * 320.0f ? 1 : 0;
        }
        EXPECT_GE(near, 2);

        test_support::ExpectGoldenPicture("battle_stage1", texture_test::BackBufferPicture());

        battle_test::StopPictureGame();
    });
}

} // namespace
