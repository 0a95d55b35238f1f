// The boss's rule: the flight cycle, the hover height, then the rule of its phase, and last
// the facing step. Within a frame the steps of a cycle and the phases fall through: a step or
// phase entered in a frame already runs in that frame.

#include "game/battle/boss.h"

#include <cmath>

#include "game/battle/enemies.h"
#include "game/battle/explosions.h"
#include "game/battle/spawn.h"
#include "game/random.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

// The flight: every 7000 frames of age, from the 3500th.
constexpr int kFlightCycle = 7000;
constexpr int kFlightStart = 3500;
enum FlightStep { kRising = 0, kHovering = 1, kDescending = 2 };
constexpr int kHoverFrames = 900; // leaves the hover when its timer passes this
constexpr int kDropFrame = 300;   // the blast falls at this hover frame
constexpr int kDropId = 60000;
constexpr int kDropLife = 200;
constexpr int kFlyOffSpread = 400; // the fly-off point lies within +-200 px on each axis
constexpr int kEffectDrop = 25;

// The phases change below these HP values.
constexpr float kPhase1Hp = 350000;
constexpr float kPhase2Hp = 200000;
constexpr int kEffectPhase1 = 41;
constexpr int kEffectPhase2 = 44;
constexpr int kPhaseExplosions = 16;

// The spinning cycle of phase 0.
constexpr double kSpinStep = 0.0001;
constexpr double kSpinTop = 0.06;
constexpr double kSlowSpin = 0.03; // the fans come only while it turns slower
constexpr int kCycleRestEnd = 300;

constexpr double kCircleOffset = 1.0466667;
constexpr int kSideFlipChance = 300;
constexpr int kWhirlChance = 1200;

// The whirl of phase 2 (steps 2 to 4): `headingStep` ramps up, holds and ramps down.
enum WhirlStep { kCircleLeft = 0, kCircleRight = 1, kWhirlUp = 2, kWhirlHold = 3, kWhirlDown = 4 };
constexpr double kWhirlRamp = 0.0004;
constexpr double kWhirlTop = 0.2;
constexpr double kWhirlBase = 0.02;

// Bullets: id, speed, speed per difficulty, offset, damage, radius, effect, timing.
constexpr BulletLaunch kRingBullet = {17000, 6, 0, 110, 200, 24, 6, EffectTiming::kFirst};
constexpr BulletLaunch kSprayBullet = {18000, 1.5, 0, 40, 100, 24, 6, EffectTiming::kFirst};
constexpr int kFanBullet = 22000;
constexpr int kFanDamage = 50;
constexpr int kFanRadius = 16;
constexpr int kFanReach = 80;
constexpr int kEffectFan = 39;

float Add(float value, double step) {
    return static_cast<float>(value + step);
}

// One bullet 22000 for each k of 0 to 11 (without the multiples of 3 unless `all`), placed
// around the boss at the angle p and flying at p plus a little spread.
void Fan(const BattleObject& boss, bool all) {
    for (int k = 0; k < 12; ++k) {
        if (!all && k % 3 == 0) continue;
        BattleObject* bullet = SpawnObject(kObjectShot, kFanBullet);
        if (bullet == nullptr) continue;
        PlayEffect(kEffectFan);
        const float p = static_cast<float>(boss.heading + k * 3.14 / 6 + 0.785);
        const float a = p + (GameRand() % 10 - 5) / 60.0f;
        WriteEnemyBulletFields(*bullet, kFanBullet, kFanDamage, kFanRadius);
        bullet->vx = 3 * std::cos(a);
        bullet->vy = 3 * std::sin(a);
        bullet->x = boss.x + kFanReach * std::cos(p);
        bullet->y = boss.y + kFanReach * std::sin(p);
        bullet->heading = p;
    }
}

bool FanBeat(const BattleObject& boss) {
    return boss.age % 300 <= 60 && boss.age % 5 == 0;
}

// The rings of the rest steps: 28 bullets 17000 around the boss's ring angle.
void RingsAt(int index) {
    const BattleObject& boss = game.objects[index];
    if (boss.timer != 200 && boss.timer != 210 && boss.timer != 220) return;
    PlayEffect(kRingBullet.effect);
    for (int k = 0; k < 28; ++k) {
        SpawnEnemyBullet(index, kRingBullet, boss.angle + k * 3.14 / 14 + 0.11214286 + 0.785, false,
                         0);
    }
}

// Four enemies `id` around the boss, thrown outward at `speed`.
void Summon(int index, int id, int hpBase, double speed) {
    const BattleObject& boss = game.objects[index];
    for (int k = 0; k < 4; ++k) {
        const float q = static_cast<float>(k * 3.14 * 0.5 + boss.heading + 0.785);
        BattleObject* enemy =
            SpawnSummonedEnemy(id, static_cast<float>(boss.x + 40 * std::cos(q)),
                               static_cast<float>(boss.y + 40 * std::sin(q)), hpBase);
        if (enemy == nullptr) continue;
        enemy->vx = static_cast<float>(speed * std::cos(q));
        enemy->vy = static_cast<float>(speed * std::sin(q));
    }
}

void PhaseExplosions(const BattleObject& boss, int id, double reach) {
    for (int k = 0; k < kPhaseExplosions; ++k) {
        const float a = static_cast<float>(k * 3.14 / 8);
        SpawnExplosion(id, static_cast<float>(boss.x + reach * std::cos(a)),
                       static_cast<float>(boss.y + reach * std::sin(a)));
    }
}

// The blast that falls from the hovering boss (it bursts by its own rule).
void DropBlast(const BattleObject& boss) {
    BattleObject* drop = SpawnObject(kObjectShot, kDropId);
    if (drop == nullptr) return;
    PlayEffect(kEffectDrop);
    drop->hurtsEnemies = 0;
    drop->hurtsTowers = 0;
    drop->hurtsPlayer = 0;
    drop->diesOnHit = 0;
    drop->age = 0;
    drop->vx = 0;
    drop->vy = 0;
    drop->x = boss.x;
    drop->y = boss.y;
    drop->heading = 0;
    drop->headingStep = 0;
    drop->damage = 0;
    drop->towerDamage = 0;
    drop->radius = 0;
    drop->life = kDropLife;
}

// The flight: rise above -700, hover 900 frames drifting away from a fly-off point, descend.
// The physics pass adds gravity (+0.2) to these pushes.
void Fly(BattleObject& boss) {
    if (boss.subState == kRising) {
        boss.vz = Add(boss.vz, -0.4);
        if (boss.z < -700) {
            boss.subState = kHovering;
            boss.timer = 0;
            // Settled: the hover starts at rest. The climb's speed (about 17 px a frame) would
            // carry the boss some 3000 px higher and back into the ground before its hover
            // ends, leaving the flight without its descent and its steps in the record.
            boss.vz = 0;
            boss.targetX = boss.x + (GameRand() % kFlyOffSpread) - kFlyOffSpread / 2;
            boss.targetY = boss.y + (GameRand() % kFlyOffSpread) - kFlyOffSpread / 2;
        }
    }
    if (boss.subState == kHovering) {
        boss.timer += 1;
        if (boss.timer > kHoverFrames) {
            boss.subState = kDescending;
            boss.timer = 0;
        }
        if (boss.timer == kDropFrame) DropBlast(boss);
        if (boss.z > -700) {
            boss.vz = Add(boss.vz, -0.3);
        } else if (boss.z < -700) {
            boss.vz = Add(boss.vz, -0.15);
        }
        const float t = std::atan2(boss.y - boss.targetY, boss.x - boss.targetX);
        Accelerate(boss, 0.1, t);
    }
    if (boss.subState == kDescending) {
        if (boss.z < -500) {
            boss.vz = Add(boss.vz, -0.15);
        } else if (boss.z > -200) {
            boss.vz = Add(boss.vz, -0.18);
        } else {
            boss.vz = Add(boss.vz, -0.23);
        }
        if (boss.z > -50) {
            boss.airborne = 0;
            boss.subState = 0;
            boss.timer = 0;
        }
    }
    boss.heading += boss.headingStep;
}

void Hover(BattleObject& boss) {
    if (boss.z > -80) {
        boss.vz = Add(boss.vz, -0.2);
    } else if (boss.z < -80) {
        boss.vz = Add(boss.vz, -0.1);
    }
}

// Phase 0: the spinning cycle with its fans and rings, a slow pull toward the player.
void RunPhase0(int index) {
    BattleObject& boss = game.objects[index];
    const float t = AngleToPlayer(boss);
    if (boss.subState == 0) {
        boss.spin = Add(boss.spin, kSpinStep);
        if (boss.spin > kSpinTop) {
            boss.spin = static_cast<float>(kSpinTop);
            boss.subState = 1;
        }
    }
    if (boss.subState == 1) {
        boss.spin = Add(boss.spin, -kSpinStep);
        if (boss.spin < 0) {
            boss.spin = 0;
            boss.subState = 2;
            boss.timer = 0;
        }
    }
    const bool spinning =
        boss.subState == 0 || boss.subState == 1 || boss.subState == 3 || boss.subState == 4;
    if (spinning && boss.spin > -kSlowSpin && boss.spin < kSlowSpin && boss.age > 1000 &&
        FanBeat(boss)) {
        Fan(boss, false);
    }
    if (boss.subState == 2) {
        boss.timer += 1;
        RingsAt(index);
        if (boss.timer > kCycleRestEnd) boss.subState = 3;
    }
    if (boss.subState == 3) {
        boss.spin = Add(boss.spin, -kSpinStep);
        if (boss.spin < -kSpinTop) {
            boss.spin = static_cast<float>(-kSpinTop);
            boss.subState = 4;
            boss.timer = 0;
        }
    }
    if (boss.subState == 4) {
        boss.spin = Add(boss.spin, kSpinStep);
        if (boss.spin > 0) {
            boss.spin = 0;
            boss.subState = 5;
            boss.timer = 0;
        }
    }
    if (boss.subState == 5) {
        boss.timer += 1;
        RingsAt(index);
        if (boss.timer > kCycleRestEnd) boss.subState = 0;
    }
    Accelerate(boss, 0.07, t);
    boss.heading = Add(boss.heading, 0.006);
    boss.angle += boss.spin;
    if (boss.hp < kPhase1Hp) {
        boss.phase = 1;
        PlayEffect(kEffectPhase1);
        PhaseExplosions(boss, kExplosionLarge, 100);
    }
}

// Phase 1: a chase with summons of 7000 and full fans.
void RunPhase1(int index) {
    BattleObject& boss = game.objects[index];
    Accelerate(boss, 0.1, AngleToPlayer(boss));
    boss.heading = Add(boss.heading, 0.006);
    if (boss.age % 880 == 300) Summon(index, 7000, 400, 10);
    if (FanBeat(boss)) Fan(boss, true);
    if (boss.hp < kPhase2Hp) {
        boss.phase = 2;
        boss.subState = kCircleLeft;
        boss.headingStep = static_cast<float>(kWhirlBase);
        PlayEffect(kEffectPhase2);
        PhaseExplosions(boss, kExplosionSmall, 60);
    }
}

// Phase 2: circling with side flips, and now and then the whirl with its spray.
void RunPhase2(int index) {
    BattleObject& boss = game.objects[index];
    const float t = AngleToPlayer(boss);
    if (boss.subState == kCircleLeft) {
        Accelerate(boss, 0.3, static_cast<float>(t + kCircleOffset));
    } else if (boss.subState == kCircleRight) {
        Accelerate(boss, 0.3, static_cast<float>(t - kCircleOffset));
    }
    const bool circling = boss.subState == kCircleLeft || boss.subState == kCircleRight;
    // Both chances are drawn in every frame of the phase, whatever the step.
    if (GameRand() % kSideFlipChance == 0 && circling) {
        boss.subState = boss.subState == kCircleLeft ? kCircleRight : kCircleLeft;
    }
    if (GameRand() % kWhirlChance == 0 &&
        (boss.subState == kCircleLeft || boss.subState == kCircleRight)) {
        boss.subState = kWhirlUp;
    }
    if (boss.subState == kWhirlUp) {
        boss.headingStep = Add(boss.headingStep, kWhirlRamp);
        if (boss.headingStep > kWhirlTop) {
            boss.headingStep = static_cast<float>(kWhirlTop);
            boss.subState = kWhirlHold;
            boss.timer = 0;
        }
    }
    if (boss.subState == kWhirlHold) {
        boss.timer += 1;
        if (boss.timer > kCycleRestEnd) boss.subState = kWhirlDown;
    }
    if (boss.subState == kWhirlDown) {
        boss.headingStep = Add(boss.headingStep, -kWhirlRamp);
        if (boss.headingStep < kWhirlBase) {
            boss.headingStep = static_cast<float>(kWhirlBase);
            boss.subState = kCircleLeft;
            boss.timer = 0;
        }
    }
    boss.heading += boss.headingStep;
    const bool whirling =
        boss.subState == kWhirlUp || boss.subState == kWhirlHold || boss.subState == kWhirlDown;
    if (whirling && boss.age % 15 == 0) {
        PlayEffect(kSprayBullet.effect);
        for (int k = 0; k < 4; ++k) {
            SpawnEnemyBullet(index, kSprayBullet, boss.heading + k * 3.14 * 0.75, false, 0);
        }
    }
    if (boss.age % 1000 == 500 && (boss.subState == kCircleLeft || boss.subState == kCircleRight)) {
        Summon(index, 10000, 1200, 5);
    }
}

} // namespace

void RunBoss(int index) {
    BattleObject& boss = game.objects[index];
    if (boss.age % kFlightCycle == kFlightStart) {
        boss.airborne = 1;
        boss.subState = kRising;
        boss.timer = 0;
    }
    if (boss.airborne == 1) {
        Fly(boss);
    } else {
        Hover(boss);
        if (boss.phase == 0) RunPhase0(index);
        if (boss.phase == 1) RunPhase1(index);
        if (boss.phase == 2) RunPhase2(index);
    }
    FacingStep(boss);
}
