// The designed stages: the same every time, every one sound, and a progression that rises.
#include "tables/stage_generator.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "tables/data_build.h"
#include "tables/data_check.h"

namespace velkan::tables {
namespace {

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
        const int count = group == 9 ? 4 : 5;
        for (int i = 0; i < count; ++i) {
            const Stage& stage = DesignedStages()[group * 5 + i];
            area += stage.width * stage.height;
            int highest = 0;
            for (const int value : stage.enemies) {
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
            if (value > 1) kinds.insert(value - value % 10);
        }
    }
    EXPECT_EQ(kinds.size(), 26u);
    EXPECT_EQ(kinds.count(50000), 0u);
}

} // namespace
} // namespace velkan::tables
