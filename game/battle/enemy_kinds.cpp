// The rules of the enemy kinds 1000 to 31000 (the boss has its own file). Each rule draws its
// random numbers in the order written here; the firing rows are data.

#include "game/battle/enemy_kinds.h"

#include <cmath>

#include "game/battle/boss.h"
#include "game/battle/enemies.h"
#include "game/battle/enemy_table.h"
#include "game/battle/spawn.h"
#include "game/random.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

constexpr float kSight = 320;     // most kinds see the player this far
constexpr float kLongSight = 500; // 14000 and the nest
constexpr float kModeSight = 600; // 31000
constexpr double kCircleOffset = 1.0466667;

enum class Aim { kFacing, kPlayer };

// One row of the firing table: the bullet, where it points (the facing direction or the
// player, plus the spread drawn per bullet), and for rings and fans the bullets k = first to
// last at the angle + k x stepNumerator / stepDivisor, each searching its own record.
struct FiringRow {
    BulletLaunch bullet;
    Aim aim;
    bool spread = false;
    int first = 0;
    int last = 0;
    double stepNumerator = 0;
    double stepDivisor = 1;
    int phase = 0; // 41000 only
};

constexpr EffectTiming kFirst = EffectTiming::kFirst;
constexpr EffectTiming kOnSuccess = EffectTiming::kOnSuccess;

// id, speed, speed per difficulty, offset, damage, radius, effect, timing
constexpr FiringRow k2000Shot = {{12000, 4, 0.5, 16, 60, 32, 26, kFirst}, Aim::kFacing};
constexpr FiringRow k2500Shot = {{12500, 5, 0.5, 16, 120, 48, 26, kFirst}, Aim::kFacing};
constexpr FiringRow k3000Shot = {{13000, 3, 0.5, 16, 25, 32, 26, kFirst}, Aim::kFacing};
constexpr FiringRow k3500Shot = {{13500, 3, 0.5, 16, 75, 64, 26, kFirst}, Aim::kFacing};
constexpr FiringRow k5000Shot = {{15000, 1.5, 0, 16, 90, 24, kNoEffect, kFirst}, Aim::kFacing};
constexpr FiringRow k5500Shot = {{15500, 1.5, 0, 16, 120, 32, kNoEffect, kFirst}, Aim::kFacing};
constexpr FiringRow k7000Shot = {{17000, 3, 0, 16, 100, 32, 40, kFirst}, Aim::kPlayer};
constexpr FiringRow k7500Shot = {{17500, 3, 0, 16, 250, 48, 40, kFirst}, Aim::kPlayer};
constexpr FiringRow k8000Ring = {
    {18000, 3, 0, 16, 125, 32, 6, kFirst}, Aim::kFacing, false, 0, 7, 3.14, 4};
constexpr FiringRow k8500Ring = {
    {18500, 3, 0, 16, 300, 48, 6, kFirst}, Aim::kFacing, false, 0, 7, 3.14, 4};
constexpr FiringRow k9000Shot = {{19000, 1.5, 0, 16, 20, 32, kNoEffect, kFirst}, Aim::kPlayer};
constexpr FiringRow k9500Shot = {{19500, 1.5, 0, 16, 40, 48, kNoEffect, kFirst}, Aim::kPlayer};
constexpr FiringRow k10000Shot = {{20000, 3, 0, 16, 150, 32, 40, kFirst}, Aim::kPlayer};
constexpr FiringRow k10500Shot = {{20500, 3, 0, 16, 300, 48, 40, kFirst}, Aim::kPlayer};
constexpr FiringRow k11000Shot = {{21000, 3, 0, 16, 250, 16, 29, kOnSuccess}, Aim::kFacing};
constexpr FiringRow k12000Shot = {{22000, 3, 0, 16, 50, 32, 39, kOnSuccess}, Aim::kFacing, true};
constexpr FiringRow k13000Shot = {{23000, 3, 0, 16, 300, 32, 2, kOnSuccess}, Aim::kFacing};
constexpr FiringRow k14000Mine = {{23000, 3, 0, 48, 1000, 32, kNoEffect, kFirst}, Aim::kFacing};
constexpr FiringRow k14000Stream = {{22000, 3, 0, 16, 50, 32, 39, kOnSuccess}, Aim::kFacing, true};
constexpr FiringRow k14000Fan = {
    {17000, 5, 0, 16, 100, 32, kNoEffect, kFirst}, Aim::kPlayer, false, -3, 3, 0.25, 1};
constexpr FiringRow k30000Stream = {{22000, 3, 0, 16, 25, 16, 39, kOnSuccess}, Aim::kFacing, true};
constexpr FiringRow k31000Aimed = {
    {41000, 3, 0, 16, 300, 32, 6, kFirst}, Aim::kPlayer, false, 0, 0, 0, 1, 0};
constexpr FiringRow k31000Homing = {
    {41000, 3, 0, 16, 300, 32, 6, kFirst}, Aim::kFacing, false, 0, 0, 0, 1, 1};
constexpr FiringRow k31000Fan = {
    {41000, 3, 0, 16, 300, 32, 6, kFirst}, Aim::kFacing, false, 0, 5, 3.14, 3, 2};

// A firing: the "first" effect once, then every bullet of the row.
void Fire(int index, const FiringRow& row) {
    if (row.bullet.effect != kNoEffect && row.bullet.timing == kFirst) {
        PlayEffect(row.bullet.effect);
    }
    const BattleObject& enemy = game.objects[index];
    const double base = row.aim == Aim::kFacing ? LaunchAngle(enemy.facing) : AngleToPlayer(enemy);
    for (int k = row.first; k <= row.last; ++k) {
        SpawnEnemyBullet(index, row.bullet, base + k * row.stepNumerator / row.stepDivisor,
                         row.spread, row.phase);
    }
}

bool OneIn(int n) {
    return GameRand() % n == 0;
}

void FireOneIn(int index, int n, const FiringRow& row) {
    if (OneIn(n)) Fire(index, row);
}

bool InSight(const BattleObject& enemy, float range) {
    return DistanceSquaredToPlayer(enemy) < range * range;
}

// ---- Hoppers (3000, 3500): they move only by hops and glide between them.

constexpr int kHopChance = 100;
constexpr int kHopperShotChance = 200;

void Hop(BattleObject& hopper, float t) {
    hopper.vx = static_cast<float>(4.5 * std::cos(t));
    hopper.vy = static_cast<float>(4.5 * std::sin(t));
    hopper.vz = -3;
    hopper.z = -1;
    hopper.airborne = 1;
}

// A hopper in the air can neither hop nor fire: its chance is not drawn there (settled, so
// that a hopper in flight leaves the random sequence alone).
bool OnGroundOneIn(const BattleObject& hopper, int n) {
    return hopper.airborne == 0 && OneIn(n);
}

void RunHopper(int index, const FiringRow& shot) {
    BattleObject& hopper = game.objects[index];
    if (InSight(hopper, kSight)) {
        const int neighbour = FindSeparationNeighbour(index);
        if (neighbour >= 0) {
            const BattleObject& other = game.objects[neighbour];
            if (OnGroundOneIn(hopper, kHopChance)) {
                Hop(hopper, std::atan2(hopper.y - other.y, hopper.x - other.x));
            }
        } else {
            if (OnGroundOneIn(hopper, kHopChance)) Hop(hopper, AngleToPlayer(hopper));
            if (OnGroundOneIn(hopper, kHopperShotChance)) Fire(index, shot);
        }
        FacingStep(hopper); // the wander target stays while the player is near
        return;
    }
    if (OnGroundOneIn(hopper, kHopChance)) {
        const float t = std::atan2(hopper.targetY - hopper.y, hopper.targetX - hopper.x);
        Hop(hopper, t);
        hopper.facing = static_cast<float>(FacingFromAngle(t));
    }
    WanderTargetRule(hopper);
}

// ---- Resting shooters (5000, 5500): after a shot they rest, drawn in their resting pose.

constexpr int kRestEnd = 251;
constexpr int kRestingShotChance = 200;

template <const FiringRow& kShot> void RestAndFire(int index) {
    BattleObject& shooter = game.objects[index];
    if (!OneIn(kRestingShotChance)) return;
    shooter.subState = 1;
    shooter.timer = 0;
    Fire(index, kShot);
}

void RunRestingShooter(int index, ChaseAction fire) {
    BattleObject& shooter = game.objects[index];
    if (shooter.subState != 0) {
        shooter.timer += 1;
        if (shooter.timer >= kRestEnd) shooter.subState = shooter.timer = 0;
        return;
    }
    ChaseWithSeparation(index, kSight, 0.4, 0.4, fire);
}

// ---- Chargers (8000, 8500): a charge bends the player's shots away, fires a ring in its
// 100th frame and ends in its 251st.

constexpr int kChargeChance = 200;
constexpr int kChargeRingFrame = 100;
constexpr int kChargeEnd = 251;
constexpr float kRepelReach = 64;

void StartCharge(int index) {
    BattleObject& charger = game.objects[index];
    if (!OneIn(kChargeChance)) return;
    charger.subState = 1;
    charger.timer = 0;
}

void RepelPlayerShots(const BattleObject& charger) {
    const int visited = VisitedRecords();
    for (int j = 0; j < visited; ++j) {
        BattleObject& shot = game.objects[j];
        if (shot.alive != 1 || shot.type != kObjectShot || shot.hurtsEnemies != 1) continue;
        const float dx = charger.x - shot.x;
        const float dy = charger.y - shot.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float t = std::atan2(dy, dx);
        if (d < kRepelReach) {
            shot.vx -= std::cos(t) * (kRepelReach - d) / 7;
            shot.vy -= std::sin(t) * (kRepelReach - d) / 7;
        }
    }
}

void RunCharger(int index, const FiringRow& ring) {
    BattleObject& charger = game.objects[index];
    if (charger.subState == 0) {
        ChaseWithSeparation(index, kSight, 0.4, 0.4, StartCharge);
        return;
    }
    charger.timer += 1;
    RepelPlayerShots(charger);
    if (charger.timer == kChargeRingFrame) Fire(index, ring);
    if (charger.timer >= kChargeEnd) charger.subState = charger.timer = 0;
    // The chase left the target where the charge began: the charger keeps near that spot.
    Wander(charger, 0.4);
}

// ---- Turrets (12000, 13000): they only turn to the player within sight, and fire.

void RunTurret(int index, ChaseAction fire) {
    BattleObject& turret = game.objects[index];
    if (!InSight(turret, kSight)) return;
    turret.facing = static_cast<float>(FacingFromAngle(AngleToPlayer(turret)));
    fire(index);
}

// ---- The nest (20000): one enemy 1000 every 100 frames while the player is near, ten in
// its life.

constexpr int kNestBrood = 10;
constexpr int kNestInterval = 100;
constexpr int kNestChild = 1000;
constexpr int kNestChildHp = 600;

void RunNest(int index) {
    BattleObject& nest = game.objects[index];
    if (!InSight(nest, kLongSight) || nest.age % kNestInterval != 0 ||
        nest.subState >= kNestBrood) {
        return;
    }
    nest.subState += 1;
    SpawnSummonedEnemy(kNestChild, nest.x + 5, nest.y + 5, kNestChildHp);
}

// ---- 31000: three modes (straight in, or swinging to either side), re-chosen 1 in 60, each
// with its own pattern of 41000.

constexpr int kModeChance = 60;

void RunModeKind(int index) {
    BattleObject& enemy = game.objects[index];
    if (!InSight(enemy, kModeSight)) {
        Wander(enemy, 0.4);
        return;
    }
    const float t = AngleToPlayer(enemy);
    switch (enemy.subState) {
    case 0:
        Accelerate(enemy, 0.4, t);
        break;
    case 1:
        Accelerate(enemy, 0.6, static_cast<float>(t + kCircleOffset));
        break;
    case 2:
        Accelerate(enemy, 0.6, static_cast<float>(t - kCircleOffset));
        break;
    default:
        break;
    }
    if (OneIn(kModeChance)) {
        const int r = GameRand() % 100;
        enemy.subState = r < 40 ? 0 : r >= 70 ? 2 : 1;
    }
    const int beat = enemy.age % 200;
    if (enemy.subState == 0 && (beat == 150 || beat == 160 || beat == 170)) {
        Fire(index, k31000Aimed);
    } else if (enemy.subState == 1 && beat == 160) {
        Fire(index, k31000Homing);
    } else if (enemy.subState == 2 && beat == 160) {
        Fire(index, k31000Fan);
    }
    FacingStep(enemy);
    enemy.targetX = enemy.x;
    enemy.targetY = enemy.y;
}

// ---- Streams by age: the first 60 (or 61) frames of every cycle, one bullet each 5 frames.

bool InStream(int age, int cycle, int lastBeat) {
    return age % cycle <= lastBeat && age % 5 == 0;
}

void Fire14000(int index) {
    const int age = game.objects[index].age;
    if (age % 335 == 150) Fire(index, k14000Mine);
    if (InStream(age, 240, 60)) Fire(index, k14000Stream);
    const int beat = age % 500;
    if (beat == 350 || beat == 360 || beat == 370) Fire(index, k14000Fan);
}

} // namespace

void RunEnemyRule(int index) {
    const int id = game.objects[index].id;
    switch (id) {
    case 1000:
        ChaseWithSeparation(index, kSight, 0.4, 0.4, nullptr);
        break;
    case 2000:
        ChaseWithSeparation(index, kSight, 0.4, 0.4, [](int i) { FireOneIn(i, 200, k2000Shot); });
        break;
    case 2500:
        ChaseWithSeparation(index, kSight, 0.4, 0.4, [](int i) { FireOneIn(i, 200, k2500Shot); });
        break;
    case 3000:
        RunHopper(index, k3000Shot);
        break;
    case 3500:
        RunHopper(index, k3500Shot);
        break;
    case 4000:
    case 4500: {
        const double accel = 0.7 - 0.1 * game.difficulty;
        ChaseWithSeparation(index, kSight, accel, accel, nullptr);
        break;
    }
    case 5000:
        RunRestingShooter(index, RestAndFire<k5000Shot>);
        break;
    case 5500:
        RunRestingShooter(index, RestAndFire<k5500Shot>);
        break;
    case 6000:
    case 6500:
        ChaseWithSeparation(index, kSight, 0.15, 0.15, nullptr);
        break;
    case 7000:
        CirclingChase(index, kSight, 0.15, 0.15, [](int i) { FireOneIn(i, 200, k7000Shot); });
        break;
    case 7500:
        CirclingChase(index, kSight, 0.15, 0.15, [](int i) { FireOneIn(i, 200, k7500Shot); });
        break;
    case 8000:
        RunCharger(index, k8000Ring);
        break;
    case 8500:
        RunCharger(index, k8500Ring);
        break;
    case 9000:
        CirclingChase(index, kSight, 0.15, 0.15, [](int i) { FireOneIn(i, 300, k9000Shot); });
        break;
    case 9500:
        CirclingChase(index, kSight, 0.15, 0.15, [](int i) { FireOneIn(i, 300, k9500Shot); });
        break;
    case 10000:
        CirclingChase(index, kSight, 0.5, 0.2, [](int i) { FireOneIn(i, 200, k10000Shot); });
        break;
    case 10500:
        CirclingChase(index, kSight, 0.5, 0.2, [](int i) { FireOneIn(i, 200, k10500Shot); });
        break;
    case 11000:
        ChaseWithSeparation(index, kSight, 0.4, 0.4, [](int i) { FireOneIn(i, 200, k11000Shot); });
        break;
    case 12000:
        RunTurret(index, [](int i) {
            if (InStream(game.objects[i].age, 300, 59)) Fire(i, k12000Shot);
        });
        break;
    case 13000:
        RunTurret(index, [](int i) { FireOneIn(i, 200, k13000Shot); });
        break;
    case 14000:
        ChaseWithSeparation(index, kLongSight, 0.4, 0.4, Fire14000);
        break;
    case 20000:
        RunNest(index);
        break;
    case 30000:
        ChaseWithSeparation(index, kSight, 0.4, 0.4, [](int i) {
            if (InStream(game.objects[i].age, 300, 60)) Fire(i, k30000Stream);
        });
        break;
    case 31000:
        RunModeKind(index);
        break;
    case kBossId:
        RunBoss(index);
        break;
    default:
        break;
    }
}
