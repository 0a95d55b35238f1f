// Towers against the shots that hurt them: the followers a hit makes, the damage, and the
// destruction into an explosion and a ruin, with what a bursting tower (kind 201) throws.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>

#include "game/battle/battle.h"
#include "game/battle/damage.h"
#include "game/battle/enemies.h"
#include "game/battle/explosions.h"
#include "game/battle/spawn.h"
#include "game/battle/towers.h"
#include "game/battle/view.h"
#include "game/random.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

constexpr int kEffectTowerHit = 45;
constexpr int kEffectTowerDown = 41;
constexpr int kEffectTowerBurst = 7;

constexpr int kBurstingKind = 201;
constexpr int kBlastTowerDamage = 100;
constexpr int kDebrisId = 71;
constexpr int kDebrisCount = 8;
constexpr int kSpawnedEnemyId = 5000;
constexpr int kSpawnedEnemyCount = 6;
constexpr int kSpawnedEnemyHp = 750;
constexpr int kFirstInertKind = 817; // hits on these change nothing
constexpr float kBlockerMargin = 18;
// The sheets whose kind 201 bursts into a blast and debris, and those whose 201 lets out enemies.
constexpr int kBlastSheets[] = {0, 1, 4, 11, 14, 21, 24};
constexpr int kHutSheets[] = {2, 12, 22};

bool IsIndestructible(int kind) {
    return kind == 409 || kind == 509 || kind == 609 || kind == 717;
}

// Shots that pass towers by.
bool IgnoresTowers(int id) {
    return id == 2060 || id == 2070 || id == 2100;
}

// The hit radius of a tower in the shot test. Every class has its own: 700 is a tower of the
// smallest class, and the walls of 800-816 are walls like 701-799.
int HitRadius(int kind) {
    if (kind <= 199) return 32;
    if (kind <= 299) return 24;
    if (kind <= 700) return 16;
    return 0;
}

enum class FollowerMotion { kNone, kDouble, kDoubleTurned, kAtRest };

// Shots whose follower flies on at twice their speed, the same with their heading, or rests.
constexpr int kDoubleSpeedShots[] = {60,   70,   80,   90,   100,  110,  120,  130,  140,  1000,
                                     1010, 1020, 1030, 1040, 6000, 6010, 6020, 6030, 6040, 6050};
constexpr int kTurnedShots[] = {4000, 4010, 4020, 4030, 4040, 4050, 4100, 4110, 4120, 4140};
constexpr int kRestingShots[] = {3110, 3120, 3130, 3140, 3150, 3160, 5010, 5040,
                                 5050, 6060, 6070, 6080, 6090, 6100, 6110};

template <std::size_t N> bool Contains(const int (&ids)[N], int id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

FollowerMotion FollowerOf(int id) {
    if (Contains(kDoubleSpeedShots, id)) return FollowerMotion::kDouble;
    if (Contains(kTurnedShots, id)) return FollowerMotion::kDoubleTurned;
    if (Contains(kRestingShots, id)) return FollowerMotion::kAtRest;
    return FollowerMotion::kNone;
}

// The next phase of a shot that struck a tower, at the shot's place, with the damage the
// shot's weapon gives it.
void SpawnFollower(const BattleObject& shot) {
    const FollowerMotion motion = FollowerOf(shot.id);
    if (motion == FollowerMotion::kNone) return;
    SpawnHitPiece(shot, motion == FollowerMotion::kAtRest, motion == FollowerMotion::kDoubleTurned);
}

// (rand() % 100 - 50) / 3 in whole pixels, as the integer expression gives it.
float DebrisSpeed() {
    return static_cast<float>((GameRand() % 100 - 50) / 3);
}

// Kind 201 bursts: on most sheets a blast and debris, on sheets 2, 12 and 22 six enemies.
void Burst(const BattleObject& tower) {
    const int sheet = TowerSheet(tower.id);
    if (Contains(kBlastSheets, sheet)) {
        PlayEffect(kEffectTowerBurst);
        SpawnBlast(tower.x, tower.y, kBlastTowerDamage);
        for (int i = 0; i < kDebrisCount; ++i) {
            BattleObject* debris = SpawnObject(kObjectShot, kDebrisId);
            if (debris == nullptr) break;
            debris->hurtsEnemies = 1;
            debris->hurtsTowers = 1;
            debris->diesOnHit = 0;
            debris->age = 0;
            debris->x = tower.x;
            debris->y = tower.y;
            debris->vx = DebrisSpeed();
            debris->vy = DebrisSpeed();
            debris->damage = 30;
            debris->towerDamage = 30;
            debris->burstCount = 10;
            debris->radius = 16;
            // Pieces of the player's kind: never the player's harm; their own rule ends them
            // by age, and no stale life is left in the record.
            debris->hurtsPlayer = 0;
            debris->life = 0;
        }
    } else if (Contains(kHutSheets, sheet)) {
        for (int i = 0; i < kSpawnedEnemyCount; ++i) {
            BattleObject* enemy =
                SpawnSummonedEnemy(kSpawnedEnemyId, tower.x - 16, tower.y - 16, kSpawnedEnemyHp);
            if (enemy == nullptr) break;
            enemy->vx = static_cast<float>((GameRand() % 100 - 50) * 0.5);
            enemy->vy = static_cast<float>((GameRand() % 100 - 50) * 0.5);
        }
    }
}

// The ruin a tower leaves (kind 201 / kind 700 and above / other kinds), 0 for none.
int RuinIdOf(int id) {
    const int kind = TowerKind(id);
    const int variant = kind == kBurstingKind ? 0 : kind >= 700 ? 1 : 2;
    struct SheetRuins {
        int sheet;
        int ids[3];
    };
    constexpr SheetRuins kRuins[] = {
        {0, {10, 11, 10}},     {1, {10, 11, 10}},     {2, {22, 21, 20}},     {3, {30, 31, 30}},
        {6, {60, 61, 60}},     {7, {70, 71, 70}},     {11, {110, 111, 110}}, {12, {122, 121, 120}},
        {13, {130, 131, 130}}, {21, {210, 211, 210}}, {22, {222, 221, 220}},
    };
    for (const SheetRuins& ruins : kRuins) {
        if (ruins.sheet == TowerSheet(id)) return ruins.ids[variant];
    }
    return 0;
}

void DestroyTower(BattleObject& tower) {
    PlayEffect(kEffectTowerDown);
    SpawnExplosion(kExplosionLarge, tower.x, tower.y);
    // The ruin's record is taken before the burst looks for records, so that nothing the burst
    // makes lands in it; a sheet without ruins frees it again.
    BattleObject* ruin = SpawnObject(kObjectRuin, 0);
    if (TowerKind(tower.id) == kBurstingKind) Burst(tower);
    if (ruin != nullptr) {
        const int id = RuinIdOf(tower.id);
        if (id == 0) {
            RemoveObject(*ruin);
        } else {
            const ScreenPoint p = Project(tower.x, tower.y);
            ruin->id = id;
            ruin->x = tower.x;
            ruin->y = tower.y;
            ruin->screenX = p.x;
            ruin->screenY = p.y;
            ruin->age = 0;
        }
    }
    RemoveObject(tower);
}

// A shot's damage to a tower; the tower falls at 0 HP unless its kind cannot be destroyed.
void Damage(BattleObject& tower, BattleObject& shot) {
    PlayEffect(kEffectTowerHit);
    tower.flash = 1;
    tower.flashCount = 0;
    tower.hp -= static_cast<float>(shot.towerDamage);
    if (shot.diesOnHit == 1) RemoveObject(shot);
    if (tower.hp <= 0 && !IsIndestructible(TowerKind(tower.id))) DestroyTower(tower);
}

// Towers of no class, even blockers and kinds from 817 are left out: a hit on them would
// change nothing.
bool TakesHits(int id) {
    switch (ClassOfTower(id)) {
    case TowerClass::kNone:
        return false;
    case TowerClass::kBlocker:
        return IsOddBlocker(id);
    default:
        return TowerKind(id) < kFirstInertKind;
    }
}

bool StrikesTowers(const BattleObject& shot) {
    return shot.alive == 1 && shot.type == kObjectShot && shot.hurtsTowers == 1 &&
           !IgnoresTowers(shot.id);
}

// Whether a shot of `id` can strike an odd blocker at all.
bool StrikesBlockers(int id) {
    return id % 10 == 0 && id != 1200 && id != 1300 && id != 1400;
}

// The records from `first` on that may strike a tower, in index order, with what the hit test
// reads of them, and the box their positions span. The table changes only where a shot hits,
// so the list holds from one hit to the next.
struct Strikers {
    int count;
    int index[kObjectTable];
    float x[kObjectTable];
    float y[kObjectTable];
    std::int64_t radiusSquared[kObjectTable];
    bool strikesBlockers[kObjectTable];
    float lowX, highX, lowY, highY;
    std::int64_t largestRadiusSquared;
};
Strikers strikers;

void ListStrikers(int first, int visited) {
    int count = 0;
    strikers.lowX = strikers.lowY = std::numeric_limits<float>::infinity();
    strikers.highX = strikers.highY = -std::numeric_limits<float>::infinity();
    strikers.largestRadiusSquared = 0;
    for (int i = first; i < visited; ++i) {
        const BattleObject& shot = game.objects[i];
        if (!StrikesTowers(shot)) continue;
        strikers.index[count] = i;
        strikers.x[count] = shot.x;
        strikers.y[count] = shot.y;
        strikers.radiusSquared[count] = std::int64_t{shot.radius} * shot.radius;
        strikers.strikesBlockers[count] = StrikesBlockers(shot.id);
        // A NaN position is left out of the box: it hits nothing.
        strikers.lowX = std::min(strikers.lowX, shot.x);
        strikers.highX = std::max(strikers.highX, shot.x);
        strikers.lowY = std::min(strikers.lowY, shot.y);
        strikers.highY = std::max(strikers.highY, shot.y);
        strikers.largestRadiusSquared =
            std::max(strikers.largestRadiusSquared, strikers.radiusSquared[count]);
        ++count;
    }
    strikers.count = count;
}

// Whether `tower` lies so far outside the strikers' box that none of them can reach it: by
// more than `reach`, a pixel and a share of the magnitudes far beyond the float rounding of
// the hit tests.
bool OutOfReach(const BattleObject& tower, double reach) {
    const double magnitude = reach + std::fabs(tower.x) + std::fabs(tower.y);
    const double margin = reach + 1 + magnitude / 1024;
    return tower.x < strikers.lowX - margin || tower.x > strikers.highX + margin ||
           tower.y < strikers.lowY - margin || tower.y > strikers.highY + margin;
}

// The first listed striker that hits `tower`, or the count when none does. An odd blocker is
// hit inside its widened box, any other tower within the sum of both radii.
int FirstHit(const BattleObject& tower) {
    const int count = strikers.count;
    if (IsOddBlocker(tower.id)) {
        const TowerExtension e = ExtensionOf(tower.id);
        const int widest = std::max({e.xm, e.xp, e.ym, e.yp});
        if (OutOfReach(tower, kBlockerMargin + widest)) return count;
        const float left = tower.x - kBlockerMargin - e.xm;
        const float right = tower.x + kBlockerMargin + e.xp;
        const float top = tower.y - kBlockerMargin - e.ym;
        const float bottom = tower.y + kBlockerMargin + e.yp;
        for (int k = 0; k < count; ++k) {
            const float x = strikers.x[k];
            const float y = strikers.y[k];
            if (strikers.strikesBlockers[k] && left < x && x < right && top < y && y < bottom) {
                return k;
            }
        }
        return count;
    }
    const std::int64_t r = HitRadius(TowerKind(tower.id));
    const std::int64_t towerSquared = r * r;
    const double largestReach =
        std::sqrt(static_cast<double>(strikers.largestRadiusSquared + towerSquared));
    if (OutOfReach(tower, largestReach)) return count;
    for (int k = 0; k < count; ++k) {
        const float dx = strikers.x[k] - tower.x;
        const float dy = strikers.y[k] - tower.y;
        if (dx * dx + dy * dy < static_cast<double>(strikers.radiusSquared[k] + towerSquared)) {
            return k;
        }
    }
    return count;
}

} // namespace

void TowerShotPass() {
    // Records made during the pass (followers, blasts, debris) meet the current tower when they
    // land above the shot being tested, and every later tower; a tower or shot removed is out
    // of every later pair. After a hit the rest of the current tower's list is made again from
    // the next record on, and the next tower starts from a whole new list.
    const int visited = VisitedRecords();
    bool listed = false;
    for (int t = 0; t < visited; ++t) {
        BattleObject& tower = game.objects[t];
        if (tower.alive != 1 || tower.type != kObjectTower || !TakesHits(tower.id)) continue;
        if (!listed) {
            ListStrikers(0, visited);
            listed = true;
        }
        int k = FirstHit(tower);
        while (k < strikers.count) {
            const int s = strikers.index[k];
            BattleObject& shot = game.objects[s];
            SpawnFollower(shot);
            if (!IsOddBlocker(tower.id)) Damage(tower, shot);
            listed = false;
            if (tower.alive != 1) break;
            ListStrikers(s + 1, visited);
            k = FirstHit(tower);
        }
    }
}

void HitTowers() {
    TowerShotPass();
}
