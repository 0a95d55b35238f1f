// The pause menu: P and "continue" resume, "retry" starts the stage again from its files with
// the music going on, "quit" goes back to the menu; the cursor wraps over the three entries.

#include <gtest/gtest.h>

#include <vector>

#include "battle_fixture.h"
#include "game/battle/battle.h"
#include "game/sound_recorder.h"

namespace {

using battle_test::BattleTest;
using battle_test::Controls;

class PauseMenuTest : public BattleTest {
protected:
    PauseMenuTest() {
        PlacePlayer(1, 100, 100);
        game.paused = 1;
        game.pauseCursor = 0;
        game.battleFrame = 500;
        game.gameOver = 1;
        game.gameOverTimer = 30;
        game.stageCleared = 1;
        game.clearTimer = 40;
        game.stageExp = 321;
        game.wave = 4;
        game.characterExp[0] = 2000;
        game.menuRow = 1;
    }
};

TEST_F(PauseMenuTest, WhilePausedOnlyTheMenuRuns) {
    Controls({}, {kInputUp});
    UpdateBattle();
    EXPECT_EQ(Player().x, 100);
    EXPECT_EQ(game.battleFrame, 500);
    EXPECT_EQ(game.paused, 1);
    Controls({kInputP});
    UpdateBattle();
    EXPECT_EQ(game.paused, 0);
}

TEST_F(PauseMenuTest, TheCursorWrapsOverTheThreeEntries) {
    const std::vector<std::pair<int, int>> steps = {
        {kInputUp, 2}, {kInputUp, 1}, {kInputDown, 2}, {kInputDown, 0}, {kInputDown, 1}};
    for (const auto& [key, cursor] : steps) {
        Controls({key});
        UpdatePauseMenu();
        EXPECT_EQ(game.pauseCursor, cursor);
    }
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect), std::vector<int>(5, 18));
}

TEST_F(PauseMenuTest, ContinueResumesTheBattleAsItWas) {
    Controls({kInputZ});
    UpdatePauseMenu();
    EXPECT_EQ(game.paused, 0);
    EXPECT_EQ(game.loadRequest, 0);
    EXPECT_EQ(game.battleFrame, 500);
    EXPECT_TRUE(fixture.sounds.events.empty());
}

// Retry zeroes the battle's counters and reloads the stage; the music goes on, and the
// experience the character already gained stays with it (saved at the next clear or game
// over).
TEST_F(PauseMenuTest, RetryStartsTheStageAgainAndKeepsTheMusic) {
    game.pauseCursor = 1;
    Controls({kInputZ});
    UpdatePauseMenu();
    EXPECT_EQ(game.paused, 0);
    EXPECT_EQ(game.scene, kSceneBattle);
    EXPECT_EQ(game.loadRequest, 1);
    EXPECT_EQ(game.menuRow, 0);
    for (int counter : {game.battleFrame, game.gameOver, game.gameOverTimer, game.stageCleared,
                        game.clearTimer, game.stageExp, game.wave}) {
        EXPECT_EQ(counter, 0);
    }
    EXPECT_EQ(game.characterExp[0], 2000);
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect), std::vector<int>{0});
    EXPECT_TRUE(fixture.sounds.Numbers(SoundRequest::kMusic).empty());
}

TEST_F(PauseMenuTest, QuitGoesBackToTheMenuWithItsMusicAndSavesNothing) {
    game.pauseCursor = 2;
    Controls({kInputZ});
    UpdatePauseMenu();
    EXPECT_EQ(game.paused, 0);
    EXPECT_EQ(game.scene, kSceneMainMenu);
    EXPECT_EQ(game.menuRow, 0);
    EXPECT_EQ(game.loadRequest, 1);
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect), std::vector<int>{0});
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kMusic), std::vector<int>{1});
    EXPECT_EQ(File("data/sys4.dat"), "<missing>");
}

} // namespace
