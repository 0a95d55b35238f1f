// The real program's battle as a player meets it: from the title through the sortie into
// stage 1, keys held over ranges of frames that move the player and dash, the pause menu
// opened, left and used to retry the stage; and a stage that beats the player, the game over
// and the way back through the menus to the same stage.

#include <gtest/gtest.h>

#include "velkan_run.h"

namespace {

using test_support::RgbPicture;
using velkan_e2e::CountDifferences;
using velkan_e2e::CountOf;
using velkan_e2e::DarkShare;
using velkan_e2e::ProgramFolder;
using velkan_e2e::ReadText;
using velkan_e2e::RunResult;

constexpr int kSeconds = 600;

// The opening skipped, the title, the menu's sortie, Easy, stage 1: the battle's first frame
// is frame 101.
constexpr const char* kToStageOne = R"(
keys 60 Z
keys 70 Z
keys 80 Z
keys 90 Z
keys 100 Z
)";

void ExpectCleanEnd(const RunResult& run) {
    EXPECT_TRUE(run.ended) << "the program did not end in time\n" << run.output;
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(CountOf(run.log, ">> Exit Application <<"), 1) << run.log;
    EXPECT_EQ(CountOf(run.log, "rror"), 0) << run.log;
}

TEST(BattleTest, StageOneMoveDashPauseResumeAndRetry) {
    ProgramFolder folder;
    folder.WriteScript(std::string(kToStageOne) + R"(
shot 120 start
shot 121 start_again           # standing still: only the animations change
keys 130-160 Up Right          # walking along one map axis
shot 161 walked
keys 170 C                     # a dash from where the walk ended
shot 172 dash
shot 180 dashed
keys 190 P                     # the pause menu: the battle stands still under it
shot 200 paused
shot 210 paused_later
keys 220 P                     # and goes on
shot 240 resumed
keys 250 P
keys 260 Down                  # the menu's retry
keys 270 Z
shot 290 retried
keys 300 Escape
)");
    const RunResult run = folder.Run(kSeconds);
    ExpectCleanEnd(run);

    const std::string p = "battle";
    RgbPicture start, walked, dash, dashed, paused, pausedLater, resumed, retried;
    ASSERT_TRUE(folder.Shot("start", &start, p));
    ASSERT_TRUE(folder.Shot("walked", &walked, p));
    ASSERT_TRUE(folder.Shot("dash", &dash, p));
    ASSERT_TRUE(folder.Shot("dashed", &dashed, p));
    ASSERT_TRUE(folder.Shot("paused", &paused, p));
    ASSERT_TRUE(folder.Shot("paused_later", &pausedLater, p));
    ASSERT_TRUE(folder.Shot("resumed", &resumed, p));
    ASSERT_TRUE(folder.Shot("retried", &retried, p));

    // The field fills the screen.
    EXPECT_LT(DarkShare(start, 0, 0, 640, 480), 0.1);
    // The camera follows the player: walking and dashing move the whole field.
    EXPECT_GT(CountDifferences(start, walked, 0, 0, 640, 480), 640 * 480 / 3);
    EXPECT_GT(CountDifferences(dash, dashed, 0, 0, 640, 480), 640 * 480 / 3);
    // Paused, nothing moves; resumed, the battle goes on.
    EXPECT_EQ(CountDifferences(paused, pausedLater, 0, 0, 640, 480), 0);
    EXPECT_GT(CountDifferences(paused, resumed, 0, 0, 640, 480), 0);
    // The retry puts the player back at the start: the camera is where it began.
    EXPECT_LT(CountDifferences(start, retried, 0, 0, 640, 480),
              CountDifferences(start, walked, 0, 0, 640, 480));
}

TEST(BattleTest, AGameOverGoesBackToTheMenuAndTheStageCanBeRetried) {
    ProgramFolder folder;
    // Stage 1 with twelve of the strongest enemies around the start, on Frantic.
    std::vector<ProgramFolder::PlacedEnemy> enemies;
    for (const int line : {-2, -1, 1, 2}) {
        for (const int column : {-2, 0, 2})
            enemies.push_back({column, line, 30000});
    }
    folder.UseStageEnemies(1, enemies);
    std::string script = R"(
keys 60 Z
keys 70 Z
keys 80 Z
keys 90 Right
keys 91 Down
keys 92 Z                      # Frantic
keys 100 Z                     # stage 1
shot 120 surrounded
)";
    for (int f = 200; f <= 900; f += 100) {
        script += "shot " + std::to_string(f) + " at_" + std::to_string(f) + "\n";
    }
    script += "keys 910 Z\nkeys 920 Z\nkeys 930 Z\nshot 950 again\nkeys 960 Escape\n";
    folder.WriteScript(script);
    const RunResult run = folder.Run(kSeconds);
    ExpectCleanEnd(run);
    RgbPicture surrounded, again;
    ASSERT_TRUE(folder.Shot("surrounded", &surrounded, "game_over"));
    ASSERT_TRUE(folder.Shot("again", &again, "game_over"));
    // The game over's 400 frames end in the main menu: the shots show the battle, then the
    // menu, whose picture stands still from frame to frame.
    int menuFrom = -1;
    RgbPicture previous;
    for (int f = 200; f <= 900; f += 100) {
        RgbPicture shot;
        ASSERT_TRUE(folder.Shot("at_" + std::to_string(f), &shot, "game_over"));
        if (menuFrom < 0 && f > 200 && CountDifferences(previous, shot, 0, 0, 640, 480) == 0) {
            menuFrom = f - 100;
        }
        previous = shot;
    }
    EXPECT_GT(menuFrom, 500) << "the game over's 400 frames came first";
    EXPECT_LT(menuFrom, 800) << "the player did not fall";
    // From the menu the sortie starts stage 1 again: a battle, not the menu.
    EXPECT_LT(DarkShare(again, 0, 0, 640, 480), 0.1);
    EXPECT_GT(CountDifferences(previous, again, 0, 0, 640, 480), 640 * 480 / 2);
}

} // namespace
