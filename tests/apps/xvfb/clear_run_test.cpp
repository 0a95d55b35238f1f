// The real program from a new player's saves: the title, the equipment screen (zaruk chosen,
// the cards saved on the way back), the sortie on Easy, stage 1 played to its clear by keys
// the play-through's player policy chose in the same battle played in the test's process
// (battle_recorder.h), the stage clear and its results (the stage's and the clear's
// experience), and the main menu again with the level-up, the next stage and the clear saved.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "battle_checks.h"
#include "battle_recorder.h"
#include "game/battle/battle_object.h"
#include "game/scenes.h"
#include "game/state.h"
#include "velkan_run.h"

namespace {

using test_support::RgbPicture;
using namespace velkan_e2e;

constexpr int kSortieFrame = 240;
constexpr int kEasy = 0;

constexpr const char* kFrontScript = R"(
keys 101 Z                 # the opening skipped
keys 120 Z                 # the title gives way to the main menu
shot 130 menu
keys 140 Down              # the equipment entry
keys 150 Z
shot 160 equipment
keys 170 Z                 # the character grid, on zaruk
keys 180 Z                 # zaruk chosen
keys 190 X                 # back to the main menu: the cards saved
shot 200 menu_back
keys 210 Z                 # the sortie
keys 220 Z                 # Easy
shot 230 sortie_stage_1
keys 240 Z                 # stage 1
)";

std::vector<int> Values(const std::string& table) {
    std::vector<int> values;
    std::istringstream text(table);
    for (std::string line; std::getline(text, line, ',');) {
        std::istringstream number(line);
        int value = 0;
        if (number >> value) values.push_back(value);
    }
    return values;
}

TEST(ClearRunTest, NewSaveToTheClearOfStageOneAndItsResults) {
    ProgramFolder folder;
    ProgramFolder recorded;
    const std::vector<int> before = Values(ReadText(folder.File("data/sys4.dat")));
    ASSERT_EQ(before.size(), 16u);
    ASSERT_EQ(before[8], 0) << "a new player's zaruk starts at level index 0";
    ASSERT_EQ(Values(ReadText(folder.File("data/sys5.dat")))[1], 0) << "stage 2 closed";

    BattleRecorder battle({.folder = recorded.Path(),
                           .character = 0,
                           .difficulty = kEasy,
                           .stage = 1,
                           .sortieFrame = kSortieFrame});
    std::string shots;
    const auto shot = [&](const char* name) {
        shots += "shot " + std::to_string(battle.NextFrame()) + " " + name + "\n";
    };
    battle.Hold("", 30);
    shot("battle");
    int fighting = 0; // the first frame with cards in flight and an enemy in reach
    ASSERT_TRUE(battle.Play(8000, [&] {
        if (fighting == 0) {
            const BattleObject& player = game.objects[game.playerIndex];
            int shotsInFlight = 0;
            bool enemyNear = false;
            for (int i = 0; i < game.objectCount; ++i) {
                const BattleObject& o = game.objects[i];
                if (o.alive != 1) continue;
                shotsInFlight += o.type == kObjectShot && o.hurtsEnemies == 1;
                enemyNear |=
                    o.type == kObjectEnemy && std::hypot(o.x - player.x, o.y - player.y) < 250;
            }
            if (shotsInFlight >= 3 && enemyNear) fighting = battle.NextFrame();
        }
        return game.stageCleared == 1;
    })) << "the policy did not clear stage 1 within 8000 frames";
    ASSERT_GT(fighting, 0);
    shots += "shot " + std::to_string(fighting) + " fighting\n";
    const int clearedAt = game.battleFrame;
    EXPECT_GT(clearedAt, 600) << "not cleared in its first seconds";
    battle.Hold("", 60); // the message faded in
    shot("cleared");
    battle.Hold("", 120); // the details from the 151st frame of the clear
    shot("results");
    const int stageExp = game.stageExp;
    EXPECT_GT(stageExp, 0);
    while (game.scene == kSceneBattle)
        battle.Hold("", 1);
    EXPECT_EQ(game.scene, kSceneMainMenu);
    battle.Hold("", 30); // the menu unlocks the cards the new level reached, one a frame
    shot("menu_after_clear");
    const int end = battle.NextFrame() + 10;

    UseBattleSeed();
    folder.WriteScript(kFrontScript + battle.Script() + shots + "keys " + std::to_string(end) +
                       " Escape\n");
    const RunResult run = folder.Run(kBattleRunSeconds);
    ExpectCleanEnd(run);
    EXPECT_EQ(CountOf(run.log, SeedLine(1, kSortieFrame)), 1) << run.log;

    const std::string p = "clear";
    RgbPicture menu, equipment, menuBack, sortie, start, cards, cleared, results, menuAfter;
    ASSERT_TRUE(folder.Shot("menu", &menu, p));
    ASSERT_TRUE(folder.Shot("equipment", &equipment, p));
    ASSERT_TRUE(folder.Shot("menu_back", &menuBack, p));
    ASSERT_TRUE(folder.Shot("sortie_stage_1", &sortie, p));
    ASSERT_TRUE(folder.Shot("battle", &start, p));
    ASSERT_TRUE(folder.Shot("fighting", &cards, p));
    ASSERT_TRUE(folder.Shot("cleared", &cleared, p));
    ASSERT_TRUE(folder.Shot("results", &results, p));
    ASSERT_TRUE(folder.Shot("menu_after_clear", &menuAfter, p));

    EXPECT_GT(CountDifferences(menu, equipment, 0, 0, 640, 480), 640 * 480 / 4);
    EXPECT_EQ(CountDifferences(menu, menuBack, 0, 0, 640, 480), 0);
    EXPECT_LT(DarkShare(start, 0, 0, 640, 480), 0.1);
    EXPECT_GT(CountDifferences(start, cards, 0, 0, 640, 480), 640 * 480 / 4);
    // The clear's message stands over the field; the results add the two experience rows
    // (the digits right-aligned left of x 539, rows from y 308 and 366).
    EXPECT_GT(CountDifferences(start, cleared, 80, 64, 560, 224), 480 * 160 / 3);
    EXPECT_GT(CountDifferences(cleared, results, 177, 308, 546, 408), 2000);
    EXPECT_EQ(CountDifferences(menu, menuAfter, 0, 0, 640, 480), 0);

    // What the clear saved: zaruk's experience and its level-up, stage 2 open, the clear on
    // Easy; all of it as the recorded battle saved it.
    const std::vector<int> after = Values(ReadText(folder.File("data/sys4.dat")));
    ASSERT_EQ(after.size(), 16u);
    EXPECT_GT(after[0], before[0]);
    EXPECT_GT(after[8], 0) << "zaruk's level rose";
    EXPECT_EQ(Values(ReadText(folder.File("data/sys5.dat")))[1], 1) << "stage 2 open";
    EXPECT_EQ(Values(ReadText(folder.File("data/sys6.dat")))[0], 1) << "stage 1 cleared on Easy";
    ExpectSameSaves(folder, recorded);
}

} // namespace
