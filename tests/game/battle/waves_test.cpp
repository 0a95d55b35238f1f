// Waves and the stage clear over frames: the re-reads of the stage's enemy file, a stage whose
// wave digits leave a gap, the clear and its experience, and the 601st frame's save writes
// and scene switch.

#include "game/battle/waves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_fixture.h"
#include "game/battle/battle.h"
#include "game/safe_save.h"
#include "game/sound_recorder.h"

namespace {

using battle_test::BattleTest;
using battle_test::Stage;

std::vector<std::string> savedTables;

void RecordSave(SaveMoment moment, const char* path) {
    if (moment == SaveMoment::kReplaced) savedTables.push_back(path);
}

class WavesTest : public BattleTest {
protected:
    WavesTest() {
        savedTables.clear();
        SetSaveMomentHook(&RecordSave);
    }
    ~WavesTest() override { SetSaveMomentHook(nullptr); }

    // One frame of the part of the battle that decides it.
    void Frame() { HitPlayer(); }

    void KillEnemies() {
        for (int i = 0; i < game.objectCount; ++i) {
            if (game.objects[i].type == kObjectEnemy) game.objects[i].alive = 0;
        }
    }
    // Frames until the stage is cleared (at most `limit`), counting the one that clears it.
    int FramesToClear(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (game.stageCleared == 1) return frame;
        }
        return -1;
    }
};

TEST_F(WavesTest, AWaveComesWhenNoEnemyIsLeft) {
    Stage stage;
    stage.actors = {{1, 5000, 1001, 0}, {2501, 0, 3002, 1}};
    WriteStage(stage);
    game.difficulty = 2;
    ASSERT_EQ(LoadStage(), 1);
    for (int i = 0; i < game.objectCount; ++i) game.objects[i].alpha = 0.75f;

    Frame();
    EXPECT_EQ(game.wave, 0); // 5000 still stands
    KillEnemies();
    const int firstFree = [] {
        for (int i = 0;; ++i) {
            if (game.objects[i].alive == 0) return i;
        }
    }();
    Frame();
    EXPECT_EQ(game.wave, 1);
    // The wave's values (last digit 1; the second player start is not one) in file order,
    // in the lowest free records, fading in, with the stage load's HP.
    const BattleObject& first = game.objects[firstFree];
    EXPECT_EQ(first.alive, 1);
    EXPECT_EQ(first.id, 1000);
    EXPECT_EQ(first.x, 64);
    EXPECT_EQ(first.y, 0);
    EXPECT_EQ(first.alpha, 0);
    EXPECT_EQ(first.hp, 1200);
    const BattleObject* second = Find(kObjectEnemy, 2500);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->y, 32);
    EXPECT_EQ(second->alpha, 0);
    EXPECT_EQ(second->hp, 12000);
    EXPECT_EQ(Find(kObjectEnemy, 3000), nullptr);
    EXPECT_EQ(CountEnemies(), 2);
    EXPECT_EQ(game.stageCleared, 0);

    KillEnemies();
    Frame();
    EXPECT_EQ(game.wave, 2);
    ASSERT_NE(Find(kObjectEnemy, 3000), nullptr);
}

// Settled: the clear waits for the last re-read (`wave` 10), so a gap in the wave digits does
// not end the stage before its later waves came; the clear follows the last kill by the
// frames left to wave 10.
TEST_F(WavesTest, AGapInTheWavesDoesNotClearTheStage) {
    Stage stage;
    stage.actors = {{1, 1001, 0, 7003}};
    WriteStage(stage);
    ASSERT_EQ(LoadStage(), 1);

    Frame(); // wave 1 comes
    ASSERT_NE(Find(kObjectEnemy, 1000), nullptr);
    KillEnemies();
    Frame(); // wave 2: nothing
    EXPECT_EQ(game.wave, 2);
    EXPECT_EQ(game.stageCleared, 0);
    Frame(); // wave 3
    ASSERT_NE(Find(kObjectEnemy, 7000), nullptr);
    EXPECT_EQ(game.stageCleared, 0);

    KillEnemies();
    EXPECT_EQ(FramesToClear(20), 7); // waves 4 to 10
    EXPECT_EQ(game.wave, 10);
}

TEST_F(WavesTest, TheClearRewardsTheCharacterByDifficultyAndStage) {
    struct Case {
        int difficulty, stage, exp;
    };
    const Case cases[] = {{0, 1, 500}, {1, 4, 690}, {2, 10, 1150}, {3, 50, 800 + 49 * 80}};
    for (const Case& c : cases) {
        game.stageCleared = 0;
        game.wave = 10;
        game.difficulty = c.difficulty;
        game.stage = c.stage;
        game.character = 2;
        game.characterExp[2] = 5;
        PlacePlayer(1, 0, 0);
        Frame();
        EXPECT_EQ(game.stageCleared, 1);
        EXPECT_EQ(game.clearTimer, 1);
        EXPECT_EQ(game.characterExp[2], 5 + c.exp) << c.difficulty << " " << c.stage;
        EXPECT_EQ(game.stageExp, 0);
    }
}

TEST_F(WavesTest, NoClearAfterAGameOver) {
    game.wave = 10;
    game.gameOver = 1;
    Frame();
    EXPECT_EQ(game.stageCleared, 0);
}

// The 601st frame of the clear writes sys4, sys5, sys1 and sys6 in this order and returns to
// the menu.
TEST_F(WavesTest, TheClearSavesAndLeavesOnIts601stFrame) {
    game.stage = 7;
    game.difficulty = 1;
    game.character = 0;
    game.characterExp[0] = 100;
    game.characterLevel[0] = 3;
    game.wave = 10;
    Frame();
    ASSERT_EQ(game.stageCleared, 1);
    for (int frame = 2; frame <= 600; ++frame) {
        Frame();
        ASSERT_EQ(game.scene, kSceneBattle) << frame;
    }
    EXPECT_TRUE(savedTables.empty());
    Frame();

    EXPECT_EQ(savedTables, (std::vector<std::string>{".\\data\\sys4.dat", ".\\data\\sys5.dat",
                                                     ".\\data\\sys1.dat", ".\\data\\sys6.dat"}));
    EXPECT_EQ(game.scene, kSceneMainMenu);
    EXPECT_EQ(game.menuRow, 0);
    EXPECT_EQ(game.loadRequest, 1);
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kMusic), std::vector<int>{1});

    EXPECT_EQ(File("data/sys4.dat").substr(0, 6), std::to_string(100 + 600 + 6 * 30) + ",\n0");
    std::string open = "0,0,0,0,0,0,0,1,";
    for (int s = 8; s < 50; ++s) open += "0,";
    EXPECT_EQ(File("data/sys5.dat"), open); // stage 8 opened
    EXPECT_EQ(File("data/sys1.dat"), "0,0,1,1,0,0,0,0,"); // tovan and gribb
    std::string normal;
    for (int s = 0; s < 50; ++s) normal += s == 6 ? "1," : "0,";
    EXPECT_EQ(File("data/sys6.dat").substr(101, 101), normal + "\n"); // line 1: Normal
}

TEST_F(WavesTest, TheLastStageOpensNothingAndGoesToTheEnding) {
    game.stage = 50;
    game.difficulty = 0;
    game.stageOpen[49] = 0;
    game.wave = 10;
    game.endingStep = 4;
    game.endingTimer = 77;
    game.endingAlpha[5] = 9;
    game.stageCleared = 1;
    game.clearTimer = 600;
    Frame();
    EXPECT_EQ(game.scene, kSceneEnding);
    EXPECT_EQ(game.endingStep, 0);
    EXPECT_EQ(game.endingTimer, 0);
    EXPECT_EQ(game.endingAlpha[5], 0);
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kMusic), std::vector<int>{2});
    for (int s = 0; s < 50; ++s) EXPECT_EQ(game.stageOpen[s], 0) << s;
    EXPECT_EQ(game.clearRecord[49][0], 1);
}

TEST_F(WavesTest, ClearsUnlockCharactersByStageAndDifficulty) {
    struct Case {
        int stage, difficulty;
        std::vector<int> unlocked;
    };
    const Case cases[] = {
        {1, 0, {}},          {1, 3, {7}},          {3, 0, {2}},          {6, 0, {2, 3}},
        {10, 0, {2, 3, 4}},  {15, 0, {2, 3, 4}},   {15, 1, {2, 3, 4, 5}}, {20, 2, {2, 3, 4, 5, 6}},
        {14, 2, {2, 3, 4}},  {50, 3, {2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        for (int& unlocked : game.characterUnlocked) unlocked = 0;
        game.scene = kSceneBattle;
        game.stage = c.stage;
        game.difficulty = c.difficulty;
        game.stageCleared = 1;
        game.clearTimer = 600;
        Frame();
        std::vector<int> unlocked;
        for (int ch = 0; ch < kCharacters; ++ch) {
            if (game.characterUnlocked[ch] == 1) unlocked.push_back(ch);
        }
        EXPECT_EQ(unlocked, c.unlocked) << c.stage << " " << c.difficulty;
    }
}

} // namespace
