// The validator of the game's data: reads what a program folder holds with the game's own
// formats and checks the counts and the invariants the game relies on but never checks itself
// (firing intervals, hit radii, MP within reach, HP and MP ranges, empty card cells, the
// new-player progress, and for every stage its ids, waves, clamp, a way on foot to every wave,
// no enemy spawned inside a tower, wall, rock or water, tiles that show what blocks, and the
// record budget).
#pragma once

#include <string>

#include "tables/game_tables.h"
#include "tables/stage.h"
#include "tables/table_files.h"

namespace velkan::tables {

void CheckGameTables(const GameTables& tables, Problems& problems);
void CheckSaveTables(const SaveTables& save, const GameTables& tables, Problems& problems);
void CheckKeyConfig(const KeyConfigFile& config, Problems& problems);
// `objectCount`: the records the battle visits on this stage.
void CheckStage(const Stage& stage, int objectCount, Problems& problems);

// Reads and checks every table, Game.conf and the 50 stages of the folder; true when clean.
bool CheckProgramFolder(const std::string& folder, Problems& problems);

} // namespace velkan::tables
