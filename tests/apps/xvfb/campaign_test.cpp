// The real program's progress through a campaign: a new player's save through the title,
// equipment, the sortie and stage 1 to its clear, the results, and the level-up and the open
// stage saved; and a new player whose save tables are gone still has a playable game. The
// stage's battle is shortened: the test's stage files keep stage 1's map, towers and player
// start, with two weak enemies in reach.

#include <gtest/gtest.h>

#include <filesystem>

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

void ExpectCleanEnd(const RunResult& run, bool errorsLogged = false) {
    EXPECT_TRUE(run.ended) << "the program did not end in time\n" << run.output;
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(CountOf(run.log, ">> Exit Application <<"), 1) << run.log;
    if (!errorsLogged) {
        EXPECT_EQ(CountOf(run.log, "rror"), 0) << run.log;
    }
}

// One weak enemy (id 1000, 600 HP on Easy) in the way of the first card's shots.
const std::vector<ProgramFolder::PlacedEnemy> kOneEnemy = {{3, 0, 1000}, {0, -3, 1000}};

TEST(CampaignTest, ANewPlayerClearsStageOneAndTheLevelUpIsSaved) {
    ProgramFolder folder;
    folder.UseStageEnemies(1, kOneEnemy);
    folder.WriteScript(R"(
keys 60 Z                      # the opening skipped
keys 70 Z                      # the title
keys 80 Down
keys 90 Z                      # equipment
shot 100 equipment
keys 110 X
keys 120 Z                     # the sortie
keys 130 Z                     # Easy
shot 135 sortie
keys 140 Z                     # stage 1
shot 160 battle
keys 150-760 Z                 # the first card fired
shot 740 results
shot 1060 menu_after_clear
keys 1070 Escape
)");
    const RunResult run = folder.Run(kSeconds);
    ExpectCleanEnd(run);
    const std::string p = "campaign";
    RgbPicture equipment, sortie, battle, results, menu;
    ASSERT_TRUE(folder.Shot("equipment", &equipment, p));
    ASSERT_TRUE(folder.Shot("sortie", &sortie, p));
    ASSERT_TRUE(folder.Shot("battle", &battle, p));
    ASSERT_TRUE(folder.Shot("results", &results, p));
    ASSERT_TRUE(folder.Shot("menu_after_clear", &menu, p));
    EXPECT_LT(DarkShare(battle, 0, 0, 640, 480), 0.1);
    // The results stand over the field: "STAGE CLEAR" and the experience table.
    EXPECT_GT(CountDifferences(battle, results, 120, 90, 520, 410), 400 * 320 / 4);

    // The clear's saves: zaruk's experience (the clear's 500 and the two kills) and level 3,
    // stage 2 open, stage 1 cleared on Easy.
    const std::string progress = ReadText(folder.File("data/sys4.dat"));
    EXPECT_EQ(progress.substr(0, 4), "504,") << progress;
    EXPECT_EQ(progress.substr(26, 3), "2,\n") << "zaruk's level index" << progress;
    const std::string stages = ReadText(folder.File("data/sys5.dat"));
    EXPECT_EQ(stages.substr(0, 6), "1,1,0,") << stages;
    const std::string records = ReadText(folder.File("data/sys6.dat"));
    EXPECT_EQ(records.substr(0, 4), "1,0,") << records;
}

TEST(CampaignTest, WithoutSaveTablesANewPlayerStillPlays) {
    ProgramFolder folder;
    for (int n = 1; n <= 6; ++n) {
        std::filesystem::remove(folder.File("data/sys" + std::to_string(n) + ".dat"));
    }
    folder.WriteScript(R"(
keys 60 Z
keys 70 Z
keys 80 Z
keys 90 Z
shot 95 sortie
keys 100 Z                     # stage 1 is open
shot 130 battle
keys 140 Escape
)");
    const RunResult run = folder.Run(kSeconds);
    ExpectCleanEnd(run, true);
    // Each missing table is logged once, when the menu reads the saves.
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(CountOf(run.log, "sys" + std::to_string(n) + ".dat"), 1) << run.log;
    }
    RgbPicture sortie, battle;
    ASSERT_TRUE(folder.Shot("sortie", &sortie, "no_saves"));
    ASSERT_TRUE(folder.Shot("battle", &battle, "no_saves"));
    EXPECT_LT(DarkShare(battle, 0, 0, 640, 480), 0.1) << "the stage loaded";
    EXPECT_GT(CountDifferences(sortie, battle, 0, 0, 640, 480), 640 * 480 / 2);
}

} // namespace
