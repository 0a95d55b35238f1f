// The play-through: every chosen stage, character and difficulty played once by the policy,
// the battles shared out among forked worker processes (the game state is one static block,
// so each process plays one battle at a time).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "play/battle_run.h"

namespace velkan::play {

struct RunOptions {
    std::string folder; // the program folder with data/ and stage/
    std::vector<int> stages;
    std::vector<int> characters;
    std::vector<int> difficulties;
    int workers = 1;
    std::uint32_t seed = 1;
    int frameLimit = 36000;
    int level = -1; // a fixed level index for every battle; -1 the career level
    bool draw = true;
};

// The seed of one battle: the run's seed mixed with the stage, character and difficulty, so
// that a battle plays the same whichever others run with it.
std::uint32_t BattleSeed(std::uint32_t runSeed, int stage, int character, int difficulty);

// The setups of the run (career levels and experience read from the folder's files), in
// report order: difficulty, stage, character.
bool PlanBattles(const RunOptions& options, std::vector<BattleSetup>& setups, std::string& error);

// Plays the setups; results in the same order. False when a worker could not be started or
// ended without its results.
bool PlayBattles(const RunOptions& options, const std::vector<BattleSetup>& setups,
                 std::vector<BattleResult>& results, std::string& error);

} // namespace velkan::play
