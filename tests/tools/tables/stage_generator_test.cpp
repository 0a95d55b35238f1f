// The designed stages: the same every time, every one sound, and a progression that rises.
#include "tables/stage_generator.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tables/data_build.h"
#include "tables/data_check.h"
#include "tables/stage_geometry.h"

namespace velkan::tables {
namespace {

// Generates three stages afresh and compares each whole with its entry in the shared list, so a
// result that hung on earlier calls would show as a difference. Stage numbers start at 1 and the
// lists at 0, hence n - 1.
TEST(StageGeneratorTest, SameStageEveryTime) {
    for (const int n : {1, 17, 50}) {
        EXPECT_TRUE(GenerateStage(StagePlans()[n - 1]) == DesignedStages()[n - 1]) << n;
    }
}

TEST(StageGeneratorTest, EveryStagePassesTheValidator) {
    for (const Stage& stage : DesignedStages()) {
        Problems problems;
        CheckStage(stage, ObjectCountOfStage(stage.number), problems);
        for (const auto& p : problems)
            ADD_FAILURE() << p;
        EXPECT_EQ(stage.width, StagePlans()[stage.number - 1].width);
    }
}

TEST(StageGeneratorTest, GroupsRiseInSizeAndWaves) {
    // Per group of five (stage 50 apart): average area and wave count never fall.
    double lastArea = 0, lastWaves = 0;
    for (int group = 0; group < 10; ++group) {
        double area = 0, waves = 0;
        // The tenth group leaves out stage 50: indices 45 to 48 are stages 46 to 49. Dividing by
        // count keeps it comparable with the groups of five.
        const int count = group == 9 ? 4 : 5;
        for (int i = 0; i < count; ++i) {
            const Stage& stage = DesignedStages()[group * 5 + i];
            area += stage.width * stage.height;
            int highest = 0;
            for (const int value : stage.enemies) {
                // Values 0 and 1 are no enemy, 1 being the player's start. The last digit is the
                // wave, counted from 0, so an enemy of 10503 comes in wave 3 and makes the stage
                // count as four waves.
                if (value > 1) highest = std::max(highest, value % 10);
            }
            waves += highest + 1;
        }
        EXPECT_GE(area / count, lastArea) << "group " << group;
        EXPECT_GE(waves / count, lastWaves) << "group " << group;
        lastArea = area / count;
        lastWaves = waves / count;
    }
    // Every one of the 26 ordinary kinds appears by stage 20; the boss only on stage 50.
    std::set<int> kinds;
    for (int n = 1; n <= 20; ++n) {
        for (const int value : DesignedStages()[n - 1].enemies) {
            // Dropping the wave digit turns 10503 into 10500, so one kind met in several waves
            // enters the set once.
            if (value > 1) kinds.insert(value - value % 10);
        }
    }
    EXPECT_EQ(kinds.size(), 26u);
    EXPECT_EQ(kinds.count(50000), 0u);
}

// Past the first group no way narrows to a single cell: the 2 x 2 squares of open ground in
// the clamp region, joined through shared sides, are one region with the start in it (a
// one-cell gap beside the clamp edge once held a maze's only way to a wave).
TEST(StageGeneratorTest, WaysAreTwoCellsWideBeyondTheFirstGroup) {
    for (const Stage& stage : DesignedStages()) {
        if (stage.number <= 5) continue;
        const std::vector<bool> blocked = BlockedCells(stage);
        const int w = stage.width;
        // Names a 2 x 2 square by its upper left cell. The clamp test stands before the lookup, so
        // blocked is not indexed for a cell outside the clamp region.
        auto open = [&](int x, int y) {
            for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                if (!stage.InClamp(x + dx, y + dy) || blocked[(y + dy) * w + x + dx]) return false;
            }
            return true;
        };
        std::vector<bool> seen(blocked.size(), false);
        std::vector<std::pair<int, int>> stack;
        for (int y = 0; y < stage.height; ++y) {
            for (int x = 0; x < w; ++x) {
                if (stage.Enemy(x, y) != formats::stage_files::kPlayerStart) continue;
                // The start cell can be any corner of a square, so up to four squares hold it and
                // each open one seeds the fill.
                for (const auto& [dx, dy] : {std::pair{-1, -1}, {0, -1}, {-1, 0}, {0, 0}}) {
                    if (open(x + dx, y + dy)) {
                        seen[(y + dy) * w + x + dx] = true;
                        stack.emplace_back(x + dx, y + dy);
                    }
                }
            }
        }
        ASSERT_FALSE(stack.empty()) << stage.number;
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            // A step to the side shares two cells with the square it leaves, so a walker two cells
            // wide fits through. Diagonal steps would share a single cell and are left out.
            for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
                // open must come first: it turns away squares outside the region before seen is
                // indexed.
                if (open(nx, ny) && !seen[ny * w + nx]) {
                    seen[ny * w + nx] = true;
                    stack.emplace_back(nx, ny);
                }
            }
        }
        // Counts open squares the fill did not reach. Even one closed-off pocket with nothing in
        // it fails the stage.
        int cut = 0;
        for (int y = 0; y + 1 < stage.height; ++y) {
            for (int x = 0; x + 1 < w; ++x)
                cut += open(x, y) && !seen[y * w + x];
        }
        EXPECT_EQ(cut, 0) << "stage " << stage.number;
    }
}

// What the field of a stage is made of, as shares of its cells.
struct FieldMakeUp {
    double water = 0, rock = 0, paved = 0, walls = 0; // shares of the field's cells
    double wallsPerSide = 0;                          // wall cells per cell of the field's side
    int buildings = 0;
};

FieldMakeUp MakeUpOf(const Stage& stage) {
    FieldMakeUp m;
    int cells = 0;
    for (int y = kClampBorder; y < stage.height - kClampBorder; ++y) {
        for (int x = kClampBorder; x < stage.width - kClampBorder; ++x) {
            ++cells;
            // The hundreds of a tile code give its row on the sheet: 215 lies in row 2 and counts
            // as water.
            const int row = stage.Tile(x, y) / 100;
            m.water += row == 2;
            m.rock += row == 3;
            m.paved += row == 1;
            const TowerClass kind = ClassifyTower(stage.Tower(x, y));
            m.walls += kind == TowerClass::Wall;
            m.buildings += kind == TowerClass::Tower;
        }
    }
    // Must be worked out while walls is still a count, for the lines below turn it into a share.
    // 60 wall cells on a field 40 wide give 1.5, as much as one and a half rows straight across.
    m.wallsPerSide = m.walls / (stage.width - 2 * kClampBorder);
    m.water /= cells;
    m.rock /= cells;
    m.paved /= cells;
    m.walls /= cells;
    return m;
}

TEST(StageGeneratorTest, EachGroupIsBuiltOnItsOwnPlan) {
    struct Expectation {
        StageLayout layout;
        const char* what;
        bool (*holds)(const FieldMakeUp&);
    } expectations[] = {
        {StageLayout::kClusters, "buildings on open ground",
         [](const FieldMakeUp& m) { return m.buildings >= 5 && m.water + m.rock < 0.05; }},
        {StageLayout::kStreets, "streets between houses",
         [](const FieldMakeUp& m) { return m.paved >= 0.4 && m.buildings >= 6; }},
        {StageLayout::kIslands, "water with bridges",
         [](const FieldMakeUp& m) { return m.water >= 0.15 && m.paved >= 0.08; }},
        {StageLayout::kCanyon, "cliff ridges", [](const FieldMakeUp& m) { return m.rock >= 0.12; }},
        {StageLayout::kHedgerows, "rows of hedges",
         [](const FieldMakeUp& m) { return m.walls >= 0.08; }},
        {StageLayout::kMaze, "rock walls", [](const FieldMakeUp& m) { return m.rock >= 0.1; }},
        {StageLayout::kRivers, "rivers, not lakes",
         [](const FieldMakeUp& m) { return m.water >= 0.05 && m.water <= 0.25; }},
        {StageLayout::kGatehouses, "walls across the field",
         [](const FieldMakeUp& m) { return m.wallsPerSide >= 1.5 && m.buildings >= 4; }},
        {StageLayout::kRings, "rampart rings", [](const FieldMakeUp& m) { return m.rock >= 0.18; }},
        {StageLayout::kCitadel, "walled courts with bastions",
         [](const FieldMakeUp& m) { return m.wallsPerSide >= 2.5 && m.buildings >= 4; }},
        {StageLayout::kArena, "a paved floor in a rock rim",
         [](const FieldMakeUp& m) { return m.rock >= 0.2 && m.paved >= 0.4; }},
    };
    std::set<StageLayout> seen;
    for (const Stage& stage : DesignedStages()) {
        const StageLayout layout = LayoutOfStage(stage.number);
        seen.insert(layout);
        for (const Expectation& e : expectations) {
            if (e.layout == layout) {
                EXPECT_TRUE(e.holds(MakeUpOf(stage))) << stage.number << ": " << e.what;
            }
        }
        // The stages of a group are one kind but not one map.
        if (stage.number % 5 != 1 && stage.number < kStageCount) {
            // The stage before number n lies at index n - 2. Stages 1, 6, 11 and so on open a
            // group, and the last stage has a layout of its own, so neither is compared with its
            // forerunner.
            const Stage& before = DesignedStages()[stage.number - 2];
            EXPECT_EQ(LayoutOfStage(before.number), layout);
            EXPECT_NE(before.towers, stage.towers) << stage.number;
        }
    }
    // Ten groups and the last stage can give eleven layouts at most, so two groups sharing one
    // would leave the set smaller.
    EXPECT_EQ(seen.size(), 11u);
}

} // namespace
} // namespace velkan::tables
