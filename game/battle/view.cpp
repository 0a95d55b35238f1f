// The battle's drawing: the background and the map tiles, the ruins on the ground, the shadows
// of three shots, the object pass in table order, the boss pass and the overlays.

#include "game/battle/view.h"

#include <algorithm>

#include "frame/math_table.h"
#include "game/battle/battle.h"
#include "game/battle/enemies.h"
#include "game/battle/enemy_bullets.h"
#include "game/battle/overlays.h"
#include "game/battle/shots/shot_dispatch.h"
#include "game/battle/spawn.h"
#include "game/battle/towers.h"
#include "game/draw.h"
#include "game/image_list.h"
#include "game/projection.h"
#include "game/state.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kTileTexels = 16;
constexpr int kTileAngleDegrees = 45;

// Tiles are drawn within these distances of the view point (projected pixels, strict).
constexpr double kTileReachX = 360;
constexpr double kTileReachY = 280;
// Shot shadows: map pixels from the player (strict).
constexpr float kShadowReachX = 600;
constexpr float kShadowReachY = 500;

// From this age on an item blinks in steps of four, the first two drawn and the next two not: ages
// 900 and 901 show, 902 and 903 do not.
constexpr int kItemBlinkAge = 900;
constexpr RECT kItemCells[4] = {{0, 0, 16, 16}, {16, 0, 32, 16}, {32, 0, 48, 16}, {0, 16, 16, 32}};
constexpr int kPlayerCellWidth = 24;
constexpr int kPlayerCellHeight = 32;
// The fifth column of the top row (96 = 4 x 24), just past the four walking columns that
// DrawPlayer can pick.
constexpr RECT kFallenPlayerCell = {96, 0, 120, 32};

// The tile sheets by tile set; a set without one draws no background and no tiles.
struct TileSheet {
    int tileSet;
    int image;
};
constexpr TileSheet kTileSheets[] = {
    {1, ImageOf("map1")},   {2, ImageOf("map2")},   {3, ImageOf("map3")},   {4, ImageOf("map4")},
    {6, ImageOf("map6")},   {7, ImageOf("map7")},   {11, ImageOf("map11")}, {12, ImageOf("map12")},
    {13, ImageOf("map13")}, {14, ImageOf("map14")}, {21, ImageOf("map21")}, {22, ImageOf("map22")},
    {23, ImageOf("map23")}, {24, ImageOf("map24")},
};

// A set that is not listed gives -1, which DrawBattle takes as the sign to skip both background
// and tiles.
int TileSheetImage(int tileSet) {
    for (const TileSheet& sheet : kTileSheets) {
        if (sheet.tileSet == tileSet) return sheet.image;
    }
    return -1;
}

// The remainder of a C division made non-negative (the same for the non-negative operands
// the view is given).
int Wrap(int value, int modulus) {
    // C++ gives the remainder the sign of the dividend, so -1 with modulus 8 comes out as -1 and
    // is lifted to 7.
    const int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

// The first cell of the tile sheet is stretched over the whole screen, ignoring the camera, so
// places without a tile still show a colour of the set.
void DrawBackground(int sheet) {
    const RECT src = {0, 0, kTileTexels, kTileTexels};
    const RECT dst = {0, 0, kScreenWidth, kScreenHeight};
    DrawImage(sheet, &dst, 0, &src, DegreeToAngle(0), kWhite, kBlendNormal);
}

// Rows outer, columns inner; each cell a 34 px square turned 45 degrees into its diamond, so
// neighbours overlap by 2 px and no seam shows.
void DrawTiles(int sheet) {
    const ScreenPoint view = ViewPoint();
    // The clamp keeps the loops within kMapSize whatever size the map states; a negative size
    // draws nothing.
    const int width = std::clamp(game.mapWidth, 0, kMapSize);
    const int height = std::clamp(game.mapHeight, 0, kMapSize);
    const int angle = DegreeToAngle(kTileAngleDegrees);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double tx = game.tileScreenX[x][y];
            const double ty = game.tileScreenY[x][y];
            // The test asks for "inside" and negates it, so a NaN position is skipped too.
            if (!(view.x - kTileReachX < tx && tx < view.x + kTileReachX &&
                  view.y - kTileReachY < ty && ty < view.y + kTileReachY)) {
                continue;
            }
            // The code holds the cell as row x 100 + column: 305 is row 3, column 5, so its texels
            // start at (80, 48).
            const int code = game.tileMap[x][y];
            const int column = code % 100;
            const int row = code / 100;
            const RECT src = {kTileTexels * column, kTileTexels * row,
                              kTileTexels * column + kTileTexels, kTileTexels * row + kTileTexels};
            const RECT dst = {ScreenEdge(tx - 1 - game.cameraX), ScreenEdge(ty - 1 - game.cameraY),
                              ScreenEdge(tx + 33 - game.cameraX),
                              ScreenEdge(ty + 33 - game.cameraY)};
            DrawImage(sheet, &dst, 0, &src, angle, kWhite, kBlendNormal);
        }
    }
}

bool CastsShadow(int id) {
    return id == 2110 || id == 2120 || id == 2130;
}

// The ground shadows of three of tovan's shots, under everything that stands.
void DrawShotShadows() {
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        const BattleObject& shot = game.objects[i];
        if (shot.alive != 1 || shot.type != kObjectShot || !CastsShadow(shot.id)) continue;
        const BattleObject& player = game.objects[game.playerIndex];
        // This distance is taken on the map, before projection, unlike the tile test, which
        // compares projected points.
        if (!(player.x - kShadowReachX < shot.x && shot.x < player.x + kShadowReachX &&
              player.y - kShadowReachY < shot.y && shot.y < player.y + kShadowReachY)) {
            continue;
        }
        const ScreenPoint p = Project(shot.x, shot.y);
        // Half the side of the shadow's square: a sizeB of 40 gives a square of 80 pixels.
        const double h = shot.sizeB;
        const RECT src = {0, 160, 64, 224};
        const RECT dst = {ScreenEdge(p.x - h - game.cameraX), ScreenEdge(p.y - h - game.cameraY),
                          ScreenEdge(p.x + h - game.cameraX), ScreenEdge(p.y + h - game.cameraY)};
        // The heading is in radians and turned into degrees with 3.14 for pi: 0 gives 135 degrees,
        // 1.57 gives 225.
        DrawImage(ImageOf("tama_03_5"), &dst, 0, &src,
                  AngleOfDegrees(shot.heading * 180 / 3.14 + 135), kWhite, kBlendNormal);
    }
}

// Every live record in table order, each by the drawing of its type.
void DrawObjects() {
    // Table order is also the drawing order, so where two records overlap, the one with the higher
    // index covers the other.
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        const BattleObject& object = game.objects[i];
        if (object.alive != 1) continue;
        switch (object.type) {
        case kObjectItem:
            DrawItem(i);
            break;
        case kObjectTower:
            if (object.id > 100) DrawTower(i);
            break;
        case kObjectPlayer:
            DrawPlayer(i);
            break;
        case kObjectEnemy:
            DrawEnemy(i);
            break;
        case kObjectShot:
            DrawPlayerShot(i);
            DrawEnemyBullet(i);
            break;
        case kObjectExplosion:
            DrawExplosion(i);
            break;
        // Ruins end up here on purpose: DrawRuins has already put them under everything else.
        default:
            break;
        }
    }
}

} // namespace

// Map x runs right and down on the screen, map y left and down. Equal x and y therefore land on
// screen x 0: (100, 100) becomes (0, 200 x kIsoScale).
ScreenPoint Project(float x, float y) {
    return {static_cast<float>(x * kIsoScale - y * kIsoScale),
            static_cast<float>(x * kIsoScale + y * kIsoScale)};
}

// DrawBattle reads the camera but does not set it, so this has to run before it. Each call also
// uses up one shake step, so a second call in a frame would shorten the shake.
void SetBattleCamera() {
    const BattleObject& player = game.objects[std::clamp(game.playerIndex, 0, kObjectTable - 1)];
    const ScreenPoint p = Project(player.x, player.y);
    // The counter runs down, so the table is read from its end to its start. At kShakeSteps the
    // offset is still 0, the next call reads entry kShakeSteps - 1, and at rest entry 0 keeps
    // being applied. The clamp keeps the index valid.
    game.shakeCounter = std::clamp(game.shakeCounter, 0, kShakeSteps);
    const int shake = game.shakeCounter < kShakeSteps ? game.shakeTable[game.shakeCounter] : 0;
    game.cameraX = static_cast<float>(p.x - kViewHalfWidth);
    game.cameraY = static_cast<float>(p.y - kViewHalfHeight + shake);
    game.shakeCounter = std::max(game.shakeCounter - 1, 0);
}

// The player's projected point without the shake, so the distance tests that use it do not change
// while the camera shakes.
ScreenPoint ViewPoint() {
    const BattleObject& player = game.objects[game.playerIndex];
    return Project(player.x, player.y);
}

// Fractions are cut towards zero, not rounded down: 1.9 gives 1 and -1.9 gives -1.
int ScreenEdge(double value) {
    // Converting a double that does not fit an int is undefined behaviour, so such values become
    // 0; the negated test catches NaN as well.
    if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
    return static_cast<int>(value);
}

int AngleOfDegrees(double degrees) {
    return DegreeToAngle(ScreenEdge(degrees));
}

void DrawItem(int index) {
    const BattleObject& item = game.objects[index];
    if (item.age >= kItemBlinkAge && item.age % 4 >= 2) return;
    if (item.id < 0 || item.id > 3) return; // no other item is dropped
    const RECT& src = kItemCells[item.id];
    const ScreenPoint p = Project(item.x, item.y);
    const double sx = p.x;
    const double sy = p.y;
    // Height is added to the screen's y after projection, so a negative z lifts the item.
    const double z = item.z;
    const RECT dst = {ScreenEdge(sx - 16 - game.cameraX), ScreenEdge(sy - 16 - game.cameraY + z),
                      ScreenEdge(sx + 16 - game.cameraX), ScreenEdge(sy + 16 - game.cameraY + z)};
    DrawImage(ImageOf("item_set"), &dst, 0, &src, DegreeToAngle(0), kWhite, kBlendNormal);
}

void DrawPlayer(int index) {
    const BattleObject& player = game.objects[index];
    if (player.id < 0 || player.id >= kCharacters) return;
    // While invulnerable the player blinks: counts 0 and 1 are drawn, 2 and 3 are not.
    if (player.invulnerable != 0 && player.invulnerableCount % 4 >= 2) return;
    RECT src = kFallenPlayerCell;
    if (game.gameOver != 1) {
        // The sheet's rows start one facing later than the numbering: facing 0 takes row 1, and
        // facing 7 wraps round to row 0.
        const int f = Wrap(ScreenEdge(player.facing + 1.0), 8);
        // Ten units of walk phase make one step: 35 shows column 3, and 40 is back at column 0.
        const int w = Wrap(ScreenEdge(player.walkPhase / 10), 4);
        src = {kPlayerCellWidth * w, kPlayerCellHeight * f, kPlayerCellWidth * w + kPlayerCellWidth,
               kPlayerCellHeight * f + kPlayerCellHeight};
    }
    const ScreenPoint p = Project(player.x, player.y);
    const double sx = p.x;
    // The 48 x 64 picture is centred 16 pixels above the projected point, so its lower edge lies
    // 16 pixels below that point.
    const double sy = p.y - 16.0;
    const RECT dst = {ScreenEdge(sx - 24 - game.cameraX), ScreenEdge(sy - 32 - game.cameraY),
                      ScreenEdge(sx + 24 - game.cameraX), ScreenEdge(sy + 32 - game.cameraY)};
    DrawImage(kCharacterImage + player.id, &dst, 0, &src, DegreeToAngle(0), kWhite, kBlendNormal);
}

void DrawBattle() {
    const int sheet = TileSheetImage(game.tileSet);
    if (sheet >= 0) {
        DrawBackground(sheet);
        DrawTiles(sheet);
    }
    // From here on the calls go from bottom to top, each covering the ones before it. The boss is
    // drawn after the whole table, so it covers every object whatever the index.
    DrawRuins();
    DrawShotShadows();
    DrawObjects();
    DrawBoss();
    DrawBattleOverlays();
}
