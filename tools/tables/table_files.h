// Writes and reads the game's data tables (<folder>/data/*.dat), save tables (sys1..sys6) and
// Game.conf in their layouts (formats/data_tables.h). The readers are the validator's: they
// take each line and field on their own and report what the game would pass over in silence
// (a value that does not fit, a missing or extra field, a missing file), naming the file, the
// line and the field.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "formats/text_table.h"
#include "tables/game_tables.h"

namespace velkan::tables {

using Problems = std::vector<std::string>;

// Each writer creates <folder>/data as needed; false with a reason in `error` on failure.
bool WriteGameTables(const std::string& folder, const GameTables& tables, std::string& error);
bool WriteSaveTables(const std::string& folder, const SaveTables& save, std::string& error);
bool WriteKeyConfig(const std::string& folder, const KeyConfigFile& config, std::string& error);

// Each reader fills what it can read, appends one line per faulty file ("<file>: <fault>") and
// returns true when none was found.
bool ReadGameTables(const std::string& folder, GameTables& tables, Problems& problems);
bool ReadSaveTables(const std::string& folder, SaveTables& save, Problems& problems);
bool ReadKeyConfig(const std::string& folder, KeyConfigFile& config, Problems& problems);

// One table file of <folder>: `values` (or words) in file order. ReadTableFile fills them up
// to the first fault and reports it.
bool WriteTableFile(const std::string& folder, const formats::text_table::File& file,
                    std::span<const int> values, std::string& error);
bool ReadTableFile(const std::string& folder, const formats::text_table::File& file,
                   std::vector<int>& values, Problems& problems);

} // namespace velkan::tables
