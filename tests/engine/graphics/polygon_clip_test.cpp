#include "graphics/polygon_clip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

SpriteVertex V(float x, float y, D3DCOLOR colour = 0xFF000000, float u = 0) {
    SpriteVertex v{};
    v.x = x;
    v.y = y;
    v.z = 0.5f;
    v.rhw = 1;
    v.colour = colour;
    for (SpriteTexCoord& t : v.tex)
        t = {u, u * 2};
    return v;
}

bool Inside(const SpriteVertex& v, const RECT& r) {
    return v.x >= r.left && v.x <= r.right && v.y >= r.top && v.y <= r.bottom;
}

TEST(ClipPolygonToRectTest, ClipsQuadsAgainstTheRectangleIntoFans) {
    const RECT r{10, 10, 100, 100};
    struct Case {
        const char* name;
        std::vector<SpriteVertex> quad;
        int triangles;
    };
    const Case cases[] = {
        {"inside", {V(20, 20), V(80, 20), V(80, 80), V(20, 80)}, 2},
        {"on the left edge (x = left is inside)", {V(10, 20), V(80, 20), V(80, 80), V(10, 80)}, 2},
        {"over one corner", {V(0, 0), V(50, 0), V(50, 50), V(0, 50)}, 2},
        {"over a corner, tilted", {V(5, 20), V(20, 5), V(40, 20), V(20, 40)}, 4},
        {"over two opposite edges", {V(0, 20), V(120, 20), V(120, 80), V(0, 80)}, 2},
        {"around the whole rectangle", {V(0, 0), V(120, 0), V(120, 120), V(0, 120)}, 2},
        {"diamond over all four edges", {V(55, -20), V(130, 55), V(55, 130), V(-20, 55)}, 6},
        {"outside", {V(200, 20), V(280, 20), V(280, 80), V(200, 80)}, 0},
        {"triangle inside", {V(20, 20), V(80, 20), V(50, 80)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteVertex out[3 * kClipMaxTriangles];
        const int n = ClipPolygonToRect(c.quad.data(), out, &r, int(c.quad.size()));
        ASSERT_EQ(n, c.triangles);
        for (int i = 0; i < 3 * n; ++i)
            EXPECT_TRUE(Inside(out[i], r)) << i;
        if (n > 0) {
            // A fan: every triangle starts at the first vertex.
            for (int t = 1; t < n; ++t)
                EXPECT_EQ(std::memcmp(&out[0], &out[3 * t], sizeof(SpriteVertex)), 0);
        }
    }
    // Inside: the two triangles are made of the input vertices themselves.
    const SpriteVertex quad[4] = {V(20, 20), V(80, 20), V(80, 80), V(20, 80)};
    SpriteVertex out[3 * kClipMaxTriangles];
    ASSERT_EQ(ClipPolygonToRect(quad, out, &r, 4), 2);
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(std::memcmp(&out[i], &quad[order[i]], sizeof(SpriteVertex)), 0);
}

TEST(ClipPolygonToRectTest, InterpolatesLinearlyAndTruncatesColourChannels) {
    // An edge from x 0 to x 20 cut at the left edge x 10: the midpoint.
    const RECT r{10, 0, 100, 100};
    const SpriteVertex quad[4] = {V(0, 10, 0xFF00FF00, 0), V(20, 10, 0x00FF00FF, 1),
                                  V(20, 50, 0x00FF00FF, 1), V(0, 50, 0xFF00FF00, 0)};
    SpriteVertex out[3 * kClipMaxTriangles];
    ASSERT_EQ(ClipPolygonToRect(quad, out, &r, 4), 2);
    // The first clipped vertex is the crossing on the top edge, from vertex 3 to vertex 0
    // wrapping (or from 0 to 1): find the one at (10, 10).
    const SpriteVertex* mid = nullptr;
    for (const SpriteVertex& v : out) {
        if (v.x == 10 && v.y == 10) mid = &v;
    }
    ASSERT_NE(mid, nullptr);
    // 0xFF -> 0x00 and 0x00 -> 0xFF at t = 0.5 both give 127.5, truncated to 0x7F.
    EXPECT_EQ(mid->colour, 0x7F7F7F7Fu);
    EXPECT_FLOAT_EQ(mid->tex[0].u, 0.5f);
    EXPECT_FLOAT_EQ(mid->tex[3].v, 1.0f);
    EXPECT_FLOAT_EQ(mid->z, 0.5f);
    EXPECT_FLOAT_EQ(mid->rhw, 1.0f);
}

TEST(ClipPolygonToRectTest, RefusesCountsItCannotHold) {
    const RECT r{0, 0, 100, 100};
    const SpriteVertex many[6] = {V(1, 1), V(2, 1), V(3, 2), V(3, 3), V(2, 4), V(1, 3)};
    SpriteVertex out[3 * kClipMaxTriangles];
    EXPECT_EQ(ClipPolygonToRect(many, out, &r, 5), 0);
    EXPECT_EQ(ClipPolygonToRect(many, out, &r, 6), 0);
    EXPECT_EQ(ClipPolygonToRect(many, out, &r, 2), 0);
    EXPECT_EQ(ClipPolygonToRect(many, out, &r, -1), 0);
    // A twisted quad (a bow tie) over the edges stays within the output buffer.
    const SpriteVertex bow[4] = {V(-50, -50), V(150, 150), V(150, -50), V(-50, 150)};
    const int n = ClipPolygonToRect(bow, out, &r, 4);
    EXPECT_LE(n, kClipMaxTriangles);
}

} // namespace
