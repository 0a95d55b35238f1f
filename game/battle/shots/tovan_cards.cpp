// Tovan's spell cards (character 2): spreads (cards 0-5), shots aimed at the nearest enemy in
// a cone (6-10, two of which glance off towers) and fields that hold enemies still (11-14);
// the last field drops heavy objects that shake the ground where they land.

#include <algorithm>
#include <cmath>

#include "frame/math_table.h"
#include "game/battle/shots/character_cards.h"
#include "game/battle/shots/shot_common.h"
#include "game/battle/spawn.h"
#include "game/draw.h"
#include "game/image_list.h"
#include "game/random.h"
#include "game/state.h"

namespace {

constexpr double kAimSpeed = 5; // cards 7, 9 and 10
constexpr float kAimReach = 300;
constexpr float kAimBestStart = 10000;
constexpr float kGlanceReachSquared = 1024;
constexpr double kGlanceTurn = 2.0933;
constexpr double kGlanceSpeed = 5;
constexpr double kFieldSpeed = 5; // given to a field, never applied
constexpr float kStunMargin = 16;
constexpr double kDropDistance = 64;
constexpr double kDropSpeed = 5; // given, never applied
constexpr float kDropHeight = -400;
constexpr double kDropGravity = 0.21;
constexpr int kDropLastAge = 300;
constexpr int kDropShake = 20;

// Cards 0-5: fans of 3, 3, 5, 1, 5 and 6 shots; card 3 at a random -15 to +14 degrees.
void FireSpread(int card) {
    const double a = LaunchAngle();
    const int id = 2000 + card * 10;
    auto fan = [&](int from, int to, double step, bool skipCentre) {
        for (int k = from; k <= to; ++k) {
            if (skipCentre && k == 0) continue;
            BattleObject* shot = SpawnShot(id, a + k * step, kCarryDefault);
            if (shot != nullptr) shot->headingStep = 0;
        }
    };
    switch (card) {
    case 0: fan(-1, 1, kShotPi / 8, false); return;
    case 1: fan(-1, 1, kShotPi / 12, false); return;
    case 2: fan(-2, 2, kShotPi / 12, false); return;
    case 3: {
        const double angle = a + (GameRand() % 30 - 15) * kShotRadiansPerDegree;
        BattleObject* shot = SpawnShot(id, angle, kCarryDefault);
        if (shot != nullptr) shot->headingStep = 0;
        return;
    }
    case 4: fan(-2, 2, kShotPi / 8, false); return;
    default: fan(-3, 3, kShotPi / 10, true); return;
    }
}

// The angle of an aimed shot of cone centre `c`: toward the nearest enemy (strictly; of equal
// distances the lower record) nearer than 300 px and within about 30 degrees of `c`, else c.
double AimAngle(double c) {
    const BattleObject& player = ShotPlayer();
    float best = kAimBestStart;
    int target = -1;
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        const BattleObject& enemy = game.objects[i];
        if (enemy.alive != 1 || enemy.type != kObjectEnemy) continue;
        const float dx = enemy.x - player.x;
        const float dy = enemy.y - player.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        const double t = std::atan2(enemy.y - player.y, enemy.x - player.x);
        // Never negative: c is at most a + 4.71 and t at least -3.14.
        const int m = static_cast<int>((c - t) * 180 / kShotPi + 360) % 360;
        if (d < kAimReach && (m > 330 || m < 30) && d < best) {
            best = d;
            target = i;
        }
    }
    if (target < 0) return c;
    const BattleObject& enemy = game.objects[target];
    return std::atan2(enemy.y - player.y, enemy.x - player.x);
}

// Cards 6-10: one aimed shot per cone centre (ahead; ahead and behind; four ways).
void FireAimed(int card) {
    const double a = LaunchAngle();
    const int id = 2000 + card * 10;
    const int cones = card == 10 ? 4 : (card == 7 || card == 9) ? 2 : 1;
    const double coneStep = cones == 4 ? 1.57 : kShotPi;
    const bool fixedSpeed = card == 7 || card == 9 || card == 10;
    for (int k = 0; k < cones; ++k) {
        const double c = k == 3 ? a + 4.71 : a + k * coneStep;
        const double angle = AimAngle(c);
        BattleObject* shot = SpawnShot(id, angle, kCarryDefault);
        if (shot == nullptr) continue;
        shot->headingStep = 0;
        if (fixedSpeed) LaunchShot(*shot, angle, kLaunchDistance, angle, kAimSpeed);
        if (card == 8) shot->hurtsTowers = 0;
    }
}

// Cards 11-14: one harmless field 16 px ahead that never moves.
void FireField(int card) {
    const double a = LaunchAngle();
    const int id = 2000 + card * 10;
    const unsigned carry = card == 14 ? kCarryDefault : 0u;
    BattleObject* field = SpawnShot(id, a, carry);
    if (field == nullptr) return;
    LaunchShot(*field, a, kLaunchDistance, a, kFieldSpeed);
    field->hurtsEnemies = 0;
    field->hurtsTowers = 0;
    field->diesOnHit = 0;
    if (card != 14) field->sizeB = 0;
}

constexpr CardRow kCardRows[16] = {
    {CardTrigger::kHeld, 24, FireSpread}, {CardTrigger::kHeld, 24, FireSpread},
    {CardTrigger::kHeld, 24, FireSpread}, {CardTrigger::kHeld, 24, FireSpread},
    {CardTrigger::kHeld, 24, FireSpread}, {CardTrigger::kHeld, 24, FireSpread},
    {CardTrigger::kHeld, 22, FireAimed},  {CardTrigger::kHeld, 22, FireAimed},
    {CardTrigger::kHeld, 22, FireAimed},  {CardTrigger::kHeld, 22, FireAimed},
    {CardTrigger::kHeld, 22, FireAimed},  {CardTrigger::kPress, 42, FireField},
    {CardTrigger::kPress, 42, FireField}, {CardTrigger::kPress, 42, FireField},
    {CardTrigger::kPress, 21, FireField}, {CardTrigger::kNone, 0, nullptr},
};

// Against every tower or wall from record 1 on (record 0 is not tested) nearer than 32 px:
// turn 120 degrees (to the left, a smaller heading, on an even rand()), speed 5, and jump on
// by two steps; the scan goes on from the new place.
void Glance(BattleObject& shot) {
    const int visited = VisitedRecords();
    for (int i = 1; i < visited; ++i) {
        const BattleObject& tower = game.objects[i];
        if (tower.alive != 1 || tower.type != kObjectTower) continue;
        const float dx = tower.x - shot.x;
        const float dy = tower.y - shot.y;
        if (!(dx * dx + dy * dy < kGlanceReachSquared)) continue;
        const double turn = GameRand() % 2 == 0 ? -kGlanceTurn : kGlanceTurn;
        shot.heading = static_cast<float>(shot.heading + turn);
        shot.vx = static_cast<float>(kGlanceSpeed * std::cos(shot.heading));
        shot.vy = static_cast<float>(kGlanceSpeed * std::sin(shot.heading));
        shot.x += 2 * shot.vx;
        shot.y += 2 * shot.vy;
    }
}

struct FieldRule {
    int id;
    float growth;      // per frame while age < growUntil
    int growUntil;
    float cap;
    float shrink;      // per frame for ages shrinkFrom to endAge - 1
    int shrinkFrom;
    int endAge;        // freed at this age
};
constexpr FieldRule kFieldRules[] = {
    {2110, 1, 200, 200, 1, 400, 600},
    {2120, 10, 5, 100, 10, 300, 305},
    {2130, 4, 50, 100, 4, 300, 400},
};
constexpr int kDropField = 2140;
constexpr float kDropFieldSize = 500;
constexpr int kDropFieldSizeUntil = 280;
constexpr int kDropFieldEndAge = 300;

// One object 2141 of field 2140 in the lowest free record, its angle turned by the record's
// index; x drawn before y.
void DropObject(const BattleObject& field) {
    BattleObject* made = SpawnObject(kObjectShot, 2141);
    if (made == nullptr) return;
    BattleObject& drop = *made;
    const int index = static_cast<int>(made - game.objects);
    const BattleObject& player = ShotPlayer();
    const double g = LaunchAngle() + index * kShotPi / 10;
    drop.hurtsEnemies = 0;
    drop.hurtsTowers = 0;
    drop.hurtsPlayer = 0;
    drop.diesOnHit = 0;
    drop.age = 0;
    drop.vx = static_cast<float>(kDropSpeed * std::cos(g));
    drop.vy = static_cast<float>(kDropSpeed * std::sin(g));
    drop.vz = 0;
    drop.z = kDropHeight;
    drop.heading = static_cast<float>(g);
    drop.headingStep = 0;
    drop.x = static_cast<float>(player.x + kDropDistance * std::cos(g) + (GameRand() % 200) - 100);
    drop.y = static_cast<float>(player.y + kDropDistance * std::sin(g) + (GameRand() % 200) - 100);
    drop.damage = field.damage;
    drop.towerDamage = field.towerDamage;
    drop.radius = field.radius;
}

void MoveField(BattleObject& field) {
    int endAge = kDropFieldEndAge;
    if (field.id == kDropField) {
        field.sizeB = field.age < kDropFieldSizeUntil ? kDropFieldSize : 0;
    } else {
        for (const FieldRule& rule : kFieldRules) {
            if (rule.id != field.id) continue;
            if (field.age < rule.growUntil) {
                field.sizeB = std::min(field.sizeB + rule.growth, rule.cap);
            }
            if (field.age >= rule.shrinkFrom && field.age < rule.endAge) {
                field.sizeB = std::max(field.sizeB - rule.shrink, 0.0f);
            }
            endAge = rule.endAge;
        }
    }
    if (field.age >= endAge) {
        RemoveObject(field);
        return;
    }
    const float reach = field.sizeB + kStunMargin;
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        BattleObject& enemy = game.objects[i];
        if (enemy.alive != 1 || enemy.type != kObjectEnemy) continue;
        const float dx = enemy.x - field.x;
        const float dy = enemy.y - field.y;
        if (dx * dx + dy * dy < reach * reach) enemy.stun = 1;
    }
    if (field.id == kDropField && field.age % 30 == 0 && field.age > 50 && field.age < 200) {
        DropObject(field);
    }
}

// Falls from 400 px up, lands at age 63 striking enemies and towers in that one frame and
// shaking the screen, then lies until age 300.
void MoveDrop(BattleObject& drop) {
    int strikes = 0;
    if (drop.z != 0) {
        drop.z += drop.vz;
        drop.vz = static_cast<float>(drop.vz + kDropGravity);
        if (drop.z > 0) {
            drop.z = 0;
            strikes = 1;
            game.shakeCounter = kDropShake;
        }
    }
    drop.hurtsEnemies = strikes;
    drop.hurtsTowers = strikes;
    if (drop.age >= kDropLastAge) RemoveObject(drop);
}

constexpr int kSheet1 = ImageOf("tama_03_1");
constexpr int kSheet2 = ImageOf("tama_03_2");
constexpr int kSheet5 = ImageOf("tama_03_5");

constexpr ShotCell kCells[] = {
    {2000, kSheet1, {0, 0, 16, 16}, 16},   {2010, kSheet1, {0, 0, 16, 16}, 16},
    {2020, kSheet1, {0, 0, 16, 16}, 16},   {2030, kSheet2, {0, 0, 16, 16}, 16},
    {2040, kSheet1, {0, 16, 16, 32}, 16},  {2050, kSheet1, {0, 16, 16, 32}, 16},
    {2060, kSheet1, {16, 0, 32, 16}, 16},  {2070, kSheet1, {16, 0, 32, 16}, 16},
    {2100, kSheet1, {16, 0, 32, 16}, 16},  {2080, kSheet1, {32, 0, 48, 16}, 16},
    {2090, kSheet1, {32, 0, 48, 16}, 16},
};

} // namespace

void FireTovanCards() {
    FireCardBlock(kCardRows);
}

void MoveTovanShot(int index) {
    BattleObject& shot = game.objects[index];
    const int id = shot.id;
    if (id >= 2000 && id <= 2100 && id % 10 == 0) {
        MoveShot(shot);
        FaceFlight(shot);
        // A shot freed by its life glances no more.
        if (EndByLife(shot)) return;
        if (id == 2080 || id == 2090) Glance(shot);
    } else if (id == 2110 || id == 2120 || id == 2130 || id == 2140) {
        MoveField(shot);
    } else if (id == 2141) {
        MoveDrop(shot);
    } else {
        MoveCommonShot(shot);
    }
}

void DrawTovanShot(int index) {
    const BattleObject& shot = game.objects[index];
    if (!InShotDrawReach(shot)) return;
    if (const ShotCell* cell = FindShotCell(kCells, shot.id)) {
        DrawShotQuad(shot, QuadOfCell(shot, *cell));
    } else if (shot.id == 2141) {
        // Unrotated, hanging z px above its ground point while it falls.
        double sx = 0;
        double sy = 0;
        ShotScreenPoint(shot, &sx, &sy);
        const double z = shot.z;
        DrawShotQuadAt(sx - 88, sy - 64 + z, sx + 88, sy + 64 + z,
                       {kSheet5, {0, 0, 176, 160}, 0, 0, DegreeToAngle(0), kWhite,
                        kBlendNormal});
    }
}
