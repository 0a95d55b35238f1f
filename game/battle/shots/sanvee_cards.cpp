// Sanvee's spell cards (character 5): piercing lances (cards 0-5), three of which leave a burst
// at every hit, and ever wider fans of bolts that vanish on a hit (6-11). Cards 12-15 are
// empty. A burst leaves one blast near where its lance struck.

#include "frame/math_table.h"
#include "game/battle/shots/burst_spawns.h"
#include "game/battle/shots/character_cards.h"
#include "game/battle/shots/shot_common.h"
#include "game/battle/spawn.h"
#include "game/draw.h"
#include "game/image_list.h"
#include "game/state.h"

namespace {

// Turns a fired card into shots, then moves and draws each one by its id. FireCardBlock picks a
// row of kCardRows and passes the card number to its fire function, which builds the id as 5000 +
// card x 10, so card 4 makes 5040. MoveSanveeId and DrawSanveeShot choose by that id in later
// frames, with 5041 as the burst and 5042 as the blast of the same card. An id without a case
// moves by MoveCommonShot and is not drawn. All state lives in the records of game.objects.
constexpr int kEffectBlast = 29;
constexpr int kBurstLastAge = 10;
constexpr int kBlastLastAge = 20;

// The lances of cards 1, 4 and 5 burst and take the burst values; none takes a burst count.
constexpr unsigned kCarryBurstingLance = kCarryDefault | kCarryBurstValues;

void FireLance(int card) {
    const int id = 5000 + card * 10;
    const double a = LaunchAngle();
    const unsigned carry =
        card == 1 || card == 4 || card == 5 ? kCarryBurstingLance : kCarryDefault;
    // Card 3 runs k from -1 to 1, three lances 3.14 / 8 (22.5 degrees) apart; the others fire only
    // k = 0, straight ahead.
    const int first = card == 3 ? -1 : 0;
    const int last = card == 3 ? 1 : 0;
    for (int k = first; k <= last; ++k) {
        BattleObject* shot = SpawnShot(id, a + k * kShotPi / 8, carry);
        // SpawnShot sets diesOnHit to 1, so it must be cleared afterwards for the lance to pierce.
        // Only the first shot of a firing is sure of a record, hence the null test.
        if (shot != nullptr) shot->diesOnHit = 0;
    }
}

// The bolt fans: count shots spaced 3.14 / divisor, in ascending k from -half.
struct BoltFan {
    int half;
    int count;
    int divisor;
};

// The first five fans are symmetric, with count = 2 x half + 1. The last runs from -18 to 17 in
// steps of 10 degrees, a full circle; a 37th bolt at 18 would double the one at -18.
constexpr BoltFan kBoltFans[6] = {
    {2, 5, 32}, {3, 7, 32}, {4, 9, 32}, {8, 17, 12}, {5, 11, 48}, {18, 36, 18},
};

void FireBolts(int card) {
    const int id = 5000 + card * 10;
    const double a = LaunchAngle();
    // Valid for cards 6 to 11 only, since the table has six rows.
    const BoltFan& fan = kBoltFans[card - 6];
    for (int k = -fan.half; k < -fan.half + fan.count; ++k) {
        SpawnShot(id, a + k * kShotPi / fan.divisor, kCarryDefault);
    }
}

constexpr CardRow kCardRows[16] = {
    {CardTrigger::kHeld, 35, FireLance}, {CardTrigger::kHeld, 35, FireLance},
    {CardTrigger::kHeld, 35, FireLance}, {CardTrigger::kHeld, 35, FireLance},
    {CardTrigger::kHeld, 35, FireLance}, {CardTrigger::kHeld, 35, FireLance},
    {CardTrigger::kHeld, 23, FireBolts}, {CardTrigger::kHeld, 23, FireBolts},
    {CardTrigger::kHeld, 23, FireBolts}, {CardTrigger::kHeld, 23, FireBolts},
    {CardTrigger::kHeld, 23, FireBolts}, {CardTrigger::kHeld, 23, FireBolts},
    {CardTrigger::kNone, 0, nullptr},    {CardTrigger::kNone, 0, nullptr},
    {CardTrigger::kNone, 0, nullptr},    {CardTrigger::kNone, 0, nullptr},
};

void MoveSanveeId(BattleObject& shot) {
    switch (shot.id) {
    case 5000: case 5010: case 5020: case 5030: case 5040: case 5050:
    case 5060: case 5070: case 5080: case 5090: case 5100: case 5110:
        MoveShot(shot);
        FaceFlight(shot);
        // Comes last because it may free the record.
        EndByLife(shot);
        return;
    case 5011: case 5041: case 5051:
        LeaveOnePiece(shot, AllButLastHundredEnd(), kEffectBlast, true, true, kBurstLastAge);
        return;
    case 5012: case 5042: case 5052:
        MovePieceUntil(shot, false, kBlastLastAge);
        return;
    default:
        MoveCommonShot(shot);
        return;
    }
}

constexpr int kLances = ImageOf("tama_06_1");
constexpr int kBolts = ImageOf("tama_06_3");
constexpr int kBlasts = ImageOf("tama_06_4");

struct LanceCell {
    int id;
    RECT src;
    double halfWidth;
    double halfHeight;
};

// The halves equal the full cell sides, so each lance is drawn at twice its cell size: 16 x 32
// becomes 32 x 64.
constexpr LanceCell kLanceCells[6] = {
    {5000, {0, 0, 16, 32}, 16, 32},  {5010, {16, 0, 32, 32}, 16, 32},
    {5020, {32, 0, 48, 32}, 16, 32}, {5030, {48, 0, 64, 32}, 16, 32},
    {5040, {64, 0, 80, 32}, 16, 32}, {5050, {80, 0, 112, 48}, 32, 48},
};

} // namespace

void FireSanveeCards() {
    FireCardBlock(kCardRows);
}

void MoveSanveeShot(int index) {
    MoveSanveeId(game.objects[index]);
}

void DrawSanveeShot(int index) {
    const BattleObject& shot = game.objects[index];
    if (!InShotDrawReach(shot)) return;
    const int id = shot.id;
    const int age = shot.age;
    const int turned = HeadingAngle(shot.heading, 135);
    for (const LanceCell& lance : kLanceCells) {
        if (lance.id != id) continue;
        DrawShotQuad(shot, {kLances, lance.src, lance.halfWidth, lance.halfHeight, turned, kWhite,
                            kBlendNormal});
        return;
    }
    if (id >= 5060 && id <= 5110 && id % 10 == 0) {
        // Two frames of four ticks each: ages 0-3 show column 0, ages 4-7 column 1. Each card has
        // its own 16 px row, so 5080 starts at 32.
        const int f = (age % 8) / 4;
        const int top = (id - 5060) / 10 * 16;
        DrawShotQuad(shot, {kBolts, {16 * f, top, 16 * f + 16, top + 16}, 16, 16, turned, kWhite,
                            kBlendNormal});
        return;
    }
    // Bursts (5011, 5041, 5051) match no branch and stay invisible; only their blasts are drawn,
    // unrotated.
    if (id == 5012 || id == 5042 || id == 5052) {
        const int f = age < 6 ? 0 : age < 12 ? 1 : 2;
        const int top = id == 5012 ? 48 : 80;
        DrawShotQuad(shot, {kBlasts, {32 * f, top, 32 * f + 32, top + 32}, 32, 32,
                            DegreeToAngle(0), kWhite, kBlendNormal});
    }
}
