// The hand-set parameters of the 50 stages: ten groups of five (one music track each) with
// rising map sizes, more waves and enemies, and the enemy kinds each stage introduces.
#pragma once

#include <array>

#include "formats/stage_files.h"
#include "tables/game_tables.h"

namespace velkan::tables {

// Set-pieces a stage asks its generator for.
enum StageFeature : unsigned {
    kFences = 1u << 0,       // short wall lines across the field
    kPond = 1u << 1,         // water held by even blockers (flyers cross it)
    kRocks = 1u << 2,        // cliffs held by odd blockers
    kBarrels = 1u << 3,      // explosive kind-201 towers, far from the start
    kHuts = 1u << 4,         // kind-201 huts that release six gunners
    kLeadHeavy = 1u << 5,    // the stage's heavy new kind leads the last wave, not before
    kNestLast = 1u << 6,     // one nest in the last wave
    kMiniBossLast = 1u << 7, // a golem alone in the last wave
    kHunterLast = 1u << 8,   // a hunter in the last wave
    kPillars = 1u << 9,      // big odd-blocker pillars
};

// The kind of ground plan each group of five stages is built on (stage 50 is the arena).
enum class StageLayout {
    kClusters,   // open fields with clusters of buildings along a road
    kStreets,    // town blocks packed with houses: streets, squares and narrow lanes
    kIslands,    // islands joined by bridges over water
    kCanyon,     // cliff ridges across the field, passes alternating from side to side
    kHedgerows,  // rows of hedges with gaps, barns between them
    kMaze,       // a maze of rock walls with a few loops
    kRivers,     // rivers crossing the field, forded in a few places, marsh pools
    kGatehouses, // walls across the field, each passed only at its gatehouses
    kRings,      // rampart rings around a keep, the gates of each ring turned from the next
    kCitadel,    // courtyards walled in a grid, bastions on the corners, gates between
    kArena,      // the boss's round arena with pillars
};

struct StagePlan {
    int number;
    int tileSet;
    int width;
    int height;
    int waves;                   // wave digits 0 .. waves - 1
    int enemies;                 // summed over all waves, set-pieces included
    int towers;                  // tower records, blockers included
    std::array<int, 2> newKinds; // enemy ids (enemy_kinds.h); 0 = none
    unsigned features;
    int extraMiniBosses; // golems in ordinary waves
    int extraHunters;    // hunters in ordinary waves
};

const std::array<StagePlan, kStageCount>& StagePlans();

// The plan kind of a stage and its place within its group (0-4): the later stages of a group
// build the same kind denser.
StageLayout LayoutOfStage(int stage);
int VariantOfStage(int stage);

// The record count the battle loops visit on the stage (the game's own rule).
using formats::stage_files::ObjectCountOfStage;

} // namespace velkan::tables
