// The five files of a stage under <folder>/stage/: stage%d_etc.dat ("%d": the tile set),
// stage%d_size.dat ("%d,%d,"), and the map, tower and enemy grids (one line per y, a "%d,"
// per x). The reader uses the game's scanf formats and reports what does not fit.
#pragma once

#include <string>

#include "tables/stage.h"
#include "tables/table_files.h"

namespace velkan::tables {

std::string StageFileName(int stage, const char* part); // "stage/stage7_map.dat"

bool WriteStage(const std::string& folder, const Stage& stage, std::string& error);
// Sizes outside 1..100 are refused (the grids are then not read).
bool ReadStage(const std::string& folder, int number, Stage& stage, Problems& problems);

} // namespace velkan::tables
