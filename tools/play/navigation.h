// Where the player can stand on the battle map, and how far each standing point is by the
// shortest walk. Standing points are the tile corners (32 map px apart), the points stage
// objects are placed on; a point is blocked when the player's box there overlaps a tower,
// wall or blocker the way the tower push tests it, or lies outside the map's clamp.
#pragma once

#include <array>
#include <cstdint>

#include "game/state.h"

namespace velkan::play {

inline constexpr int kNoWalk = -1;

struct WalkMap {
    int width = 0; // points on a side (the map's tiles)
    int height = 0;
    std::array<std::uint8_t, kMapSize * kMapSize> blocked{};
    // Steps of the shortest walk from the origin, kNoWalk where none leads.
    std::array<std::int32_t, kMapSize * kMapSize> steps{};
    int originX = 0;
    int originY = 0;

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    int Index(int x, int y) const { return y * kMapSize + x; }
    bool IsBlocked(int x, int y) const { return !Inside(x, y) || blocked[Index(x, y)] != 0; }
    int StepsTo(int x, int y) const { return Inside(x, y) ? steps[Index(x, y)] : kNoWalk; }
};

// The nearest standing point of a map position.
int PointOf(float mapPixels);

// Marks the blocked points of the current battle (towers alive in the visited records).
void MarkBlocked(WalkMap& map);
// The walk distances from (x, y) over the free points; a blocked origin is walked from too
// (the player may stand pressed against a tower).
void MeasureWalks(WalkMap& map, int x, int y);
// Of the points around (x, y) within `reach` points, the one with the shortest walk, or
// false when none has a walk.
bool NearestWalkable(const WalkMap& map, int x, int y, int reach, int* outX, int* outY);
// The walk left at the end of a course of `count` map positions (xs, ys), as steps on `map`:
// the steps of its last point with a walk before it first runs into a blocked point, so a
// course pressed into a wall counts the walk from where the wall stops it, never the straight
// line through it. Blocked points at the course's start (the player pressed against a tower)
// are passed over; a course without a free point takes the walk of the free point next to its
// start that is nearest to the start.
// kNoWalk when none of these has a walk.
int StepsAlongCourse(const WalkMap& map, const float* xs, const float* ys, int count);
// The next point of a shortest walk from the origin to (x, y), looking up to `lookAhead`
// steps back from the origin's side: the point the player heads for. False without a walk.
bool NextWaypoint(const WalkMap& map, int x, int y, int lookAhead, int* outX, int* outY);

} // namespace velkan::play
