// Towers and walls (type-4 records): the buildings and walls of the map that block movers, can
// be shot down and leave ruins (type 6), and the invisible blockers that shape the walkable
// ground. A tower's id is sheet x 1000 + kind: the sheet picks the picture "tate" + sheet, the
// kind its size class and cell. Whole ids 1-30 are blockers: odd ones block everything, even
// ones only walkers.
#pragma once

#include "game/battle/battle_object.h"

constexpr int TowerSheet(int id) {
    return id / 1000;
}
constexpr int TowerKind(int id) {
    return id % 1000;
}
constexpr bool IsBlocker(int id) {
    return id >= 1 && id <= 30;
}
constexpr bool IsOddBlocker(int id) {
    return IsBlocker(id) && id % 2 == 1;
}

// What a tower id is for movement, shots and drawing.
enum class TowerClass {
    kNone,    // kinds 0-100 that are no blocker id: no collision, not drawn
    kBlocker, // whole ids 1-30
    kTower,   // kinds 101-700
    kWall,    // kinds 701 and above (800 and above are not drawn)
};
constexpr TowerClass ClassOfTower(int id) {
    if (IsBlocker(id)) return TowerClass::kBlocker;
    const int kind = TowerKind(id);
    if (kind > 700) return TowerClass::kWall;
    if (kind > 100) return TowerClass::kTower;
    return TowerClass::kNone;
}

// How a blocker's 32 x 32 box is widened to the left, right, top and bottom (map pixels); 0
// for every other tower.
struct TowerExtension {
    int xm;
    int xp;
    int ym;
    int yp;
};
TowerExtension ExtensionOf(int id);

// Pushes `mover` (the player or an enemy) out of `tower`'s box by four probe steps (bottom,
// top, right, left), each snapping one coordinate to the box's edge and zeroing that velocity.
// A tower of no class pushes nothing.
void PushOutOfTowers(BattleObject& mover, const BattleObject& tower);

// The player held to the map, then pushed by every tower in table order.
void TowerPlayerPass();
// Every enemy held to the map and pushed by the towers within 200 px (fliers and the boss pass
// over even blockers); then the boss on the ground crushes the towers near it.
void TowerEnemyPass();
// Every tower against every player shot and blast that hurts towers: followers, damage, and
// the destruction into an explosion, a ruin and what a bursting tower throws.
void TowerShotPass();

// The ruins on the ground, one pass over the table (drawn before anything stands on them).
void DrawRuins();
// Tower `index` (type 4, id above 100) when it is near the view point; a second, added quad
// while it flashes from a hit.
void DrawTower(int index);
