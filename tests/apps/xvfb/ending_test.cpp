// The real program from a finished game's saves (every character and card open, stages
// 1-49 cleared) through stage 50 and its clear to the ending. The battle is shortened: the
// test's stage files keep stage 50's map, towers and player start with two weak enemies in
// reach, in place of its waves and the boss (the real stage 50 takes the play-through's
// player more than 10,000 frames, and is lost at level 99; the boss is the battle tests').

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

const std::vector<ProgramFolder::PlacedEnemy> kOneEnemy = {{3, 0, 1000}, {0, -3, 1000}};

TEST(EndingTest, AFinishedGameClearsStageFiftyAndReachesTheEnding) {
    ProgramFolder folder;
    // Every character and card open, level 99 (the cards as a new player equips them: zaruk's
    // card 0 seeks its target); stages 1-49 cleared on every difficulty, all 50 open.
    std::string unlocked, cards, progress, open, records;
    for (int c = 0; c < 8; ++c) {
        unlocked += "1,";
        for (int k = 0; k < 16; ++k)
            cards += "1,";
        cards += "\n";
    }
    for (int c = 0; c < 8; ++c)
        progress += "360000,\n";
    for (int c = 0; c < 8; ++c)
        progress += "98,\n";
    for (int s = 0; s < 50; ++s)
        open += "1,";
    for (int d = 0; d < 4; ++d) {
        for (int s = 0; s < 50; ++s)
            records += s < 49 ? "1," : "0,";
        records += "\n";
    }
    folder.WriteSave(1, unlocked);
    folder.WriteSave(2, cards);
    folder.WriteSave(4, progress);
    folder.WriteSave(5, open);
    folder.WriteSave(6, records);
    folder.UseStageEnemies(50, kOneEnemy);
    std::string script = R"(
keys 60 Z
keys 70 Z
keys 80 Z                      # the sortie
keys 90 Z                      # Easy
keys 100 Left
keys 110 Up                    # stage 50, the last of the grid
shot 115 sortie_stage_50
keys 120 Z
shot 140 battle
keys 130-700 Z
shot 720 results
)";
    for (int f = 1000; f <= 1300; f += 100) {
        script += "shot " + std::to_string(f) + " ending_" + std::to_string(f) + "\n";
    }
    script += "keys 1310 Escape\n";
    folder.WriteScript(script);
    const RunResult run = folder.Run(kSeconds);
    EXPECT_TRUE(run.ended) << "the program did not end in time\n" << run.output;
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(CountOf(run.log, ">> Exit Application <<"), 1) << run.log;
    EXPECT_EQ(CountOf(run.log, "rror"), 0) << run.log;
    RgbPicture sortie, battle, results;
    ASSERT_TRUE(folder.Shot("sortie_stage_50", &sortie, "ending"));
    ASSERT_TRUE(folder.Shot("battle", &battle, "ending"));
    ASSERT_TRUE(folder.Shot("results", &results, "ending"));
    EXPECT_LT(DarkShare(battle, 0, 0, 640, 480), 0.1);
    EXPECT_GT(CountDifferences(battle, results, 120, 90, 520, 410), 400 * 320 / 4);
    // The clear's 600 frames (still "STAGE CLEAR" at frame 1000), then the ending's first
    // picture and its words in place of the field.
    RgbPicture ending;
    for (int f = 1000; f <= 1300; f += 100) {
        ASSERT_TRUE(folder.Shot("ending_" + std::to_string(f), &ending, "ending"));
    }
    EXPECT_LT(DarkShare(ending, 0, 0, 640, 480), 0.5);
    EXPECT_GT(CountDifferences(results, ending, 0, 0, 640, 480), 640 * 480 * 9 / 10);
    // Stage 50 now cleared on Easy: the game is finished.
    const std::string saved = ReadText(folder.File("data/sys6.dat"));
    std::string allCleared;
    for (int s = 0; s < 50; ++s)
        allCleared += "1,";
    EXPECT_EQ(saved.substr(0, allCleared.size() + 1), allCleared + "\n") << saved;
}

} // namespace
