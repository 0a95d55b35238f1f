// The drawing of the enemy bullets: one quad of "tama_ene" per record, one table row per id.

#include <algorithm>
#include <cmath>

#include "frame/math_table.h"
#include "game/battle/enemies.h"
#include "game/battle/enemy_bullets.h"
#include "game/draw.h"
#include "game/image_list.h"
#include "game/projection.h"
#include "game/state.h"

namespace {

constexpr float kDrawReachX = 600; // drawn only this near the player
constexpr float kDrawReachY = 500;

// How the quad turns: with the heading (the picture's own 135 degrees added), the same
// turned half round, or not at all.
enum class Turn { kRotated, kRotatedBack, kUpright };

// The half size: fixed (w across; `up` above and `down` below the point), growing with age
// (`perAge` px a frame up to w) or the hit radius.
enum class Size { kFixed, kGrowing, kRadius };

// The colour: alpha `alpha`; fading out over the last ten frames of a 200-frame life; or
// fading as the radius grows.
enum class Fade { kNone, kLastTenFrames, kByRadius };

// The cell: `count` frames (left, top, right, bottom) chosen by (age % modulus) / band, or by
// age below `modulus` when band is 0.
struct Frames {
    int modulus;
    int band;
    int count;
    RECT cells[4];
};

struct BulletLook {
    int id;
    Frames frames;
    Size size;
    int w;
    int up;
    int down;
    int perAge;
    Turn turn;
    int alpha;
    int blend;
    Fade fade;
};

constexpr Frames One(int l, int t, int r, int b) {
    return {1, 1, 1, {{l, t, r, b}}};
}

constexpr Frames kFlash = {6, 0, 2, {{0, 16, 16, 32}, {32, 16, 48, 32}}};
constexpr Frames kZoneCell = One(0, 48, 48, 96);
constexpr Frames kSpark = {
    32, 8, 4, {{0, 96, 16, 112}, {16, 96, 32, 112}, {32, 96, 48, 112}, {48, 96, 64, 112}}};
constexpr Frames kSparkBurst = {4, 2, 2, {{0, 112, 32, 144}, {32, 112, 64, 144}}};
constexpr Frames kNeedle = {4, 2, 2, {{0, 192, 16, 208}, {16, 192, 32, 208}}};
constexpr Frames kWhirl = {
    16, 4, 4, {{0, 176, 16, 192}, {16, 176, 32, 192}, {32, 176, 48, 192}, {48, 176, 64, 192}}};

constexpr BulletLook Plain(int id, Frames frames, int half, Turn turn = Turn::kRotated,
                           int alpha = 255, int blend = kBlendNormal) {
    return {id, frames, Size::kFixed, half, half, half, 0, turn, alpha, blend, Fade::kNone};
}

constexpr BulletLook kLooks[] = {
    Plain(12000, One(0, 0, 16, 16), 16),
    Plain(12500, One(0, 0, 16, 16), 32),
    Plain(12001, kFlash, 16),
    Plain(12501, kFlash, 32),
    Plain(13000, One(0, 32, 16, 48), 16, Turn::kRotatedBack),
    Plain(13500, One(0, 32, 16, 48), 32, Turn::kRotatedBack),
    {13001, kZoneCell, Size::kGrowing, 48, 0, 0, 2, Turn::kRotated, 255, kBlendNormal,
     Fade::kLastTenFrames},
    {13501, kZoneCell, Size::kGrowing, 96, 0, 0, 4, Turn::kRotated, 255, kBlendNormal,
     Fade::kLastTenFrames},
    Plain(15000, kSpark, 16),
    Plain(15500, kSpark, 32),
    Plain(15001, kSparkBurst, 32),
    Plain(15501, kSparkBurst, 64),
    Plain(17000, One(0, 144, 16, 160), 16, Turn::kRotated, 200, kBlendAdd),
    Plain(17500, One(0, 144, 16, 160), 32, Turn::kRotated, 200, kBlendAdd),
    Plain(18000, kNeedle, 16),
    Plain(18500, kNeedle, 32),
    Plain(19000, kWhirl, 16),
    Plain(19500, kWhirl, 32),
    Plain(20000, One(0, 160, 16, 176), 16, Turn::kRotated, 200, kBlendAdd),
    Plain(20500, One(0, 160, 16, 176), 32, Turn::kRotated, 200, kBlendAdd),
    Plain(21000, One(64, 16, 80, 32), 16),
    Plain(22000, One(64, 0, 80, 16), 16),
    Plain(23000, One(64, 32, 80, 48), 16, Turn::kRotatedBack),
    Plain(23001, {4, 2, 2, {{64, 48, 112, 96}, {64, 96, 112, 144}}}, 96),
    Plain(41000, {4, 2, 2, {{64, 144, 80, 160}, {80, 144, 96, 160}}}, 16, Turn::kUpright),
    {41001,
     {4, 2, 2, {{64, 160, 80, 208}, {80, 160, 96, 208}}},
     Size::kFixed,
     32,
     96,
     32,
     0,
     Turn::kUpright,
     255,
     kBlendNormal,
     Fade::kNone},
    Plain(41002, kNeedle, 16),
    {60000,
     {4, 2, 2, {{128, 48, 176, 64}, {176, 48, 224, 64}}},
     Size::kFixed,
     48,
     16,
     16,
     0,
     Turn::kUpright,
     180,
     kBlendAdd,
     Fade::kNone},
    {60001,
     {4, 2, 2, {{128, 0, 176, 48}, {176, 0, 224, 48}}},
     Size::kRadius,
     0,
     0,
     0,
     0,
     Turn::kUpright,
     255,
     kBlendAdd,
     Fade::kByRadius},
};

const BulletLook* FindLook(int id) {
    for (const BulletLook& look : kLooks) {
        if (look.id == id) return &look;
    }
    return nullptr;
}

// Truncation toward zero of a screen value; a value no int holds (never on the map) gives 0.
int Truncate(double value) {
    if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
    return static_cast<int>(value);
}

const RECT& Cell(const Frames& frames, int age) {
    int frame =
        frames.band == 0 ? (age < frames.modulus ? 0 : 1) : (age % frames.modulus) / frames.band;
    frame = std::clamp(frame, 0, frames.count - 1);
    return frames.cells[frame];
}

int Angle(const BattleObject& bullet, Turn turn) {
    switch (turn) {
    case Turn::kRotated:
        return DegreeToAngle(Truncate(bullet.heading * 180 / 3.14 + 135));
    case Turn::kRotatedBack:
        return DegreeToAngle(Truncate(bullet.heading * 180 / 3.14 + 135 + 180));
    case Turn::kUpright:
        break;
    }
    return DegreeToAngle(0);
}

int Alpha(const BattleObject& bullet, const BulletLook& look) {
    switch (look.fade) {
    case Fade::kNone:
        break;
    case Fade::kLastTenFrames: {
        const int f = bullet.age > 190 ? bullet.age - 190 : 0;
        return 255 - f * 255 / 10;
    }
    case Fade::kByRadius:
        return 255 - bullet.radius / 3;
    }
    return look.alpha;
}

} // namespace

void DrawEnemyBullet(int index) {
    const BattleObject& bullet = game.objects[index];
    const BulletLook* look = FindLook(bullet.id);
    if (look == nullptr) return;
    const BattleObject& player = game.objects[game.playerIndex];
    if (!(bullet.x > player.x - kDrawReachX && bullet.x < player.x + kDrawReachX &&
          bullet.y > player.y - kDrawReachY && bullet.y < player.y + kDrawReachY)) {
        return;
    }
    int w = look->w;
    int up = look->up;
    int down = look->down;
    if (look->size == Size::kGrowing) {
        w = up = down = std::min(look->perAge * bullet.age, look->w);
    } else if (look->size == Size::kRadius) {
        w = up = down = bullet.radius;
    }
    const double sx = bullet.x * kIsoScale - bullet.y * kIsoScale;
    const double sy = bullet.x * kIsoScale + bullet.y * kIsoScale;
    const RECT dst = {Truncate(sx - w - game.cameraX), Truncate(sy - up - game.cameraY),
                      Truncate(sx + w - game.cameraX), Truncate(sy + down - game.cameraY)};
    const RECT& src = Cell(look->frames, bullet.age);
    DrawImage(ImageOf("tama_ene"), &dst, 0, &src, Angle(bullet, look->turn),
              AlphaWhite(Alpha(bullet, *look)), look->blend);
}
