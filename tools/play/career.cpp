/*
 * Estimates a character's progress from the stage files. CareerExperience adds up the clear reward
 * and the placed enemies' kill values stage by stage, and LevelOfExperience turns such a sum into
 * a level through the game state's expTable, which must be loaded by then.
 */
#include "play/career.h"

#include "formats/stage_files.h"
#include "game/battle/enemy_table.h"
#include "game/battle/waves.h"
#include "game/save_tables.h"
#include "tables/stage_files.h"

namespace velkan::play {

bool CareerExperience(const std::string& folder, int difficulty,
                      std::array<int, kStages + 1>& experience, std::string& error) {
    namespace files = formats::stage_files;
    const int savedStage = game.stage;
    const int savedDifficulty = game.difficulty;
    experience.fill(0);
    int total = 0;
    for (int stage = 1; stage <= kStages; ++stage) {
        // Stored before this stage's own gain is added, so stage 1 has 0. If stage 7 cannot be
        // read, entries 1 to 7 are filled and the later ones are 0.
        experience[stage] = total;
        tables::Stage map;
        tables::Problems problems;
        if (!tables::ReadStage(folder, stage, map, problems)) {
            error = problems.empty() ? "stage " + std::to_string(stage) + " unreadable"
                                     : problems.front();
            return false;
        }
        int kills = 0;
        for (const int actor : map.enemies) {
            if (actor == files::kPlayerStart) continue;
            const EnemyKind* kind = FindEnemyKind(files::EnemyIdOf(actor));
            // Actors without a known enemy kind add nothing.
            if (kind != nullptr) kills += kind->killValue;
        }
        game.stage = stage;
        game.difficulty = difficulty;
        // ClearExperience takes no arguments, so the stage and difficulty are set in the game
        // state first. Kill values are scaled by difficulty: 30 on difficulty 2 adds 90.
        total += ClearExperience() + (difficulty + 1) * kills;
    }
    game.stage = savedStage;
    game.difficulty = savedDifficulty;
    return true;
}

int LevelOfExperience(int experience) {
    int level = 0;
    // Reaching a threshold exactly counts as passing it. The level bound is tested first and ends
    // the climb at kHighestLevel.
    while (level < kHighestLevel && experience >= game.expTable[level])
        ++level;
    return level;
}

} // namespace velkan::play
