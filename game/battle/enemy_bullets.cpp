// The motion, the ends and the phases of the enemy bullets, one table row per id.

#include "game/battle/enemy_bullets.h"

#include <algorithm>
#include <cmath>

#include "game/battle/enemies.h"
#include "game/battle/spawn.h"
#include "game/random.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

enum class Motion {
    kStraight, // x += vx, y += vy
    kStill,    // at rest, harmless
    kPulse,    // at rest; hurts the player only at age 10, 30, 50, ...
    kPulseAll, // the same for the player, enemies and towers
    kZone,     // a pulse that also slows the player within its reach
    kFuse,     // straight, and bursts near the player
    kHoming,   // 41000: phase 1 homes on the player, the others fly straight
    kGrowth,   // at rest, its radius grows by a tenth every frame
};

enum class Then {
    kEnd,          // the record ends
    kPhase,        // it turns into its phase record
    kRing,         // eight 41002 fly out of it
    kGrowingBlast, // the boss's drop becomes the growing blast 60001
};

struct BulletRule {
    int id;
    Motion motion;
    int endAge; // the record ends in the visit where its age passes this
    Then then;
    // The phase record: id, damage constant, radius, whether it hurts the player, and enemies
    // and towers.
    int phaseId = 0;
    int phaseDamage = 0;
    int phaseRadius = 0;
    int phaseHurtsPlayer = 0;
    int phaseHurtsOthers = 0;
    int effect = kNoEffect;
    EffectTiming timing = EffectTiming::kFirst;
    // A zone's reach, or a fuse's outer reach (both squared), the fuse's chance there, and
    // the inner reach where it always bursts.
    float reachSquared = 0;
    int chance = 1;
    float innerSquared = 0;
};

constexpr EffectTiming kFirst = EffectTiming::kFirst;
constexpr EffectTiming kOnSuccess = EffectTiming::kOnSuccess;
constexpr Motion kStraight = Motion::kStraight;

constexpr BulletRule kRules[] = {
    {12000, kStraight, 30, Then::kPhase, 12001, 60, 32, 1, 0, 28, kFirst},
    {12500, kStraight, 30, Then::kPhase, 12501, 120, 64, 1, 0, 28, kFirst},
    {12001, Motion::kPulse, 20, Then::kEnd},
    {12501, Motion::kPulse, 20, Then::kEnd},
    {13000, kStraight, 30, Then::kPhase, 13001, 25, 48, 1, 0, 27, kFirst},
    {13500, kStraight, 30, Then::kPhase, 13501, 75, 64, 1, 0, 27, kFirst},
    {13001, Motion::kZone, 200, Then::kEnd, 0, 0, 0, 0, 0, kNoEffect, kFirst, 2304},
    {13501, Motion::kZone, 200, Then::kEnd, 0, 0, 0, 0, 0, kNoEffect, kFirst, 9216},
    {15000, kStraight, 150, Then::kPhase, 15001, 90, 48, 1, 0, 29, kFirst},
    {15500, kStraight, 150, Then::kPhase, 15501, 120, 64, 1, 0, 29, kFirst},
    {15001, Motion::kPulse, 30, Then::kEnd},
    {15501, Motion::kPulse, 30, Then::kEnd},
    {17000, kStraight, 200, Then::kEnd},
    {17500, kStraight, 200, Then::kEnd},
    {18000, kStraight, 400, Then::kEnd},
    {18500, kStraight, 400, Then::kEnd},
    {19000, kStraight, 1000, Then::kEnd},
    {19500, kStraight, 1000, Then::kEnd},
    {20000, kStraight, 200, Then::kEnd},
    {20500, kStraight, 200, Then::kEnd},
    {21000, Motion::kFuse, 200, Then::kPhase, 15001, 250, 48, 1, 0, 29, kFirst, 4096, 50, 576},
    {22000, kStraight, 200, Then::kEnd},
    {23000, Motion::kFuse, 150, Then::kPhase, 23001, 300, 96, 1, 1, 7, kOnSuccess, 16384, 100,
     4096},
    {23001, Motion::kPulseAll, 30, Then::kEnd},
    {41000, Motion::kHoming, 100, Then::kPhase, 41001, 300, 32, 0, 0, 29, kOnSuccess},
    {41001, Motion::kStill, 30, Then::kRing},
    {41002, kStraight, 200, Then::kEnd},
    {60000, kStraight, 160, Then::kGrowingBlast, 60001, 10000, 10, 1, 1, 33, kFirst},
    {60001, Motion::kGrowth, 60, Then::kEnd},
};

constexpr int kRingId = 41002;
constexpr int kRingBullets = 8;
constexpr int kRingDamage = 300;
constexpr int kRingRadius = 32;
constexpr int kEffectRing = 6;
constexpr int kBulletLife = 30;
constexpr int kGrowthCap = 512;
constexpr int kGrowingBlastTowerDamage = 10000;
constexpr int kPulseCycle = 20;
constexpr int kPulseBeat = 10;
// A phase that takes its parent's record runs at once; no chain is longer than this.
constexpr int kRulesPerVisit = 3;

const BulletRule* FindRule(int id) {
    for (const BulletRule& rule : kRules) {
        if (rule.id == id) return &rule;
    }
    return nullptr;
}

float DistanceSquaredTo(const BattleObject& a, const BattleObject& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

void MoveStraight(BattleObject& bullet) {
    bullet.x += bullet.vx;
    bullet.y += bullet.vy;
}

void Pulse(BattleObject& bullet, bool everything) {
    const int hurts = bullet.age % kPulseCycle == kPulseBeat ? 1 : 0;
    bullet.hurtsPlayer = hurts;
    bullet.hurtsEnemies = everything ? hurts : 0;
    bullet.hurtsTowers = everything ? hurts : 0;
}

void SlowPlayer(const BattleObject& zone, float reachSquared) {
    BattleObject& player = Player();
    if (DistanceSquaredTo(zone, player) < reachSquared) {
        player.vx = static_cast<float>(player.vx * 0.5);
        player.vy = static_cast<float>(player.vy * 0.5);
    }
}

// One draw while the player is within the outer reach; always lit within the inner one.
bool FuseLit(const BattleObject& bullet, const BulletRule& rule) {
    const float d2 = DistanceSquaredTo(bullet, Player());
    bool lit = false;
    if (d2 < rule.reachSquared && GameRand() % rule.chance == 0) lit = true;
    if (d2 < rule.innerSquared) lit = true;
    return lit;
}

void Home(BattleObject& bullet) {
    const float a = AngleToPlayer(bullet);
    bullet.vx = static_cast<float>(bullet.vx + 0.2 * std::cos(a));
    bullet.vy = static_cast<float>(bullet.vy + 0.2 * std::sin(a));
    bullet.vx = static_cast<float>(bullet.vx * 0.97);
    bullet.vy = static_cast<float>(bullet.vy * 0.97);
    MoveStraight(bullet);
}

int HomingEndAge(int phase) {
    return phase == 1 ? 200 : phase == 2 ? 80 : 100;
}

void Ring(int index) {
    BattleObject& parent = game.objects[index];
    const float x = parent.x;
    const float y = parent.y;
    RemoveObject(parent);
    for (int k = 0; k < kRingBullets; ++k) {
        BattleObject* bullet = SpawnObject(kObjectShot, kRingId);
        if (bullet == nullptr) continue;
        PlayEffect(kEffectRing);
        const float a = static_cast<float>(k * 3.14 / 4);
        bullet->hurtsEnemies = 0;
        bullet->hurtsTowers = 0;
        bullet->hurtsPlayer = 1;
        bullet->diesOnHit = 0;
        bullet->age = 0;
        bullet->vx = 5 * std::cos(a);
        bullet->vy = 5 * std::sin(a);
        bullet->x = x;
        bullet->y = y;
        bullet->heading = a;
        bullet->headingStep = 0;
        bullet->damage = static_cast<int>(game.difficultyFactor * kRingDamage);
        bullet->towerDamage = 0;
        bullet->radius = kRingRadius;
        bullet->life = kBulletLife;
    }
}

void Burst(int index, const BulletRule& rule) {
    if (rule.effect != kNoEffect && rule.timing == kFirst) PlayEffect(rule.effect);
    BattleObject* phase =
        SpawnBulletPhase(index, rule.phaseId, rule.phaseDamage, rule.phaseRadius,
                         rule.phaseHurtsPlayer, rule.phaseHurtsOthers, rule.phaseHurtsOthers);
    if (phase == nullptr) return;
    if (rule.effect != kNoEffect && rule.timing == kOnSuccess) PlayEffect(rule.effect);
    if (rule.then == Then::kGrowingBlast) {
        phase->heading = 0;
        phase->towerDamage = kGrowingBlastTowerDamage;
    }
}

void RunRule(int index) {
    BattleObject& bullet = game.objects[index];
    const BulletRule* rule = FindRule(bullet.id);
    if (rule == nullptr) return;
    bool lit = false;
    switch (rule->motion) {
    case Motion::kStraight:
        MoveStraight(bullet);
        break;
    case Motion::kStill:
        break;
    case Motion::kPulse:
        Pulse(bullet, false);
        break;
    case Motion::kPulseAll:
        Pulse(bullet, true);
        break;
    case Motion::kZone:
        Pulse(bullet, false);
        SlowPlayer(bullet, rule->reachSquared);
        break;
    case Motion::kFuse:
        MoveStraight(bullet);
        lit = FuseLit(bullet, *rule);
        break;
    case Motion::kHoming:
        if (bullet.phase == 1) {
            Home(bullet);
        } else {
            MoveStraight(bullet);
        }
        break;
    case Motion::kGrowth:
        bullet.radius = std::min(static_cast<int>(bullet.radius * 1.1), kGrowthCap);
        break;
    }
    const int endAge = rule->motion == Motion::kHoming ? HomingEndAge(bullet.phase) : rule->endAge;
    if (!(bullet.age > endAge || lit)) return;
    switch (rule->then) {
    case Then::kEnd:
        RemoveObject(bullet);
        break;
    case Then::kPhase:
    case Then::kGrowingBlast:
        Burst(index, *rule);
        break;
    case Then::kRing:
        Ring(index);
        break;
    }
}

} // namespace

BattleObject* SpawnBulletPhase(int parent, int id, int damageConstant, int radius, int hurtsPlayer,
                               int hurtsEnemies, int hurtsTowers) {
    BattleObject& from = game.objects[parent];
    const float x = from.x;
    const float y = from.y;
    const float facing = from.facing; // never set by a bullet: whatever the record held
    RemoveObject(from);
    BattleObject* phase = SpawnObject(kObjectShot, id);
    if (phase == nullptr) return nullptr;
    phase->hurtsEnemies = hurtsEnemies;
    phase->hurtsTowers = hurtsTowers;
    phase->hurtsPlayer = hurtsPlayer;
    phase->diesOnHit = 0;
    phase->age = 0;
    phase->vx = 0;
    phase->vy = 0;
    phase->x = x;
    phase->y = y;
    phase->heading = static_cast<float>(LaunchAngle(facing));
    phase->headingStep = 0;
    phase->damage = static_cast<int>(game.difficultyFactor * damageConstant);
    phase->towerDamage = 0;
    phase->radius = radius;
    phase->life = kBulletLife;
    return phase;
}

void UpdateEnemyBullet(int index) {
    BattleObject& bullet = game.objects[index];
    // Settled: a phase written into the visited record runs the rule of its new id at once,
    // wherever its row stands (21000 turns into 15001, whose row comes before its own).
    for (int rule = 0; rule < kRulesPerVisit; ++rule) {
        const int id = bullet.id;
        RunRule(index);
        if (bullet.alive != 1 || bullet.type != kObjectShot || bullet.id == id) return;
    }
}
