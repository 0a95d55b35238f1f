// What the ids of the stage files mean for walking: the movement boxes of towers, walls and
// blockers, the cells an actor can stand on, and the ground it can reach on foot.
#pragma once

#include <array>
#include <vector>

#include "tables/stage.h"

namespace velkan::tables {

// Tile sets that have a tile sheet ("map" + n) and a tower sheet ("tate" + n).
inline constexpr std::array<int, 14> kTileSets = {1, 2, 3, 4, 6, 7, 11, 12, 13, 14, 21, 22, 23, 24};
bool IsTileSet(int tileSet);
// Tower sheets that have a picture ("tate" + n; 0 draws from "tate1").
bool IsDrawnTowerSheet(int sheet);
// What a destroyed kind-201 tower does by its sheet: explodes (a barrel), or releases six
// gunners (a hut).
bool IsExplosiveSheet(int sheet);
bool IsHutSheet(int sheet);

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
