// CSprite's quads and ribbons: the forms' corners, colours and texture coordinates, the
// priority range, the turned and 3D-rotated quads, ribbons, and full batches.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/draw2d/sprite_fixture.h"

namespace {

using graphics_test::InChild;
using sprite_test::RenderedVertices;
using sprite_test::SpriteStarted;
using texture_test::FormatTexture;

constexpr D3DCOLOR kCorners[4] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};

struct Expected {
    float x, y, u, v;
    D3DCOLOR colour;
};

// The six vertices of one quad: (c0, c1, c2), (c2, c3, c0).
void ExpectQuad(const std::vector<SpriteVertex>& v, const Expected c[4], const char* name) {
    ASSERT_EQ(v.size(), 6u) << name;
    const int order[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i) {
        const Expected& e = c[order[i]];
        EXPECT_FLOAT_EQ(v[i].x, e.x) << name << " vertex " << i;
        EXPECT_FLOAT_EQ(v[i].y, e.y) << name << " vertex " << i;
        EXPECT_FLOAT_EQ(v[i].tex[0].u, e.u) << name << " vertex " << i;
        EXPECT_FLOAT_EQ(v[i].tex[0].v, e.v) << name << " vertex " << i;
        EXPECT_EQ(v[i].colour, e.colour) << name << " vertex " << i;
        EXPECT_FLOAT_EQ(v[i].rhw, 1.0f) << name;
    }
}

struct QuadStarted {
    SpriteStarted started;
    FormatTexture* texture = new FormatTexture(D3DFMT_A8R8G8B8, 256, 256, true);
    CSprite* sprite = CreateSprite(8, 1, 1, nullptr);
    QuadStarted() { sprite->SetTexture(texture, 0); }
    ~QuadStarted() { sprite->Release(); }
    std::vector<SpriteVertex> Drawn() {
        std::vector<SpriteVertex> v = RenderedVertices(sprite);
        sprite->Clear();
        return v;
    }
};

// Destination (10, 20)-(42, 52), source (0, 0)-(32, 32) of a 256 x 256 texture, texel offset
// 0.5: the forms with the offset reach u from 0.5/256 to 31.5/256, the one-colour DrawQuad
// forms from 0 to 32/256; positions carry the screen offset.
TEST(SpriteQuadTest, FormTable) {
    InChild([] {
        QuadStarted q;
        ASSERT_EQ(GetTexelOffset(), 0.5f);
        const RECT dst{10, 20, 42, 52}, src{0, 0, 32, 32};
        const CFloatRect fdst(10, 20, 42, 52), fsrc(0, 0, 32, 32);
        const POINT points[4] = {{10, 20}, {42, 20}, {42, 52}, {10, 52}};
        const CFloatPoint fpoints[4] = {{10, 20}, {42, 20}, {42, 52}, {10, 52}};
        const float in0 = 0.5f / 256, in1 = 31.5f / 256, out1 = 32.0f / 256;
        struct Case {
            const char* name;
            int (*draw)(CSprite*, const RECT&, const RECT&, const CFloatRect&, const CFloatRect&,
                        const POINT*, const CFloatPoint*);
            bool fourColours;
            bool offset;
        };
        const Case cases[] = {
            {"float four",
             [](CSprite* s, auto&, auto&, auto& d, auto& r, auto, auto) {
                 return s->DrawQuad(&d, 0, &r, kCorners, 1);
             },
             true, true},
            {"float one",
             [](CSprite* s, auto&, auto&, auto& d, auto& r, auto, auto) {
                 return s->DrawQuad(&d, 0, &r, D3DCOLOR{0xFF00FF00}, 1);
             },
             false, false},
            {"RECT four",
             [](CSprite* s, auto& d, auto& r, auto&, auto&, auto, auto) {
                 return s->DrawQuad(&d, 0, &r, kCorners, 1);
             },
             true, true},
            {"RECT one",
             [](CSprite* s, auto& d, auto& r, auto&, auto&, auto, auto) {
                 return s->DrawQuad(&d, 0, &r, D3DCOLOR{0xFF00FF00}, 1);
             },
             false, false},
            {"rotate float four",
             [](CSprite* s, auto&, auto&, auto& d, auto& r, auto, auto) {
                 return s->DrawQuadRotate(&d, 0, &r, kCorners, 0, 3.0f, 4.0f, 1);
             },
             true, true},
            {"rotate float one",
             [](CSprite* s, auto&, auto&, auto& d, auto& r, auto, auto) {
                 return s->DrawQuadRotate(&d, 0, &r, D3DCOLOR{0xFF00FF00}, 0, 3.0f, 4.0f, 1);
             },
             false, true},
            {"rotate RECT four",
             [](CSprite* s, auto& d, auto& r, auto&, auto&, auto, auto) {
                 return s->DrawQuadRotate(&d, 0, &r, kCorners, 0, 3, 4, 1);
             },
             true, true},
            {"rotate RECT one",
             [](CSprite* s, auto& d, auto& r, auto&, auto&, auto, auto) {
                 return s->DrawQuadRotate(&d, 0, &r, D3DCOLOR{0xFF00FF00}, 0, 3, 4, 1);
             },
             false, true},
            {"3D float four",
             [](CSprite* s, auto&, auto&, auto& d, auto& r, auto, auto) {
                 return s->DrawQuadRotate3D(&d, 0, &r, kCorners, 0, 0, 0, 1);
             },
             true, true},
            {"3D float one",
             [](CSprite* s, auto&, auto&, auto& d, auto& r, auto, auto) {
                 return s->DrawQuadRotate3D(&d, 0, &r, D3DCOLOR{0xFF00FF00}, 0, 0, 0, 1);
             },
             false, true},
            {"3D RECT four",
             [](CSprite* s, auto& d, auto& r, auto&, auto&, auto, auto) {
                 return s->DrawQuadRotate3D(&d, 0, &r, kCorners, 0, 0, 0, 1);
             },
             true, true},
            {"3D RECT one",
             [](CSprite* s, auto& d, auto& r, auto&, auto&, auto, auto) {
                 return s->DrawQuadRotate3D(&d, 0, &r, D3DCOLOR{0xFF00FF00}, 0, 0, 0, 1);
             },
             false, true},
            {"free float four",
             [](CSprite* s, auto&, auto&, auto&, auto& r, auto, auto p) {
                 return s->DrawQuadFree(p, 0, &r, kCorners, 1);
             },
             true, true},
            {"free float one",
             [](CSprite* s, auto&, auto&, auto&, auto& r, auto, auto p) {
                 return s->DrawQuadFree(p, 0, &r, D3DCOLOR{0xFF00FF00}, 1);
             },
             false, true},
            {"free POINT four",
             [](CSprite* s, auto&, auto& r, auto&, auto&, auto p, auto) {
                 return s->DrawQuadFree(p, 0, &r, kCorners, 1);
             },
             true, true},
            {"free POINT one",
             [](CSprite* s, auto&, auto& r, auto&, auto&, auto p, auto) {
                 return s->DrawQuadFree(p, 0, &r, D3DCOLOR{0xFF00FF00}, 1);
             },
             false, true},
        };
        for (const Case& c : cases) {
            ASSERT_EQ(c.draw(q.sprite, dst, src, fdst, fsrc, points, fpoints), 1) << c.name;
            const float u0 = c.offset ? in0 : 0.0f, u1 = c.offset ? in1 : out1;
            auto colour = [&](int i) { return c.fourColours ? kCorners[i] : 0xFF00FF00; };
            const Expected corners[4] = {{9.5f, 19.5f, u0, u0, colour(0)},
                                         {41.5f, 19.5f, u1, u0, colour(1)},
                                         {41.5f, 51.5f, u1, u1, colour(2)},
                                         {9.5f, 51.5f, u0, u1, colour(3)}};
            ExpectQuad(q.Drawn(), corners, c.name);
        }
    });
}

// Priorities 0 to 65535.0 are drawn at z = priority / 65536; others push nothing.
TEST(SpriteQuadTest, PriorityRange) {
    InChild([] {
        QuadStarted q;
        const RECT dst{0, 0, 4, 4}, src{0, 0, 4, 4};
        struct Case {
            float priority;
            int result;
        };
        for (const Case c : {Case{0.0f, 1}, Case{65535.0f, 1}, Case{65535.5f, 0}, Case{-0.001f, 0},
                             Case{std::nanf(""), 0}, Case{1024.0f, 1}}) {
            EXPECT_EQ(q.sprite->DrawQuad(&dst, c.priority, &src, kCorners, 1), c.result)
                << c.priority;
            const CFloatPoint points[2] = {{0, 0}, {4, 4}};
            const float widths[2] = {1, 1};
            const int angles[2] = {0, 0};
            const D3DCOLOR colours[2] = {0, 0};
            const CFloatRect source(0, 0, 4, 4);
            EXPECT_EQ(q.sprite->DrawRibbon(points, c.priority, widths, angles, colours, &source, 2),
                      c.result)
                << c.priority;
            const auto v = q.Drawn();
            ASSERT_EQ(v.size(), c.result != 0 ? 12u : 0u) << c.priority;
            for (const SpriteVertex& vertex : v)
                EXPECT_FLOAT_EQ(vertex.z, c.priority / 65536.0f);
        }
    });
}

// A quarter turn about the centre stands a wide quad up: its top-left corner moves to the
// top-right, clockwise on the screen. The integer form adds the pivot in integers.
TEST(SpriteQuadTest, RotateTurnsClockwiseAboutThePivot) {
    InChild([] {
        QuadStarted q;
        const RECT dst{0, 0, 40, 20}, src{0, 0, 40, 20};
        ASSERT_EQ(q.sprite->DrawQuadRotate(&dst, 0, &src, kCorners, 16384, 20, 10, 1), 1);
        const CFloatRect fdst(0, 0, 40, 20), fsrc(0, 0, 40, 20);
        ASSERT_EQ(q.sprite->DrawQuadRotate(&fdst, 0, &fsrc, kCorners, 16384, 20.0f, 10.0f, 1), 1);
        const auto v = q.Drawn();
        ASSERT_EQ(v.size(), 12u);
        const float expected[4][2] = {{30, -10}, {30, 30}, {10, 30}, {10, -10}};
        const int corner[6] = {0, 1, 2, 2, 3, 0};
        for (int i = 0; i < 12; ++i) {
            EXPECT_NEAR(v[i].x, expected[corner[i % 6]][0] - 0.5f, 1e-4f) << i;
            EXPECT_NEAR(v[i].y, expected[corner[i % 6]][1] - 0.5f, 1e-4f) << i;
        }
    });
}

// DrawQuadRotate3D: no angle keeps the rectangle (integer halves for RECT); angleZ alone
// turns it the other way from DrawQuadRotate; a tilt foreshortens it with rhw = D / z; a
// quad of no size pushes nothing; a reversed one is seen mirrored, from in front.
TEST(SpriteQuadTest, Rotate3DProjection) {
    InChild([] {
        QuadStarted q;
        const RECT src{0, 0, 8, 8};
        const RECT odd{0, 0, 41, 21};
        ASSERT_EQ(q.sprite->DrawQuadRotate3D(&odd, 0, &src, kCorners, 0, 0, 0, 1), 1);
        auto v = q.Drawn();
        ASSERT_EQ(v.size(), 6u);
        EXPECT_FLOAT_EQ(v[0].x, -0.5f);
        EXPECT_FLOAT_EQ(v[1].x, 39.5f); // half width 20: the odd column is dropped
        EXPECT_FLOAT_EQ(v[2].y, 19.5f);
        for (const SpriteVertex& vertex : v)
            EXPECT_FLOAT_EQ(vertex.rhw, 1.0f);

        const RECT square{0, 0, 40, 40};
        ASSERT_EQ(q.sprite->DrawQuadRotate3D(&square, 0, &src, kCorners, 0, 0, 16384, 1), 1);
        v = q.Drawn();
        ASSERT_EQ(v.size(), 6u);
        EXPECT_NEAR(v[0].x, -0.5f, 1e-3f); // top-left to bottom-left: counter-clockwise
        EXPECT_NEAR(v[0].y, 39.5f, 1e-3f);
        ASSERT_EQ(q.sprite->DrawQuadRotate(&square, 0, &src, kCorners, 16384, 20, 20, 1), 1);
        v = q.Drawn();
        EXPECT_NEAR(v[0].x, 39.5f, 1e-3f); // top-left to top-right: clockwise
        EXPECT_NEAR(v[0].y, -0.5f, 1e-3f);

        // A quarter tilt about y away from the viewer: the near edge grows, the far one
        // shrinks, and rhw follows the depth.
        ASSERT_EQ(q.sprite->DrawQuadRotate3D(&square, 0, &src, kCorners, 4096, 0, 0, 1), 1);
        v = q.Drawn();
        ASSERT_EQ(v.size(), 6u);
        const float leftHeight = v[4].y - v[0].y, rightHeight = v[2].y - v[1].y;
        EXPECT_NE(leftHeight, rightHeight);
        EXPECT_NE(v[0].rhw, v[1].rhw);
        EXPECT_GT(v[0].rhw > v[1].rhw ? leftHeight : rightHeight, 40.0f);
        for (const SpriteVertex& vertex : v) {
            EXPECT_GT(vertex.rhw, 0.0f);
            EXPECT_NEAR(vertex.rhw, 1.0f, 0.25f);
        }

        const RECT empty{10, 10, 10, 10};
        EXPECT_EQ(q.sprite->DrawQuadRotate3D(&empty, 0, &src, kCorners, 100, 200, 300, 1), 1);
        const CFloatRect fempty(5, 5, 5, 5), fsrc(0, 0, 8, 8);
        EXPECT_EQ(q.sprite->DrawQuadRotate3D(&fempty, 0, &fsrc, kCorners, 0, 0, 0, 1), 1);
        EXPECT_EQ(q.sprite->GetCount(), 0u);

        const CFloatRect reversed(40, 40, 0, 0);
        ASSERT_EQ(q.sprite->DrawQuadRotate3D(&reversed, 0, &fsrc, kCorners, 3000, 2000, 0, 1), 1);
        v = q.Drawn();
        ASSERT_EQ(v.size(), 6u);
        for (const SpriteVertex& vertex : v) {
            EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y));
            EXPECT_GT(vertex.rhw, 0.0f);
        }
        EXPECT_GT(v[0].x, v[1].x); // c0 stays right of c1: mirrored, not turned over
    });
}

// Coordinates come from each stage's own texture and source rectangle, for the stages below
// `stages` that hold a texture; the others stay 0. Four stages send the whole vertex.
TEST(SpriteQuadTest, StagesTakeTheirOwnTexturesAndRectangles) {
    InChild([] {
        SpriteStarted started;
        auto* t64 = new FormatTexture(D3DFMT_A8R8G8B8, 64, 64, true);
        auto* t128 = new FormatTexture(D3DFMT_A8R8G8B8, 128, 32, true);
        CSprite* sprite = CreateSprite(4, 4, 1, nullptr);
        ASSERT_EQ(sprite->GetVertexFormat(), 0x444u);
        sprite->SetTexture(t64, 0);
        sprite->SetTexture(t128, 1);
        sprite->SetTexture(t64, 3);
        const RECT dst{0, 0, 8, 8};
        const RECT src[4] = {{0, 0, 8, 8}, {16, 8, 32, 16}, {1, 1, 2, 2}, {4, 4, 12, 12}};
        ASSERT_EQ(sprite->DrawQuad(&dst, 0, src, kCorners, 3), 1);
        ASSERT_EQ(sprite->DrawQuad(&dst, 0, src, kCorners, 4), 1);
        const auto v = RenderedVertices(sprite);
        ASSERT_EQ(v.size(), 12u);
        // Vertex 2 is c2: right and bottom edges.
        EXPECT_FLOAT_EQ(v[2].tex[0].u, 7.5f / 64);
        EXPECT_FLOAT_EQ(v[2].tex[1].u, 31.5f / 128);
        EXPECT_FLOAT_EQ(v[2].tex[1].v, 15.5f / 32);
        EXPECT_FLOAT_EQ(v[2].tex[2].u, 0.0f); // no texture on stage 2
        EXPECT_FLOAT_EQ(v[2].tex[3].u, 0.0f); // stage 3 is not below `stages` (3)
        EXPECT_FLOAT_EQ(v[8].tex[3].u, 11.5f / 64);
        EXPECT_FLOAT_EQ(v[8].tex[3].v, 11.5f / 64);
        sprite->Release();
    });
}

// Ribbons: each segment between two points is two triangles (L_i, R_i, L_i+1) and
// (L_i+1, R_i+1, R_i), the edges at -/+ (0, w) turned by the point's angle, v spread along
// the points, u from the left to the right edge of the source.
TEST(SpriteQuadTest, RibbonsWidenTheirPoints) {
    InChild([] {
        QuadStarted q;
        const CFloatPoint one[1] = {{10, 10}};
        const float widths[3] = {2, 4, 6};
        const int angles[3] = {0, 16384, 0};
        const D3DCOLOR colours[3] = {0xFF000001, 0xFF000002, 0xFF000003};
        const CFloatRect source(0, 0, 32, 64);
        EXPECT_EQ(q.sprite->DrawRibbon(one, 0, widths, angles, colours, &source, 1), 1);
        EXPECT_EQ(q.sprite->GetCount(), 0u);

        const float xs[3] = {10, 20, 30}, ys[3] = {10, 10, 10};
        const RECT isource{0, 0, 32, 64};
        ASSERT_EQ(q.sprite->DrawRibbon(xs, ys, 0, widths, angles, colours, &isource, 3), 1);
        const auto v = q.Drawn();
        ASSERT_EQ(v.size(), 12u);
        // Point 0: w 2 at angle 0, so L = (10, 8) and R = (10, 12); point 1: w 4 turned a
        // quarter, (-4, 0): L = (24, 10), R = (16, 10).
        const Expected l0{9.5f, 7.5f, 0.5f / 256, 0.5f / 256, 0xFF000001};
        const Expected r0{9.5f, 11.5f, 31.5f / 256, 0.5f / 256, 0xFF000001};
        const float vMid = (63.5f / 256 - 0.5f / 256) * 1 / 2 + 0.5f / 256;
        const Expected l1{23.5f, 9.5f, 0.5f / 256, vMid, 0xFF000002};
        const Expected r1{15.5f, 9.5f, 31.5f / 256, vMid, 0xFF000002};
        const Expected first[6] = {l0, r0, l1, l1, r1, r0};
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(v[i].x, first[i].x, 1e-4f) << i;
            EXPECT_NEAR(v[i].y, first[i].y, 1e-4f) << i;
            EXPECT_FLOAT_EQ(v[i].tex[0].u, first[i].u) << i;
            EXPECT_FLOAT_EQ(v[i].tex[0].v, first[i].v) << i;
            EXPECT_EQ(v[i].colour, first[i].colour) << i;
        }
        EXPECT_FLOAT_EQ(v[8].tex[0].v, 63.5f / 256); // the last point at the bottom edge
    });
}

// A full batch is reported: a quad that does not fit whole is refused whole (0), and a
// ribbon keeps the segments that fitted and reports the rest.
TEST(SpriteQuadTest, FullBatchesReportRefusedQuadsAndSegments) {
    InChild([] {
        SpriteStarted started;
        CSprite* sprite = CreateSprite(2, 0, 1, nullptr); // 4 triangles
        const RECT dst{0, 0, 4, 4};
        EXPECT_EQ(sprite->DrawQuad(&dst, 0, nullptr, kCorners, 0), 1);
        SpriteVertex v[3];
        sprite_test::Triangle(v, 0, 0, 0xFFFFFFFF);
        ASSERT_EQ(sprite->PushTriangle(v, 0), 1); // one slot left
        EXPECT_EQ(sprite->DrawQuad(&dst, 0, nullptr, kCorners, 0), 0);
        EXPECT_EQ(sprite->GetCount(), 3u); // not half a quad
        sprite->Clear();

        const float xs[4] = {0, 10, 20, 30}, ys[4] = {0, 0, 0, 0};
        const float widths[4] = {2, 2, 2, 2};
        const int angles[4] = {0, 0, 0, 0};
        const D3DCOLOR colours[4] = {0, 0, 0, 0};
        EXPECT_EQ(sprite->DrawRibbon(xs, ys, 0, widths, angles, colours, nullptr, 4), 0);
        EXPECT_EQ(sprite->GetCount(), 4u); // the first two segments

        // With clipping, a quad partly clipped away is no refusal.
        sprite->Clear();
        const RECT clip{0, 0, 100, 100};
        sprite->SetClipRect(&clip);
        const CFloatPoint outside[4] = {{-50, -50}, {-40, -50}, {-40, -40}, {-50, -40}};
        EXPECT_EQ(sprite->DrawQuadFree(outside, 0, nullptr, D3DCOLOR{0xFFFFFFFF}, 0), 1);
        EXPECT_EQ(sprite->GetCount(), 0u);
        sprite->Release();
    });
}

} // namespace
