// The screen-fixed overlays of the battle: the radar, the gauges, the hit flash, the stage
// clear, the game over and the pause menu.

#include <algorithm>
#include <cmath>

#include "game/battle/overlays.h"
#include "game/battle/spawn.h"
#include "game/battle/view.h"
#include "game/battle/waves.h"
#include "game/draw.h"
#include "game/image_list.h"
#include "game/state.h"

namespace {

constexpr RECT kScreen = {0, 0, 640, 480};
constexpr D3DCOLOR kHalfWhite = 0x80FFFFFF;

// The radar: 950 map pixels in a radius of 47.5 screen pixels around (576, 62), turned by the
// view's 45 degrees.
constexpr float kRadarRange = 950;
constexpr float kRadarScale = 20;
constexpr float kRadarCentreX = 576;
constexpr float kRadarCentreY = 62;
constexpr double kRadarTurn = 0.785;

// The gauges fill up to 229 px upwards from the bottom edge.
constexpr int kGaugeFill = 229;

constexpr int kFullAlpha = 255;
constexpr int kClearAlphaStep = 5;
constexpr int kClearDetailsFrame = 151;
constexpr int kDigitTexels = 32;
constexpr int kDigitsRight = 507; // left edge of the lowest digit
constexpr int kDigitStep = 29;
constexpr int kStageExpRow = 366;
constexpr int kClearExpRow = 308;

void DrawRadar() {
    const int meter = ImageOf("meter");
    const RECT frameSrc = {288, 0, 432, 140};
    const RECT frameDst = {501, 0, 645, 140};
    DrawImage(meter, &frameDst, 0, &frameSrc, 0, kWhite, kBlendNormal);
    const BattleObject& player = game.objects[game.playerIndex];
    const RECT dotSrc = {432, 0, 434, 2};
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        const BattleObject& enemy = game.objects[i];
        if (enemy.alive != 1 || enemy.type != kObjectEnemy) continue;
        const float dx = enemy.x - player.x;
        const float dy = enemy.y - player.y;
        const float d = std::min(std::sqrt(dx * dx + dy * dy), kRadarRange);
        const float t = static_cast<float>(std::atan2(dy, dx) + kRadarTurn);
        const double cx = kRadarCentreX + std::cos(t) * d / kRadarScale;
        const double cy = kRadarCentreY + std::sin(t) * d / kRadarScale;
        const RECT dot = {ScreenEdge(cx - 2), ScreenEdge(cy - 2), ScreenEdge(cx + 2),
                          ScreenEdge(cy + 2)};
        DrawImage(meter, &dot, 0, &dotSrc, 0, kWhite, kBlendNormal);
    }
}

// trunc(value x 229 / max), held to 0..229; a maximum of 0 (or less) shows an empty gauge.
int FillHeight(float value, float max) {
    if (!(max > 0)) return 0;
    return std::clamp(ScreenEdge(value * kGaugeFill / max), 0, kGaugeFill);
}

// A gauge: its frame, its fill (the lowest n rows of the fill picture, bottom-aligned) and
// "value/max" with its shadow.
struct Gauge {
    RECT frameSrc;
    RECT frameDst;
    int fillLeft;   // fill picture, left edge
    int fillBottom; // fill picture, bottom edge
    int screenLeft; // where the fill goes
    int textX;
};

void DrawGauge(const Gauge& gauge, float value, float max) {
    const int meter = ImageOf("meter");
    DrawImage(meter, &gauge.frameDst, 0, &gauge.frameSrc, 0, kWhite, kBlendNormal);
    const int n = FillHeight(value, max);
    const RECT src = {gauge.fillLeft, gauge.fillBottom - n, gauge.fillLeft + 135, gauge.fillBottom};
    const RECT dst = {gauge.screenLeft, 480 - n, gauge.screenLeft + 135, 480};
    DrawImage(meter, &dst, 0, &src, 0, kWhite, kBlendNormal);
    BeginText();
    PrintShadowedText(gauge.textX, 452, kWhite, "%4d/%4d", ScreenEdge(value), ScreenEdge(max));
    EndText();
}

constexpr Gauge kMpGauge = {{153, 283, 288, 512}, {505, 251, 640, 480}, 9, 512, 505, 532};
constexpr Gauge kHpGauge = {{144, 27, 279, 256}, {0, 251, 135, 480}, 0, 256, 0, 12};

void DrawHitFlash() {
    const BattleObject& player = game.objects[game.playerIndex];
    if (player.invulnerable != 1 || player.invulnerableCount < 1 || player.invulnerableCount > 3) {
        return;
    }
    DrawImage(ImageOf("white_black"), &kScreen, 0, &kScreen, 0, kHalfWhite, kBlendNormal);
}

// 1 to 4 digits of "title" (its lowest four), right-aligned on the row from `top`.
void DrawNumber(int value, int top) {
    int rest = std::max(value, 0);
    const int digits = rest < 10 ? 1 : rest < 100 ? 2 : rest < 1000 ? 3 : 4;
    for (int k = 0; k < digits; ++k) {
        const int d = rest % 10;
        rest /= 10;
        const RECT src = {kDigitTexels * d, 720, kDigitTexels * d + kDigitTexels, 752};
        const RECT dst = {kDigitsRight - kDigitStep * k, top,
                          kDigitsRight - kDigitStep * k + kDigitTexels, top + kDigitTexels};
        DrawImage(ImageOf("title"), &dst, 0, &src, 0, kWhite, kBlendNormal);
    }
}

// A fade-in of 0..255 from a count.
int FadeAlpha(int value) {
    return std::clamp(value, 0, kFullAlpha);
}

void DrawStageClear() {
    if (game.stageCleared != 1) return;
    // 5 a frame, full from 51 frames on.
    const D3DCOLOR colour =
        AlphaWhite(FadeAlpha(std::min(game.clearTimer, kFullAlpha) * kClearAlphaStep));
    const int message = ImageOf("mission_message");
    const RECT src = {0, 0, 480, 192};
    const RECT dst = {80, 64, 560, 224};
    DrawImage(message, &dst, 0, &src, 0, colour, kBlendNormal);
    if (game.clearTimer < kClearDetailsFrame) return;
    const RECT detailSrc = {0, 384, 369, 484};
    const RECT detailDst = {177, 308, 546, 408};
    DrawImage(message, &detailDst, 0, &detailSrc, 0, colour, kBlendNormal);
    DrawNumber(game.stageExp, kStageExpRow);
    DrawNumber(ClearExperience(), kClearExpRow);
}

void DrawGameOver() {
    if (game.gameOver != 1) return;
    const RECT src = {0, 192, 480, 384};
    const RECT dst = {80, 64, 560, 224};
    DrawImage(ImageOf("mission_message"), &dst, 0, &src, 0,
              AlphaWhite(FadeAlpha(game.gameOverTimer)), kBlendNormal);
}

// The menu over the battle as it stood: the dimming, the title, the three entries (the chosen
// one in its lit cell) and the cursor beside the chosen entry.
void DrawPauseMenu() {
    if (game.paused != 1) return;
    const RECT dimSrc = {0, 480, 640, 960};
    DrawImage(ImageOf("white_black"), &kScreen, 0, &dimSrc, 0, kHalfWhite, kBlendNormal);
    const int pause = ImageOf("pause");
    const RECT titleSrc = {0, 0, 192, 64};
    const RECT titleDst = {223, 63, 415, 127};
    DrawImage(pause, &titleDst, 0, &titleSrc, 0, kWhite, kBlendNormal);
    constexpr int kEntryTops[3] = {166, 215, 262};
    constexpr int kCursorTops[3] = {175, 227, 275};
    for (int entry = 0; entry < 3; ++entry) {
        const int left = entry == game.pauseCursor ? 128 : 0;
        const int top = 64 * (entry + 1);
        const RECT src = {left, top, left + 128, top + 64};
        const RECT dst = {276, kEntryTops[entry], 404, kEntryTops[entry] + 64};
        DrawImage(pause, &dst, 0, &src, 0, kWhite, kBlendNormal);
    }
    if (game.pauseCursor < 0 || game.pauseCursor > 2) return;
    const RECT cursorSrc = {192, 0, 224, 32};
    const int top = kCursorTops[game.pauseCursor];
    const RECT cursorDst = {235, top, 267, top + 32};
    DrawImage(pause, &cursorDst, 0, &cursorSrc, 0, kWhite, kBlendNormal);
}

} // namespace

void DrawBattleOverlays() {
    const BattleObject& player = game.objects[game.playerIndex];
    DrawRadar();
    DrawGauge(kMpGauge, player.mp, player.maxMp);
    DrawGauge(kHpGauge, player.hp, player.maxHp);
    DrawHitFlash();
    DrawStageClear();
    DrawGameOver();
    DrawPauseMenu();
}
