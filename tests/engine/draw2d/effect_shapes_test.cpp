// The 2D effect shapes: each routine's one draw call (type, count, vertices), the geometry
// of circles, stars, rings and ellipses, the pseudo-3D shapes, the clamps that keep the
// vertex stores whole and the walks finite, and the shapes on the screen in every blend
// mode, Sub included.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "draw2d/effect_shapes.h"
#include "engine/graphics/texture_fixture.h"
#include "frame/app_settings.h"
#include "frame/message_loop.h"
#include "graphics/effect_blend.h"
#include "support/golden_picture.h"

namespace {

using graphics_test::InChild;
using texture_test::BackBufferPicture;
using texture_test::BackBufferPixel;
using texture_test::Started;

// One recorded DrawPrimitiveUP of effect vertices.
struct Drawn {
    std::uint64_t type = 0;
    std::uint64_t primitives = 0;
    std::vector<EffectVertex> v;
};

std::vector<Drawn> Draws(const d3d8_testing::CallRecorder& recorder) {
    std::vector<Drawn> draws;
    for (const auto& call : recorder.CallsNamed("DrawPrimitiveUP")) {
        Drawn d{call.args[0], call.args[1], {}};
        d.v.resize(call.data.size() / sizeof(EffectVertex));
        std::memcpy(d.v.data(), call.data.data(), d.v.size() * sizeof(EffectVertex));
        draws.push_back(d);
    }
    return draws;
}

// The draws of one routine call, with the primitives it added to the count.
std::vector<Drawn> Record(const std::function<std::uint32_t()>& routine,
                          std::uint32_t* added = nullptr) {
    d3d8_testing::CallRecorder recorder;
    const std::uint32_t before = AddPrimitiveCount(0);
    const std::uint32_t total = routine();
    EXPECT_EQ(total, AddPrimitiveCount(0)); // the routine returns the new total
    if (added != nullptr) *added = total - before;
    return Draws(recorder);
}

float Distance(const EffectVertex& v, float cx, float cy) {
    return std::hypot(v.x - cx, v.y - cy);
}

constexpr D3DCOLOR kColour = 0xC0804020;

TEST(EffectShapesTest, EachRoutineMakesOneDrawOfItsShape) {
    InChild([] {
        Started started;
        const RECT r{2, 3, 12, 9};
        const D3DCOLOR four[4] = {1, 2, 3, 4};
        std::vector<float> xs(100), ys(100), ws(100, 3.0f);
        std::vector<int> angles(100, 0);
        std::vector<D3DCOLOR> colours(100, kColour);
        for (int i = 0; i < 100; ++i) {
            xs[i] = float(i);
            ys[i] = 10.0f;
        }
        struct Case {
            const char* name;
            std::function<std::uint32_t()> routine;
            std::uint64_t type; // 0: no draw at all
            std::uint64_t primitives;
            std::size_t vertices;
        };
        const Case cases[] = {
            {"gradient rect", [&] { return DrawGradientRect(&r, four); }, 6, 2, 4},
            {"line", [] { return DrawLine(1, 2, 3, 4, kColour); }, 3, 1, 2},
            {"box", [&] { return DrawBox(&r, kColour); }, 3, 4, 5},
            {"fill box", [&] { return FillBox(&r, kColour); }, 6, 2, 4},
            {"point", [] { return DrawPoint(5, 6, kColour); }, 1, 1, 1},
            {"triangle", [] { return DrawTriangle(20, 20, 8, 0, kColour); }, 3, 3, 4},
            {"fill triangle", [] { return FillTriangle(20, 20, 8, 0, kColour); }, 6, 1, 3},
            {"circle 8", [] { return DrawCircle(20, 20, 8, 8, kColour); }, 3, 8, 9},
            {"circle 64", [] { return DrawCircle(20, 20, 8, 64, kColour); }, 3, 64, 65},
            {"circle 200", [] { return DrawCircle(20, 20, 8, 200, kColour); }, 3, 64, 65},
            {"circle 0", [] { return DrawCircle(20, 20, 8, 0, kColour); }, 0, 0, 0},
            {"circle -3", [] { return DrawCircle(20, 20, 8, -3, kColour); }, 0, 0, 0},
            {"star 5", [] { return DrawStar(20, 20, 8, 0.5f, 5, kColour); }, 0, 0, 0},
            {"star 6", [] { return DrawStar(20, 20, 8, 0.5f, 6, kColour); }, 3, 6, 7},
            {"star 100", [] { return DrawStar(20, 20, 8, 0.5f, 100, kColour); }, 3, 64, 65},
            {"star -2", [] { return DrawStar(20, 20, 8, 0.5f, -2, kColour); }, 0, 0, 0},
            {"fill circle 8", [] { return FillCircle(20, 20, 8, 8, kColour); }, 6, 8, 10},
            {"fill circle 48", [] { return FillCircle(20, 20, 8, 48, kColour); }, 6, 48, 50},
            {"fill circle 200", [] { return FillCircle(20, 20, 8, 200, kColour); }, 6, 48, 50},
            {"fill circle 0", [] { return FillCircle(20, 20, 8, 0, kColour); }, 0, 0, 0},
            {"fill star 7", [] { return FillStar(20, 20, 8, 0.5f, 7, kColour); }, 0, 0, 0},
            {"fill star 6", [] { return FillStar(20, 20, 8, 0.5f, 6, kColour); }, 6, 6, 8},
            {"fill star 60", [] { return FillStar(20, 20, 8, 0.5f, 60, kColour); }, 6, 48, 50},
            {"fill star 5", [] { return FillStar5(20, 20, 8, kColour); }, 6, 10, 12},
            {"ring", [] { return DrawRing(20, 20, 8, 0.5f, kColour); }, 5, 48, 50},
            {"ring 3D", [] { return DrawRing3D(20, 20, 8, 0.5f, 0.3f, 0.2f, 0.1f, kColour); }, 5,
             48, 50},
            {"triangle 3D", [] { return DrawTriangle3D(20, 20, 8, 0, 0, 0, kColour, 1); }, 6, 1, 3},
            {"ribbon 10 by 3",
             [&] {
                 return DrawColorRibbon(10, 3, xs.data(), ys.data(), ws.data(), angles.data(),
                                        colours.data());
             },
             5, 6, 8},
            {"ribbon 100 by 1",
             [&] {
                 return DrawColorRibbon(100, 1, xs.data(), ys.data(), ws.data(), angles.data(),
                                        colours.data());
             },
             5, 62, 64},
            {"ribbon of one sample",
             [&] {
                 return DrawColorRibbon(10, 10, xs.data(), ys.data(), ws.data(), angles.data(),
                                        colours.data());
             },
             0, 0, 0},
            {"ribbon step 0",
             [&] {
                 return DrawColorRibbon(10, 0, xs.data(), ys.data(), ws.data(), angles.data(),
                                        colours.data());
             },
             0, 0, 0},
            {"ribbon of none",
             [&] {
                 return DrawColorRibbon(0, 1, xs.data(), ys.data(), ws.data(), angles.data(),
                                        colours.data());
             },
             0, 0, 0},
        };
        for (const Case& c : cases) {
            std::uint32_t added = 0;
            const std::vector<Drawn> draws = Record(c.routine, &added);
            if (c.type == 0) {
                EXPECT_TRUE(draws.empty()) << c.name;
                EXPECT_EQ(added, 0u) << c.name;
                continue;
            }
            ASSERT_EQ(draws.size(), 1u) << c.name;
            EXPECT_EQ(draws[0].type, c.type) << c.name;
            EXPECT_EQ(draws[0].primitives, c.primitives) << c.name;
            EXPECT_EQ(added, c.primitives) << c.name;
            ASSERT_EQ(draws[0].v.size(), c.vertices) << c.name;
            for (const EffectVertex& v : draws[0].v) {
                EXPECT_EQ(v.z, 0.0f) << c.name;
                EXPECT_EQ(v.rhw, 1.0f) << c.name;
            }
        }
    });
}

TEST(EffectShapesTest, RectanglesBoxesAndTriangles) {
    InChild([] {
        Started started;
        const RECT r{2, 3, 12, 9};
        const D3DCOLOR four[4] = {1, 2, 3, 4};
        const auto gradient = Record([&] { return DrawGradientRect(&r, four); })[0].v;
        const float corners[4][2] = {{2, 3}, {12, 3}, {12, 9}, {2, 9}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(gradient[i].x, corners[i][0]);
            EXPECT_EQ(gradient[i].y, corners[i][1]);
            EXPECT_EQ(gradient[i].colour, four[i]);
        }
        const auto fill = Record([&] { return FillBox(&r, kColour); })[0].v;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(fill[i].x, corners[i][0] - 0.5f);
            EXPECT_EQ(fill[i].y, corners[i][1] - 0.5f);
        }
        const auto box = Record([&] { return DrawBox(&r, kColour); })[0].v;
        EXPECT_EQ(box[4].x, box[0].x);
        EXPECT_EQ(box[4].y, box[0].y);

        // Corners at 0, 120 and 240 degrees with y upward: the second above the centre.
        const auto triangle = Record([] { return DrawTriangle(20, 20, 8, 0, kColour); })[0].v;
        EXPECT_NEAR(triangle[0].x, 28.0f, 1e-4f);
        EXPECT_NEAR(triangle[0].y, 20.0f, 1e-4f);
        EXPECT_NEAR(triangle[1].x, 16.0f, 1e-3f);
        EXPECT_NEAR(triangle[1].y, 20.0f - 8 * std::sqrt(3.0f) / 2, 1e-3f);
        EXPECT_GT(triangle[2].y, 20.0f);
        EXPECT_EQ(triangle[3].x, triangle[0].x);
    });
}

// Circles at i * 65536 / n on (cx + r cos, cy + r sin), closing on the first point; stars
// alternate their radii; the filled forms fan from the centre and repeat point 1.
TEST(EffectShapesTest, CirclesAndStars) {
    InChild([] {
        Started started;
        const auto circle = Record([] { return DrawCircle(20, 20, 8, 8, kColour); })[0].v;
        EXPECT_NEAR(circle[2].x, 20.0f, 1e-4f); // a quarter turn: straight down
        EXPECT_NEAR(circle[2].y, 28.0f, 1e-4f);
        EXPECT_NEAR(circle[8].x, circle[0].x, 1e-4f);
        for (const EffectVertex& v : circle)
            EXPECT_NEAR(Distance(v, 20, 20), 8.0f, 1e-3f);

        const auto star = Record([] { return DrawStar(20, 20, 8, 0.5f, 6, kColour); })[0].v;
        for (int i = 0; i <= 6; ++i)
            EXPECT_NEAR(Distance(star[i], 20, 20), i % 2 == 0 ? 8.0f : 4.0f, 1e-3f) << i;
        EXPECT_NEAR(star[2].x, 20 + 8 * std::cos(2.0943951f), 1e-3f); // a tip at 120 degrees
        EXPECT_NEAR(star[4].y, 20 + 8 * std::sin(4.1887902f), 1e-3f); // and at 240

        const auto fan = Record([] { return FillStar(20, 20, 8, 0.25f, 6, kColour); })[0].v;
        EXPECT_EQ(fan[0].x, 20.0f);
        EXPECT_EQ(fan[0].y, 20.0f);
        EXPECT_NEAR(Distance(fan[1], 20, 20), 2.0f, 1e-3f); // odd points inside
        EXPECT_NEAR(Distance(fan[2], 20, 20), 8.0f, 1e-3f);
        EXPECT_EQ(fan[7].x, fan[1].x);
        EXPECT_EQ(fan[7].y, fan[1].y);

        const auto star5 = Record([] { return FillStar5(20, 20, 10, kColour); })[0].v;
        EXPECT_NEAR(star5[1].x, 20 + 3.9f, 1e-4f); // angle 0 on the inner radius
        EXPECT_NEAR(star5[1].y, 20.0f, 1e-4f);
        EXPECT_NEAR(star5[2].x, 20 + 10 * std::cos(0.62831853f), 1e-3f); // a tip at 36
        EXPECT_NEAR(star5[2].y, 20 + 10 * std::sin(0.62831853f), 1e-3f);
        EXPECT_EQ(star5[11].x, star5[1].x);
    });
}

// Rings: the outer edge in the colour, the inner (int(radius x ratio)) at alpha 0; ratio 0
// puts the inner edge at the centre. The 3D ring with no turn is the flat ring.
TEST(EffectShapesTest, RingsFadeInward) {
    InChild([] {
        Started started;
        const auto ring = Record([] { return DrawRing(30, 20, 10, 0.55f, kColour); })[0].v;
        for (int i = 0; i < 50; i += 2) {
            EXPECT_EQ(ring[i].colour, kColour) << i;
            EXPECT_EQ(ring[i + 1].colour, kColour & 0x00FFFFFFu) << i;
            EXPECT_NEAR(Distance(ring[i], 30, 20), 10.0f, 1e-3f) << i;
            EXPECT_NEAR(Distance(ring[i + 1], 30, 20), 5.0f, 1e-3f) << i; // 5.5 cut to 5
        }
        EXPECT_NEAR(ring[2].x, 30 + 10 * std::cos(0.26179939f), 1e-3f); // 15-degree steps
        const auto solid = Record([] { return DrawRing(30, 20, 10, 0.0f, kColour); })[0].v;
        for (int i = 1; i < 50; i += 2) {
            EXPECT_EQ(solid[i].x, 30.0f);
            EXPECT_EQ(solid[i].y, 20.0f);
        }
        const auto flat =
            Record([] { return DrawRing3D(30, 20, 10, 0.55f, 0, 0, 0, kColour); })[0].v;
        for (int i = 0; i < 50; ++i) {
            EXPECT_FLOAT_EQ(flat[i].x, ring[i].x) << i;
            EXPECT_FLOAT_EQ(flat[i].y, ring[i].y) << i;
            EXPECT_EQ(flat[i].colour, ring[i].colour) << i;
        }
        // Turned a quarter about x (pitch) the ring stands edge-on: a horizontal line.
        const auto edge =
            Record([] { return DrawRing3D(30, 20, 10, 0.5f, 0, 1.5707964f, 0, kColour); })[0].v;
        for (const EffectVertex& v : edge)
            EXPECT_NEAR(v.y, 20.0f, 1e-3f);
        // A ring of nothing still draws finite vertices.
        const auto none = Record([] { return DrawRing3D(30, 20, 0, 0.5f, 1, 1, 1, kColour); })[0].v;
        for (const EffectVertex& v : none)
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    });
}

// Shading: face-on the triangle keeps its colour, edge-on RGB is halved; alpha stays.
TEST(EffectShapesTest, Triangle3DShadesByFacing) {
    InChild([] {
        Started started;
        struct Case {
            float pitch;
            int shade;
            D3DCOLOR expected;
        };
        for (const Case c : {Case{0, 1, 0x80FF8040}, Case{1.5707964f, 1, 0x807F4020},
                             Case{1.5707964f, 0, 0x80FF8040}}) {
            const auto v = Record([&] {
                               return DrawTriangle3D(20, 20, 8, 0, c.pitch, 0, 0x80FF8040, c.shade);
                           })[0]
                               .v;
            for (const EffectVertex& vertex : v) {
                EXPECT_EQ(vertex.colour, c.expected) << c.pitch << " " << c.shade;
                EXPECT_EQ(vertex.z, 0.0f);
            }
        }
        const auto flat =
            Record([] { return DrawTriangle3D(20, 20, 8, 0, 0, 0, kColour, 0); })[0].v;
        EXPECT_NEAR(flat[0].x, 28.0f, 1e-4f); // corner 0 at angle 0, y downward
        EXPECT_NEAR(flat[1].y, 20 + 8 * std::sin(2.0943951f), 1e-3f);
        // A triangle of no size has no facing: it keeps its colour and stays finite.
        const auto dot = Record([] { return DrawTriangle3D(20, 20, 0, 1, 1, 1, kColour, 1); })[0].v;
        EXPECT_EQ(dot[0].colour, kColour);
        EXPECT_TRUE(std::isfinite(dot[0].x));
    });
}

// The ellipse walk: with a = b = 1 every point lies within a pixel of the radius, and none on
// the vertical axis. Inputs that would never end or divide by zero draw nothing.
TEST(EffectShapesTest, EllipseWalksEndAndStayOnTheCurve) {
    InChild([] {
        Started started;
        const auto points = Record([] { return DrawEllipse(32, 32, 10, 1, 1, kColour); });
        ASSERT_GT(points.size(), 10u);
        for (const Drawn& d : points) {
            EXPECT_EQ(d.type, 1u);
            ASSERT_EQ(d.v.size(), 4u);
            for (const EffectVertex& v : d.v) {
                EXPECT_NEAR(Distance(v, 32, 32), 10.0f, 1.0f);
                EXPECT_NE(v.x, 32.0f);
            }
        }
        const auto wide = Record([] { return DrawEllipse(32, 32, 20, 4, 1, kColour); });
        for (const Drawn& d : wide) {
            for (const EffectVertex& v : d.v) {
                const float x = v.x - 32, y = v.y - 32;
                EXPECT_NEAR(std::sqrt(4 * x * x + y * y), 20.0f, 1.5f);
            }
        }
        struct Bad {
            int r, a, b;
        };
        for (const Bad bad :
             {Bad{10, 0, 1}, Bad{10, 1, 0}, Bad{10, -4, 1}, Bad{10, 1, -4}, Bad{0, 1, 1},
              Bad{-5, 1, 1}, Bad{kMaxEllipseRadius + 1, 1, 1}, Bad{2147483647, 1, 1}}) {
            std::uint32_t added = 1;
            EXPECT_TRUE(
                Record([&] { return DrawEllipse(32, 32, bad.r, bad.a, bad.b, kColour); }, &added)
                    .empty());
            EXPECT_EQ(added, 0u);
            EXPECT_TRUE(
                Record([&] { return FillEllipse(32, 32, bad.r, bad.a, bad.b, kColour); }).empty());
        }
        // Large factors stay in range: a tall, thin ellipse.
        const auto thin = Record([] { return DrawEllipse(32, 32, 100, 1, 1 << 30, kColour); });
        EXPECT_FALSE(thin.empty());
    });
}

// FillEllipse: one line per row from the leftmost to the rightmost point of the walk, only
// for rows on the screen; ends beyond the screen are held just outside it.
TEST(EffectShapesTest, FillEllipseDrawsOneLinePerRow) {
    InChild([] {
        Started started(64, 48);
        const auto rows = Record([] { return FillEllipse(32, 24, 10, 1, 1, kColour); });
        ASSERT_EQ(rows.size(), 21u); // rows 14 to 34
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].type, 2u);
            ASSERT_EQ(rows[i].v.size(), 2u);
            EXPECT_EQ(rows[i].v[0].y, float(14 + i));
            EXPECT_EQ(rows[i].v[0].x + rows[i].v[1].x, 64.0f); // symmetric about 32
        }
        EXPECT_EQ(rows[10].v[0].x, 22.0f); // the middle row spans the radius
        const auto clipped = Record([] { return FillEllipse(5, 5, 20, 1, 1, kColour); });
        ASSERT_EQ(clipped.size(), 26u); // rows 0 to 25
        EXPECT_EQ(clipped[5].v[0].x, -1.0f);
        EXPECT_EQ(Record([] { return FillEllipse(32, 100, 10, 1, 1, kColour); }).size(), 0u);
        // A screen taller than the row table: rows beyond it are not filled.
        SetScreenSize(64, kEllipseRows + 904);
        const auto low =
            Record([] { return FillEllipse(32, kEllipseRows + 500, 10, 1, 1, kColour); });
        EXPECT_TRUE(low.empty());
        const auto edge =
            Record([] { return FillEllipse(32, kEllipseRows - 5, 10, 1, 1, kColour); });
        ASSERT_EQ(edge.size(), 15u);
        EXPECT_EQ(edge.back().v[0].y, float(kEllipseRows - 1));
    });
}

// The ribbon: every step-th point widened across its angle with the integer rotation.
TEST(EffectShapesTest, ColorRibbonSamplesItsPoints) {
    InChild([] {
        Started started;
        const float x[5] = {10, 20, 30, 40, 50}, y[5] = {5, 6, 7, 8, 9};
        const float w[5] = {2.9f, 0, 4, 0, 3};
        const int angle[5] = {0, 0, 16384, 0, 0};
        const D3DCOLOR colour[5] = {1, 2, 3, 4, 5};
        const auto v = Record([&] { return DrawColorRibbon(5, 2, x, y, w, angle, colour); })[0].v;
        ASSERT_EQ(v.size(), 6u);
        // Point 0: w 2 (cut), (0, 2) unturned; point 2: (0, 4) turned a quarter to (-4, 0).
        EXPECT_EQ(v[0].x, 10.0f);
        EXPECT_EQ(v[0].y, 3.0f);
        EXPECT_EQ(v[1].y, 7.0f);
        EXPECT_EQ(v[2].x, 34.0f);
        EXPECT_EQ(v[3].x, 26.0f);
        EXPECT_EQ(v[2].colour, 3u);
        EXPECT_EQ(v[5].colour, 5u);
    });
}

// White subtracted from mid-grey leaves black where the shape is and the rest unchanged;
// the other modes over the same grey.
TEST(EffectShapesTest, SubOverGreyLeavesBlack) {
    InChild([] {
        Started started(32, 32);
        struct Case {
            int mode;
            D3DCOLOR colour;
            std::uint32_t inside;
        };
        for (const Case c : {Case{3, 0xFFFFFFFF, 0x000000}, Case{3, 0xFF204080, 0x604000},
                             Case{3, 0x80FFFFFF, 0x000000}, Case{2, 0xFF204080, 0xA0C0FF},
                             Case{0, 0xFF204080, 0x204080}, Case{4, 0xFF808080, 0x404040}}) {
            ClearTarget(0xFF808080);
            ASSERT_EQ(BeginScene(), 1);
            SetupEffectBlend(c.mode);
            const RECT r{8, 8, 24, 24};
            FillBox(&r, c.colour);
            FinishEffectBlend();
            EndScene();
            EXPECT_EQ(BackBufferPixel(16, 16), c.inside) << c.mode << " " << std::hex << c.colour;
            EXPECT_EQ(BackBufferPixel(4, 4), 0x808080u) << c.mode;
            EXPECT_EQ(BackBufferPixel(28, 20), 0x808080u) << c.mode;
        }
    });
}

// Columns: blend modes 0 to 7 (3 is Sub); rows: the shapes, over light and dark bands.
TEST(EffectShapesTest, ShapesInEveryBlendModePicture) {
    InChild([] {
        constexpr int kCell = 40;
        Started started(8 * kCell, 6 * kCell);
        ClearTarget(0xFF000000);
        const D3DCOLOR bands[4] = {0xFF202020, 0xFF808080, 0xFFE0C040, 0xFF3060C0};
        for (int i = 0; i < 4; ++i) {
            const RECT band{0, i * 60, 8 * kCell, i * 60 + 60};
            ClearTargetRect(&band, bands[i]);
        }
        ASSERT_EQ(BeginScene(), 1);
        for (int mode = 0; mode < 8; ++mode) {
            const float left = float(mode * kCell), cx = left + kCell / 2.0f;
            const int l = mode * kCell;
            SetupEffectBlend(mode);
            const RECT box{l + 4, 4, l + 36, 36};
            const D3DCOLOR corners[4] = {0xFFFF0000, 0xC000FF00, 0x800000FF, 0xFFFFFFFF};
            DrawGradientRect(&box, corners);
            DrawBox(&box, 0xFFFFFF00);
            FillCircle(cx, 60, 14, 24, 0xC0FF8000);
            DrawCircle(cx, 60, 17, 32, 0xFFFFFFFF);
            FillStar5(cx, 100, 16, 0xFFFFE040);
            DrawStar(cx, 100, 18, 0.5f, 12, 0xFF40FFFF);
            DrawRing(cx, 140, 16, 0.4f, 0xFF80FF80);
            FillTriangle(cx, 140, 6, 4096, 0xFFFF00FF);
            DrawTriangle(cx, 140, 9, 4096, 0xFFFFFFFF);
            FillEllipse(l + 20, 180, 16, 1, 3, 0xA04080FF);
            DrawEllipse(l + 20, 180, 18, 1, 3, 0xFFFFFFFF);
            DrawRing3D(cx, 220, 15, 0.5f, 0.6f, 0.9f, 0.3f, 0xFFFFFFFF);
            DrawTriangle3D(cx, 220, 9, 0.4f, 0.7f, 0.0f, 0xFFFF8040, 1);
            const float xs[6] = {left + 4, left + 10, left + 16, left + 22, left + 28, left + 36};
            const float ys[6] = {236, 232, 236, 232, 236, 232};
            const float ws[6] = {2, 3, 4, 3, 2, 1};
            const int angles[6] = {0, 2048, 4096, 2048, 0, -2048};
            const D3DCOLOR colours[6] = {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00,
                                         0xFF00FFFF, 0xFF0000FF, 0xFFFF00FF};
            DrawColorRibbon(6, 1, xs, ys, ws, angles, colours);
            DrawLine(left + 2, 2, left + 38, 38, 0xFF00FFFF);
            DrawPoint(left + 38, 2, 0xFFFFFFFF);
            const RECT small{l + 30, 200, l + 38, 208};
            FillBox(&small, 0xFFFFFFFF);
            FinishEffectBlend();
        }
        EndScene();
        test_support::ExpectGoldenPicture("effect_shapes_blend_modes", BackBufferPicture());
    });
}

} // namespace
