/*
 * Writes one stage as five files and reads it back: tile set, size, then three grids. Both
 * directions walk the same grid table and build each grid's layout from the stage's width and
 * height, so the size has to be known before any grid is read.
 */
#include "tables/stage_files.h"

#include <algorithm>

namespace velkan::tables {
namespace {

namespace stage_files = formats::stage_files;
using formats::text_table::File;

struct GridFile {
    const char* ending;
    const char* name;
    // Pointer to member, so one loop can reach a different vector of whichever stage it is given.
    std::vector<int> Stage::*grid;
};
constexpr GridFile kGrids[] = {{stage_files::kMapFile, "tileMap", &Stage::tiles},
                               {stage_files::kTowerFile, "towers", &Stage::towers},
                               {stage_files::kEnemyFile, "actors", &Stage::enemies}};

} // namespace

// The number goes in without padding: stage 7 gives the prefix, "7", then the ending.
std::string StageFileName(const char* ending, int stage) {
    return stage_files::kFilePrefix + std::to_string(stage) + ending;
}

// Stops at the first failed write; files written before it stay in the folder.
bool WriteStage(const std::string& folder, const Stage& stage, std::string& error) {
    const int n = stage.number;
    const std::string tileSet = StageFileName(stage_files::kTileSetFile, n);
    const std::string size = StageFileName(stage_files::kSizeFile, n);
    const int sizeValues[] = {stage.width, stage.height};
    if (!WriteTableFile(folder, {tileSet.c_str(), stage_files::kTileSetLayout}, {&stage.tileSet, 1},
                        error) ||
        !WriteTableFile(folder, {size.c_str(), stage_files::kSizeLayout}, sizeValues, error)) {
        return false;
    }
    for (const GridFile& grid : kGrids) {
        const std::string name = StageFileName(grid.ending, n);
        const File file = {name.c_str(),
                           stage_files::GridLayout(stage.width, stage.height, grid.name)};
        if (!WriteTableFile(folder, file, stage.*grid.grid, error)) return false;
    }
    return true;
}

bool ReadStage(const std::string& folder, int number, Stage& stage, Problems& problems) {
    // The list may already hold the caller's problems, so success means that it has not grown
    // since here.
    const std::size_t before = problems.size();
    stage = Stage{};
    stage.number = number;
    const std::string tileSet = StageFileName(stage_files::kTileSetFile, number);
    const std::string size = StageFileName(stage_files::kSizeFile, number);
    std::vector<int> values;
    // A failed tile set leaves 0 and reading goes on, while a failed size ends it.
    if (ReadTableFile(folder, {tileSet.c_str(), stage_files::kTileSetLayout}, values, problems))
        stage.tileSet = values[0];
    if (!ReadTableFile(folder, {size.c_str(), stage_files::kSizeLayout}, values, problems))
        return false;
    const int width = values[0], height = values[1];
    // Must precede Resize, where a negative size would turn into a huge unsigned cell count.
    if (width < 1 || height < 1 || width > kMaxMapSize || height > kMaxMapSize) {
        problems.push_back(size + ": size " + std::to_string(width) + " x " +
                           std::to_string(height) + " is not within 1.." +
                           std::to_string(kMaxMapSize));
        return false;
    }
    stage.Resize(width, height);
    for (const GridFile& grid : kGrids) {
        const std::string name = StageFileName(grid.ending, number);
        const File file = {name.c_str(), stage_files::GridLayout(width, height, grid.name)};
        ReadTableFile(folder, file, values, problems);
        std::copy(values.begin(), values.end(), (stage.*grid.grid).begin());
    }
    return problems.size() == before;
}

} // namespace velkan::tables
