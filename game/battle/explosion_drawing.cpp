// The drawing of an explosion: a frame of "bomb1" (large, 64-texel cells drawn 128 px wide) or
// "bomb2" (small, 32-texel cells drawn 64 px wide) for every five frames of its age.

#include <algorithm>

#include "game/battle/overlays.h"
#include "game/battle/view.h"
#include "game/draw.h"
#include "game/image_list.h"
#include "game/state.h"

namespace {

constexpr float kReachX = 480; // map pixels from the player (strict)
constexpr float kReachY = 360;
constexpr int kFramesPerCell = 5;
constexpr int kLastCell = 5;

struct ExplosionLook {
    int image;
    int cell; // texels
    int half; // screen pixels
};

constexpr ExplosionLook kLooks[] = {
    {ImageOf("bomb1"), 64, 64}, // id 0
    {ImageOf("bomb2"), 32, 32}, // id 1
};

} // namespace

void DrawExplosion(int index) {
    const BattleObject& explosion = game.objects[index];
    if (explosion.id < 0 || explosion.id > 1) return;
    const BattleObject& player = game.objects[game.playerIndex];
    if (!(player.x - kReachX < explosion.x && explosion.x < player.x + kReachX &&
          player.y - kReachY < explosion.y && explosion.y < player.y + kReachY)) {
        return;
    }
    const ExplosionLook& look = kLooks[explosion.id];
    const int f = std::clamp(explosion.age / kFramesPerCell, 0, kLastCell);
    const RECT src = {look.cell * f, 0, look.cell * f + look.cell, look.cell};
    const ScreenPoint p = Project(explosion.x, explosion.y);
    const double sx = p.x;
    const double sy = p.y;
    const RECT dst = {
        ScreenEdge(sx - look.half - game.cameraX), ScreenEdge(sy - look.half - game.cameraY),
        ScreenEdge(sx + look.half - game.cameraX), ScreenEdge(sy + look.half - game.cameraY)};
    DrawImage(look.image, &dst, 0, &src, AngleOfDegrees(explosion.heading * 180 / 3.14), kWhite,
              kBlendNormal);
}
