// Enemies (type-1 records): the enemy pass, which gives every enemy its hit flash, its fade-in
// and the rule of its kind; the movement patterns and the bullet and summon conventions the
// kinds share; the physics pass; and the drawing of one enemy. UpdateEnemies and MoveEnemies
// themselves are declared with the other battle passes in battle.h.
#pragma once

#include "game/battle/battle_object.h"

// Effect numbers of a firing: played before the search for a record ("first"), only once a
// record was found ("on success"), or none.
inline constexpr int kNoEffect = -1;
enum class EffectTiming { kFirst, kOnSuccess };

// How an enemy bullet leaves its maker: the bullet id, its speed (base + perDifficulty x
// difficulty), the spawn distance from the maker, the damage constant (times D, truncated),
// the hit radius and the effect with its timing.
struct BulletLaunch {
    int id;
    double speed;
    double speedPerDifficulty;
    double offset;
    int damage;
    int radius;
    int effect;
    EffectTiming timing;
};

// The facing 0-7 of the angle `a` (radians): floor(a x 8 / 6.283 + 2.5), taken modulo 8 as a
// non-negative remainder.
int FacingFromAngle(float a);
// The launch angle of a facing: (facing - 2) x 3.14 / 4, so facing 2 is the map's +x axis.
double LaunchAngle(float facing);
// In 1 frame in 8 (one draw), the enemy faces its velocity.
void FacingStep(BattleObject& enemy);

// The player's record and the enemy's relation to it.
BattleObject& Player();
float AngleToPlayer(const BattleObject& enemy); // atan2(player y - y, player x - x)
float DistanceSquaredToPlayer(const BattleObject& enemy);

// vx += accel x cos t, vy += accel x sin t.
void Accelerate(BattleObject& enemy, double accel, float t);

// The first other enemy (index order) closer than 32 px to enemy `index`, or -1.
int FindSeparationNeighbour(int index);

// The wander's new target: when the target is closer than 32 px, or else in 1 frame in 200
// (drawn only while it is farther), a point within 50 px of the enemy on each axis.
void WanderTargetRule(BattleObject& enemy);
// Toward the wander target with acceleration `accel`, facing it every frame; then the target
// rule.
void Wander(BattleObject& enemy, double accel);

// What a kind does in a frame in which it chased (or circled): its firing rules. Null: none.
using ChaseAction = void (*)(int index);

// The chase with separation. Within `range` px of the player: the first neighbour closer than
// 32 px pushes the enemy away by `accel` and the chase and `action` are skipped; otherwise the
// enemy accelerates toward the player by `accel` and `action` runs. Either way the facing step
// follows and the wander target becomes the enemy's own position. Beyond the range it wanders
// with `wanderAccel`.
void ChaseWithSeparation(int index, float range, double accel, double wanderAccel,
                         ChaseAction action);
// The same, but accelerating 60 degrees to one side of the player (+1.0466667 rad in
// `subState` 0, -1.0466667 in 1); after the acceleration 1 frame in 300 flips the side.
void CirclingChase(int index, float range, double accel, double wanderAccel, ChaseAction action);

// A bullet of enemy `enemy` at launch angle `angle` (radians), in the lowest free record (none
// when the table is full). With `spread`, ((rand() % 10) - 5) / 30 is drawn and added to the
// angle once the record was found and its on-success effect played. `phase` is written for
// 41000 only. An on-success effect of `launch` is played here; a "first" effect is the
// caller's (a ring plays it once for all its bullets).
BattleObject* SpawnEnemyBullet(int enemy, const BulletLaunch& launch, double angle, bool spread,
                               int phase);
// The bullet fields every enemy bullet gets (all but position, velocity and heading).
void WriteEnemyBulletFields(BattleObject& bullet, int id, int damageConstant, int radius);

// An enemy made by another (the nest, the boss) in the lowest free record, at full opacity
// and with HP trunc((0.5 x difficulty + 1) x hpBase); its velocity is the maker's to write.
// Every field not written, `age` and the wander target among them, keeps what the record
// held. No effect. Null when the table is full.
BattleObject* SpawnSummonedEnemy(int id, float x, float y, int hpBase);

// Draws enemy `index` (every kind but the boss, whose own pass draws it), when it is within
// 600 x 500 px of the player.
void DrawEnemy(int index);
