// What the battle runs check alike: a clean end, the test seed's log line, and the saves the
// real program wrote against those the recorded battle wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "battle_recorder.h"
#include "velkan_run.h"

namespace velkan_e2e {

// A bound for a run under the sanitizers on a busy machine: a battle run takes minutes, the
// ending run (about 7000 frames) up to half an hour when every core is shared.
inline constexpr int kBattleRunSeconds = 3300;

// The real program seeds its battles as the recorder does.
inline void UseBattleSeed() {
    setenv("VELKAN_TEST_SEED", std::to_string(kBattleSeed).c_str(), 1);
}

inline void ExpectCleanEnd(const RunResult& run) {
    EXPECT_TRUE(run.ended) << "the program did not end in time\n" << run.output;
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(CountOf(run.log, ">> Exit Application <<"), 1) << run.log;
    EXPECT_EQ(CountOf(run.log, "rror"), 0) << run.log;
}

// The log's line of the battle the recorder started in `sortieFrame`.
inline std::string SeedLine(int stage, int sortieFrame) {
    return "test seed " + std::to_string(kBattleSeed) + ": stage " + std::to_string(stage) +
           " starts at frame " + std::to_string(sortieFrame - kLoadingPresents) + "\n";
}

// The six save tables of the two folders, table by table.
inline void ExpectSameSaves(const ProgramFolder& real, const ProgramFolder& recorded) {
    for (int table = 1; table <= 6; ++table) {
        const std::string name = "data/sys" + std::to_string(table) + ".dat";
        EXPECT_EQ(ReadText(real.File(name)), ReadText(recorded.File(name))) << name;
    }
}

} // namespace velkan_e2e
