// The drawing of one enemy: a cell of its kind's picture by facing and walk, drawn at twice
// its size, as wide as its fade-in and raised by its height; a second, added quad while it
// flashes from a hit.

#include <cmath>

#include "frame/math_table.h"
#include "game/battle/enemies.h"
#include "game/battle/enemy_table.h"
#include "game/draw.h"
#include "game/image_list.h"
#include "game/projection.h"
#include "game/state.h"

namespace {

constexpr float kDrawReachX = 600; // drawn only this near the player
constexpr float kDrawReachY = 500;
constexpr int kNestId = 20000;

struct EnemyPicture {
    int id;
    int image;
};

// The boss has no entry: its own pass draws it.
constexpr EnemyPicture kPictures[] = {
    {1000, ImageOf("ene_1000")},   {2000, ImageOf("ene_1000")},   {2500, ImageOf("ene_1500")},
    {3000, ImageOf("ene_3000")},   {3500, ImageOf("ene_3500")},   {4000, ImageOf("ene_4000")},
    {4500, ImageOf("ene_4500")},   {5000, ImageOf("ene_5000")},   {5500, ImageOf("ene_5500")},
    {6000, ImageOf("ene_6000")},   {6500, ImageOf("ene_6500")},   {7000, ImageOf("ene_7000")},
    {7500, ImageOf("ene_7500")},   {8000, ImageOf("ene_8000")},   {8500, ImageOf("ene_8500")},
    {9000, ImageOf("ene_9000")},   {9500, ImageOf("ene_9500")},   {10000, ImageOf("ene_10000")},
    {10500, ImageOf("ene_10500")}, {11000, ImageOf("ene_11000")}, {12000, ImageOf("ene_12000")},
    {13000, ImageOf("ene_13000")}, {14000, ImageOf("ene_14000")}, {20000, ImageOf("ene_20000")},
    {30000, ImageOf("ene_30000")}, {31000, ImageOf("ene_31000")},
};

int PictureOf(int id) {
    for (const EnemyPicture& picture : kPictures) {
        if (picture.id == id) return picture.image;
    }
    return -1;
}

// The special pose: a hopper in the air, a resting shooter or a charger at work.
bool InSpecialPose(const BattleObject& enemy) {
    switch (enemy.id) {
    case 3000:
    case 3500:
        return enemy.airborne == 1;
    case 5000:
    case 5500:
    case 8000:
    case 8500:
        return enemy.subState == 1;
    default:
        return false;
    }
}

// Cell width and height in texels.
void CellSize(int id, int& w, int& h) {
    if (id == 14000) {
        w = 72;
        h = 96;
    } else if (IsLargeEnemy(id) || id == 13000) {
        w = 48;
        h = 64;
    } else {
        w = 24;
        h = 32;
    }
}

// Truncation toward zero of a screen value; a value no int holds (never on the map) gives 0.
int Truncate(double value) {
    if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
    return static_cast<int>(value);
}

} // namespace

void DrawEnemy(int index) {
    const BattleObject& enemy = game.objects[index];
    const int image = PictureOf(enemy.id);
    if (image < 0) return;
    const BattleObject& player = game.objects[game.playerIndex];
    if (!(enemy.x > player.x - kDrawReachX && enemy.x < player.x + kDrawReachX &&
          enemy.y > player.y - kDrawReachY && enemy.y < player.y + kDrawReachY)) {
        return;
    }
    int d = 0;
    int f = 0;
    if (enemy.id == kNestId) {
        f = enemy.age % 12 / 3;
    } else {
        d = Truncate(enemy.facing + 1) % 8;
        f = Truncate(enemy.walkPhase) % 4 + (InSpecialPose(enemy) ? 4 : 0);
    }
    int w = 0;
    int h = 0;
    CellSize(enemy.id, w, h);
    const RECT src = {f * w, d * h, f * w + w, d * h + h};

    const double sx = enemy.x * kIsoScale - enemy.y * kIsoScale;
    const double sy = enemy.x * kIsoScale + enemy.y * kIsoScale - 16;
    const int halfWidth = Truncate(enemy.alpha * w);
    const RECT dst = {
        Truncate(sx - halfWidth - game.cameraX), Truncate(sy - h - game.cameraY + enemy.z),
        Truncate(sx + halfWidth - game.cameraX), Truncate(sy + h - game.cameraY + enemy.z)};
    DrawImage(image, &dst, 0, &src, DegreeToAngle(0), kWhite, kBlendNormal);
    if (enemy.flash == 1) DrawImage(image, &dst, 0, &src, DegreeToAngle(0), kWhite, kBlendAdd);
}
