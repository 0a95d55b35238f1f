// The play-through's report: a Markdown file a person can read (the checks, a table per
// group and difficulty, and one table per difficulty with every stage and character) and a
// short summary for the terminal.
#pragma once

#include <string>
#include <vector>

#include "play/battle_run.h"
#include "play/runner.h"

namespace velkan::play {

// A stage cleared sooner than this (battle frames, 10 s at 60 frames a second) is cleared in
// its first seconds.
inline constexpr int kQuickestFairClear = 600;
// A group may fall this much below the one before it and still count as rising (pressure is
// a share of 0-1).
inline constexpr double kRiseTolerance = 0.05;

struct GroupFigures {
    int group = 0; // 1-10: stages 5g - 4 .. 5g
    int battles = 0;
    int clears = 0;
    double pressure = 0;     // mean share of HP lost, a battle not cleared counting 1
    double clearSeconds = 0; // mean time of the clears
};

struct ReportChecks {
    std::vector<int> uncleared;     // stages no character clears on the easiest difficulty run
    std::vector<std::string> quick; // "stage/character/difficulty" cleared too soon
    // Per difficulty run: groups that fall more than the tolerance below the group before.
    std::vector<std::string> falls;
    bool easyRan = false;
    bool AllPass() const { return uncleared.empty() && quick.empty() && falls.empty(); }
};

// The figures of each group of `difficulty` (groups without battles are left out).
std::vector<GroupFigures> GroupsOf(const std::vector<BattleResult>& results, int difficulty);
ReportChecks CheckResults(const RunOptions& options, const std::vector<BattleResult>& results);

std::string ReportText(const RunOptions& options, const std::vector<BattleResult>& results,
                       double seconds);
std::string SummaryText(const RunOptions& options, const std::vector<BattleResult>& results,
                        double seconds);

} // namespace velkan::play
