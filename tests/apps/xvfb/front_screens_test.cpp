// The real program's front screens as a player goes through them: the loading frames and the
// opening (watched, and skipped), the title, the main menu, equipment (another character and
// other cards, saved on the way back), the sortie (a difficulty and a stage) and back, full
// screen and back with Alt+Enter, and Esc ending the program cleanly; a second copy started
// beside a running one is refused.

#include <gtest/gtest.h>

#include <poll.h>

#include <csignal>
#include <filesystem>

#include "support/file_text.h"
#include "velkan_run.h"

namespace {

using test_support::RgbPicture;
using velkan_e2e::CountDifferences;
using velkan_e2e::CountOf;
using velkan_e2e::DarkShare;
using velkan_e2e::ProgramFolder;
using velkan_e2e::ReadText;
using velkan_e2e::RunResult;

constexpr int kSeconds = 120; // a bound for a run under the sanitizers; runs take seconds

void ExpectCleanEnd(const RunResult& run) {
    EXPECT_TRUE(run.ended) << "the program did not end in time\n" << run.output;
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(CountOf(run.log, ">> Start Application <<"), 1);
    EXPECT_EQ(CountOf(run.log, ">> Exit Application <<"), 1) << run.log;
    EXPECT_EQ(CountOf(run.log, "Destroy DirectSound"), 1);
    EXPECT_EQ(CountOf(run.log, "rror"), 0) << run.log;
}

// The whole front of the game in one run. Frames are presented frames: the opening shows its
// first picture after about 60 and the title after about 580.
constexpr const char* kFrontScript = R"(
shot 120 opening
shot 630 title
shot 660 title_later           # the prompt pulses, the rest stands
keys 670 Z                     # the title gives way to the main menu
shot 690 menu
keys 700 Down                  # the cursor to equipment
shot 710 menu_equipment
keys 720 Z
shot 740 equipment
keys 750 Z                     # the character grid, on the chosen character
keys 760 Right
shot 770 equipment_characters
keys 780 Z                     # character 1 chosen
keys 790 Down                  # the first card's row
keys 800 Z
keys 810 Right
keys 820 Down                  # from card 0 to card 5
keys 830 Z
keys 840 Down                  # the second card's row
keys 850 Z
keys 860 Left
keys 870 Up                    # from card 5 to card 0
keys 880 Z
shot 890 equipment_changed
keys 900 X                     # back to the menu: the cards are saved
shot 920 menu_back
keys 930 Z                     # the sortie
shot 950 sortie
keys 960 Z                     # a difficulty
shot 980 sortie_stages
keys 990 Right
shot 1000 sortie_stage_2
keys 1010 X
keys 1020 X                    # back to the menu
shot 1040 menu_after_sortie
keys 1050-1054 Left_Alt
keys 1051-1052 Return          # full screen
shot 1080 full_screen
keys 1090-1094 Left_Alt
keys 1091-1092 Return          # back to the window
shot 1120 window_again
keys 1130 Escape
)";

TEST(FrontScreensTest, OpeningTitleMenuEquipmentSortieScreenModesAndEsc) {
    ProgramFolder folder;
    folder.WriteScript(kFrontScript);
    const RunResult run = folder.Run(kSeconds);
    ExpectCleanEnd(run);

    const std::string p = "front";
    RgbPicture opening, title, titleLater, menu, menuEquipment, equipment, characters, changed,
        menuBack, sortie, stages, stage2, menuAfter, fullScreen, windowAgain;
    ASSERT_TRUE(folder.Shot("opening", &opening, p));
    ASSERT_TRUE(folder.Shot("title", &title, p));
    ASSERT_TRUE(folder.Shot("title_later", &titleLater, p));
    ASSERT_TRUE(folder.Shot("menu", &menu, p));
    ASSERT_TRUE(folder.Shot("menu_equipment", &menuEquipment, p));
    ASSERT_TRUE(folder.Shot("equipment", &equipment, p));
    ASSERT_TRUE(folder.Shot("equipment_characters", &characters, p));
    ASSERT_TRUE(folder.Shot("equipment_changed", &changed, p));
    ASSERT_TRUE(folder.Shot("menu_back", &menuBack, p));
    ASSERT_TRUE(folder.Shot("sortie", &sortie, p));
    ASSERT_TRUE(folder.Shot("sortie_stages", &stages, p));
    ASSERT_TRUE(folder.Shot("sortie_stage_2", &stage2, p));
    ASSERT_TRUE(folder.Shot("menu_after_sortie", &menuAfter, p));
    ASSERT_TRUE(folder.Shot("full_screen", &fullScreen, p));
    ASSERT_TRUE(folder.Shot("window_again", &windowAgain, p));

    // Alt+Enter makes the window full screen and back; the picture stays whole. (Without a
    // window manager the X server leaves the window at 640 x 480.)
    for (const RgbPicture* shot : {&title, &menu, &equipment, &sortie, &fullScreen, &windowAgain}) {
        EXPECT_EQ(shot->width, 640);
        EXPECT_EQ(shot->height, 480);
    }
    const std::string shots = ReadText(folder.File("shots.txt"));
    EXPECT_EQ(CountOf(shots, " full-screen\n"), 1) << shots;
    EXPECT_NE(shots.find("full_screen 640x480 full-screen\n"), std::string::npos) << shots;
    EXPECT_NE(shots.find("window_again 640x480 window\n"), std::string::npos) << shots;
    EXPECT_EQ(CountDifferences(menu, fullScreen, 0, 0, 640, 480), 0);

    // The opening's picture sits in the middle of a black screen.
    EXPECT_GT(DarkShare(opening, 0, 0, 640, 100), 0.99);
    EXPECT_LT(DarkShare(opening, 200, 150, 440, 330), 0.5);

    // The title picture covers the screen; between two of its frames only the prompt
    // (116, 292)-(321, 340) changes.
    EXPECT_LT(DarkShare(title, 0, 0, 640, 480), 0.1);
    EXPECT_EQ(CountDifferences(title, titleLater, 0, 0, 640, 292), 0);
    EXPECT_EQ(CountDifferences(title, titleLater, 0, 340, 640, 480), 0);
    EXPECT_GT(CountDifferences(title, titleLater, 116, 292, 321, 340), 100);

    // Each screen is a picture of its own; the menu's cursor moves and comes back.
    EXPECT_GT(CountDifferences(title, menu, 0, 0, 640, 480), 640 * 480 / 2);
    EXPECT_GT(CountDifferences(menu, menuEquipment, 0, 0, 640, 480), 0);
    EXPECT_EQ(CountDifferences(menu, menuBack, 0, 0, 640, 480), 0) << "the cursor is on sortie";
    EXPECT_EQ(CountDifferences(menu, menuAfter, 0, 0, 640, 480), 0);
    EXPECT_EQ(CountDifferences(menu, windowAgain, 0, 0, 640, 480), 0);
    EXPECT_GT(CountDifferences(menu, equipment, 0, 0, 640, 480), 640 * 480 / 4);
    EXPECT_GT(CountDifferences(equipment, characters, 0, 0, 640, 480), 0);
    EXPECT_GT(CountDifferences(equipment, changed, 0, 0, 640, 480), 0);
    EXPECT_GT(CountDifferences(menu, sortie, 0, 0, 640, 480), 640 * 480 / 4);
    EXPECT_GT(CountDifferences(sortie, stages, 0, 0, 640, 480), 0);
    EXPECT_GT(CountDifferences(stages, stage2, 0, 0, 640, 480), 0);

    // Character 1 now fights with cards 5 and 0, saved when the equipment screen closed.
    const std::string equipped = ReadText(folder.File("data/sys3.dat"));
    EXPECT_EQ(equipped.substr(0, 10), "0,6,\n5,0,\n") << equipped;
}

TEST(FrontScreensTest, ZSkipsTheOpening) {
    ProgramFolder folder;
    folder.WriteScript(R"(
shot 100 opening
keys 101 Z
shot 110 title
keys 120 Escape
)");
    const RunResult run = folder.Run(kSeconds);
    ExpectCleanEnd(run);
    RgbPicture opening, title;
    ASSERT_TRUE(folder.Shot("opening", &opening, "skip"));
    ASSERT_TRUE(folder.Shot("title", &title, "skip"));
    EXPECT_GT(DarkShare(opening, 0, 0, 640, 100), 0.99);
    EXPECT_LT(DarkShare(title, 0, 0, 640, 480), 0.1) << "the title, 470 frames early";
}

TEST(FrontScreensTest, ASecondCopyIsRefusedWhileTheFirstRuns) {
    ProgramFolder folder;
    folder.WriteScript("shot 30 running\n");
    folder.Start();
    ASSERT_TRUE(folder.WaitForFile("running.png", kSeconds));

    // The second copy shares the folder and its lock; its box goes to second/messages.txt.
    folder.WriteScript("", "second/drive.txt");
    const RunResult refused = folder.RunAnother(kSeconds, "second/drive.txt");
    const RunResult first = folder.Kill();
    EXPECT_TRUE(refused.ended);
    EXPECT_EQ(refused.exitStatus, 0) << refused.output;
    EXPECT_EQ(ReadText(folder.File("second/messages.txt")), "Error|2重起動は出来ません\n");
    // The refused copy left the running copy's log alone.
    EXPECT_EQ(CountOf(first.log, ">> Start Application <<"), 1) << first.log;
    EXPECT_EQ(CountOf(first.log, ">> Exit Application <<"), 0);
}

// Equipment saves sys3 each time it closes; the script closes it every 18 frames, each time
// with character 0's first card switched between 0 and 6, and a shot after each save. Killed
// at moments spread over that stretch, the program leaves the table whole: as the last save
// before the kill left it (the last shot tells which), or as the save after it writes it.
// Each run is killed once a given save is over, shortly after, while later saves go on.
std::string SavingScript() {
    std::string script = "keys 60 Z\nkeys 70 Z\nshot 90 saving\n"; // the opening skipped
    bool toSix = true;
    int cycle = 0;
    for (int f = 100; f < 3000; f += 18, toSix = !toSix) {
        const char* along = toSix ? "Right" : "Left";
        const char* across = toSix ? "Down" : "Up";
        script += "keys " + std::to_string(f) + " Down\n";     // the menu's equipment entry
        script += "keys " + std::to_string(f + 2) + " Z\n";    // equipment
        script += "keys " + std::to_string(f + 4) + " Down\n"; // the first card's row
        script += "keys " + std::to_string(f + 6) + " Z\n";    // its grid
        script += "keys " + std::to_string(f + 8) + " " + along + "\n";
        script += "keys " + std::to_string(f + 10) + " " + along + "\n";
        script += "keys " + std::to_string(f + 12) + " " + across + "\n";
        script += "keys " + std::to_string(f + 14) + " Z\n"; // card 6 (or 0) taken
        script += "keys " + std::to_string(f + 16) + " X\n"; // closed: sys3 saved
        script += "shot " + std::to_string(f + 17) + " saved_" + std::to_string(cycle++) + "\n";
    }
    return script + "keys 3000 Escape\n";
}

TEST(FrontScreensTest, KilledWhileSavingLeavesTheOldOrTheNewTableWhole) {
    const std::string shipped = "0,6,\n0,5,\n0,6,\n6,0,\n0,5,\n0,6,\n0,6,\n0,6,\n";
    const std::string switched = "6,6,\n" + shipped.substr(5);
    ProgramFolder folder;
    ASSERT_EQ(ReadText(folder.File("data/sys3.dat")), shipped);
    int killsAmongSaves = 0;
    for (const int afterSave : {0, 2, 5, 9}) {
        // Each run starts from the shipped cards, so that its keys pick card 6 first.
        test_support::WriteFileBytes(folder.File("data/sys3.dat"), shipped);
        folder.WriteScript(SavingScript());
        folder.Start();
        const std::string shot = "saved_" + std::to_string(afterSave) + ".png";
        ASSERT_TRUE(folder.WaitForFile(shot, kSeconds));
        // Not a timing: any moment among the saves that follow will do.
        poll(nullptr, 0, 5 * afterSave);
        const RunResult killed = folder.Kill();
        EXPECT_EQ(killed.exitStatus, 128 + SIGKILL);
        int saves = 0; // saves known to have ended before the kill
        while (std::filesystem::exists(folder.File("saved_" + std::to_string(saves) + ".png"))) {
            ++saves;
        }
        killsAmongSaves += saves > 0;
        const std::string& old = saves % 2 == 0 ? shipped : switched;
        const std::string& next = saves % 2 == 0 ? switched : shipped;
        const std::string table = ReadText(folder.File("data/sys3.dat"));
        EXPECT_TRUE(table == old || table == next)
            << "killed after " << saves << " saves:\n"
            << table;
    }
    EXPECT_EQ(killsAmongSaves, 4);
}

} // namespace
