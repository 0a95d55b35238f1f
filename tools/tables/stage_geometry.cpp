// Movement boxes follow the tower push-out: s = 32 for towers, 16 for walls and blockers, plus
// each blocker pair's extension; a mover's probes reach 12 px sideways and 16 px up and down.
#include "tables/stage_geometry.h"

#include <algorithm>

namespace velkan::tables {
namespace {

// Extensions {Xm, Xp, Ym, Yp} of blocker ids 1-30, one row per pair of ids.
constexpr std::array<std::array<int, 4>, 15> kBlockerExtension = {{
    {0, 0, 0, 0},
    {0, 32, 0, 0},
    {0, 0, 0, 32},
    {32, 32, 0, 0},
    {0, 0, 32, 32},
    {0, 96, 0, 0},
    {0, 0, 0, 96},
    {0, 128, 0, 0},
    {0, 0, 0, 128},
    {0, 160, 0, 0},
    {0, 0, 0, 160},
    {0, 32, 0, 32},
    {0, 64, 0, 64},
    {0, 32, 0, 64},
    {0, 64, 0, 32},
}};

constexpr int kProbeX = 12;
constexpr int kProbeY = 16;

} // namespace

bool IsTileSet(int tileSet) {
    return std::find(kTileSets.begin(), kTileSets.end(), tileSet) != kTileSets.end();
}

// Sheet 0 passes here even if kTileSets does not list it, so this test can accept a sheet that
// IsTileSet rejects.
bool IsDrawnTowerSheet(int sheet) {
    return sheet == 0 || IsTileSet(sheet);
}

bool IsExplosiveSheet(int sheet) {
    constexpr std::array<int, 7> kSheets = {0, 1, 4, 11, 14, 21, 24};
    return std::find(kSheets.begin(), kSheets.end(), sheet) != kSheets.end();
}

bool IsHutSheet(int sheet) {
    return sheet == 2 || sheet == 12 || sheet == 22;
}

// Blockers are matched on the raw id, everything else on id % 1000. So 2409 is a Tower through
// kind 409, while 1005 is None, because its kind 5 does not make it a blocker. Kinds 31-100 and
// 800-816 also give None.
TowerClass ClassifyTower(int id) {
    if (id >= 1 && id <= 30) return TowerClass::Blocker;
    if (id <= 0) return TowerClass::None;
    const int kind = id % 1000;
    if (kind >= 817) return TowerClass::InvisibleWall;
    if (kind >= 701 && kind <= 799) return TowerClass::Wall;
    if (kind >= 101 && kind <= 700) return TowerClass::Tower;
    return TowerClass::None;
}

bool IsIndestructible(int id) {
    const int kind = id % 1000;
    return ClassifyTower(id) != TowerClass::Blocker &&
           (kind == 409 || kind == 509 || kind == 609 || kind == 717);
}

// Writes box only when it returns true; for an id of class None the caller's box stays as it was.
bool MovementBox(int id, int x, int y, Box& box) {
    const TowerClass kind = ClassifyTower(id);
    if (kind == TowerClass::None) return false;
    const int s = kind == TowerClass::Tower ? 32 : 16;
    std::array<int, 4> extension = {0, 0, 0, 0};
    // Ids 1 and 2 share row 0, and 29 and 30 share row 14. The Blocker class guarantees 1-30,
    // which keeps the index inside the table.
    if (kind == TowerClass::Blocker) extension = kBlockerExtension[(id - 1) / 2];
    const int px = 32 * x;
    const int py = 32 * y;
    // Blocker 3 at cell (5, 5) uses row 1, {0, 32, 0, 0}: left 160 - 16 = 144, right 160 + 16 + 32
    // = 208, top 144, bottom 176.
    box = {px - s - extension[0], py - s - extension[2], px + s + extension[1],
           py + s + extension[3]};
    return true;
}

std::vector<bool> BlockedCells(const Stage& stage) {
    std::vector<bool> blocked(stage.tiles.size(), false);
    for (int ty = 0; ty < stage.height; ++ty) {
        for (int tx = 0; tx < stage.width; ++tx) {
            Box box{};
            if (!MovementBox(stage.Tower(tx, ty), tx, ty, box)) continue;
            // Cell centres strictly inside the box widened by the probes.
            const int left = box.left - kProbeX, right = box.right + kProbeX;
            const int top = box.top - kProbeY, bottom = box.bottom + kProbeY;
            // Division truncates toward zero, so the range is one cell wider on each side and the
            // test inside decides. Clamping to the stage keeps the index valid for boxes that
            // overhang an edge.
            for (int y = std::max(0, top / 32 - 1);
                 y <= std::min(stage.height - 1, bottom / 32 + 1); ++y) {
                for (int x = std::max(0, left / 32 - 1);
                     x <= std::min(stage.width - 1, right / 32 + 1); ++x) {
                    // The strict comparison matters: a wall at row 5 spans 144-176, widened to
                    // 128-192, so the centres of rows 4 and 6 lie exactly on the edge and stay
                    // free. A tower there widens to 112-208 and blocks all three rows.
                    if (left < 32 * x && 32 * x < right && top < 32 * y && 32 * y < bottom) {
                        blocked[static_cast<std::size_t>(y) * stage.width + x] = true;
                    }
                }
            }
        }
    }
    return blocked;
}

// Flood fill in four directions over cells that are inside the stage, within the clamp and not
// blocked. A start that fails this gives an all-false result.
std::vector<bool> ReachableCells(const Stage& stage, int startX, int startY) {
    std::vector<bool> reached(stage.tiles.size(), false);
    const std::vector<bool> blocked = BlockedCells(stage);
    auto open = [&](int x, int y) {
        // Inside must come first, since it guards the index into blocked.
        return stage.Inside(x, y) && stage.InClamp(x, y) &&
               !blocked[static_cast<std::size_t>(y) * stage.width + x];
    };
    if (!open(startX, startY)) return reached;
    std::vector<std::pair<int, int>> stack = {{startX, startY}};
    reached[static_cast<std::size_t>(startY) * stage.width + startX] = true;
    while (!stack.empty()) {
        // Copies the pair, because pop_back destroys the element.
        const auto [x, y] = stack.back();
        stack.pop_back();
        constexpr std::array<std::pair<int, int>, 4> kSteps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
        for (const auto& [dx, dy] : kSteps) {
            const int nx = x + dx, ny = y + dy;
            if (!open(nx, ny)) continue;
            const std::size_t index = static_cast<std::size_t>(ny) * stage.width + nx;
            if (reached[index]) continue;
            // Marking on push rather than on pop means a cell enters the stack only once.
            reached[index] = true;
            stack.emplace_back(nx, ny);
        }
    }
    return reached;
}

} // namespace velkan::tables
