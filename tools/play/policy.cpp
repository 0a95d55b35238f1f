#include "play/policy.h"

#include <algorithm>
#include <cmath>

#include "game/battle/enemy_bullets.h"
#include "game/battle/enemy_table.h"
#include "game/battle/spawn.h"
#include "game/state.h"

namespace velkan::play {
namespace {

constexpr int kReplanFrames = 4;
constexpr int kTargetReach = 2; // points around an enemy that count as reaching it
constexpr float kUnwalkablePenalty = 100000;
constexpr int kLookAheadFrames = 12; // how far ahead each way to move is tried
constexpr float kBulletSight = 260;  // bullets nearer than this are looked at (map px)
constexpr float kBulletMargin = 10;  // kept between a bullet's reach and the player
constexpr float kContactMargin = 28; // kept between an enemy's touch and the player
constexpr int kDashFrames = 5;       // a bullet this close in time is dashed from
constexpr int kDashReadyGauge = 60;
constexpr float kRestBelow = 0.25f;     // MP fraction at which the player stops firing
constexpr float kFireAgainAt = 0.6f;    // and starts again
constexpr float kRestingDistance = 120; // kept further away while resting
constexpr int kSecondCardPause = 150;   // frames between uses of the card on X
constexpr float kSecondCardReserve = 0.5f;
constexpr int kStuckCheckFrames = 60;
constexpr float kStuckDistance = 16;
constexpr int kWanderFrames = 30;
constexpr int kShiftlessCharacter = 2;
constexpr float kFriction = 0.7f;
constexpr double kAimBonus = 100;   // for the enemy on the line of fire
constexpr float kItemReach = 320;   // items nearer than this are fetched when useful
constexpr float kItemWeight = 1.5f; // against 1 for the distance kept from the enemy

// The controls that move along facing f (0-7): the pair or single key of the direction table,
// and the step that row adds to the velocity (in units of the movement factor m).
struct Direction {
    bool up, right, down, left;
    float dx, dy;
};
constexpr Direction kDirections[8] = {
    {true, true, false, false, 0, -1}, {false, true, false, false, 0.7071136f, -0.7071136f},
    {false, true, true, false, 1, 0},  {false, false, true, false, 0.8761017f, 0.8761017f},
    {false, false, true, true, 0, 1},  {false, false, false, true, -0.8761017f, 0.8761017f},
    {true, false, false, true, -1, 0}, {true, false, false, false, -0.8761017f, -0.8761017f},
};

std::uint32_t NextRandom(Policy& policy) {
    policy.random = policy.random * 1664525u + 1013904223u;
    return policy.random >> 8;
}

float Distance(const BattleObject& a, const BattleObject& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// How near an enemy may come before it touches the player (the contact rule's reach).
float ContactReach(const BattleObject& enemy) {
    float k = 1;
    if (enemy.id == 14000) k = 2;
    if (IsLargeEnemy(enemy.id)) k = 1.5f;
    if (enemy.id == kBossId) {
        if (enemy.airborne != 0) return 0;
        k = enemy.phase == 0 ? 5 : enemy.phase == 1 ? 3.5f : 2;
    }
    return 24 * k;
}

// The shot test's factor on a shot's radius for the enemy (the boss's extra reach aside).
double HitScale(const BattleObject& enemy) {
    if (enemy.id == 14000) return 2;
    if (IsLargeEnemy(enemy.id)) return 1.5;
    if (enemy.id == kBossId) return 3;
    return 1;
}

// How much touching the enemy hurts, against the weakest kinds (1 for a touch of 50).
float ContactWeight(const BattleObject& enemy) {
    const EnemyKind* kind = FindEnemyKind(enemy.id);
    return kind == nullptr
               ? 1.0f
               : std::clamp(static_cast<float>(kind->contactDamage) / 50.0f, 1.0f, 4.0f);
}

bool IsEnemy(const BattleObject& o) {
    return o.alive == 1 && o.type == kObjectEnemy;
}
// Enemy bullets count whether or not they hurt in this frame (a pulse hurts only every 20
// frames), and the player's own pieces that hurt the player.
bool IsBullet(const BattleObject& o) {
    return o.alive == 1 && o.type == kObjectShot && (o.hurtsPlayer == 1 || IsEnemyBulletId(o.id));
}

// The reach a bullet will have: fuses burst near the player into a blast of their phase.
float BulletReach(const BattleObject& o) {
    if (o.id == 21000) return 48;
    if (o.id == 23000) return 96;
    return static_cast<float>(o.radius);
}

// Steps of the walk to an enemy's nearest walkable point on `map`, or kNoWalk.
int StepsToEnemy(const WalkMap& map, const BattleObject& enemy, int* px = nullptr,
                 int* py = nullptr) {
    int x = 0;
    int y = 0;
    if (!NearestWalkable(map, PointOf(enemy.x), PointOf(enemy.y), kTargetReach, &x, &y)) {
        return kNoWalk;
    }
    if (px != nullptr) *px = x;
    if (py != nullptr) *py = y;
    return map.StepsTo(x, y);
}

int ChooseTarget(const Policy& policy, const BattleObject& player) {
    int best = -1;
    float bestCost = 0;
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        const BattleObject& enemy = game.objects[i];
        if (!IsEnemy(enemy)) continue;
        const int steps = StepsToEnemy(policy.walks, enemy);
        const float cost =
            steps == kNoWalk ? Distance(player, enemy) + kUnwalkablePenalty
                             : std::max(32.0f * static_cast<float>(steps), Distance(player, enemy));
        if (best < 0 || cost < bestCost) {
            best = i;
            bestCost = cost;
        }
    }
    return best;
}

void Replan(Policy& policy, const BattleObject& player) {
    MarkBlocked(policy.walks);
    MeasureWalks(policy.walks, PointOf(player.x), PointOf(player.y));
    const int target = ChooseTarget(policy, player);
    policy.toTarget.blocked = policy.walks.blocked;
    policy.toTarget.width = policy.walks.width;
    policy.toTarget.height = policy.walks.height;
    int x = 0;
    int y = 0;
    if (target >= 0 && StepsToEnemy(policy.walks, game.objects[target], &x, &y) != kNoWalk) {
        MeasureWalks(policy.toTarget, x, y);
    } else {
        policy.toTarget.steps.fill(kNoWalk);
    }
    policy.framesToReplan = kReplanFrames;
}

// The card's flight distance: speed x life frames.
float CardReach(const WeaponRecord& weapon) {
    return static_cast<float>(weapon.speed) * static_cast<float>(weapon.life) * 4;
}

void CountFiring(KeyUse& key, bool held, bool fired) {
    if (!held) {
        key = KeyUse{};
        return;
    }
    key.heldFrames += 1;
    key.framesSinceFire = fired ? 0 : key.framesSinceFire + 1;
}

// One way to move: a direction (or none) with or without LShift.
struct Choice {
    int direction = -1; // -1 stands
    bool shift = false;
};

struct Situation {
    const BattleObject* player;
    const BattleObject* target;
    const BattleObject* item; // an item worth walking to, or null
    float itemWeight;
    float keep;       // distance wanted from the target
    float shotRadius; // of the card on Z
    float engage;     // the target is within firing reach under this
    bool firing;
    int character;
    float m; // the velocity step of one frame's direction key
};

// How good a way to move is, tried kLookAheadFrames ahead: bullets that would hit, towers in
// the way and enemies that would touch cost much; then the distance to the target against the
// one wanted, and facing the target while it is within reach. `soonestHit` gets the first
// frame a bullet would hit (kLookAheadFrames + 1 for none).
double Score(const Policy& policy, const Situation& s, const Choice& choice, int* soonestHit) {
    const BattleObject& p = *s.player;
    float x = p.x;
    float y = p.y;
    float vx = p.vx;
    float vy = p.vy;
    const float m = s.m * (choice.shift && s.character != kShiftlessCharacter ? 0.6f : 1.0f);
    const float sx = choice.direction >= 0 ? kDirections[choice.direction].dx * m : 0;
    const float sy = choice.direction >= 0 ? kDirections[choice.direction].dy * m : 0;
    double score = 0;
    *soonestHit = kLookAheadFrames + 1;
    float px[kLookAheadFrames + 1];
    float py[kLookAheadFrames + 1];
    px[0] = x;
    py[0] = y;
    for (int t = 1; t <= kLookAheadFrames; ++t) {
        vx = (vx + sx) * kFriction;
        vy = (vy + sy) * kFriction;
        x += vx;
        y += vy;
        px[t] = x;
        py[t] = y;
        if (policy.walks.IsBlocked(PointOf(x), PointOf(y))) score -= 400;
    }
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        const BattleObject& o = game.objects[i];
        if (IsBullet(o)) {
            if (std::fabs(o.x - p.x) > kBulletSight || std::fabs(o.y - p.y) > kBulletSight)
                continue;
            const float reach = BulletReach(o) + kBulletMargin;
            for (int t = 1; t <= kLookAheadFrames; ++t) {
                const float bx = o.x + o.vx * static_cast<float>(t) - px[t];
                const float by = o.y + o.vy * static_cast<float>(t) - py[t];
                if (bx * bx + by * by < reach * reach) {
                    score -= 3000.0 / t * std::max(1, o.damage) / 50.0;
                    *soonestHit = std::min(*soonestHit, t);
                    break;
                }
            }
        } else if (IsEnemy(o)) {
            // Heavier hitters are kept further off; the enemy's course is followed over the
            // frames ahead, so a charge is seen coming.
            const float weight = ContactWeight(o);
            const float reach = ContactReach(o) + kContactMargin * weight;
            float closest = 1e30f;
            for (int t = 2; t <= kLookAheadFrames; t += 2) {
                const float ex = o.x + o.vx * game.speedFactor * static_cast<float>(t) - px[t];
                const float ey = o.y + o.vy * game.speedFactor * static_cast<float>(t) - py[t];
                closest = std::min(closest, ex * ex + ey * ey);
            }
            const float d = std::sqrt(closest);
            if (d < reach) score -= 30.0 * weight * (reach - d);
        }
    }
    if (s.item != nullptr) score -= s.itemWeight * std::hypot(s.item->x - x, s.item->y - y);
    if (s.target != nullptr) {
        const BattleObject& e = *s.target;
        const float straight = std::hypot(e.x - x, e.y - y);
        const int steps = StepsAlongCourse(policy.toTarget, px, py, kLookAheadFrames + 1);
        const float walk = steps == kNoWalk ? straight : 32.0f * static_cast<float>(steps);
        const float d = std::max(straight, walk);
        score -= std::fabs(d - s.keep);
        // Facing after the move: a direction key without LShift turns the player.
        int facing = static_cast<int>(p.facing);
        if (choice.direction >= 0 && !(choice.shift && s.character != kShiftlessCharacter)) {
            facing = choice.direction;
        }
        if (s.firing && straight < s.engage) {
            // Shots fly along the facing: the enemy must lie near that line to be hit.
            const double a = (facing - 2) * 3.14 / 4;
            const double rx = e.x - x;
            const double ry = e.y - y;
            const double along = rx * std::cos(a) + ry * std::sin(a);
            const double miss = std::fabs(rx * std::sin(a) - ry * std::cos(a));
            const double tolerance = std::max(8.0, s.shotRadius * HitScale(e));
            if (along > 0) {
                score +=
                    kAimBonus * std::clamp((2 * tolerance - miss) / (1.3 * tolerance), 0.0, 1.0);
            }
        }
    }
    return score;
}

// The nearest item within reach that the player can use: HP below 70 % for items 0 and 1,
// MP below 60 % (or resting) for items 2 and 3. Its weight is how much nearer counts.
const BattleObject* WantedItem(const BattleObject& player, bool resting, float* weight) {
    const BattleObject* best = nullptr;
    float bestDistance = kItemReach;
    const bool hurt = player.maxHp > 0 && player.hp < 0.7f * player.maxHp;
    const bool low = resting || (player.maxMp > 0 && player.mp < 0.6f * player.maxMp);
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        const BattleObject& o = game.objects[i];
        if (o.alive != 1 || o.type != kObjectItem) continue;
        if (!((o.id <= 1 && hurt) || (o.id >= 2 && low))) continue;
        const float d = Distance(player, o);
        if (d < bestDistance) {
            best = &o;
            bestDistance = d;
        }
    }
    *weight = kItemWeight;
    return best;
}

} // namespace

void StartPolicy(Policy& policy, std::uint32_t seed) {
    policy = Policy{};
    policy.random = seed * 2654435761u + 1;
    policy.framesSinceSecondCard = kSecondCardPause;
}

InputRecord DecideInput(Policy& policy, const InputRecord& previous) {
    InputRecord input{};
    for (int k = 0; k < kInputPairs; ++k)
        input.pairs[k].prev = previous.pairs[k].now;

    const BattleObject& player = game.objects[std::clamp(game.playerIndex, 0, kObjectTable - 1)];
    const int character = std::clamp(game.character, 0, kCharacters - 1);
    const WeaponRecord& cardZ =
        game.weaponTable[character * kCardsPerCharacter + std::clamp(player.card1, 0, 15)];
    const WeaponRecord& cardX =
        game.weaponTable[character * kCardsPerCharacter + std::clamp(player.card2, 0, 15)];

    // A firing shows as MP spent while a key was held (nothing else lowers it then).
    const bool fired = player.mp < policy.lastMp - 1e-4f;
    CountFiring(policy.z, IsHeld(previous, kInputZ), fired);
    CountFiring(policy.x, IsHeld(previous, kInputX), fired);
    policy.lastMp = player.mp;
    policy.framesSinceSecondCard += 1;

    if (--policy.framesToReplan <= 0) Replan(policy, player);
    const int target = ChooseTarget(policy, player);
    policy.target = target;

    const float mpShare = player.maxMp > 0 ? player.mp / player.maxMp : 0;
    if (policy.resting && mpShare >= kFireAgainAt) policy.resting = false;
    if (!policy.resting && mpShare < kRestBelow) policy.resting = true;

    // Distances the card on Z works at.
    const float reach = CardReach(cardZ);
    Situation s{};
    s.player = &player;
    s.target = target >= 0 ? &game.objects[target] : nullptr;
    s.engage = std::clamp(0.8f * reach, 96.0f, 300.0f);
    s.keep = std::clamp(0.5f * reach, 56.0f, 180.0f);
    s.firing = !policy.resting;
    s.character = character;
    s.m = game.moveFactor * game.characterSpeed;
    s.shotRadius = static_cast<float>(cardZ.radius);
    s.item = WantedItem(player, policy.resting, &s.itemWeight);
    float d = 0;
    if (s.target != nullptr) {
        d = Distance(player, *s.target);
        s.keep = std::max(s.keep,
                          ContactReach(*s.target) + kContactMargin * ContactWeight(*s.target) + 24);
        if (policy.resting) s.keep += kRestingDistance;
        s.engage = std::max(s.engage, s.keep + 48);
    }

    // Movement: a random walk out of a stuck place, else the best way to move.
    Choice best;
    int bestHit = kLookAheadFrames + 1;
    if (policy.wanderFrames > 0) {
        policy.wanderFrames -= 1;
        best.direction = policy.wanderFacing;
    } else {
        double bestScore = -1e300;
        for (int direction = -1; direction < 8; ++direction) {
            for (const bool shift : {false, true}) {
                if (shift && (direction < 0 || character == kShiftlessCharacter)) continue;
                const Choice choice{direction, shift};
                int hit = 0;
                const double score = Score(policy, s, choice, &hit);
                if (score > bestScore) {
                    bestScore = score;
                    best = choice;
                    bestHit = hit;
                }
            }
        }
    }
    if (best.direction >= 0) {
        const Direction& keys = kDirections[best.direction];
        input.pairs[kInputUp].now = keys.up ? 1 : 0;
        input.pairs[kInputRight].now = keys.right ? 1 : 0;
        input.pairs[kInputDown].now = keys.down ? 1 : 0;
        input.pairs[kInputLeft].now = keys.left ? 1 : 0;
        input.pairs[kInputShift].now = best.shift ? 1 : 0;
    }
    if (bestHit <= kDashFrames && player.dashGauge > kDashReadyGauge &&
        !IsHeld(previous, kInputC)) {
        input.pairs[kInputC].now = 1;
    }

    // Being stuck on the way (far from the target, hardly moved): a short random walk.
    if (++policy.stuckCheck >= kStuckCheckFrames) {
        policy.stuckCheck = 0;
        const float moved = std::hypot(player.x - policy.lastX, player.y - policy.lastY);
        if (s.target != nullptr && d > s.engage && moved < kStuckDistance) {
            policy.wanderFrames = kWanderFrames;
            policy.wanderFacing = static_cast<int>(NextRandom(policy) % 8);
        }
        policy.lastX = player.x;
        policy.lastY = player.y;
    }

    // Firing: rest below a quarter of the MP until 60 % is back; the card on X now and then
    // while MP is plentiful; the card on Z otherwise, let go for a frame when holding it has
    // stopped firing (a card that fires on a new press).
    const bool wantFire = s.target != nullptr && d < s.engage + 60 && !policy.resting;
    if (policy.secondCardFrames > 0) {
        policy.secondCardFrames -= 1;
        input.pairs[kInputX].now = 1;
    } else if (wantFire && player.card2 != player.card1 &&
               policy.framesSinceSecondCard > kSecondCardPause &&
               player.mp > static_cast<float>(cardX.mpCost) + kSecondCardReserve * player.maxMp) {
        policy.secondCardFrames = std::clamp(cardX.interval + 1, 1, 40);
        policy.framesSinceSecondCard = 0;
        input.pairs[kInputX].now = 1;
    } else if (wantFire) {
        const int interval = std::max(cardZ.interval, 1);
        const bool stalled = policy.z.heldFrames > 0 && policy.z.framesSinceFire > interval + 2 &&
                             player.mp > static_cast<float>(cardZ.mpCost);
        input.pairs[kInputZ].now = stalled ? 0 : 1;
    }
    return input;
}

} // namespace velkan::play
