// The enemy pass, the patterns and conventions the enemy kinds share, and the physics pass.

#include "game/battle/enemies.h"

#include <cmath>

#include "game/battle/battle.h"
#include "game/battle/enemy_kinds.h"
#include "game/battle/enemy_table.h"
#include "game/battle/spawn.h"
#include "game/random.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

constexpr int kFlashFrames = 3;
constexpr float kSeparationSquared = 1024; // 32 px
constexpr float kTargetReachedSquared = 1024;
constexpr int kFacingChance = 8;
constexpr int kNewTargetChance = 200;
constexpr int kTargetSpread = 100; // a new target lies within +-50 px on each axis
constexpr int kSideFlipChance = 300;
constexpr double kCircleOffset = 1.0466667; // 3.14 / 3: 60 degrees beside the player
constexpr int kBulletLife = 30;
constexpr int kHarmlessBullet = 41000; // the bullets that neither hurt nor end at a hit
constexpr int kBossDrop = 60000;

bool IsEnemy(const BattleObject& object) {
    return object.alive == 1 && object.type == kObjectEnemy;
}

float DistanceSquared(const BattleObject& a, const BattleObject& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The flying kinds glide with one friction in the air and over the ground.
bool Flies(int id) {
    switch (id) {
    case 6000:
    case 6500:
    case 7000:
    case 7500:
    case 9000:
    case 9500:
    case 10000:
    case 10500:
    case kBossId:
        return true;
    default:
        return false;
    }
}

// The chase and the circling chase share everything but the direction of the acceleration.
void Pursue(int index, float range, double accel, double wanderAccel, ChaseAction action,
            bool circling) {
    // The cases are tried in order: out of range the enemy wanders, near another enemy it moves
    // away, and otherwise it pursues. Only the last case runs `action`, so a crowded enemy skips
    // it for that frame.
    BattleObject& enemy = game.objects[index];
    if (!(DistanceSquaredToPlayer(enemy) < range * range)) {
        Wander(enemy, wanderAccel);
        return;
    }
    const int neighbour = FindSeparationNeighbour(index);
    if (neighbour >= 0) {
        const BattleObject& other = game.objects[neighbour];
        Accelerate(enemy, accel, std::atan2(enemy.y - other.y, enemy.x - other.x));
    } else {
        const float t = AngleToPlayer(enemy);
        if (circling) {
            const double side = enemy.subState == 0 ? kCircleOffset : -kCircleOffset;
            Accelerate(enemy, accel, static_cast<float>(t + side));
            if (GameRand() % kSideFlipChance == 0) enemy.subState = enemy.subState == 0 ? 1 : 0;
        } else {
            Accelerate(enemy, accel, t);
        }
        if (action != nullptr) action(index);
    }
    FacingStep(enemy);
    // The wander target follows the enemy while the player is in range. When the player leaves,
    // the target is therefore almost underfoot, counts as reached, and WanderTargetRule picks a
    // new one instead of sending the enemy back to an old place.
    enemy.targetX = enemy.x;
    enemy.targetY = enemy.y;
}

} // namespace

void Accelerate(BattleObject& enemy, double accel, float t) {
    enemy.vx = static_cast<float>(enemy.vx + accel * std::cos(t));
    enemy.vy = static_cast<float>(enemy.vy + accel * std::sin(t));
}

int FacingFromAngle(float a) {
    // The 2 makes angle 0 facing 2, and the 0.5 rounds to the nearest of the eight directions. It
    // must be floor, not a plain cast: -3.1416 gives -1.5, floored to -2 and wrapped to 6, the
    // same facing as +3.1416; a cast would give -1 and so 7.
    const int facing = static_cast<int>(std::floor(static_cast<float>(a * 8 / 6.283 + 2.5)));
    return ((facing % 8) + 8) % 8;
}

double LaunchAngle(float facing) {
    // This undoes FacingFromAngle up to whole turns: facing 2 gives 0 and facing 6 gives 3.14,
    // while facing 0 gives -1.57.
    return (facing - 2) * 3.14 / 4;
}

void FacingStep(BattleObject& enemy) {
    // The facing follows the velocity, not the player, and only on one draw in eight, so it can
    // lag behind a turn by several frames.
    if (GameRand() % kFacingChance == 0) {
        enemy.facing = static_cast<float>(FacingFromAngle(std::atan2(enemy.vy, enemy.vx)));
    }
}

BattleObject& Player() {
    return game.objects[game.playerIndex];
}

float AngleToPlayer(const BattleObject& enemy) {
    const BattleObject& player = Player();
    return std::atan2(player.y - enemy.y, player.x - enemy.x);
}

float DistanceSquaredToPlayer(const BattleObject& enemy) {
    return DistanceSquared(Player(), enemy);
}

// Returns the first enemy in index order closer than 32 px, not the nearest one. The depth sort
// reorders the table, so the answer can change between frames even when the same enemies stay
// close.
int FindSeparationNeighbour(int index) {
    const BattleObject& enemy = game.objects[index];
    const int visited = VisitedRecords();
    for (int j = 0; j < visited; ++j) {
        if (j == index || !IsEnemy(game.objects[j])) continue;
        if (DistanceSquared(game.objects[j], enemy) < kSeparationSquared) return j;
    }
    return -1;
}

void WanderTargetRule(BattleObject& enemy) {
    const float dx = enemy.targetX - enemy.x;
    const float dy = enemy.targetY - enemy.y;
    const bool reached = dx * dx + dy * dy < kTargetReachedSquared;
    // A reached target short-circuits the test, so the 1 in 200 draw is made only while the enemy
    // is still on its way. Changing the order of the operands would change the sequence of random
    // numbers.
    if (reached || GameRand() % kNewTargetChance == 0) {
        enemy.targetX = enemy.x + (GameRand() % kTargetSpread) - kTargetSpread / 2;
        enemy.targetY = enemy.y + (GameRand() % kTargetSpread) - kTargetSpread / 2;
    }
}

void Wander(BattleObject& enemy, double accel) {
    const float t = std::atan2(enemy.targetY - enemy.y, enemy.targetX - enemy.x);
    Accelerate(enemy, accel, t);
    enemy.facing = static_cast<float>(FacingFromAngle(t));
    // The target rule runs after the acceleration, so a new target first steers the enemy on the
    // next call.
    WanderTargetRule(enemy);
}

void ChaseWithSeparation(int index, float range, double accel, double wanderAccel,
                         ChaseAction action) {
    Pursue(index, range, accel, wanderAccel, action, false);
}

void CirclingChase(int index, float range, double accel, double wanderAccel, ChaseAction action) {
    Pursue(index, range, accel, wanderAccel, action, true);
}

// Position, velocity and heading are not written here; the caller has to set them, since the
// record may have been used before.
void WriteEnemyBulletFields(BattleObject& bullet, int id, int damageConstant, int radius) {
    const int harmful = id == kHarmlessBullet || id == kBossDrop ? 0 : 1;
    bullet.hurtsEnemies = 0;
    bullet.hurtsTowers = 0;
    bullet.hurtsPlayer = harmful;
    bullet.diesOnHit = harmful;
    bullet.age = 0;
    bullet.headingStep = 0;
    // The cast drops the fraction: a factor of 1.5 and a constant of 5 give 7, not 8.
    bullet.damage = static_cast<int>(game.difficultyFactor * damageConstant);
    bullet.towerDamage = 0;
    bullet.radius = radius;
    bullet.life = kBulletLife;
}

BattleObject* SpawnEnemyBullet(int enemy, const BulletLaunch& launch, double angle, bool spread,
                               int phase) {
    BattleObject* bullet = SpawnObject(kObjectShot, launch.id);
    // With no free record the function leaves before the sound and the spread draw, so a failed
    // launch is silent and uses up no random number.
    if (bullet == nullptr) return nullptr;
    if (launch.effect != kNoEffect && launch.timing == EffectTiming::kOnSuccess) {
        PlayEffect(launch.effect);
    }
    // The spread is slightly lopsided: a draw of 0 turns the shot by -5 / 30 = -0.167 radians, a
    // draw of 9 by only 4 / 30 = 0.133.
    if (spread) angle += (GameRand() % 10 - 5) / 30.0f;
    const BattleObject& maker = game.objects[enemy];
    const float a = static_cast<float>(angle);
    const double speed = launch.speed + launch.speedPerDifficulty * game.difficulty;
    WriteEnemyBulletFields(*bullet, launch.id, launch.damage, launch.radius);
    bullet->vx = static_cast<float>(speed * std::cos(a));
    bullet->vy = static_cast<float>(speed * std::sin(a));
    bullet->x = static_cast<float>(maker.x + launch.offset * std::cos(a));
    bullet->y = static_cast<float>(maker.y + launch.offset * std::sin(a));
    bullet->heading = a;
    if (launch.id == kHarmlessBullet) bullet->phase = phase;
    return bullet;
}

BattleObject* SpawnSummonedEnemy(int id, float x, float y, int hpBase) {
    BattleObject* enemy = SpawnObject(kObjectEnemy, id);
    if (enemy == nullptr) return nullptr;
    enemy->x = x;
    enemy->y = y;
    enemy->facing = 0;
    enemy->stun = 0;
    enemy->airborne = 0;
    enemy->subState = 0;
    enemy->invulnerable = 0;
    enemy->invulnerableCount = 0;
    enemy->hp = enemy->maxHp =
        static_cast<float>(static_cast<int>((0.5 * game.difficulty + 1) * hpBase));
    // Full opacity from the start skips the fade-in that UpdateEnemies gives to an enemy with
    // alpha below 1.
    enemy->alpha = 1;
    return enemy;
}

void UpdateEnemies() {
    // Records made during the pass are visited when they land above the current index.
    for (int i = 0; i < VisitedRecords(); ++i) {
        BattleObject& enemy = game.objects[i];
        if (!IsEnemy(enemy)) continue;
        if (enemy.flash == 1) {
            enemy.flashCount += 1;
            if (enemy.flashCount >= kFlashFrames) enemy.flash = enemy.flashCount = 0;
        }
        if (enemy.alpha < 1) {
            // A fade from 0 takes about 50 frames; the clamp stops the last step from passing 1.
            enemy.alpha = static_cast<float>(enemy.alpha + 0.02);
            if (enemy.alpha > 1) enemy.alpha = 1;
        }
        if (enemy.stun == 0) RunEnemyRule(i);
        // Clearing the stun after the test makes it cost one run of the rule; whatever stuns an
        // enemy for longer must set it again each frame. Age goes on counting meanwhile.
        enemy.stun = 0;
        enemy.age += 1;
    }
}

void MoveEnemies() {
    for (int i = 0; i < VisitedRecords(); ++i) {
        BattleObject& enemy = game.objects[i];
        if (!IsEnemy(enemy)) continue;
        // Friction also sets the top speed, as nothing else here limits it. Under a steady
        // acceleration a, the velocity after friction settles at a x f / (1 - f): 9a for the
        // flying kinds, about 2.3a on the ground and 19a for others in the air.
        const double friction = Flies(enemy.id) ? 0.9 : enemy.airborne == 0 ? 0.7 : 0.95;
        enemy.vx = static_cast<float>(enemy.vx * friction);
        enemy.vy = static_cast<float>(enemy.vy * friction);
        enemy.walkPhase = static_cast<float>(
            enemy.walkPhase + 0.5 * std::sqrt(enemy.vx * enemy.vx + enemy.vy * enemy.vy));
        enemy.x += enemy.vx * game.speedFactor;
        enemy.y += enemy.vy * game.speedFactor;
        enemy.z += enemy.vz;
        // Gravity is added after the move, and negative z is up: a jump with vz -2 rises 2, then
        // 1.8, and so on down to 0.2, peaking 11 px up after ten frames.
        enemy.vz = static_cast<float>(enemy.vz + 0.2);
        // An enemy at rest passes here every frame, which keeps gravity from building up. A launch
        // needs a negative vz as well: `airborne` set alone at z 0 is cleared in this same pass.
        if (enemy.z >= 0) {
            enemy.z = 0;
            enemy.vz = 0;
            enemy.airborne = 0;
        }
    }
}
