// The real program from the saves of a player who has cleared stage 49: every character and
// card open at the top level, stages 1-49 cleared on Easy and stage 50 open. Horvik is chosen
// on the equipment screen, stage 50 (the boss's stage) is played to its clear by keys the
// play-through's player policy chose in the same battle played in the test's process
// (battle_recorder.h), and the clear leads to the ending: its first picture fades in at once,
// the second 1030 frames later. The clear of the last stage is saved; no stage after it opens.

#include <gtest/gtest.h>

#include <string>

#include "battle_checks.h"
#include "battle_recorder.h"
#include "game/data_path.h"
#include "game/data_tables.h"
#include "game/scenes.h"
#include "game/state.h"
#include "play/battle_run.h"
#include "support/file_text.h"
#include "velkan_run.h"

namespace {

using test_support::RgbPicture;
using namespace velkan_e2e;

constexpr int kSortieFrame = 300;
constexpr int kHorvik = 6;
constexpr int kTopLevel = 98;
constexpr int kEasy = 0;
constexpr int kBossId = 50000;

// Horvik is cell 6 of the 4-column character grid; stage 50 the last cell of the 10 x 5
// stage grid, reached from the first by Left (wrapping) and Up (wrapping).
constexpr const char* kFrontScript = R"(
keys 101 Z                 # the opening skipped
keys 120 Z                 # the title gives way to the main menu
keys 140 Down              # the equipment entry
keys 150 Z
keys 160 Z                 # the character grid
keys 170 Right
keys 180 Right
keys 190 Down              # horvik
shot 200 equipment_horvik
keys 210 Z                 # horvik chosen
keys 220 X                 # back to the main menu
keys 240 Z                 # the sortie
keys 250 Z                 # Easy
keys 260 Left
keys 270 Up                # stage 50
shot 280 sortie_stage_50
keys 300 Z
)";

std::string Line(int count, int value, const char* end) {
    std::string line;
    for (int i = 0; i < count; ++i)
        line += std::to_string(value) + ",";
    return line + end;
}

// The saves of a player who has just cleared stage 49 on Easy, each character with the best
// cards of the top level equipped (the play-through's choice).
void WriteFinishedStage49(const ProgramFolder& folder) {
    SetDataRoot(folder.Path().c_str());
    ReadMenuDataTables();
    ReadWeaponTable();
    std::string cards, equipped, progress, clears;
    for (int c = 0; c < kCharacters; ++c) {
        cards += Line(kCardsPerCharacter, 1, "\n");
        int card1 = 0;
        int card2 = 0;
        velkan::play::BestCards(c, kTopLevel, &card1, &card2);
        equipped += std::to_string(card1) + "," + std::to_string(card2) + ",\n";
    }
    progress = Line(1, 0, "\n");
    for (int c = 1; c < kCharacters; ++c)
        progress += Line(1, 0, "\n");
    for (int c = 0; c < kCharacters; ++c)
        progress += Line(1, kTopLevel, "\n");
    clears = Line(kStages - 1, 1, "") + Line(1, 0, "\n");
    for (int d = 1; d < kDifficulties; ++d)
        clears += Line(kStages, 0, "\n");
    const auto write = [&](const char* table, const std::string& text) {
        test_support::WriteFileBytes(folder.File(std::string("data/") + table), text);
    };
    write("sys1.dat", Line(kCharacters, 1, ""));
    write("sys2.dat", cards);
    write("sys3.dat", equipped);
    write("sys4.dat", progress);
    write("sys5.dat", Line(kStages, 1, ""));
    write("sys6.dat", clears);
}

TEST(EndingRunTest, FromAFinishedStage49ThroughTheBossToTheEnding) {
    ProgramFolder folder;
    ProgramFolder recorded;
    WriteFinishedStage49(folder);
    WriteFinishedStage49(recorded);

    BattleRecorder battle({.folder = recorded.Path(),
                           .character = kHorvik,
                           .difficulty = kEasy,
                           .stage = 50,
                           .sortieFrame = kSortieFrame});
    std::string shots;
    const auto shot = [&](const char* name) {
        shots += "shot " + std::to_string(battle.NextFrame()) + " " + name + "\n";
    };
    battle.Hold("", 30);
    shot("battle");
    bool bossSeen = false;
    int bossHurt = 0; // the frame after the boss lost the first third of its HP
    ASSERT_TRUE(battle.Play(12000, [&] {
        for (int i = 0; i < game.objectCount; ++i) {
            const BattleObject& o = game.objects[i];
            if (o.alive != 1 || o.type != kObjectEnemy || o.id != kBossId) continue;
            bossSeen = true;
            if (bossHurt == 0 && o.hp < o.maxHp * 2 / 3) bossHurt = battle.NextFrame();
        }
        return game.stageCleared == 1;
    })) << "the policy did not clear stage 50 within 12000 frames";
    EXPECT_TRUE(bossSeen) << "stage 50 is the boss's";
    ASSERT_GT(bossHurt, 0);
    shots += "shot " + std::to_string(bossHurt) + " boss\n";
    battle.Hold("", 200);
    shot("cleared");
    while (game.scene == kSceneBattle)
        battle.Hold("", 1);
    ASSERT_EQ(game.scene, kSceneEnding);
    battle.Hold("", 100); // the first picture, faded in by 10 a frame
    shot("ending_first");
    battle.Hold("", 1000); // from frame 1000 on it fades out and the second fades in
    shot("ending_second");
    const int end = battle.NextFrame() + 10;

    UseBattleSeed();
    folder.WriteScript(kFrontScript + battle.Script() + shots + "keys " + std::to_string(end) +
                       " Escape\n");
    const RunResult run = folder.Run(kBattleRunSeconds);
    ExpectCleanEnd(run);
    EXPECT_EQ(CountOf(run.log, SeedLine(50, kSortieFrame)), 1) << run.log;

    const std::string p = "ending";
    RgbPicture equipment, sortie, fighting, boss, cleared, first, second;
    ASSERT_TRUE(folder.Shot("equipment_horvik", &equipment, p));
    ASSERT_TRUE(folder.Shot("sortie_stage_50", &sortie, p));
    ASSERT_TRUE(folder.Shot("battle", &fighting, p));
    ASSERT_TRUE(folder.Shot("boss", &boss, p));
    ASSERT_TRUE(folder.Shot("cleared", &cleared, p));
    ASSERT_TRUE(folder.Shot("ending_first", &first, p));
    ASSERT_TRUE(folder.Shot("ending_second", &second, p));

    EXPECT_LT(DarkShare(fighting, 0, 0, 640, 480), 0.2);
    EXPECT_GT(CountDifferences(fighting, boss, 0, 0, 640, 480), 640 * 480 / 3);
    EXPECT_GT(CountDifferences(fighting, cleared, 80, 64, 560, 224), 480 * 160 / 3);
    EXPECT_LT(DarkShare(first, 0, 0, 640, 480), 0.2) << "the ending's first picture";
    EXPECT_LT(DarkShare(second, 0, 0, 640, 480), 0.2) << "the ending's second picture";
    EXPECT_GT(CountDifferences(first, second, 0, 0, 640, 480), 640 * 480 / 4);

    // The last stage's clear is saved on Easy; the open stages stay as they were.
    EXPECT_EQ(ReadText(folder.File("data/sys6.dat")).substr(0, 2 * kStages), Line(kStages, 1, ""));
    ExpectSameSaves(folder, recorded);
}

} // namespace
