// Quenby's spell cards (character 7): fans with gaps (cards 0-5), slashes beside the character
// (6, 7), short fans and shots that end by age (8-10) and a slow piercing crawl (11). Cards
// 12-15 are empty; no card has a second phase.

#include <cmath>
#include <initializer_list>

#include "game/battle/shots/character_cards.h"
#include "game/battle/shots/shot_common.h"
#include "game/battle/spawn.h"
#include "game/draw.h"
#include "game/image_list.h"
#include "game/state.h"

namespace {

constexpr float kSpin = 0.628f; // given to cards 8-11; no motion reads it
constexpr double kSlashDrift = 2;
constexpr double kCrawlSpeed = 2;
constexpr int kStrikeLastAge = 15;
constexpr int kShot7100LastAge = 30;

// Cards 0-5 end by their life; the others by age and take no life.
constexpr unsigned kCarryNoLife = kCarryDamage | kCarryRadius;

BattleObject* SpawnQuenbyShot(int id, double angle, unsigned carry, float headingStep,
                              int diesOnHit) {
    BattleObject* shot = SpawnShot(id, angle, carry);
    if (shot == nullptr) return nullptr;
    shot->headingStep = headingStep;
    shot->diesOnHit = diesOnHit;
    return shot;
}

// Cards 0-5: fans in steps of 3.14 / divisor at the listed k, in ascending order.
void FireGapFan(int card) {
    const int id = 7000 + card * 10;
    const double a = LaunchAngle();
    auto fan = [&](std::initializer_list<int> ks, int divisor) {
        for (int k : ks) SpawnQuenbyShot(id, a + k * kShotPi / divisor, kCarryDefault, 0, 1);
    };
    switch (card) {
    case 0: fan({-2, -1, 1, 2}, 8); return;
    case 1: fan({-4, -3, -2, -1, 1, 2, 3, 4}, 12); return;
    case 2: fan({-2, -1, 0, 1, 2}, 8); return;
    case 3: fan({-6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6}, 24); return;
    case 4: fan({-7, -6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6, 7}, 16); return;
    default: // 5: the whole circle but the four axes
        for (int k = 0; k < 32; ++k) {
            if (k % 8 != 0) SpawnQuenbyShot(id, a + k * kShotPi / 16, kCarryDefault, 0, 1);
        }
        return;
    }
}

// A slash beside the character: `distance` px off at `at`, drifting back at 2 px a frame along
// `back` on top of the player's own velocity, facing a.
void PlaceSlash(BattleObject& slash, double at, double distance, double back) {
    const BattleObject& player = ShotPlayer();
    slash.x = static_cast<float>(player.x + distance * std::cos(at));
    slash.y = static_cast<float>(player.y + distance * std::sin(at));
    slash.vx = static_cast<float>(kSlashDrift * std::cos(back) + player.vx);
    slash.vy = static_cast<float>(kSlashDrift * std::sin(back) + player.vy);
}

// The side the next alternating shot takes: shotToggle, which then flips (0 to 1, anything
// else to 0); shared with every card that flips it, of any character, and never reset.
int TakeToggle() {
    const int phase = game.shotToggle;
    game.shotToggle = game.shotToggle == 0 ? 1 : 0;
    return phase;
}

void FireStrike(int card) {
    const int id = 7000 + card * 10;
    const double a = LaunchAngle();
    switch (card) {
    case 6: {
        BattleObject* slash = SpawnQuenbyShot(id, a, kCarryNoLife, 0, 0);
        if (slash != nullptr) PlaceSlash(*slash, a + 0.785, 32, a - kShotPi);
        return;
    }
    case 7: {
        BattleObject* slash = SpawnQuenbyShot(id, a, kCarryNoLife, 0, 0);
        if (slash == nullptr) return;
        slash->phase = TakeToggle();
        if (slash->phase == 1) {
            PlaceSlash(*slash, a + kShotPi / 3, 24, a - kShotPi);
        } else {
            PlaceSlash(*slash, a - kShotPi / 3, 24, a + kShotPi);
        }
        return;
    }
    case 8:
        for (int k = -4; k <= 4; ++k) {
            SpawnQuenbyShot(id, a + k * kShotPi / 32, kCarryNoLife, kSpin, 1);
        }
        return;
    case 9:
        for (int k = -4; k <= 4; ++k) {
            SpawnQuenbyShot(id, a + k * kShotPi / 6, kCarryNoLife, kSpin, 1);
        }
        return;
    case 10: SpawnQuenbyShot(id, a, kCarryNoLife, kSpin, 1); return;
    default: { // 11: a crawl at 2 px a frame, whatever the card's speed
        BattleObject* shot = SpawnQuenbyShot(id, a, kCarryNoLife, kSpin, 0);
        if (shot == nullptr) return;
        LaunchShot(*shot, a, kLaunchDistance, a, kCrawlSpeed);
        shot->phase = TakeToggle();
        return;
    }
    }
}

constexpr CardRow kCardRows[16] = {
    {CardTrigger::kHeld, 14, FireGapFan}, {CardTrigger::kHeld, 14, FireGapFan},
    {CardTrigger::kHeld, 14, FireGapFan}, {CardTrigger::kHeld, 14, FireGapFan},
    {CardTrigger::kHeld, 14, FireGapFan}, {CardTrigger::kHeld, 14, FireGapFan},
    {CardTrigger::kPress, 9, FireStrike}, {CardTrigger::kPress, 9, FireStrike},
    {CardTrigger::kHeld, 9, FireStrike},  {CardTrigger::kHeld, 9, FireStrike},
    {CardTrigger::kHeld, 12, FireStrike}, {CardTrigger::kPress, 9, FireStrike},
    {CardTrigger::kNone, 0, nullptr},     {CardTrigger::kNone, 0, nullptr},
    {CardTrigger::kNone, 0, nullptr},     {CardTrigger::kNone, 0, nullptr},
};

void MoveQuenbyId(BattleObject& shot) {
    switch (shot.id) {
    case 7000: case 7010: case 7020: case 7030: case 7040: case 7050:
        MoveShot(shot);
        FaceFlight(shot);
        EndByLife(shot);
        return;
    case 7060: case 7070: case 7080: case 7090: case 7110:
        MoveShot(shot);
        if (shot.age > kStrikeLastAge) RemoveObject(shot);
        return;
    case 7100:
        MoveShot(shot);
        if (shot.age > kShot7100LastAge) RemoveObject(shot);
        return;
    default:
        MoveCommonShot(shot);
        return;
    }
}

constexpr int kSheet1 = ImageOf("tama_08_1");
constexpr int kSheet2 = ImageOf("tama_08_2");
constexpr int kSheet3 = ImageOf("tama_08_3");

constexpr ShotCell kCells[] = {
    {7000, kSheet1, {0, 0, 16, 16}, 16},  {7020, kSheet1, {0, 0, 16, 16}, 16},
    {7080, kSheet1, {16, 0, 32, 16}, 16}, {7010, kSheet2, {0, 0, 16, 16}, 16},
    {7040, kSheet2, {0, 0, 16, 16}, 16},  {7030, kSheet2, {16, 0, 32, 16}, 16},
    {7050, kSheet2, {16, 0, 32, 16}, 16},
};

// The slash frame: a new one every 4 frames, the last from age 12 on.
int SlashFrame(int age) {
    return age < 4 ? 0 : age < 8 ? 1 : age < 12 ? 2 : 3;
}

// A 32 x 32 slash cell at frame f of the row at `top`; phase 1 mirrored left to right (the
// source's left beyond its right).
RECT SlashCell(int f, int top, int phase) {
    return phase == 1 ? RECT{32 * f + 32, top, 32 * f, top + 32}
                      : RECT{32 * f, top, 32 * f + 32, top + 32};
}

} // namespace

void FireQuenbyCards() {
    FireCardBlock(kCardRows);
}

void MoveQuenbyShot(int index) {
    MoveQuenbyId(game.objects[index]);
}

void DrawQuenbyShot(int index) {
    const BattleObject& shot = game.objects[index];
    if (!InShotDrawReach(shot)) return;
    if (const ShotCell* cell = FindShotCell(kCells, shot.id)) {
        DrawShotQuad(shot, QuadOfCell(shot, *cell));
        return;
    }
    const int age = shot.age;
    const int turned = HeadingAngle(shot.heading, 135);
    auto quad = [&](RECT src, double half) {
        DrawShotQuad(shot, {kSheet3, src, half, half, turned, kWhite, kBlendNormal});
    };
    switch (shot.id) {
    case 7060: quad(age < 5 ? RECT{0, 16, 16, 32} : RECT{16, 16, 32, 32}, 16); return;
    case 7070: quad(SlashCell(SlashFrame(age), 32, shot.phase), 32); return;
    case 7090: {
        const int c = age / 2;
        quad({16 * c, 0, 16 * c + 16, 16}, 16);
        return;
    }
    case 7100: {
        const int c = (age % 12) / 3;
        quad({32 * c, 64, 32 * c + 32, 96}, 32);
        return;
    }
    case 7110: quad(SlashCell(SlashFrame(age), 96, shot.phase), 32); return;
    default: return;
    }
}
