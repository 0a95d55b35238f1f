// The boss pass: after every other object, each living boss with its shadow on the ground and
// its body pictures, which depend on its phase.

#include <algorithm>

#include "game/battle/enemy_table.h"
#include "game/battle/overlays.h"
#include "game/battle/spawn.h"
#include "game/battle/view.h"
#include "game/draw.h"
#include "game/image_list.h"
#include "game/state.h"

namespace {

constexpr RECT kBossCell = {0, 0, 256, 256};
constexpr double kBodyHalfWidth = 128;
constexpr double kBodyHalfHeight = 128;
constexpr double kLift = 16; // the boss stands 16 px above its map point
constexpr float kFastSpin = 0.03f;
constexpr D3DCOLOR kAfterImageColour = 0x64FFFFFF; // alpha 100

struct PhaseLook {
    int shadowHalf; // the shadow's half height, and its half width at full opacity
    int body;       // the picture turned by `heading`
};

constexpr PhaseLook kPhaseLooks[] = {
    {110, ImageOf("ene_53000")},
    {80, ImageOf("ene_53000")},
    {40, ImageOf("ene_54000")},
};

// The shadow's alpha: 200 on the ground, fading to 0 at a height of 400 (z is negative up).
D3DCOLOR ShadowColour(float z) {
    const double t = std::max(0.5 * z, -200.0);
    const int alpha = ((ScreenEdge(t) - 56) % 256 + 256) % 256;
    return AlphaWhite(alpha);
}

int Radians(float radians) {
    return AngleOfDegrees(radians * 180 / 3.14);
}

// The fast spin of the phase-0 cycle leaves an after-image every other two frames.
bool ShowsAfterImage(const BattleObject& boss) {
    const int step = boss.subState;
    return (step == 0 || step == 1 || step == 3 || step == 4) &&
           (boss.spin > kFastSpin || boss.spin < -kFastSpin) && boss.age % 4 < 2;
}

void DrawOneBoss(const BattleObject& boss) {
    if (boss.phase < 0 || boss.phase > 2) return;
    const PhaseLook& look = kPhaseLooks[boss.phase];
    const ScreenPoint p = Project(boss.x, boss.y);
    const double sx = p.x;
    const double sy = p.y - kLift;
    const double a = boss.alpha;
    const double z = boss.z;

    const int w = ScreenEdge(a * look.shadowHalf);
    const int h = look.shadowHalf;
    const RECT shadow = {ScreenEdge(sx - w - game.cameraX), ScreenEdge(sy - h - game.cameraY),
                         ScreenEdge(sx + w - game.cameraX), ScreenEdge(sy + h - game.cameraY)};
    DrawImage(ImageOf("ene_shade"), &shadow, 0, &kBossCell, 0, ShadowColour(boss.z), kBlendNormal);

    const int bw = ScreenEdge(a * kBodyHalfWidth);
    const RECT body = {
        ScreenEdge(sx - bw - game.cameraX), ScreenEdge(sy - kBodyHalfHeight - game.cameraY + z),
        ScreenEdge(sx + bw - game.cameraX), ScreenEdge(sy + kBodyHalfHeight - game.cameraY + z)};
    const int heading = Radians(boss.heading);
    if (boss.phase == 0) {
        // Phase 0 turns its lower picture by `angle` (only that one flashes), the upper by
        // `heading`.
        const int image = ImageOf("ene_51000");
        const int angle = Radians(boss.angle);
        DrawImage(image, &body, 0, &kBossCell, angle, kWhite, kBlendNormal);
        if (boss.flash == 1) DrawImage(image, &body, 0, &kBossCell, angle, kWhite, kBlendAdd);
        DrawImage(look.body, &body, 0, &kBossCell, heading, kWhite, kBlendNormal);
        if (ShowsAfterImage(boss)) {
            DrawImage(ImageOf("ene_50000"), &body, 0, &kBossCell, heading, kAfterImageColour,
                      kBlendNormal);
        }
        return;
    }
    DrawImage(look.body, &body, 0, &kBossCell, heading, kWhite, kBlendNormal);
    if (boss.flash == 1) DrawImage(look.body, &body, 0, &kBossCell, heading, kWhite, kBlendAdd);
}

} // namespace

void DrawBoss() {
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        const BattleObject& boss = game.objects[i];
        if (boss.alive == 1 && boss.type == kObjectEnemy && boss.id == kBossId) DrawOneBoss(boss);
    }
}
