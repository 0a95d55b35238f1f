// Writes the game's tables, the new player's save tables, Game.conf and the 50 stages into a
// program folder, and optionally a top-down picture of each stage.
#pragma once

#include <array>
#include <string>

#include "tables/game_tables.h"
#include "tables/stage.h"

namespace velkan::tables {

// The 50 stages as the generator designs them from their plans (stage n at index n - 1).
const std::array<Stage, kStageCount>& DesignedStages();

// `stageSheetFolder` empty: no pictures. False with a reason in `error` on failure.
bool BuildTablesAndStages(const std::string& folder, const std::string& stageSheetFolder,
                          std::string& error);

} // namespace velkan::tables
