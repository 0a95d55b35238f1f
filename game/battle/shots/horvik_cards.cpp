// Horvik's spell cards (character 6): shots that become their burst at the end of their life
// or on a hit (cards 0-5), and fans whose hits leave a single piece (6-11). Cards 12-15 are
// empty. Every piece strikes once, at age 10, enemies, towers and the player alike.

#include "game/battle/shots/burst_spawns.h"
#include "game/battle/shots/character_cards.h"
#include "game/battle/shots/shot_common.h"
#include "game/battle/spawn.h"
#include "game/draw.h"
#include "game/image_list.h"
#include "game/random.h"
#include "game/state.h"

namespace {

constexpr float kHeadingStep = 0.628f; // given to every shot; no motion reads it
constexpr double kCard2Spin = 0.19625; // 3.14 / 16 a frame: one turn in 32 frames
constexpr int kEffectPiece = 29;
constexpr int kSinglePieceBurstLastAge = 10;

// Cards 0-4 burst into pieces and take the burst count; every card takes the burst values.
constexpr unsigned kCarryShot = kCarryDefault | kCarryBurstValues;

BattleObject* SpawnHorvikShot(int id, double angle, unsigned carry) {
    BattleObject* shot = SpawnShot(id, angle, carry);
    if (shot != nullptr) shot->headingStep = kHeadingStep;
    return shot;
}

// The small or the large variant of cards 0 and 4, by the frame of firing.
int VariantOfFrame() {
    return game.frameCounter % 30 == 0 ? 0 : 1;
}

void FireBursting(int card) {
    const int id = 6000 + card * 10;
    const double a = LaunchAngle();
    switch (card) {
    case 2:
        for (int k = -3; k <= 3; ++k) {
            BattleObject* shot = SpawnHorvikShot(id, a + k * kShotPi / 32, kCarrySecondPhase);
            if (shot != nullptr) shot->phase = k + 3;
        }
        return;
    case 3:
        for (int k = -1; k <= 1; ++k) SpawnHorvikShot(id, a + k * kShotPi / 16, kCarrySecondPhase);
        return;
    case 5: SpawnHorvikShot(id, a, kCarryShot); return;
    default: { // 0, 1, 4
        BattleObject* shot = SpawnHorvikShot(id, a, kCarrySecondPhase);
        if (shot != nullptr && card != 1) shot->phase = VariantOfFrame();
        return;
    }
    }
}

// The fans: count shots spaced 3.14 / divisor, in ascending k from -half.
struct Fan {
    int half;
    int count;
    int divisor;
};

constexpr Fan kFans[6] = {
    {2, 5, 32}, {3, 7, 32}, {4, 9, 32}, {8, 17, 12}, {5, 11, 48}, {18, 36, 18},
};

void FireFan(int card) {
    const int id = 6000 + card * 10;
    const double a = LaunchAngle();
    const Fan& fan = kFans[card - 6];
    for (int k = -fan.half; k < -fan.half + fan.count; ++k) {
        SpawnHorvikShot(id, a + k * kShotPi / fan.divisor, kCarryShot);
    }
}

constexpr CardRow kCardRows[16] = {
    {CardTrigger::kHeld, 11, FireBursting}, {CardTrigger::kHeld, 11, FireBursting},
    {CardTrigger::kHeld, 11, FireBursting}, {CardTrigger::kHeld, 11, FireBursting},
    {CardTrigger::kHeld, 11, FireBursting}, {CardTrigger::kHeld, 11, FireBursting},
    {CardTrigger::kHeld, 37, FireFan},      {CardTrigger::kHeld, 37, FireFan},
    {CardTrigger::kHeld, 37, FireFan},      {CardTrigger::kHeld, 37, FireFan},
    {CardTrigger::kHeld, 37, FireFan},      {CardTrigger::kHeld, 37, FireFan},
    {CardTrigger::kNone, 0, nullptr},       {CardTrigger::kNone, 0, nullptr},
    {CardTrigger::kNone, 0, nullptr},       {CardTrigger::kNone, 0, nullptr},
};

// Cards 0-5 in flight: at the end of its life the shot becomes its burst, which goes on at
// the shot's own velocity (a hit's burst, made by the hit tests, at twice it). The shot ends
// even when no record is free for the burst.
void FlyToBurst(BattleObject& shot) {
    MoveShot(shot);
    if (shot.id == 6020) {
        shot.heading += kCard2Spin;
    } else {
        FaceFlight(shot);
    }
    if (!(shot.life * 4 < shot.age)) return;
    SpawnBurst(shot, 1, 1);
    RemoveObject(shot);
}

void MoveHorvikId(BattleObject& shot) {
    switch (shot.id) {
    case 6000: case 6010: case 6020: case 6030: case 6040: case 6050:
        FlyToBurst(shot);
        return;
    case 6060: case 6070: case 6080: case 6090: case 6100: case 6110:
        MoveShot(shot);
        FaceFlight(shot);
        EndByLife(shot);
        return;
    case 6001: case 6011: case 6021: case 6031: case 6041:
        MoveBurst(shot);
        return;
    case 6051:
        // Card 5's burst waits where it is; its piece may take any record.
        LeaveOnePiece(shot, WholeTableEnd(), kEffectPiece, true, false, kSinglePieceBurstLastAge);
        return;
    case 6061: case 6071: case 6081: case 6091: case 6101: case 6111:
        LeaveOnePiece(shot, AllButLastHundredEnd(), kEffectPiece, true, true,
                      kSinglePieceBurstLastAge);
        return;
    case 6002: case 6012: case 6022: case 6032: case 6042: case 6052:
    case 6062: case 6072: case 6082: case 6092: case 6102: case 6112:
        MovePiece(shot, true);
        return;
    default:
        MoveCommonShot(shot);
        return;
    }
}

constexpr int kSheet1 = ImageOf("tama_07_1");
constexpr int kSheet2 = ImageOf("tama_07_2");
constexpr int kSheet3 = ImageOf("tama_07_3");
constexpr int kSheet4 = ImageOf("tama_07_4");

// A square cell of `size` at column c of the row at `top`.
RECT Column(int c, int top, int size = 16) {
    return {size * c, top, size * c + size, top + size};
}

} // namespace

void FireHorvikCards() {
    FireCardBlock(kCardRows);
}

void MoveHorvikShot(int index) {
    MoveHorvikId(game.objects[index]);
}

void DrawHorvikShot(int index) {
    const BattleObject& shot = game.objects[index];
    if (!InShotDrawReach(shot)) return;
    const int age = shot.age;
    const int turned = HeadingAngle(shot.heading, 135);
    auto quad = [&](int image, RECT src, double halfWidth, double halfHeight) {
        DrawShotQuad(shot, {image, src, halfWidth, halfHeight, turned, kWhite, kBlendNormal});
    };
    switch (shot.id) {
    case 6000:
    case 6040: quad(kSheet1, Column(shot.phase, 0), 16, 16); return;
    case 6030: quad(kSheet1, {32, 0, 48, 16}, 16, 16); return;
    case 6010: quad(kSheet3, Column((age % 14) / 2, 0), 16, 16); return;
    case 6050: quad(kSheet3, Column((age % 8) / 2, 16), 16, 16); return;
    case 6020: quad(kSheet2, Column(shot.phase % 4, shot.phase < 4 ? 0 : 16), 16, 16); return;
    case 6060: case 6070: case 6080: case 6090: case 6100: case 6110:
        quad(kSheet1, {48, 0, 64, 32}, 16, 32);
        return;
    // The pieces but 6052 flicker: a random cell every frame they are drawn, numbers of the
    // game's generator taken by the drawing.
    case 6002: case 6012: case 6022: case 6032:
        quad(kSheet4, Column(GameRand() % 7, 48), 16, 16);
        return;
    case 6042: quad(kSheet4, Column(GameRand() % 7, 64, 32), 32, 32); return;
    case 6052:
        quad(kSheet4, age % 4 < 2 ? RECT{0, 128, 64, 192} : RECT{64, 128, 128, 192}, 64, 64);
        return;
    case 6062: case 6072: case 6082: case 6092: case 6102: case 6112:
        quad(kSheet4, Column(GameRand() % 7, 96, 32), 32, 32);
        return;
    default: return; // the bursts are not drawn
    }
}
