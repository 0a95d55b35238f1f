// What the ids of the stage files mean for walking: the movement boxes of towers, walls and
// blockers, the cells an actor can stand on, and the ground it can reach on foot.
#pragma once

#include <array>
#include <vector>

#include "tables/stage.h"

namespace velkan::tables {

// The 27 enemy ids of the enemy files.
inline constexpr std::array<int, 27> kEnemyIds = {
    1000, 2000, 2500, 3000,  3500,  4000,  4500,  5000,  5500,  6000,  6500,  7000,  7500, 8000,
    8500, 9000, 9500, 10000, 10500, 11000, 12000, 13000, 14000, 20000, 30000, 31000, 50000};
bool IsEnemyId(int id);

// Tower sheets that have a picture ("tate" + n; 0 draws from "tate1").
bool IsDrawnTowerSheet(int sheet);
// Tile sets that have a tile sheet ("map" + n).
bool IsTileSet(int tileSet);

enum class TowerClass { None, Blocker, Tower, Wall, InvisibleWall };
// By the id's kind: 1-30 (whole id) blocker, 101-700 tower, 701-799 wall, 817+ invisible wall;
// everything else (31-100, ids like 1005, 800-816) has no role the stages use.
TowerClass ClassifyTower(int id);
bool IsIndestructible(int id);

// Movement box of a tower in map pixels (strict bounds), for the id at cell (x, y).
struct Box {
    int left, top, right, bottom;
};
bool MovementBox(int id, int x, int y, Box& box);

// Cells whose centre an actor cannot stand on: inside a movement box widened by the push-out
// probes (12 px in x, 16 px in y). Even blockers count (they stop walkers).
std::vector<bool> BlockedCells(const Stage& stage);

// Flood fill (4-neighbour steps between cell centres) over the clamp region from the cell,
// avoiding blocked cells. Empty when the start itself is blocked or outside the clamp.
std::vector<bool> ReachableCells(const Stage& stage, int startX, int startY);

} // namespace velkan::tables
