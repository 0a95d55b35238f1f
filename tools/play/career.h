// The level a character has when it reaches a stage by the ordinary way: each earlier stage
// cleared once on the same difficulty, with the clear's reward and the kill value of every
// enemy the stage's files place (enemies summoned in battle are not counted).
#pragma once

#include <array>
#include <string>

#include "game/state.h"

namespace velkan::play {

// Experience before stage s (index s, 1-50) on `difficulty`, from the stage files under
// `folder`. False with a reason when a stage cannot be read.
bool CareerExperience(const std::string& folder, int difficulty,
                      std::array<int, kStages + 1>& experience, std::string& error);

// The level index (0-98) the game's level-up reaches with `experience`, on the expTable in
// the game state.
int LevelOfExperience(int experience);

} // namespace velkan::play
