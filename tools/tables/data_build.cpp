/*
 * Turns designed data into files: tables first, then stage by stage the stage file and, on
 * request, its picture. The stages come from a shared array that is generated once. Writing stops
 * at the first failure, leaving earlier files in place.
 */
#include "tables/data_build.h"

#include <cstdio>

#include "tables/stage_files.h"
#include "tables/stage_generator.h"
#include "tables/stage_picture.h"
#include "tables/stage_plan.h"
#include "tables/table_files.h"

namespace velkan::tables {

const std::array<Stage, kStageCount>& DesignedStages() {
    // Initialised on the first call only, so later callers get the same stages without generating
    // them again.
    static const std::array<Stage, kStageCount> stages = [] {
        std::array<Stage, kStageCount> designed;
        // Plans may come in any order, but their numbers must lie in 1..kStageCount.
        for (const StagePlan& plan : StagePlans())
            designed[plan.number - 1] = GenerateStage(plan);
        return designed;
    }();
    return stages;
}

bool BuildTablesAndStages(const std::string& folder, const std::string& stageSheetFolder,
                          std::string& error) {
    if (!WriteGameTables(folder, MakeGameTables(), error) ||
        !WriteSaveTables(folder, MakeInitialSaveTables(), error) ||
        !WriteKeyConfig(folder, MakeDefaultKeyConfig(), error)) {
        return false;
    }
    for (const Stage& stage : DesignedStages()) {
        if (!WriteStage(folder, stage, error)) return false;
        if (stageSheetFolder.empty()) continue;
        char name[32];
        // Stage 7 becomes "/stage07.png".
        std::snprintf(name, sizeof name, "/stage%02d.png", stage.number);
        if (!WriteStagePicture(stageSheetFolder + name, stage, error)) return false;
    }
    return true;
}

} // namespace velkan::tables
