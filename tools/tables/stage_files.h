// The five files of a stage under <folder>/stage/ in their layouts (formats/stage_files.h):
// the tile set, the size, and the map, tower and actor grids. The reader is the validator's:
// each line and field on its own, a fault named by its file, line and field.
#pragma once

#include <string>

#include "tables/stage.h"
#include "tables/table_files.h"

namespace velkan::tables {

// A stage's file by its ending in formats::stage_files: (kMapFile, 7) is "stage/stage7_map.dat".
std::string StageFileName(const char* ending, int stage);

bool WriteStage(const std::string& folder, const Stage& stage, std::string& error);
// Sizes outside 1..100 are refused (the grids are then not read).
bool ReadStage(const std::string& folder, int number, Stage& stage, Problems& problems);

} // namespace velkan::tables
