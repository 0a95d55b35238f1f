// The walk a look-ahead course has left to its target when the course runs into a wall: a wall
// stands between the player and the target, with a way round at its lower end.
#include <gtest/gtest.h>

#include <vector>

#include "play/navigation.h"

namespace {

using velkan::play::kNoWalk;
using velkan::play::MeasureWalks;
using velkan::play::StepsAlongCourse;
using velkan::play::WalkMap;

struct Point {
    float x, y; // in points (32 map px)
};

// 12 x 12 points; column 6 blocked from row 0 to row 8 (the way round is rows 9-11); the walks
// measured from the target at (9, 2).
WalkMap WallBetween() {
    WalkMap map;
    map.width = 12;
    map.height = 12;
    for (int y = 0; y <= 8; ++y)
        map.blocked[map.Index(6, y)] = 1;
    MeasureWalks(map, 9, 2);
    return map;
}

int Course(const WalkMap& map, const std::vector<Point>& points) {
    std::vector<float> xs;
    std::vector<float> ys;
    for (const Point& p : points) {
        xs.push_back(32.0f * p.x);
        ys.push_back(32.0f * p.y);
    }
    return StepsAlongCourse(map, xs.data(), ys.data(), static_cast<int>(points.size()));
}

TEST(StepsAlongCourseTest, ACourseIntoTheWallKeepsTheWalkRoundIt) {
    const WalkMap map = WallBetween();
    const int atWall = map.StepsTo(5, 2); // the last free point before the wall
    ASSERT_GT(atWall, 10);                // the long way round
    struct Case {
        const char* name;
        std::vector<Point> course;
        int expected;
    } cases[] = {
        {"free course", {{3, 2}, {3, 3}, {3, 4}}, map.StepsTo(3, 4)},
        {"ends in the wall", {{3, 2}, {4, 2}, {5, 2}, {6, 2}, {6, 2}}, atWall},
        {"passes through the wall", {{4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}, atWall},
        {"starts pressed against the wall", {{6, 2}, {5, 2}, {4, 2}}, map.StepsTo(4, 2)},
        // Standing just left of a blocked point: the walk from the left side of the wall.
        {"wholly in the wall", {{5.7f, 2}, {6, 2.3f}}, map.StepsTo(5, 2)},
        {"wholly in the wall, right side", {{6.3f, 2}, {6, 2.3f}}, map.StepsTo(7, 2)},
        {"nothing", {}, kNoWalk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Course(map, c.course), c.expected) << c.name;

    // Heading for the way round now leaves less to walk than pressing into the wall.
    EXPECT_LT(Course(map, {{3, 2}, {3, 3}, {3, 4}, {3, 5}}),
              Course(map, {{3, 2}, {4, 2}, {5, 2}, {6, 2}}));
}

TEST(StepsAlongCourseTest, NoWalkWhereTheTargetCannotBeReached) {
    WalkMap map;
    map.width = 12;
    map.height = 12;
    for (int y = 0; y < 12; ++y)
        map.blocked[map.Index(6, y)] = 1;
    MeasureWalks(map, 9, 2);
    EXPECT_EQ(Course(map, {{3, 2}, {4, 2}, {5, 2}, {6, 2}}), kNoWalk);
    EXPECT_EQ(Course(map, {{5.7f, 2}, {6, 3}, {6, 4}}), kNoWalk);
}

} // namespace
