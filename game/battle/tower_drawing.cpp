// The drawing of towers, walls and ruins from the tower sheets "tate1" to "tate24". Every size
// on the screen is a multiple of 45.2544 (32 x 1.4142): a cell's width spans its footprint's
// diamond.

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "game/battle/spawn.h"
#include "game/battle/towers.h"
#include "game/battle/view.h"
#include "game/draw.h"
#include "game/image_list.h"
#include "game/state.h"

namespace {

constexpr double kUnit = 45.2544;
constexpr double kHalfUnit = 22.6272;
constexpr double kUnit1_5 = 67.8816;
constexpr double kUnit2 = 90.5088;
constexpr double kUnit3 = 135.7632;
constexpr double kUnit4 = 181.0176;
constexpr double kRuinReachX = 440; // projected pixels from the view point (strict)
constexpr double kRuinReachY = 360;
constexpr double kTowerReachX = 560;
constexpr double kTowerReachY = 480;

// The tower sheets by sheet number (0 shares sheet 1's); other numbers have none.
struct Sheet {
    int number;
    int image;
};
constexpr Sheet kSheets[] = {
    {0, ImageOf("tate1")},   {1, ImageOf("tate1")},   {2, ImageOf("tate2")},
    {3, ImageOf("tate3")},   {4, ImageOf("tate4")},   {6, ImageOf("tate6")},
    {7, ImageOf("tate7")},   {11, ImageOf("tate11")}, {12, ImageOf("tate12")},
    {13, ImageOf("tate13")}, {14, ImageOf("tate14")}, {21, ImageOf("tate21")},
    {22, ImageOf("tate22")}, {23, ImageOf("tate23")}, {24, ImageOf("tate24")},
};

int SheetImage(int number) {
    for (const Sheet& sheet : kSheets) {
        if (sheet.number == number) return sheet.image;
    }
    return -1;
}

// Ruin ids: flat rubble, wall rubble, and the ruined hut of two quads.
constexpr int kRubbleRuins[] = {10, 20, 30, 60, 70, 110, 120, 130, 210, 220};
constexpr int kWallRuins[] = {11, 21, 31, 61, 71, 111, 121, 131, 211, 221};
constexpr int kHutRuins[] = {22, 122, 222};

template <std::size_t N> bool Contains(const int (&ids)[N], int id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// A size class of the sheet: its kinds (first + 1 to first + 99), its row of cells and how far
// the picture reaches from the tower's projected point.
struct TowerLook {
    int first; // the kind before the row's first cell
    int cellWidth;
    int cellHeight;
    int rowTop;
    double halfWidth;
    double up;
    double down;
};

constexpr TowerLook kLooks[] = {
    {100, 64, 96, 0, kUnit2, kUnit4, kUnit2},
    {200, 64, 64, 96, kUnit2, kUnit3, kUnit},
    {300, 48, 64, 160, kUnit1_5, kUnit3, kUnit},
    {400, 32, 64, 224, kUnit, kUnit3, kUnit},
    {500, 32, 48, 288, kUnit, kUnit2, kUnit},
    {600, 32, 32, 336, kUnit, kUnit, kUnit},
    {700, 16, 16, 368, kHalfUnit, kHalfUnit, kHalfUnit},
};

// The look of a kind; null for kinds that are not drawn (0-100, the round hundreds, 800 and
// above).
const TowerLook* LookOf(int kind) {
    for (const TowerLook& look : kLooks) {
        if (kind > look.first && kind < look.first + 100) return &look;
    }
    return nullptr;
}

bool NearView(double x, double y, double reachX, double reachY) {
    const ScreenPoint view = ViewPoint();
    return view.x - reachX < x && x < view.x + reachX && view.y - reachY < y && y < view.y + reachY;
}

void DrawRuin(const BattleObject& ruin) {
    const int image = SheetImage(ruin.id / 10);
    const double sx = static_cast<double>(ruin.screenX) - game.cameraX;
    const double sy = static_cast<double>(ruin.screenY) - game.cameraY;
    if (Contains(kRubbleRuins, ruin.id)) {
        const RECT src = {0, 384, 32, 416};
        const RECT dst = {ScreenEdge(sx - kUnit), ScreenEdge(sy - kUnit), ScreenEdge(sx + kUnit),
                          ScreenEdge(sy + kUnit)};
        DrawImage(image, &dst, 0, &src, 0, kWhite, kBlendNormal);
    } else if (Contains(kWallRuins, ruin.id)) {
        const RECT src = {0, 416, 16, 432};
        const RECT dst = {ScreenEdge(sx - kHalfUnit), ScreenEdge(sy - kHalfUnit),
                          ScreenEdge(sx + kHalfUnit), ScreenEdge(sy + kHalfUnit)};
        DrawImage(image, &dst, 0, &src, 0, kWhite, kBlendNormal);
    } else if (Contains(kHutRuins, ruin.id)) {
        const RECT backSrc = {32, 384, 96, 416};
        const RECT backDst = {ScreenEdge(sx - kUnit2), ScreenEdge(sy - kUnit3),
                              ScreenEdge(sx + kUnit2), ScreenEdge(sy - kUnit)};
        DrawImage(image, &backDst, 0, &backSrc, 0, kWhite, kBlendNormal);
        const RECT frontSrc = {96, 384, 160, 416};
        const RECT frontDst = {ScreenEdge(sx - kUnit2), ScreenEdge(sy - kUnit),
                               ScreenEdge(sx + kUnit2), ScreenEdge(sy + kUnit)};
        DrawImage(image, &frontDst, 0, &frontSrc, 0, kWhite, kBlendNormal);
    }
}

} // namespace

void DrawRuins() {
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        const BattleObject& ruin = game.objects[i];
        if (ruin.alive != 1 || ruin.type != kObjectRuin) continue;
        if (NearView(ruin.screenX, ruin.screenY, kRuinReachX, kRuinReachY)) DrawRuin(ruin);
    }
}

void DrawTower(int index) {
    const BattleObject& tower = game.objects[index];
    if (tower.type != kObjectTower || tower.id <= 100) return;
    if (!NearView(tower.screenX, tower.screenY, kTowerReachX, kTowerReachY)) return;
    const TowerLook* look = LookOf(TowerKind(tower.id));
    const int image = SheetImage(TowerSheet(tower.id));
    if (look == nullptr || image < 0) return;
    const int column = TowerKind(tower.id) - (look->first + 1);
    const RECT src = {look->cellWidth * column, look->rowTop, look->cellWidth * (column + 1),
                      look->rowTop + look->cellHeight};
    const double sx = static_cast<double>(tower.screenX) - game.cameraX;
    const double sy = static_cast<double>(tower.screenY) - game.cameraY;
    const RECT dst = {ScreenEdge(sx - look->halfWidth), ScreenEdge(sy - look->up),
                      ScreenEdge(sx + look->halfWidth), ScreenEdge(sy + look->down)};
    DrawImage(image, &dst, 0, &src, 0, kWhite, kBlendNormal);
    if (tower.flash == 1) DrawImage(image, &dst, 0, &src, 0, kWhite, kBlendAdd);
}
