// Stages 1-20 introduce the 26 ordinary enemy kinds, a few at a time; 21-49 mix them in larger
// maps with more waves; stage 50 is the boss.
#include "tables/stage_plan.h"

#include <algorithm>

#include "tables/enemy_kinds.h"

namespace velkan::tables {
namespace {

using namespace enemy;

// Short names for the feature bits, joined with | in the table: F | R is 1 | 4 = 5.
constexpr unsigned F = kFences, P = kPond, R = kRocks, B = kBarrels, H = kHuts;

// Row i holds stage i + 1, so rows must stay in stage order, and the values follow the member
// order of StagePlan. Stage 5 reads: tile set 1, 48 x 48 cells, 3 waves, 22 enemies, 25 tower
// records, turret and ogre as new kinds, fences and rocks, with the heavy new kind leading the
// last wave. No row has more than 10 waves, so the wave digits stay within 0-9. A kind may be
// listed again: kGreatEye stands at stages 17 and 36.
constexpr std::array<StagePlan, kStageCount> kPlans = {{
    // stage, tileSet, W, H, waves, enemies, towers, new kinds, features, golems, hunters
    {1, 1, 40, 40, 3, 12, 12, {kImp, 0}, F, 0, 0},
    {2, 1, 42, 42, 3, 15, 15, {kRaider, 0}, F | R, 0, 0},
    {3, 1, 44, 44, 3, 18, 18, {kBat, 0}, P, 0, 0},
    {4, 1, 46, 46, 3, 20, 22, {kSlime, 0}, F | B, 0, 0},
    {5, 1, 48, 48, 3, 22, 25, {kTurret, kOgre}, F | R | kLeadHeavy, 0, 0},
    {6, 2, 48, 48, 4, 12, 30, {kGunner, kBeast}, F | H, 0, 0},
    {7, 2, 50, 50, 4, 13, 35, {kWisp, kGreatSlime}, F | R, 0, 0},
    {8, 2, 52, 52, 4, 18, 40, {kKnight, 0}, F | P | kNestLast, 0, 0},
    {9, 3, 52, 56, 4, 36, 30, {kEye, 0}, R | P, 0, 0},
    {10, 2, 60, 60, 4, 15, 70, {kGreatBeast, kHeavyGunner}, F | R | H, 0, 0},
    {11, 4, 54, 54, 5, 14, 45, {kBomber, kWarlock}, R | B, 0, 0},
    {12, 4, 56, 56, 5, 14, 50, {kBombTurret, 0}, F | R, 0, 0},
    {13, 6, 56, 60, 5, 17, 55, {kDart, 0}, F | R, 0, 0},
    {14, 6, 58, 58, 5, 14, 55, {kGreatBat, kGreatWisp}, F | P, 0, 0},
    {15, 6, 64, 64, 5, 17, 60, {0, 0}, F | R | kMiniBossLast, 0, 0},
    {16, 3, 58, 58, 5, 18, 50, {kChampion, 0}, R | P, 0, 0},
    {17, 3, 60, 60, 6, 30, 50, {kGreatEye, 0}, R | P, 0, 0},
    {18, 3, 60, 64, 6, 17, 60, {kGreatDart, 0}, F | R, 0, 0},
    {19, 4, 72, 72, 6, 33, 140, {0, 0}, F | R | P | B, 0, 0},
    {20, 3, 64, 64, 6, 17, 60, {0, 0}, F | R | kHunterLast, 0, 0},
    {21, 11, 62, 62, 6, 20, 70, {0, 0}, F | R | B, 0, 0},
    {22, 11, 64, 64, 6, 21, 74, {0, 0}, F | P | B, 0, 0},
    {23, 12, 64, 64, 6, 20, 76, {0, 0}, F | R | H, 0, 0},
    {24, 12, 66, 66, 6, 22, 80, {0, 0}, F | P | H, 0, 0},
    {25, 14, 72, 72, 6, 25, 120, {0, 0}, F | R | B, 2, 0},
    {26, 13, 76, 76, 7, 39, 150, {0, 0}, R | P, 0, 0},
    {27, 13, 72, 72, 7, 34, 120, {0, 0}, F | R | P, 0, 0},
    {28, 14, 66, 66, 7, 34, 80, {0, 0}, F | R | B, 0, 0},
    {29, 14, 68, 68, 7, 33, 80, {0, 0}, F | P | B, 0, 0},
    {30, 12, 80, 80, 7, 34, 160, {0, 0}, F | R | H | kMiniBossLast | kHunterLast, 0, 0},
    {31, 21, 68, 68, 7, 56, 90, {0, 0}, F | R | B, 0, 0},
    {32, 21, 70, 70, 7, 54, 90, {0, 0}, F | P | B, 0, 0},
    {33, 22, 76, 76, 7, 55, 130, {0, 0}, F | R | H, 0, 0},
    {34, 24, 70, 70, 7, 62, 90, {0, 0}, F | R | B, 0, 0},
    {35, 24, 82, 82, 7, 55, 170, {0, 0}, F | R | P | B, 1, 0},
    {36, 23, 84, 84, 8, 86, 170, {kGreatEye, 0}, R | P, 1, 0},
    {37, 23, 72, 72, 8, 76, 90, {0, 0}, F | R, 1, 1},
    {38, 22, 86, 86, 8, 65, 180, {0, 0}, F | R | P | H, 1, 1},
    {39, 24, 86, 86, 8, 68, 180, {0, 0}, F | R | B, 1, 1},
    {40, 24, 90, 90, 8, 59, 190, {0, 0}, F | R | P | kMiniBossLast | kHunterLast, 1, 1},
    {41, 21, 86, 86, 9, 72, 140, {0, 0}, F | R | B | kNestLast, 1, 1},
    {42, 23, 88, 88, 9, 84, 145, {0, 0}, R | P, 1, 1},
    {43, 23, 88, 88, 9, 84, 145, {0, 0}, F | R | kNestLast, 1, 1},
    {44, 22, 90, 90, 9, 52, 150, {0, 0}, F | P | H, 1, 1},
    {45, 24, 90, 90, 9, 50, 150, {0, 0}, F | R | B | kNestLast, 1, 1},
    {46, 7, 96, 96, 10, 42, 250, {0, 0}, F | R | P | kMiniBossLast, 1, 1},
    {47, 7, 90, 90, 10, 58, 200, {0, 0}, F | R | kHunterLast, 1, 0},
    {48, 7, 80, 80, 10, 79, 110, {0, 0}, F | R | P, 1, 1},
    {49, 7, 100, 100, 10, 54, 260, {0, 0}, F | R | P | kMiniBossLast | kHunterLast, 1, 1},
    {50, 7, 64, 64, 4, 16, 60, {kBoss, 0}, kPillars, 0, 0},
}};

} // namespace

// The reference is to a constant that lives as long as the program, so it can be kept. Stage n is
// at index n - 1.
const std::array<StagePlan, kStageCount>& StagePlans() {
    return kPlans;
}

// The order of kGroupLayouts is the order of the groups: stage 23 gives 22 / 5 = 4, the hedgerows.
// The last stage is answered first, since its index 49 / 5 = 9 would make it a citadel. The clamp
// keeps other numbers inside the array, so 0 gives the clusters and 60 the citadel.
StageLayout LayoutOfStage(int stage) {
    constexpr std::array<StageLayout, 10> kGroupLayouts = {
        StageLayout::kClusters, StageLayout::kStreets,    StageLayout::kIslands,
        StageLayout::kCanyon,   StageLayout::kHedgerows,  StageLayout::kMaze,
        StageLayout::kRivers,   StageLayout::kGatehouses, StageLayout::kRings,
        StageLayout::kCitadel};
    if (stage == kStageCount) return StageLayout::kArena;
    return kGroupLayouts[static_cast<std::size_t>(std::clamp(stage - 1, 0, kStageCount - 1) / 5)];
}

// Stage 23 gives 22 % 5 = 2. Numbers below 1 count as stage 1, because the remainder of a negative
// number would be negative; there is no upper limit, so 51 starts again at 0.
int VariantOfStage(int stage) {
    return (std::max(stage, 1) - 1) % 5;
}

} // namespace velkan::tables
