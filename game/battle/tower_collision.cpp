// Movers against towers: the map's edges, the push out of each tower's box, and the boss
// crushing the towers it lands near.

#include <algorithm>
#include <iterator>

#include "game/battle/battle.h"
#include "game/battle/enemy_table.h"
#include "game/battle/explosions.h"
#include "game/battle/spawn.h"
#include "game/battle/towers.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

constexpr float kMapMargin = 400;           // movers stay this far inside the low edges
constexpr float kMapHighMargin = 432;       // and this far inside the high ones
constexpr float kEnemyReachSquared = 40000; // towers within 200 px push an enemy
constexpr int kEffectCrush = 41;
constexpr int kCrushSheet = 7; // the only sheet whose crushed towers leave ruins
constexpr int kCrushRuin = 70;
constexpr int kCrushWallRuin = 71;

// Blocker ids 1-30, a row for each odd-even pair.
constexpr TowerExtension kBlockerExtensions[15] = {
    {0, 0, 0, 0},   {0, 32, 0, 0},  {0, 0, 0, 32},  {32, 32, 0, 0}, {0, 0, 32, 32},
    {0, 96, 0, 0},  {0, 0, 0, 96},  {0, 128, 0, 0}, {0, 0, 0, 128}, {0, 160, 0, 0},
    {0, 0, 0, 160}, {0, 32, 0, 32}, {0, 64, 0, 64}, {0, 32, 0, 64}, {0, 64, 0, 32},
};

// Low x, low y, high x, high y, in this order.
void HoldToMap(BattleObject& mover) {
    if (mover.x < kMapMargin) mover.x = kMapMargin;
    if (mover.y < kMapMargin) mover.y = kMapMargin;
    const float highX = 32.0f * game.mapWidth - kMapHighMargin;
    const float highY = 32.0f * game.mapHeight - kMapHighMargin;
    if (mover.x > highX) mover.x = highX;
    if (mover.y > highY) mover.y = highY;
}

bool IsTower(const BattleObject& object) {
    return object.alive == 1 && object.type == kObjectTower;
}

// The fliers and the boss pass over even blockers.
constexpr int kLowBlockerFliers[] = {6000, 6500, 7000, 7500, 9000, 9500, 10000, 10500, kBossId};

bool PassesOverLowBlockers(int enemyId) {
    return std::find(std::begin(kLowBlockerFliers), std::end(kLowBlockerFliers), enemyId) !=
           std::end(kLowBlockerFliers);
}

// The squared distance under which the boss crushes a tower, by phase 0-2; no crush in any
// other phase.
constexpr float kCrushReachSquared[3] = {25600, 10000, 3600};

float CrushReachSquared(int phase) {
    return phase >= 0 && phase <= 2 ? kCrushReachSquared[phase] : 0;
}

float DistanceSquared(const BattleObject& a, const BattleObject& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The boss on the ground flattens a tower (kinds above 100) near it: an explosion, on sheet 7 a
// ruin, and the tower is gone.
void CrushTower(const BattleObject& boss, BattleObject& tower) {
    if (boss.id != kBossId || boss.airborne != 0) return;
    const int kind = TowerKind(tower.id);
    if (IsBlocker(tower.id) || kind <= 100) return;
    if (!(DistanceSquared(tower, boss) < CrushReachSquared(boss.phase))) return;
    PlayEffect(kEffectCrush);
    SpawnExplosion(kExplosionLarge, tower.x, tower.y);
    if (TowerSheet(tower.id) == kCrushSheet) {
        BattleObject* ruin = SpawnObject(kObjectRuin, kind >= 700 ? kCrushWallRuin : kCrushRuin);
        if (ruin != nullptr) {
            ruin->x = tower.x;
            ruin->y = tower.y;
            ruin->screenX = tower.screenX;
            ruin->screenY = tower.screenY;
            ruin->age = 0;
        }
    }
    RemoveObject(tower);
}

// The visited records that hold towers, in index order. Only the stage load makes towers, so
// the towers of a pass are among those listed at its start; each is asked again when it is
// used, as the boss may have crushed it.
int towerRecords[kObjectTable];
int towerCount = 0;

void ListTowers() {
    const int visited = VisitedRecords();
    towerCount = 0;
    for (int i = 0; i < visited; ++i) {
        if (IsTower(game.objects[i])) towerRecords[towerCount++] = i;
    }
}

} // namespace

TowerExtension ExtensionOf(int id) {
    if (!IsBlocker(id)) return {0, 0, 0, 0};
    return kBlockerExtensions[(id - 1) / 2];
}

void PushOutOfTowers(BattleObject& mover, const BattleObject& tower) {
    const TowerClass towerClass = ClassOfTower(tower.id);
    if (towerClass == TowerClass::kNone) return;
    const float s = towerClass == TowerClass::kTower ? 32.0f : 16.0f;
    const TowerExtension e = ExtensionOf(tower.id);
    const float left = tower.x - s - e.xm;
    const float top = tower.y - s - e.ym;
    const float right = tower.x + s + e.xp;
    const float bottom = tower.y + s + e.yp;
    const auto inside = [&](float px, float py) {
        return left < px && px < right && top < py && py < bottom;
    };
    if (inside(mover.x + 6, mover.y + 16) || inside(mover.x - 6, mover.y + 16)) {
        mover.y = tower.y - (s + 16) - e.ym;
        mover.vy = 0;
    }
    if (inside(mover.x + 6, mover.y - 16) || inside(mover.x - 6, mover.y - 16)) {
        mover.y = tower.y + (s + 16) + e.yp;
        mover.vy = 0;
    }
    if (inside(mover.x + 12, mover.y + 8) || inside(mover.x + 12, mover.y - 8)) {
        mover.x = tower.x - (s + 12) - e.xm;
        mover.vx = 0;
    }
    if (inside(mover.x - 12, mover.y + 8) || inside(mover.x - 12, mover.y - 8)) {
        mover.x = tower.x + (s + 12) + e.xp;
        mover.vx = 0;
    }
}

void TowerPlayerPass() {
    BattleObject& player = game.objects[game.playerIndex];
    HoldToMap(player);
    ListTowers();
    for (int k = 0; k < towerCount; ++k) {
        BattleObject& tower = game.objects[towerRecords[k]];
        if (IsTower(tower)) PushOutOfTowers(player, tower);
    }
}

void TowerEnemyPass() {
    const int visited = VisitedRecords();
    ListTowers();
    for (int e = 0; e < visited; ++e) {
        BattleObject& enemy = game.objects[e];
        if (enemy.alive != 1 || enemy.type != kObjectEnemy) continue;
        HoldToMap(enemy);
        for (int k = 0; k < towerCount; ++k) {
            const BattleObject& tower = game.objects[towerRecords[k]];
            if (!IsTower(tower) || !(DistanceSquared(tower, enemy) < kEnemyReachSquared)) continue;
            if (IsBlocker(tower.id) && tower.id % 2 == 0 && PassesOverLowBlockers(enemy.id)) {
                continue;
            }
            PushOutOfTowers(enemy, tower);
        }
        if (enemy.id != kBossId) continue;
        for (int k = 0; k < towerCount; ++k) {
            BattleObject& tower = game.objects[towerRecords[k]];
            if (IsTower(tower)) CrushTower(enemy, tower);
        }
    }
}

void CollideWithTowers() {
    TowerPlayerPass();
    TowerEnemyPass();
}
