// scripts/play, the README's command that starts the game: on a display it opens the game's
// window (the program started is this build's, VELKAN_PLAY_PROGRAM, in place of the optimised
// build the script would make); without one it says what it needs and starts nothing.

#include <gtest/gtest.h>

#include "velkan_run.h"

namespace {

using test_support::RgbPicture;
using velkan_e2e::CountOf;
using velkan_e2e::DarkShare;
using velkan_e2e::ProgramFolder;
using velkan_e2e::ReadText;
using velkan_e2e::RunResult;

TEST(PlayScriptTest, OpensTheGameWindowAndEndsOnEsc) {
    ProgramFolder folder;
    folder.WriteScript("shot 90 opening\nkeys 100 Escape\n");
    const RunResult run = folder.RunPlayScript(120, true);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find("Starting Velkan"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Sound: "), std::string::npos) << run.output;
    EXPECT_EQ(ReadText(folder.File("shots.txt")), "90 opening 640x480 window\n");
    RgbPicture opening;
    ASSERT_TRUE(folder.Shot("opening", &opening, "play"));
    EXPECT_LT(DarkShare(opening, 200, 150, 440, 330), 0.5) << "the opening's first picture";
    EXPECT_EQ(CountOf(run.log, ">> Exit Application <<"), 1);
}

TEST(PlayScriptTest, WithoutADisplaySaysWhatItNeeds) {
    ProgramFolder folder;
    folder.WriteScript("keys 10 Escape\n");
    const RunResult run = folder.RunPlayScript(60, false);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.output.find("Velkan needs a display"), std::string::npos) << run.output;
    EXPECT_TRUE(run.log.empty()) << "the game did not start";
}

} // namespace
