// Designs a stage from its plan: ground tiles, a path from the start, water, rocks, fences and
// buildings that never close a pocket, decoration beyond the clamp border, and waves of
// enemies placed on ground the player can reach. Seeded by the stage number: the same plan
// always gives the same stage.
#pragma once

#include "tables/stage.h"
#include "tables/stage_plan.h"

namespace velkan::tables {

Stage GenerateStage(const StagePlan& plan);

} // namespace velkan::tables
