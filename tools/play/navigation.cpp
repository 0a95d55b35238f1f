/*
 * Builds a grid of standing points and measures walks over it for steering the player. MarkBlocked
 * fills the blocked points from the current battle, MeasureWalks then floods step counts out from
 * one origin, and the remaining functions only read those counts. The map must therefore be marked
 * again when towers change, and measured again after that or when the origin moves.
 */
#include "play/navigation.h"

#include <algorithm>
#include <cmath>

#include "game/battle/spawn.h"
#include "game/battle/towers.h"

namespace velkan::play {
namespace {

constexpr float kTilePixels = 32;
// Movers are held this far inside the map's low and high edges (map pixels).
constexpr float kLowMargin = 400;
constexpr float kHighMargin = 432;

// The eight probes of the tower push about the player's position.
constexpr float kProbes[8][2] = {{6, 16}, {-6, 16}, {6, -16}, {-6, -16},
                                 {12, 8}, {12, -8}, {-12, 8}, {-12, -8}};

// The straight steps stand before the diagonal ones, so a search that takes the first match
// prefers them.
constexpr int kNeighbours[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                   {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// Blocks the points where at least one probe falls inside the tower's box, extended on each side
// by its own amounts. The comparison is strict, so a probe exactly on the edge does not block.
void MarkTower(WalkMap& map, const BattleObject& tower) {
    const TowerClass towerClass = ClassOfTower(tower.id);
    if (towerClass == TowerClass::kNone) return;
    const float s = towerClass == TowerClass::kTower ? 32.0f : 16.0f;
    const TowerExtension e = ExtensionOf(tower.id);
    const float left = tower.x - s - static_cast<float>(e.xm);
    const float top = tower.y - s - static_cast<float>(e.ym);
    const float right = tower.x + s + static_cast<float>(e.xp);
    const float bottom = tower.y + s + static_cast<float>(e.yp);
    // 12 and 16 are the largest probe offsets in x and y, so no point outside this window can
    // touch the box. For a plain tower at x 640 the box spans 608 to 672, the window is points 18
    // to 22, and the probes block 19 to 21.
    const int x0 = std::max(0, static_cast<int>(std::floor((left - 12) / kTilePixels)));
    const int x1 = std::min(map.width - 1, static_cast<int>(std::ceil((right + 12) / kTilePixels)));
    const int y0 = std::max(0, static_cast<int>(std::floor((top - 16) / kTilePixels)));
    const int y1 =
        std::min(map.height - 1, static_cast<int>(std::ceil((bottom + 16) / kTilePixels)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = kTilePixels * static_cast<float>(x);
            const float py = kTilePixels * static_cast<float>(y);
            for (const auto& probe : kProbes) {
                const float qx = px + probe[0];
                const float qy = py + probe[1];
                if (left < qx && qx < right && top < qy && qy < bottom) {
                    map.blocked[map.Index(x, y)] = 1;
                    break;
                }
            }
        }
    }
}

} // namespace

// Rounds to the nearest tile corner: 47 px gives point 1, 48 px gives point 2. The result may lie
// outside the map, which WalkMap's checks handle.
int PointOf(float mapPixels) {
    return static_cast<int>(std::lround(mapPixels / kTilePixels));
}

// Starts from a cleared grid, blocks the border, then adds each living tower. The sizes are
// clamped so that indexes stay inside the arrays.
void MarkBlocked(WalkMap& map) {
    map.width = std::clamp(game.mapWidth, 0, kMapSize);
    map.height = std::clamp(game.mapHeight, 0, kMapSize);
    map.blocked.fill(0);
    // On a map 50 tiles wide the limit is 1600 - 432 = 1168, so points 13 (416 px) to 36 (1152 px)
    // stay free in x.
    const float highX = kTilePixels * static_cast<float>(game.mapWidth) - kHighMargin;
    const float highY = kTilePixels * static_cast<float>(game.mapHeight) - kHighMargin;
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const float px = kTilePixels * static_cast<float>(x);
            const float py = kTilePixels * static_cast<float>(y);
            if (px < kLowMargin || py < kLowMargin || px > highX || py > highY) {
                map.blocked[map.Index(x, y)] = 1;
            }
        }
    }
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        const BattleObject& object = game.objects[i];
        if (object.alive == 1 && object.type == kObjectTower) MarkTower(map, object);
    }
}

// Breadth-first search in which a diagonal step costs the same as a straight one, so the first
// count a point gets is its smallest. An origin outside the map leaves each point without a walk.
void MeasureWalks(WalkMap& map, int x, int y) {
    map.steps.fill(kNoWalk);
    map.originX = x;
    map.originY = y;
    if (!map.Inside(x, y)) return;
    // A point is queued only when it gets its count, so at most once, and one slot per grid cell
    // is enough. The buffer is shared between calls, so two threads must not measure at the same
    // time.
    static std::array<std::int32_t, kMapSize * kMapSize> queue;
    int head = 0;
    int tail = 0;
    map.steps[map.Index(x, y)] = 0;
    queue[tail++] = map.Index(x, y);
    while (head < tail) {
        const int at = queue[head++];
        const int ax = at % kMapSize;
        const int ay = at / kMapSize;
        const int next = map.steps[at] + 1;
        for (const auto& n : kNeighbours) {
            const int bx = ax + n[0];
            const int by = ay + n[1];
            // IsBlocked must come first: it is also true outside the map, where the index would
            // not be valid.
            if (map.IsBlocked(bx, by) || map.steps[map.Index(bx, by)] != kNoWalk) continue;
            // A diagonal step needs both of its sides free (no cutting a tower's corner).
            if (n[0] != 0 && n[1] != 0 &&
                (map.IsBlocked(ax + n[0], ay) || map.IsBlocked(ax, ay + n[1]))) {
                continue;
            }
            map.steps[map.Index(bx, by)] = next;
            queue[tail++] = map.Index(bx, by);
        }
    }
}

// Compares walks from the origin, not distances to (x, y). Equal walks keep the point met first,
// the one with the lowest y, then the lowest x. The outputs are not written when the result is
// false.
bool NearestWalkable(const WalkMap& map, int x, int y, int reach, int* outX, int* outY) {
    int best = kNoWalk;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const int steps = map.StepsTo(x + dx, y + dy);
            if (steps == kNoWalk || (best != kNoWalk && steps >= best)) continue;
            best = steps;
            *outX = x + dx;
            *outY = y + dy;
        }
    }
    return best != kNoWalk;
}

int StepsAlongCourse(const WalkMap& map, const float* xs, const float* ys, int count) {
    int steps = kNoWalk;
    bool free = false;
    for (int t = 0; t < count; ++t) {
        const int x = PointOf(xs[t]);
        const int y = PointOf(ys[t]);
        if (map.IsBlocked(x, y)) {
            // Leading blocked points are skipped, but the first one after a free point ends the
            // course. Points that are blocked, 5 steps, 4 steps, blocked, 1 step give 4.
            if (free) break;
            continue;
        }
        free = true;
        const int here = map.StepsTo(x, y);
        // A free point without a walk leaves the earlier count standing.
        if (here != kNoWalk) steps = here;
    }
    // The count check also guards the reads of xs[0] and ys[0] below.
    if (free || count <= 0) return steps;
    // The player stands on free ground even where its nearest point is blocked: the free point
    // next to it nearest to where it stands is on its side of the wall.
    const int x0 = PointOf(xs[0]);
    const int y0 = PointOf(ys[0]);
    float nearest = -1;
    for (const auto& n : kNeighbours) {
        const int x = x0 + n[0];
        const int y = y0 + n[1];
        if (map.IsBlocked(x, y)) continue;
        const float d = std::hypot(kTilePixels * static_cast<float>(x) - xs[0],
                                   kTilePixels * static_cast<float>(y) - ys[0]);
        if (nearest < 0 || d < nearest) {
            // The nearest free neighbour decides even if it has no walk, so the result can still
            // be kNoWalk.
            steps = map.StepsTo(x, y);
            nearest = d;
        }
    }
    return steps;
}

// Goes back from the goal towards the origin, one step count at a time. With a goal 9 steps away
// and a lookAhead of 3 it makes 6 moves and returns a point 3 steps from the origin; a goal within
// lookAhead is returned itself.
bool NextWaypoint(const WalkMap& map, int x, int y, int lookAhead, int* outX, int* outY) {
    int steps = map.StepsTo(x, y);
    if (steps == kNoWalk) return false;
    while (steps > lookAhead) {
        bool moved = false;
        for (const auto& n : kNeighbours) {
            if (map.StepsTo(x + n[0], y + n[1]) == steps - 1) {
                x += n[0];
                y += n[1];
                steps -= 1;
                moved = true;
                break;
            }
        }
        if (!moved) return false;
    }
    *outX = x;
    *outY = y;
    return true;
}

} // namespace velkan::play
