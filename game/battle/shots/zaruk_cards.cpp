// Zaruk's spell cards (character 0): homing shots (cards 0-5), straight shots that burst on a
// hit (6-11), and spinning drifts that burst by themselves (12-14). Bursts throw pieces that
// strike once, at age 10, enemies, towers and the player alike.

#include <cmath>
#include <initializer_list>

#include "game/battle/shots/character_cards.h"
#include "game/battle/shots/shot_common.h"
#include "game/battle/spawn.h"
#include "game/draw.h"
#include "game/image_list.h"
#include "game/random.h"
#include "game/state.h"

namespace {

// Fires, moves and draws one character's card shots. FireZarukCards hands the card table to
// FireCardBlock, and each fire function stamps its shots with the id card * 10. That id is the
// only link to the later stages: MoveZarukShot and DrawZarukShot choose a branch from it, with ids
// ending in 1 for bursts and in 2 for their pieces. Launch also leaves headingStep and phase in
// the record for the mover and the drawer to read, so a new card needs matching id ranges in both.
constexpr float kSpin = 0.628f;
constexpr float kSlowSpin = 0.3925f;
constexpr int kDriftLastAge = 150;
constexpr int kDriftBurstChance = 100; // one in this many frames

// Cards 0-5: one shot, or a fan of five (card 2) or three (card 5).
void FireHoming(int card) {
    const double a = LaunchAngle();
    const int id = card * 10;
    switch (card) {
    case 1: {
        // A reused record keeps its old fields, so headingStep and phase must be written after
        // each spawn that reads them later.
        BattleObject* shot = SpawnShot(id, a, kCarryDefault);
        if (shot == nullptr) return;
        shot->headingStep = kSlowSpin;
        // Phase 0 draws the small form, so only a shot fired on a frame divisible by 30 is small.
        shot->phase = game.frameCounter % 30 == 0 ? 0 : 1;
        return;
    }
    case 2:
        for (int k = -2; k <= 2; ++k) {
            // The five angles run from a - 2 * 3.14 / 16 to a + 2 * 3.14 / 16, and a failed spawn
            // leaves out only its own shot.
            BattleObject* shot = SpawnShot(id, a + k * kShotPi / 16, kCarryDefault);
            if (shot != nullptr) shot->headingStep = 0;
        }
        return;
    case 4: {
        BattleObject* shot = SpawnShot(id, a, kCarryDefault);
        if (shot == nullptr) return;
        shot->headingStep = kSpin;
        shot->phase = game.shotToggle;
        // Flipped only after a successful spawn, so a full table does not break the alternation of
        // small and large shots.
        game.shotToggle = game.shotToggle == 0 ? 1 : 0;
        return;
    }
    case 5:
        for (int k = -1; k <= 1; ++k) {
            BattleObject* shot = SpawnShot(id, a + k * kShotPi / 8, kCarryDefault);
            if (shot != nullptr) shot->headingStep = kSpin;
        }
        return;
    default: { // 0 and 3
        BattleObject* shot = SpawnShot(id, a, kCarryDefault);
        if (shot != nullptr) shot->headingStep = 0;
        return;
    }
    }
}

// Cards 6-11: one shot, or two side by side (6, 8, 9, 10) starting at a +- 3.14 / 8 and
// flying along a, about 12 px apart.
void FireBursting(int card) {
    const double a = LaunchAngle();
    const int id = card * 10;
    if (card == 7 || card == 11) {
        SpawnShot(id, a, kCarrySecondPhase);
        return;
    }
    const double speed = ShotPlayer().weapon[1];
    for (const double side : {kShotPi / 8, -kShotPi / 8}) {
        BattleObject* shot = SpawnShot(id, a, kCarrySecondPhase);
        if (shot != nullptr) LaunchShot(*shot, a + side, kLaunchDistance, a, speed);
    }
}

// Cards 12-14: ten (twenty for card 14) shots at random angles, a full circle or (card 13)
// the half circle ahead; each draws its variant first, then its angle.
void FireDrift(int card) {
    const double a = LaunchAngle();
    const int id = card * 10;
    const int count = card == 14 ? 20 : 10;
    for (int k = 0; k < count; ++k) {
        // Both random values are drawn before the spawn, so a full table uses up as many random
        // numbers as an empty one.
        const int phase = GameRand() % 4;
        const int r = GameRand() % 360;
        // For card 13, r = 0 gives a - 1.57, r = 180 gives a, and r = 359 gives about a + 1.56.
        const double angle =
            card == 13 ? a - 1.57 + r * kShotPi / 360 : a + r * kShotRadiansPerDegree;
        BattleObject* shot = SpawnShot(id, angle, kCarrySecondPhase);
        if (shot == nullptr) continue;
        shot->headingStep = kSpin;
        shot->phase = phase;
    }
}

// A row's position is its card number, which the fire functions turn into ids, so rows must not be
// reordered. The last slot has no card to fire.
constexpr CardRow kCardRows[16] = {
    {CardTrigger::kHeldByFrameCounter, 46, FireHoming},
    {CardTrigger::kHeld, 46, FireHoming},
    {CardTrigger::kHeld, 46, FireHoming},
    {CardTrigger::kHeld, 46, FireHoming},
    {CardTrigger::kHeld, 46, FireHoming},
    {CardTrigger::kHeld, 46, FireHoming},
    {CardTrigger::kHeld, 4, FireBursting},
    {CardTrigger::kHeld, 4, FireBursting},
    {CardTrigger::kHeld, 4, FireBursting},
    {CardTrigger::kHeld, 4, FireBursting},
    {CardTrigger::kHeld, 4, FireBursting},
    {CardTrigger::kHeld, 4, FireBursting},
    {CardTrigger::kPress, 31, FireDrift},
    {CardTrigger::kPress, 31, FireDrift},
    {CardTrigger::kPress, 31, FireDrift},
    {CardTrigger::kNone, 0, nullptr},
};

bool IsHomingId(int id) {
    return id >= 0 && id <= 50 && id % 10 == 0;
}
bool IsBurstingId(int id) {
    return id >= 60 && id <= 110 && id % 10 == 0;
}
bool IsDriftId(int id) {
    return id == 120 || id == 130 || id == 140;
}
// Covers the bursts of cards 6-14 in one range, 61, 71 and so on to 141; the homing cards have
// none.
bool IsBurstId(int id) {
    return (id >= 61 && id <= 141 && id % 10 == 1);
}
bool IsPieceId(int id) {
    return (id >= 62 && id <= 142 && id % 10 == 2);
}

void MoveDrift(BattleObject& shot) {
    MoveShot(shot);
    shot.heading += shot.headingStep;
    // Past the last age the test stops before GameRand, so no random number is drawn on that
    // frame.
    if (shot.age > kDriftLastAge || GameRand() % kDriftBurstChance == 0) {
        // The burst is made while the shot is still alive, so SpawnObject cannot hand out the
        // record the burst is copied from.
        SpawnBurst(shot, 2, 1);
        RemoveObject(shot); // also when no record was free for the burst
    }
}

constexpr int kSheet1 = ImageOf("tama_01_1");
constexpr int kSheet2 = ImageOf("tama_01_2");
constexpr int kSheet3 = ImageOf("tama_01_3");
constexpr int kSheet4 = ImageOf("tama_01_4");

// Holds only ids with one fixed cell. Ids 10 and 40, the drifts and the pieces choose theirs from
// phase or age in DrawZarukShot.
constexpr ShotCell kCells[] = {
    {0, kSheet1, {0, 0, 16, 16}, 16},     {20, kSheet1, {0, 0, 16, 16}, 16},
    {30, kSheet1, {0, 0, 16, 16}, 16},    {50, kSheet2, {32, 0, 48, 16}, 16},
    {60, kSheet1, {16, 0, 32, 16}, 16},   {70, kSheet1, {16, 16, 32, 32}, 16},
    {80, kSheet1, {48, 0, 64, 16}, 16},   {90, kSheet1, {32, 0, 48, 16}, 16},
    {100, kSheet1, {0, 16, 16, 32}, 16},  {110, kSheet1, {32, 16, 48, 32}, 16},
};

// A piece's cell by its age: 0-4, 5-9, 10-14, then 15 on.
RECT PieceCell(int age) {
    // Age 7 gives column 1, the cell from x 16 to 32; column 2 begins at age 10, the age at which
    // a piece strikes.
    const int column = age < 5 ? 0 : age < 10 ? 1 : age < 15 ? 2 : 3;
    return {16 * column, 16, 16 * column + 16, 32};
}

} // namespace

void FireZarukCards() {
    FireCardBlock(kCardRows);
}

void MoveZarukShot(int index) {
    BattleObject& shot = game.objects[index];
    const int id = shot.id;
    if (IsHomingId(id)) {
        HomeShot(shot);
        // These three turn by the step stored at launch, while 0, 20 and 30 point along their
        // flight.
        if (id == 10 || id == 40 || id == 50) {
            shot.heading += shot.headingStep;
        } else {
            FaceFlight(shot);
        }
        EndByLife(shot);
    } else if (IsBurstingId(id)) {
        MoveShot(shot);
        FaceFlight(shot);
        EndByLife(shot);
    } else if (IsDriftId(id)) {
        MoveDrift(shot);
    } else if (IsBurstId(id)) {
        MoveBurst(shot);
    } else if (IsPieceId(id)) {
        MovePiece(shot, true);
    } else {
        // Takes each id that no range above claims, such as 1 or 150.
        MoveCommonShot(shot);
    }
}

void DrawZarukShot(int index) {
    const BattleObject& shot = game.objects[index];
    if (!InShotDrawReach(shot)) return;
    const int id = shot.id;
    const int angle = HeadingAngle(shot.heading, 135);
    // The table is asked first, and an id that matches no branch, such as a burst's 61, draws
    // nothing.
    if (const ShotCell* cell = FindShotCell(kCells, id)) {
        DrawShotQuad(shot, QuadOfCell(shot, *cell));
    } else if (id == 10 || id == 40) {
        const bool small = shot.phase == 0;
        const RECT src = small ? RECT{0, 0, 16, 16} : RECT{16, 0, 32, 16};
        // The source cell is always 16 x 16, so this value alone sets the drawn size: 12 or 16 for
        // card 1, 16 or 24 for card 4.
        const double half = id == 10 ? (small ? 12 : 16) : (small ? 16 : 24);
        DrawShotQuad(shot, {kSheet2, src, half, half, angle, kWhite, kBlendNormal});
    } else if (IsPieceId(id)) {
        DrawShotQuad(shot, {kSheet4, PieceCell(shot.age), 16, 16, angle, kWhite, kBlendNormal});
    } else if (IsDriftId(id)) {
        // Age picks one of eight columns and the phase drawn at launch, 0-3, the row: age 13 with
        // phase 2 reads the cell at x 80, y 32.
        const int c = shot.age % 8;
        const int r = shot.phase;
        DrawShotQuad(shot, {kSheet3, {16 * c, 16 * r, 16 * c + 16, 16 * r + 16}, 16, 16, angle,
                            kWhite, kBlendNormal});
    }
}
