// Pellow's spell cards (character 4): bolts that burst on a hit (cards 0-5), fans that vanish
// on a hit (6-9) or burst (10, 11), rings, a shell and a growing beam (12-15). The hit tests
// make the bursts (id + 1); the bursts throw the pieces and blasts (id + 2).

#include <cmath>

#include "frame/math_table.h"
#include "game/battle/shots/burst_spawns.h"
#include "game/battle/shots/character_cards.h"
#include "game/battle/shots/shot_common.h"
#include "game/battle/spawn.h"
#include "game/draw.h"
#include "game/image_list.h"
#include "game/random.h"
#include "game/state.h"

namespace {

constexpr int kEffectPiece = 29;
constexpr int kEffectBlast = 7;
constexpr double kWeaveDistance = 24;
constexpr double kBeamDistance = 80;
constexpr double kWeavePush = 2;
constexpr double kSideTurn = 1.57;
constexpr int kBurstLastAge = 5;
constexpr int kRingBurstLastAge = 10;
constexpr int kPieceLastAge = 20;
constexpr int kLongPieceLastAge = 24;
constexpr D3DCOLOR kBeamColour = 0xC8FFFFFF;

// The ring of card 12 bursts but takes no burst count; card 13's ring and card 15's beam take
// no burst values at all.
constexpr unsigned kCarryNoBurstCount = kCarryDefault | kCarryBurstValues;

// A fan of `count` shots at a + k x step for k = first, first + 1, ...
void FireFan(int id, int first, int count, double step, unsigned carry) {
    const double a = LaunchAngle();
    for (int k = first; k < first + count; ++k) SpawnShot(id, a + k * step, carry);
}

void FireBolt(int card) {
    const int id = 4000 + card * 10;
    switch (card) {
    case 2: FireFan(id, -1, 3, kShotPi / 8, kCarrySecondPhase); return;
    case 3: {
        // Starts beside the character, an eighth of a turn off the aim, and flies along it.
        const double a = LaunchAngle();
        BattleObject* shot = SpawnShot(id, a, kCarrySecondPhase);
        if (shot != nullptr) {
            LaunchShot(*shot, a - 0.785, kWeaveDistance, a, ShotPlayer().weapon[1]);
        }
        return;
    }
    default: SpawnShot(id, LaunchAngle(), kCarrySecondPhase); return; // 0, 1, 4, 5
    }
}

void FireFanCard(int card) {
    const int id = 4000 + card * 10;
    const double a = LaunchAngle();
    switch (card) {
    case 6: FireFan(id, -2, 5, kShotPi / 8, kCarrySecondPhase); return;
    case 7:
        for (int k = -2; k <= 2; ++k) {
            BattleObject* shot = SpawnShot(id, a + k * kShotPi / 6, kCarrySecondPhase);
            if (shot != nullptr) shot->phase = k % 2 != 0 ? 1 : 0;
        }
        return;
    case 8: FireFan(id, -3, 7, kShotPi / 16, kCarrySecondPhase); return;
    case 9: {
        // The angle is drawn first, then the variant.
        const double offset = (GameRand() % 9 - 4) * kShotPi / 16;
        const int phase = GameRand() % 2;
        BattleObject* shot = SpawnShot(id, a + offset, kCarrySecondPhase);
        if (shot != nullptr) shot->phase = phase;
        return;
    }
    case 10: FireFan(id, -4, 9, kShotPi / 16, kCarrySecondPhase); return;
    default: FireFan(id, -2, 5, kShotPi / 8, kCarrySecondPhase); return; // 11
    }
}

void FireRing(int card) {
    const int id = 4000 + card * 10;
    const double a = LaunchAngle();
    switch (card) {
    case 12: FireFan(id, -4, 8, kShotPi / 4, kCarryNoBurstCount); return;
    case 13:
        for (int k = 0; k < 16; ++k) {
            BattleObject* shot = SpawnShot(id, a + k * kShotPi / 8, kCarryDefault);
            if (shot != nullptr) shot->diesOnHit = 0;
        }
        return;
    case 14: SpawnShot(id, a, kCarrySecondPhase); return;
    default: { // 15: the beam, 80 px ahead, passing through what it strikes
        BattleObject* shot = SpawnShot(id, a, kCarryDefault);
        if (shot == nullptr) return;
        LaunchShot(*shot, a, kBeamDistance, a, ShotPlayer().weapon[1]);
        shot->diesOnHit = 0;
        return;
    }
    }
}

constexpr CardRow kCardRows[16] = {
    {CardTrigger::kHeld, 18, FireBolt},     {CardTrigger::kHeld, 18, FireBolt},
    {CardTrigger::kHeld, 18, FireBolt},     {CardTrigger::kHeld, 18, FireBolt},
    {CardTrigger::kHeld, 18, FireBolt},     {CardTrigger::kPress, 18, FireBolt},
    {CardTrigger::kHeld, 11, FireFanCard},  {CardTrigger::kHeld, 13, FireFanCard},
    {CardTrigger::kHeld, 11, FireFanCard},  {CardTrigger::kHeld, 13, FireFanCard},
    {CardTrigger::kHeld, 11, FireFanCard},  {CardTrigger::kHeld, 11, FireFanCard},
    {CardTrigger::kPress, 32, FireRing},    {CardTrigger::kPress, 32, FireRing},
    {CardTrigger::kPress, 32, FireRing},    {CardTrigger::kPress, 36, FireRing},
};

// The flight of every first-phase id: on, facing the flight, then the life test. 4030 weaves
// first: its velocity is pushed 2 px a frame to the right of its heading for ten frames, then
// to the left for ten.
void Fly(BattleObject& shot) {
    MoveShot(shot);
    FaceFlight(shot);
    if (shot.id == 4030) {
        const double side =
            (shot.age + 4) % 20 >= 10 ? shot.heading - kSideTurn : shot.heading + kSideTurn;
        shot.vx = static_cast<float>(shot.vx + kWeavePush * std::cos(side));
        shot.vy = static_cast<float>(shot.vy + kWeavePush * std::sin(side));
    }
    EndByLife(shot);
}

// 4041: its pieces lie across the shell's flight, 2 x (rand() mod burstCount) x 10 px to the
// side that the parity of the next rand() picks (even: heading - 1.57).
void ThrowPiecesInLine(BattleObject& burst) {
    for (int k = 0; k < burst.burstCount; ++k) {
        BattleObject* piece = MakePiece(burst, AllButLastHundredEnd(), kEffectPiece);
        if (piece == nullptr) continue;
        const double d = 2.0 * (GameRand() % burst.burstCount) * 10;
        const double side = GameRand() % 2 == 0 ? burst.heading - kSideTurn
                                                : burst.heading + kSideTurn;
        piece->x = static_cast<float>(burst.x + d * std::cos(side));
        piece->y = static_cast<float>(burst.y + d * std::sin(side));
    }
    MoveShot(burst);
    if (burst.age > kBurstLastAge) RemoveObject(burst);
}

// 4141: as the scattering bursts, but its pieces may take any record of the table.
void ThrowPiecesAnywhere(BattleObject& burst) {
    for (int k = 0; k < burst.burstCount; ++k) {
        BattleObject* piece = MakePiece(burst, WholeTableEnd(), kEffectPiece);
        if (piece == nullptr) continue;
        const double t = (GameRand() % 360) * kShotRadiansPerDegree;
        const double d = (GameRand() % burst.burstCount) * 10;
        piece->x = static_cast<float>(burst.x + d * std::cos(t));
        piece->y = static_cast<float>(burst.y + d * std::sin(t));
    }
    MoveShot(burst);
    if (burst.age > kBurstLastAge) RemoveObject(burst);
}

void MovePellowId(BattleObject& shot) {
    switch (shot.id) {
    case 4000: case 4010: case 4020: case 4030: case 4040:
    case 4060: case 4070: case 4080: case 4090: case 4100: case 4110:
    case 4120: case 4130: case 4140: case 4150:
        Fly(shot);
        return;
    case 4050:
        // In both of the flight lists: it flies (and takes the life test) twice a frame.
        Fly(shot);
        if (shot.alive == 1) Fly(shot);
        return;
    case 4001: case 4011: case 4021: case 4031:
        MoveBurst(shot);
        return;
    case 4041: ThrowPiecesInLine(shot); return;
    case 4141: ThrowPiecesAnywhere(shot); return;
    case 4051:
        LeaveOnePiece(shot, WholeTableEnd(), kEffectBlast, false, true, kBurstLastAge);
        return;
    case 4101: case 4111:
        LeaveOnePiece(shot, AllButLastHundredEnd(), kEffectPiece, false, true, kBurstLastAge);
        return;
    case 4121:
        LeaveOnePiece(shot, AllButLastHundredEnd(), kEffectBlast, true, true, kRingBurstLastAge);
        return;
    case 4002: case 4012: case 4022: case 4032: case 4042: case 4052: case 4122: case 4142:
        MovePieceUntil(shot, false, kPieceLastAge);
        return;
    case 4102: case 4112:
        MovePieceUntil(shot, false, kLongPieceLastAge);
        return;
    default:
        MoveCommonShot(shot);
        return;
    }
}

constexpr int kSheet1 = ImageOf("tama_05_1");
constexpr int kSheet2 = ImageOf("tama_05_2");
constexpr int kSheet3 = ImageOf("tama_05_3");
constexpr int kSheet4 = ImageOf("tama_05_4");

constexpr ShotCell kCells[] = {
    {4000, kSheet2, {0, 0, 16, 16}, 16},    {4020, kSheet2, {0, 0, 16, 16}, 16},
    {4010, kSheet2, {16, 0, 32, 16}, 16},   {4030, kSheet2, {32, 0, 48, 16}, 16},
    {4040, kSheet1, {0, 0, 16, 16}, 16},    {4060, kSheet1, {16, 0, 32, 16}, 16},
    {4080, kSheet1, {32, 0, 48, 16}, 16},   {4100, kSheet1, {32, 0, 48, 16}, 16},
    {4110, kSheet1, {32, 0, 48, 16}, 16},   {4120, kSheet4, {16, 176, 32, 192}, 16},
};

// The shell of card 14 by age mod 21, three frames a cell.
constexpr RECT kShellCells[7] = {{48, 0, 64, 16},  {0, 16, 16, 32},  {16, 16, 32, 32},
                                 {32, 16, 48, 32}, {48, 16, 64, 32}, {0, 32, 16, 48},
                                 {16, 32, 32, 48}};

// A 16 x 16 cell at column f of the row at `top`.
RECT Column(int f, int top) {
    return {16 * f, top, 16 * f + 16, top + 16};
}

} // namespace

void FirePellowCards() {
    FireCardBlock(kCardRows);
}

void MovePellowShot(int index) {
    MovePellowId(game.objects[index]);
}

void DrawPellowShot(int index) {
    const BattleObject& shot = game.objects[index];
    if (!InShotDrawReach(shot)) return;
    if (const ShotCell* cell = FindShotCell(kCells, shot.id)) {
        DrawShotQuad(shot, QuadOfCell(shot, *cell));
        return;
    }
    const int age = shot.age;
    const int turned = HeadingAngle(shot.heading, 135);
    const int upright = DegreeToAngle(0);
    auto quad = [&](int image, RECT src, double halfWidth, double halfHeight, int angle) {
        DrawShotQuad(shot, {image, src, halfWidth, halfHeight, angle, kWhite, kBlendNormal});
    };
    switch (shot.id) {
    case 4050: quad(kSheet3, Column((age % 16) / 4, 0), 16, 16, turned); return;
    case 4070:
        if (shot.phase == 0) {
            quad(kSheet3, Column((age % 16) / 4, 16), 16, 16, turned);
        } else {
            quad(kSheet3, Column((age % 8) / 4, 32), 16, 16, turned);
        }
        return;
    case 4090:
        quad(kSheet3, Column((age % 16) / 4, shot.phase == 0 ? 16 : 48), 16, 16, turned);
        return;
    case 4130: quad(kSheet1, {0, 32, 16, 64}, 16, 32, turned); return;
    case 4140: quad(kSheet2, kShellCells[(age % 21) / 3], 16, 16, turned); return;
    case 4150: {
        // Grows from nothing to 256 x 64 px over its first 8 frames.
        const double s = age * 4 < 32 ? age * 4 : 32;
        DrawShotQuad(shot, {kSheet1, {0, 16, 64, 32}, 4 * s, s,
                            HeadingAngle(shot.heading, 225), kBeamColour, kBlendAdd});
        return;
    }
    case 4002: case 4012: case 4022: case 4032: case 4042: {
        const int f = age < 5 ? 0 : age < 10 ? 1 : age < 15 ? 2 : 3;
        quad(kSheet4, Column(f, 16), 16, 16, turned);
        return;
    }
    case 4052:
    case 4122:
        quad(kSheet4, age % 4 < 2 ? RECT{0, 112, 64, 176} : RECT{64, 112, 128, 176}, 64, 64,
             upright);
        return;
    case 4102:
    case 4112: {
        const int f = (age % 24) / 4;
        const int top = shot.id == 4102 ? 80 : 48;
        quad(kSheet4, {32 * f, top, 32 * f + 32, top + 32}, 32, 32, upright);
        return;
    }
    case 4142:
        // A random cell every frame it is drawn: the drawing takes numbers of the game's
        // generator, so a frame whose drawing is skipped shifts the battle's sequence.
        quad(kSheet4, Column(GameRand() % 7, 176), 16, 16, turned);
        return;
    default: return; // the bursts are not drawn
    }
}
