// Melfi's spell cards (character 1): straight shots that burst on a hit (cards 0-4), emitters
// that stream piercing shots from a fixed point (5-7, 9, 10), a turning cross (8) and beams
// of still segments that hold the player while they stand (11-13).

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

constexpr double kEmitterDistance = 32;
constexpr double kStreamSpeed = 16; // emitters, their streams and the cross: not the weapon's
constexpr int kEmitterLastAge = 10;
constexpr int kBeamSegments = 15;
constexpr double kBeamStep = 32;
constexpr float kBeamGrowth = 2;
constexpr float kBeamFullWidth = 16;
constexpr int kBeamGrowingAge = 30;   // widens while younger
constexpr int kBeamNarrowingAge = 91; // narrows from this age
constexpr int kBeamLastAge = 120;
constexpr D3DCOLOR kGlow = 0x80FFFFFF;

// Cards 0-4: one shot with the burst values; card 3 at a random offset of -15 to +14
// degrees with a random variant drawn first, card 4 with the variant of frameCounter.
void FireShot(int card) {
    double angle = LaunchAngle();
    int phase = 0;
    if (card == 3) {
        phase = GameRand() % 4;
        angle += (GameRand() % 30 - 15) * kShotRadiansPerDegree;
    }
    BattleObject* shot = SpawnShot(1000 + card * 10, angle, kCarrySecondPhase);
    if (shot == nullptr) return;
    if (card == 3) shot->phase = phase;
    if (card == 4) shot->phase = game.frameCounter % 4;
}

// An emitter 32 px out at `at`, still and harmless, with the velocity its streams take.
void SpawnEmitter(int id, double at, double along) {
    BattleObject* emitter = SpawnShot(id, along, kCarryDefault);
    if (emitter == nullptr) return;
    LaunchShot(*emitter, at, kEmitterDistance, along, kStreamSpeed);
    emitter->hurtsEnemies = 0;
    emitter->hurtsTowers = 0;
    emitter->diesOnHit = 0;
}

// Cards 5-10: emitters 1060, 1070, 1080, 1100, 1110 (one; three fanned for card 7; three side
// by side, all streaming along a, for card 10), and card 8's cross, which turns with frameCounter and not with the
// facing.
void FireStream(int card) {
    const double a = LaunchAngle();
    switch (card) {
    case 7:
        for (int k = -1; k <= 1; ++k) {
            SpawnEmitter(1080, a + k * kShotPi / 10, a + k * kShotPi / 10);
        }
        return;
    case 8: {
        const double t = (game.frameCounter * kShotPi / 180) * kShotPi / 4;
        for (int k = 0; k < 4; ++k) {
            const double angle = t + k * 1.57;
            BattleObject* shot = SpawnShot(1091, angle, kCarryDefault);
            if (shot == nullptr) continue;
            LaunchShot(*shot, angle, kLaunchDistance, angle, kStreamSpeed);
            shot->diesOnHit = 0;
        }
        return;
    }
    case 10:
        for (int k = -1; k <= 1; ++k) SpawnEmitter(1110, a + k * kShotPi / 4, a);
        return;
    default: // 5, 6, 9
        SpawnEmitter(1000 + (card + 1) * 10, a, a);
        return;
    }
}

// One beam of 15 still segments, 32 to 480 px out along `angle`: the first of the lower id.
void SpawnBeam(int id, double angle) {
    const BattleObject& player = ShotPlayer();
    for (int k = 0; k < kBeamSegments; ++k) {
        BattleObject* segment = SpawnObject(kObjectShot, k == 0 ? id : id + 1);
        if (segment == nullptr) continue;
        const double distance = kBeamStep * (k + 1);
        segment->x = static_cast<float>(player.x + distance * std::cos(angle));
        segment->y = static_cast<float>(player.y + distance * std::sin(angle));
        segment->vx = 0;
        segment->vy = 0;
        segment->heading = static_cast<float>(angle);
        segment->hurtsEnemies = 1;
        segment->hurtsTowers = 1;
        segment->hurtsPlayer = 0;
        segment->diesOnHit = 0;
        segment->age = 0;
        segment->sizeA = 0;
        segment->damage = player.weapon[2];
        segment->towerDamage = player.weapon[3];
        segment->radius = player.weapon[6];
    }
}

// Cards 11-13: the player stands still while a beam is up; card 12 fires two at +-3.14 / 4.
void FireBeam(int card) {
    ShotPlayer().stun = 1;
    const double a = LaunchAngle();
    switch (card) {
    case 11: SpawnBeam(1200, a); return;
    case 12:
        SpawnBeam(1300, a - kShotPi / 4);
        SpawnBeam(1300, a + kShotPi / 4);
        return;
    default: SpawnBeam(1400, a); return;
    }
}

constexpr CardRow kCardRows[16] = {
    {CardTrigger::kHeld, 17, FireShot},   {CardTrigger::kHeld, 17, FireShot},
    {CardTrigger::kHeld, 17, FireShot},   {CardTrigger::kHeld, 17, FireShot},
    {CardTrigger::kHeld, 17, FireShot},   {CardTrigger::kHeld, 5, FireStream},
    {CardTrigger::kHeld, 5, FireStream},  {CardTrigger::kHeld, 5, FireStream},
    {CardTrigger::kHeld, 5, FireStream},  {CardTrigger::kHeld, 5, FireStream},
    {CardTrigger::kHeld, 5, FireStream},  {CardTrigger::kPress, 3, FireBeam},
    {CardTrigger::kPress, 3, FireBeam},   {CardTrigger::kPress, 30, FireBeam},
    {CardTrigger::kNone, 0, nullptr},     {CardTrigger::kNone, 0, nullptr},
};

bool IsShotId(int id) {
    return id >= 1000 && id <= 1040 && id % 10 == 0;
}
bool IsBurstId(int id) {
    return id >= 1001 && id <= 1041 && id % 10 == 1;
}
bool IsPieceId(int id) {
    return id >= 1002 && id <= 1042 && id % 10 == 2;
}
bool IsEmitterId(int id) {
    return id == 1060 || id == 1070 || id == 1080 || id == 1100 || id == 1110;
}
bool IsStreamId(int id) {
    return id == 1061 || id == 1071 || id == 1081 || id == 1091 || id == 1101 || id == 1111;
}
bool IsBeamId(int id) {
    return id == 1200 || id == 1201 || id == 1300 || id == 1301 || id == 1400 || id == 1401;
}

// At even ages the emitter streams a piercing shot from its own point; it ends after age 10.
void MoveEmitter(BattleObject& emitter) {
    if (emitter.age % 2 == 0) {
        BattleObject* shot = SpawnObject(kObjectShot, emitter.id + 1);
        if (shot != nullptr) {
            shot->hurtsEnemies = 1;
            shot->hurtsTowers = 1;
            shot->hurtsPlayer = 0;
            shot->diesOnHit = 0;
            shot->age = 0;
            shot->vx = emitter.vx;
            shot->vy = emitter.vy;
            shot->x = emitter.x;
            shot->y = emitter.y;
            shot->heading = emitter.heading;
            shot->damage = emitter.damage;
            shot->towerDamage = emitter.towerDamage;
            shot->radius = emitter.radius;
            shot->life = emitter.life;
        }
    }
    if (emitter.age > kEmitterLastAge) RemoveObject(emitter);
}

// A segment widens to 16 by age 8, narrows from age 91 to 0 by age 98, and ends after age
// 120, releasing the player.
void MoveBeam(BattleObject& segment) {
    if (segment.age < kBeamGrowingAge) {
        segment.sizeA = std::min(segment.sizeA + kBeamGrowth, kBeamFullWidth);
    }
    if (segment.age >= kBeamNarrowingAge) {
        segment.sizeA = std::max(segment.sizeA - kBeamGrowth, 0.0f);
    }
    if (segment.age > kBeamLastAge) {
        RemoveObject(segment);
        ShotPlayer().stun = 0;
    }
}

constexpr int kSheet1 = ImageOf("tama_02_1");
constexpr int kSheet3 = ImageOf("tama_02_3");
constexpr int kSheet4 = ImageOf("tama_02_4");
constexpr int kSheet5 = ImageOf("tama_02_5");

struct GlowCell {
    int id;
    int image;
    RECT src;
};
constexpr GlowCell kGlowCells[] = {
    {1061, kSheet1, {16, 32, 32, 48}}, {1071, kSheet1, {16, 48, 32, 64}},
    {1081, kSheet1, {32, 32, 48, 48}}, {1091, kSheet1, {32, 32, 48, 48}},
    {1101, kSheet1, {48, 32, 64, 48}}, {1111, kSheet1, {16, 32, 32, 48}},
    {1200, kSheet5, {0, 16, 32, 32}},  {1300, kSheet5, {0, 16, 32, 32}},
    {1201, kSheet5, {0, 0, 32, 16}},   {1301, kSheet5, {0, 0, 32, 16}},
    {1400, kSheet5, {0, 48, 64, 80}},  {1401, kSheet5, {0, 32, 64, 48}},
};

// The variant cells of 1030 and 1040.
RECT PhaseCell(int phase) {
    switch (phase) {
    case 1: return {16, 16, 32, 32};
    case 2: return {32, 16, 48, 32};
    case 3: return {48, 16, 64, 32};
    default: return {0, 32, 16, 48};
    }
}

RECT PieceCell(int age) {
    const int column = age < 5 ? 0 : age < 10 ? 1 : age < 15 ? 2 : 3;
    return {16 * column, 16, 16 * column + 16, 32};
}

// The turning of 1020, 1030 and 1040's second quad: (age x 10) mod 360 + 135 degrees.
int TurningAngle(int age) {
    return DegreeToAngle((age * 10) % 360 + 135);
}

} // namespace

void FireMelfiCards() {
    FireCardBlock(kCardRows);
}

void MoveMelfiShot(int index) {
    BattleObject& shot = game.objects[index];
    const int id = shot.id;
    if (IsShotId(id) || IsStreamId(id)) {
        MoveShot(shot);
        FaceFlight(shot);
        EndByLife(shot);
    } else if (IsBurstId(id)) {
        MoveBurst(shot);
    } else if (IsPieceId(id)) {
        MovePiece(shot, true);
    } else if (IsEmitterId(id)) {
        MoveEmitter(shot);
    } else if (IsBeamId(id)) {
        MoveBeam(shot);
    } else {
        MoveCommonShot(shot);
    }
}

void DrawMelfiShot(int index) {
    const BattleObject& shot = game.objects[index];
    if (!InShotDrawReach(shot)) return;
    const int id = shot.id;
    const int angle = HeadingAngle(shot.heading, 135);
    switch (id) {
    case 1000:
        DrawShotQuad(shot, {kSheet1, {0, 0, 16, 16}, 16, 16, angle, kWhite, kBlendNormal});
        return;
    case 1010: {
        const int c = (shot.age / 3) % 8;
        DrawShotQuad(shot, {kSheet3, {16 * c, 0, 16 * c + 16, 16}, 16, 16, angle, kWhite,
                            kBlendNormal});
        return;
    }
    case 1020:
        DrawShotQuad(shot, {kSheet1, {0, 32, 16, 48}, 16, 16, TurningAngle(shot.age), kWhite,
                            kBlendNormal});
        return;
    case 1030:
        DrawShotQuad(shot, {kSheet1, PhaseCell(shot.phase), 16, 16, TurningAngle(shot.age),
                            kWhite, kBlendNormal});
        return;
    case 1040:
        DrawShotQuad(shot, {kSheet1, {0, 16, 16, 32}, 16, 16, angle, kWhite, kBlendNormal});
        DrawShotQuad(shot, {kSheet1, PhaseCell(shot.phase), 16, 16, TurningAngle(shot.age),
                            kWhite, kBlendNormal});
        return;
    default:
        break;
    }
    if (IsPieceId(id)) {
        DrawShotQuad(shot, {kSheet4, PieceCell(shot.age), 16, 16, angle, kWhite, kBlendNormal});
        return;
    }
    for (const GlowCell& cell : kGlowCells) {
        if (cell.id != id) continue;
        if (!IsBeamId(id)) {
            DrawShotQuad(shot, {cell.image, cell.src, 16, 16, angle, kGlow, kBlendAdd});
            return;
        }
        // A segment flickers in width by the frame's random number, all segments alike.
        const bool wide = id == 1400 || id == 1401;
        const double j = game.frameRandom % (wide ? 8 : 4);
        const double w = wide ? 2 * shot.sizeA : shot.sizeA;
        double sx = 0;
        double sy = 0;
        ShotScreenPoint(shot, &sx, &sy);
        DrawShotQuadAt(sx - w - j, sy - 16, sx + w + j, sy + 16,
                       {cell.image, cell.src, 0, 0, angle, kGlow, kBlendAdd});
        return;
    }
}
