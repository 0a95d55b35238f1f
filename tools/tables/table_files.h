// Writes and reads the game's data tables (<folder>/data/*.dat), save tables (sys1..sys6) and
// Game.conf in their exact layouts. The readers use the game's own scanf formats ("%d,",
// "%d,\n", "\n", "%s\n" bounded to the 100-byte field) and also report what the game would not:
// values that fail to read, missing commas, files that are missing or hold more than the table.
#pragma once

#include <string>
#include <vector>

#include "tables/game_tables.h"

namespace velkan::tables {

using Problems = std::vector<std::string>;

// Each writer creates <folder>/data as needed; false with a reason in `error` on failure.
bool WriteGameTables(const std::string& folder, const GameTables& tables, std::string& error);
bool WriteSaveTables(const std::string& folder, const SaveTables& save, std::string& error);
bool WriteKeyConfig(const std::string& folder, const KeyConfigFile& config, std::string& error);

// Each reader fills what it can read and appends one line per fault; true when none was found.
bool ReadGameTables(const std::string& folder, GameTables& tables, Problems& problems);
bool ReadSaveTables(const std::string& folder, SaveTables& save, Problems& problems);
bool ReadKeyConfig(const std::string& folder, KeyConfigFile& config, Problems& problems);

} // namespace velkan::tables
