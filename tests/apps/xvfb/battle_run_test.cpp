// The real program's battle as a player plays it: from the title through the sortie into
// stage 1 on Frantic, keys held over ranges of frames that walk, dash, pause and resume, the
// pause menu's retry that starts the stage again, then a walk into the enemies without
// firing that ends in the game over and its way back to the main menu. The keys are recorded
// by playing the same battle in the test's process (battle_recorder.h); the real program,
// seeded alike, must show each moment in the frame the recording gives it.

#include <gtest/gtest.h>

#include <cmath>

#include "battle_checks.h"
#include "battle_recorder.h"
#include "game/battle/battle_object.h"
#include "game/scenes.h"
#include "game/state.h"
#include "velkan_run.h"

namespace {

using test_support::RgbPicture;
using namespace velkan_e2e;

constexpr int kSortieFrame = 180;
constexpr int kFrantic = 3;

// The opening skipped, the title, the main menu's sortie, Frantic (Down and Right on the
// difficulty grid), and stage 1 in frame 180.
constexpr const char* kFrontScript = R"(
keys 101 Z
keys 120 Z
shot 130 menu
keys 140 Z
keys 150 Down
keys 155 Right
shot 160 sortie_frantic
keys 165 Z
keys 180 Z
)";

const BattleObject& Player() {
    return game.objects[game.playerIndex];
}

float Speed() {
    return std::hypot(Player().vx, Player().vy);
}

TEST(BattleRunTest, WalkDashPauseResumeRetryAndGameOver) {
    ProgramFolder folder;
    ProgramFolder recorded; // the recorder's saves and stages, never run
    BattleRecorder battle({.folder = recorded.Path(),
                           .character = 0,
                           .difficulty = kFrantic,
                           .stage = 1,
                           .sortieFrame = kSortieFrame});
    std::string shots;
    const auto shot = [&](const char* name) {
        shots += "shot " + std::to_string(battle.NextFrame()) + " " + name + "\n";
    };

    battle.Hold("", 20); // the stage loads
    ASSERT_EQ(game.scene, kSceneBattle);
    const float startX = Player().x;
    const float startY = Player().y;
    shot("start");
    battle.Hold("Up", 40);
    EXPECT_LT(Player().y, startY - 60) << "Up walks toward -x -y";
    shot("walked");
    battle.Hold("Up", 10);
    const float walking = Speed();
    battle.Hold("Up C", 1); // the dash: the walk slides on, faster, for 8 frames
    EXPECT_EQ(Player().dashGauge, 1);
    battle.Hold("Up", 7);
    EXPECT_GT(Speed(), 1.5f * walking);
    shot("dash");
    battle.Hold("Right", 30);
    shot("before_pause");
    battle.Hold("P", 1);
    EXPECT_EQ(game.paused, 1);
    battle.Hold("", 10);
    shot("paused");
    const BattleObject frozen = Player();
    battle.Hold("Right", 30); // keys move nothing under the menu
    shot("paused_later");
    EXPECT_EQ(Player().x, frozen.x);
    battle.Hold("P", 1); // resumed
    EXPECT_EQ(game.paused, 0);
    battle.Hold("Left", 30);
    shot("resumed");

    battle.Hold("P", 1);
    battle.Hold("", 5);
    shot("paused_again");
    battle.Hold("Down", 1); // the cursor on retry
    battle.Hold("", 5);
    shot("pause_retry");
    battle.Hold("Z", 1);
    battle.Hold("", 20); // as long after the stage load as "start"
    shot("retried");
    EXPECT_EQ(game.paused, 0);
    EXPECT_EQ(Player().x, startX);
    EXPECT_EQ(Player().y, startY);

    ASSERT_TRUE(battle.Charge(4000, [] { return game.gameOver == 1; }))
        << "the enemies did not beat a player who does not fight back";
    shot("falling");
    battle.Hold("", 300);
    shot("game_over");
    ASSERT_TRUE(battle.Charge(200, [] { return game.scene == kSceneMainMenu; }));
    battle.Hold("", 20);
    shot("menu_after");
    const int end = battle.NextFrame() + 10;

    UseBattleSeed();
    folder.WriteScript(kFrontScript + battle.Script() + shots + "keys " + std::to_string(end) +
                       " Escape\n");
    const RunResult run = folder.Run(kBattleRunSeconds);
    ExpectCleanEnd(run);
    EXPECT_EQ(CountOf(run.log, SeedLine(1, kSortieFrame)), 1) << run.log;

    const std::string p = "battle";
    RgbPicture menu, sortie, start, walked, dash, beforePause, paused, pausedLater, resumed,
        pausedAgain, pauseRetry, retried, falling, gameOver, menuAfter;
    ASSERT_TRUE(folder.Shot("menu", &menu, p));
    ASSERT_TRUE(folder.Shot("sortie_frantic", &sortie, p));
    ASSERT_TRUE(folder.Shot("start", &start, p));
    ASSERT_TRUE(folder.Shot("walked", &walked, p));
    ASSERT_TRUE(folder.Shot("dash", &dash, p));
    ASSERT_TRUE(folder.Shot("before_pause", &beforePause, p));
    ASSERT_TRUE(folder.Shot("paused", &paused, p));
    ASSERT_TRUE(folder.Shot("paused_later", &pausedLater, p));
    ASSERT_TRUE(folder.Shot("resumed", &resumed, p));
    ASSERT_TRUE(folder.Shot("paused_again", &pausedAgain, p));
    ASSERT_TRUE(folder.Shot("pause_retry", &pauseRetry, p));
    ASSERT_TRUE(folder.Shot("retried", &retried, p));
    ASSERT_TRUE(folder.Shot("falling", &falling, p));
    ASSERT_TRUE(folder.Shot("game_over", &gameOver, p));
    ASSERT_TRUE(folder.Shot("menu_after", &menuAfter, p));

    constexpr int kAll = 640 * 480;
    // The view follows the player: a walk moves the whole field.
    EXPECT_LT(DarkShare(start, 0, 0, 640, 480), 0.1);
    EXPECT_GT(CountDifferences(start, walked, 0, 0, 640, 480), kAll / 3);
    EXPECT_GT(CountDifferences(walked, dash, 0, 0, 640, 480), kAll / 3);
    // Paused, the battle stands under the menu, whatever keys are held.
    EXPECT_GT(CountDifferences(beforePause, paused, 0, 0, 640, 480), kAll / 2) << "dimmed";
    EXPECT_EQ(CountDifferences(paused, pausedLater, 0, 0, 640, 480), 0);
    EXPECT_GT(CountDifferences(pausedLater, resumed, 0, 0, 640, 480), kAll / 2);
    // The cursor moved to retry: only the menu's entries and cursor change.
    EXPECT_GT(CountDifferences(pausedAgain, pauseRetry, 235, 166, 404, 326), 100);
    EXPECT_EQ(CountDifferences(pausedAgain, pauseRetry, 0, 0, 640, 166), 0);
    EXPECT_EQ(CountDifferences(pausedAgain, pauseRetry, 0, 326, 640, 480), 0);
    // The retry stands the player on its start again: the field as at the first start.
    EXPECT_LT(CountDifferences(start, retried, 0, 0, 640, 480),
              CountDifferences(start, walked, 0, 0, 640, 480) / 4);
    // The game over message fades in over the field.
    EXPECT_GT(CountDifferences(falling, gameOver, 80, 64, 560, 224), 480 * 160 / 3);
    // 400 frames after the fall the main menu is back as it was, its cursor on the sortie.
    EXPECT_EQ(CountDifferences(menu, menuAfter, 0, 0, 640, 480), 0);

    // The fall saved the experience of the kills, as the recorded battle did.
    ExpectSameSaves(folder, recorded);
}

} // namespace
