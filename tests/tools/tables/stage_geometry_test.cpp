// Which cells the push-out boxes of towers, walls and blockers take from walkers, and the
// flood fill over what is left.
#include "tables/stage_geometry.h"

#include <gtest/gtest.h>

namespace velkan::tables {
namespace {

Stage OpenField() {
    Stage stage;
    stage.number = 1;
    stage.tileSet = 1;
    stage.Resize(40, 40);
    return stage;
}

// The blocked cells around (20, 20) as offsets.
std::vector<std::pair<int, int>> BlockedAround(int id) {
    Stage stage = OpenField();
    stage.Tower(20, 20) = id;
    const std::vector<bool> blocked = BlockedCells(stage);
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (blocked[y * 40 + x]) cells.emplace_back(x - 20, y - 20);
        }
    }
    return cells;
}

TEST(StageGeometryTest, BoxesBlockTheCellsThePushOutKeepsMoversFrom) {
    using Cells = std::vector<std::pair<int, int>>;
    const Cells nine = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0},
                        {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    struct Case {
        int id;
        Cells cells;
    } cases[] = {
        {1, {{0, 0}}},                          // plain blocker: its own cell
        {2, {{0, 0}}},                          // even blockers stop walkers too
        {3, {{0, 0}, {1, 0}}},                  // Xp 32
        {9, {{0, -1}, {0, 0}, {0, 1}}},         // Ym and Yp 32
        {11, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, // Xp 96
        {1701, {{0, 0}}},                       // a wall: only its cell
        {1817, {{0, 0}}},                       // an invisible wall
        {1301, nine},                           // a tower: 48/44 px keep every neighbour off
        {25, nine},                             // Xp and Yp 64: the 3 x 3 pillar from its corner
        {40, {}},                               // kinds 31-100 do nothing
        {1005, {}},                             // a blocker kind is only a blocker as a whole id
        {1810, {}},                             // kinds 800-816 are left out
    };
    for (const Case& c : cases) {
        Cells expected = c.cells;
        if (c.id == 25) {
            expected.clear();
            for (int dy = 0; dy < 3; ++dy) {
                for (int dx = 0; dx < 3; ++dx)
                    expected.emplace_back(dx, dy);
            }
        }
        EXPECT_EQ(BlockedAround(c.id), expected) << "id " << c.id;
    }
}

TEST(StageGeometryTest, FloodFillStaysInTheClampAndStopsAtClosedRings) {
    Stage stage = OpenField();
    // A ring of walls around (20, 20) with a one-cell opening at (22, 20).
    for (int i = -2; i <= 2; ++i) {
        for (const auto& [x, y] : {std::pair{20 + i, 18}, std::pair{20 + i, 22},
                                   std::pair{18, 20 + i}, std::pair{22, 20 + i}}) {
            stage.Tower(x, y) = 1701;
        }
    }
    stage.Tower(22, 20) = 0;
    auto reached = [&] { return ReachableCells(stage, 14, 14); };
    EXPECT_TRUE(reached()[20 * 40 + 20]);
    EXPECT_TRUE(reached()[26 * 40 + 26]);  // the last cell of the clamp region
    EXPECT_FALSE(reached()[27 * 40 + 27]); // beyond it
    EXPECT_FALSE(reached()[12 * 40 + 14]);
    stage.Tower(22, 20) = 2; // closed by an even blocker: flyers cross, walkers do not
    EXPECT_FALSE(reached()[20 * 40 + 20]);
    EXPECT_TRUE(reached()[14 * 40 + 14]);
    // A start on a blocked cell reaches nothing.
    EXPECT_FALSE(ReachableCells(stage, 18, 18)[18 * 40 + 18]);
}

} // namespace
} // namespace velkan::tables
