// CPrimitive batches: creation and its log, capacity and the vertex store's limits, the
// shapes and their priority check, the sort buckets, perspective and zoom, drawing, device
// loss and reset, and the primitive module.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/draw2d/batch2d_fixture.h"
#include "frame/message_loop.h"

namespace {

using batch2d_test::BatchesStarted;
using batch2d_test::DrawnStreams;
using graphics_test::CallTexts;
using graphics_test::InChild;
using graphics_test::Profile;
using texture_test::FormatTexture;

// The vertices the batch draws (empty when it draws nothing).
std::vector<TexturedVertex> Rendered(CPrimitive* batch) {
    d3d8_testing::CallRecorder recorder;
    batch->Render();
    const auto draws = DrawnStreams(recorder);
    return draws.empty() ? std::vector<TexturedVertex>{} : draws.back();
}

// A point at (x, 8) whose colour names it.
int Point(CPrimitive* batch, float priority, D3DCOLOR colour, float x = 8) {
    const PrimitiveCorner corner{x, 8, colour, 0, 0};
    return batch->PushPoint(&corner, priority);
}

std::vector<D3DCOLOR> Colours(const std::vector<TexturedVertex>& vertices, int stride = 1) {
    std::vector<D3DCOLOR> colours;
    for (std::size_t i = 0; i < vertices.size(); i += std::size_t(stride))
        colours.push_back(vertices[i].colour);
    return colours;
}

TEST(PrimitiveTest, CreatorsMakeTheirKindAndLogIt) {
    InChild([] {
        BatchesStarted started;
        struct Case {
            CPrimitive* (*create)(std::uint32_t, std::uint32_t);
            int vertices;
            std::uint32_t blend;
            const char* blendName;
        };
        const Case cases[] = {
            {CreatePointPrimitive, 1, 0, "None Blend / "},
            {CreateLinePrimitive, 2, 3, "Sub Blend / "},
            {CreateTrianglePrimitive, 3, 6, "Bright Blend / "},
            {CreatePolygonPrimitive, 3, 8, ""},
        };
        for (const Case& c : cases) {
            const std::size_t logged = started.LogText().size();
            d3d8_testing::CallRecorder recorder;
            CPrimitive* batch = c.create(100, c.blend);
            EXPECT_EQ(batch->GetVerticesPerPrimitive(), c.vertices);
            EXPECT_EQ(batch->GetMaxCount(), 100u);
            const unsigned bytes = 100u * unsigned(c.vertices) * 28;
            EXPECT_EQ(CallTexts(recorder, {"CreateVertexBuffer"}),
                      (std::vector<std::string>{"CreateVertexBuffer(" + std::to_string(bytes) +
                                                ",520,324,0)"}));
            char expected[256];
            std::snprintf(
                expected, sizeof(expected),
                "○ CreatePrimitive  / ID [0x%08X] / %sMaxPolygon 100 / MaxVertex %u / "
                "%u KByteUse / Complete!\n",
                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(batch)), c.blendName,
                100u * c.vertices,
                static_cast<unsigned>((100u * c.vertices * 116 + sizeof(CPrimitive)) / 1024));
            EXPECT_EQ(started.LogText().substr(logged), expected);
            batch->Release();
        }
        EXPECT_EQ(GetPrimitiveList()->GetCount(), 0);
        EXPECT_NE(started.LogText().find("● ReleasePrimitive  / ID [0x"), std::string::npos);
        // A count beyond what 32-bit buffer sizes allow is cut to kMaxPrimitives.
        CPrimitive* huge = CreateTrianglePrimitive(0xFFFFFFFF, 1);
        EXPECT_EQ(huge->GetMaxCount(), kMaxPrimitives);
        huge->Release();
    });
}

// Under hardware vertex processing the vertex buffer counts as video memory until the batch
// goes; both log lines show the counter.
TEST(PrimitiveTest, HardwareVertexProcessingCountsTheVertexBuffer) {
    InChild([] {
        d3d8_testing::ScopedAdapterProfile profile(Profile([](auto& p) {
            p.caps.DevCaps |= D3DDEVCAPS_HWTRANSFORMANDLIGHT;
            p.caps.VertexShaderVersion = 0xFFFE0101;
        }));
        BatchesStarted started;
        ASSERT_EQ(IsSoftwareVertexProcessing(), 0);
        const std::int32_t before = GetVideoMemoryUsage();
        CPrimitive* batch = CreateLinePrimitive(10, 2);
        EXPECT_EQ(GetVideoMemoryUsage() - before, 10 * 2 * 28);
        const std::string log = started.LogText();
        EXPECT_NE(log.find("Add Blend / MaxPolygon 10 / MaxVertex 20 / "), std::string::npos);
        EXPECT_NE(log.find("KByteUse / Complete! [VRAM "), std::string::npos);
        batch->Release();
        EXPECT_EQ(GetVideoMemoryUsage(), before);
        EXPECT_NE(started.LogText().find("● ReleasePrimitive  / ID [0x"), std::string::npos);
        EXPECT_NE(started.LogText().find("] / [VRAM "), std::string::npos);
    });
}

// A point batch of 4 takes 4 and refuses the fifth until Clear, sorted or not. A push of
// another vertex count than the batch's (a triangle or quad into a point or line batch, a
// primitive of the wrong size) is refused and writes nothing.
TEST(PrimitiveTest, TheVertexStoreTakesOnlyWhatFits) {
    InChild([] {
        BatchesStarted started;
        for (int sorted = 0; sorted < 2; ++sorted) {
            CPrimitive* points = CreatePointPrimitive(4, 1);
            points->SetSortMode(sorted);
            for (int i = 0; i < 4; ++i)
                ASSERT_EQ(Point(points, float(i), 0xFF000000u + i), 1);
            EXPECT_EQ(Point(points, 0, 0xFF), 0);
            EXPECT_EQ(points->GetCount(), 4u);
            EXPECT_EQ(Rendered(points).size(), 4u);
            points->Clear();
            EXPECT_EQ(Point(points, 0, 0xFF), 1);
            points->Release();
        }

        const PrimitiveCorner corners[4] = {
            {0, 0, 0xA, 0, 0}, {8, 0, 0xB, 0, 0}, {8, 8, 0xC, 0, 0}, {0, 8, 0xD, 0, 0}};
        struct Case {
            CPrimitive* (*create)(std::uint32_t, std::uint32_t);
            int quad, triangle, line, point;
        };
        const Case cases[] = {
            {CreatePointPrimitive, 0, 0, 0, 1},
            {CreateLinePrimitive, 0, 0, 1, 0},
            {CreateTrianglePrimitive, 1, 1, 0, 0},
        };
        for (const Case& c : cases) {
            CPrimitive* batch = c.create(2, 1);
            const int n = batch->GetVerticesPerPrimitive();
            EXPECT_EQ(batch->PushQuad(corners, 0), c.quad) << n;
            batch->Clear();
            EXPECT_EQ(batch->PushTriangle(corners, 0), c.triangle) << n;
            EXPECT_EQ(batch->PushLine(corners, 0), c.line) << n;
            EXPECT_EQ(batch->PushPoint(corners, 0), c.point) << n;
            EXPECT_EQ(batch->GetCount(), 1u) << n;
            TexturedVertex v[3] = {};
            for (int count = 0; count <= 4; ++count)
                EXPECT_EQ(batch->PushPrimitive(v, 0, count), count == n ? 1 : 0) << n << count;
            EXPECT_EQ(batch->GetCount(), 2u) << n;
            EXPECT_EQ(batch->PushPrimitive(v, 0, n), 0) << n; // full
            EXPECT_EQ(Rendered(batch).size(), std::size_t(2 * n)) << n;
            batch->Release();
        }
        // A quad needs room for both of its triangles.
        CPrimitive* one = CreateTrianglePrimitive(1, 1);
        EXPECT_EQ(one->PushQuad(corners, 0), 0);
        EXPECT_EQ(one->GetCount(), 0u);
        one->Release();
    });
}

// The shapes take priorities from 0 up to (not including) 65536; NaN and the rest are
// refused and add nothing.
TEST(PrimitiveTest, ShapesCheckTheirPriority) {
    InChild([] {
        BatchesStarted started;
        CPrimitive* lines = CreateLinePrimitive(16, 1);
        const PrimitiveCorner ends[2] = {{0, 0, 0xFFFFFFFF, 0, 0}, {8, 8, 0xFFFFFFFF, 0, 0}};
        struct Case {
            float priority;
            int result;
        };
        const Case cases[] = {{-1.0f, 0},
                              {-0.001f, 0},
                              {65536.0f, 0},
                              {std::numeric_limits<float>::quiet_NaN(), 0},
                              {std::numeric_limits<float>::infinity(), 0},
                              {0.0f, 1},
                              {65535.0f, 1},
                              {65535.9f, 1}};
        std::uint32_t taken = 0;
        for (const Case& c : cases) {
            EXPECT_EQ(lines->PushLine(ends, c.priority), c.result) << c.priority;
            taken += std::uint32_t(c.result);
            EXPECT_EQ(lines->GetCount(), taken) << c.priority;
        }
        lines->Release();
    });
}

// A quad is (c0, c1, c2) and (c2, c3, c0); texture coordinates are texels over the
// texture's size; z = priority / 65536, rhw 1; positions as given.
TEST(PrimitiveTest, QuadsAreTwoTrianglesWithScaledCoordinates) {
    InChild([] {
        BatchesStarted started;
        auto* texture = new FormatTexture(D3DFMT_A8R8G8B8, 32, 16, true);
        CPrimitive* batch = CreateTrianglePrimitive(4, 1);
        batch->SetTexture(texture);
        const PrimitiveCorner corners[4] = {
            {1, 2, 0xA, 0, 0}, {11, 2, 0xB, 32, 0}, {11, 12, 0xC, 32, 16}, {1, 12, 0xD, 8, 4}};
        ASSERT_EQ(batch->PushQuad(corners, 16384), 1);
        const auto v = Rendered(batch);
        ASSERT_EQ(v.size(), 6u);
        const int order[6] = {0, 1, 2, 2, 3, 0};
        for (int i = 0; i < 6; ++i) {
            const PrimitiveCorner& c = corners[order[i]];
            EXPECT_EQ(v[i].x, c.x) << i;
            EXPECT_EQ(v[i].y, c.y) << i;
            EXPECT_EQ(v[i].z, 0.25f) << i;
            EXPECT_EQ(v[i].rhw, 1.0f) << i;
            EXPECT_EQ(v[i].colour, c.colour) << i;
            EXPECT_FLOAT_EQ(v[i].u, c.u / 32) << i;
            EXPECT_FLOAT_EQ(v[i].v, c.v / 16) << i;
        }
        // Null and invalid textures are ignored: the batch keeps its texture.
        auto* invalid = new CTexture;
        batch->SetTexture(invalid);
        batch->SetTexture(nullptr);
        EXPECT_EQ(batch->GetTexture(), texture);
        EXPECT_EQ(texture->GetRefCount(), 2);
        batch->SetTexture(texture);
        EXPECT_EQ(texture->GetRefCount(), 2);
        batch->Release();
        EXPECT_EQ(texture->GetRefCount(), 1);
        invalid->Release();
    });
}

// Sorted: back (65535) to front (0), within a priority the first pushed, then the newest.
// Clear empties the buckets, so records reused after it are never reached twice or in a
// loop; a sorted batch is kept like an unsorted one and draws the same again.
TEST(PrimitiveTest, SortModeDrawsBucketsBackToFrontAndKeepsThem) {
    InChild([] {
        BatchesStarted started;
        d3d8_testing::SetDiscardFill(true);
        CPrimitive* batch = CreatePointPrimitive(16, 1);
        batch->SetSortMode(1);
        enum : D3DCOLOR { A = 0xA, B = 0xB, C = 0xC, D = 0xD, E = 0xE };
        Point(batch, 50, A);
        Point(batch, 50, B);
        Point(batch, 50, C);
        Point(batch, 100, D);
        Point(batch, 50.7f, E);
        const std::vector<D3DCOLOR> expected{D, A, E, C, B};
        EXPECT_EQ(Colours(Rendered(batch)), expected);
        EXPECT_EQ(Colours(Rendered(batch)), expected);
        // Through the unchecked push, a priority beyond the range sorts to its end.
        TexturedVertex v{8, 8, 0, 1, 0xF, 0, 0};
        EXPECT_EQ(batch->PushPrimitive(&v, 1e9f, 1), 1);
        v.colour = 0x10;
        EXPECT_EQ(batch->PushPrimitive(&v, std::numeric_limits<float>::quiet_NaN(), 1), 1);
        EXPECT_EQ(Colours(Rendered(batch)), (std::vector<D3DCOLOR>{0xF, D, A, E, C, B, 0x10}));

        batch->Clear();
        Point(batch, 50, C); // the record that headed bucket 50
        Point(batch, 50, D);
        EXPECT_EQ(Colours(Rendered(batch)), (std::vector<D3DCOLOR>{C, D}));
        batch->SetSortMode(1); // a mode switch discards the batch too
        EXPECT_EQ(batch->GetCount(), 0u);
        Point(batch, 7, E);
        EXPECT_EQ(Colours(Rendered(batch)), (std::vector<D3DCOLOR>{E}));

        // Unsorted: push order, twice.
        batch->SetSortMode(0);
        Point(batch, 100, A);
        Point(batch, 200, B);
        EXPECT_EQ(Colours(Rendered(batch)), (std::vector<D3DCOLOR>{A, B}));
        EXPECT_EQ(Colours(Rendered(batch)), (std::vector<D3DCOLOR>{A, B}));
        batch->Release();
        d3d8_testing::SetDiscardFill(false);
    });
}

// Perspective pulls a vertex at distance d to 65536 / (65536 + (p - z0) k) x d, then zoom
// scales about its centre; an eye-side priority is held short of the division by zero.
TEST(PrimitiveTest, PerspectiveThenZoom) {
    InChild([] {
        BatchesStarted started;
        CPrimitive* batch = CreatePointPrimitive(4, 1);
        struct Case {
            bool perspective;
            float z0, k, priority;
            bool zoom;
            float x; // of the point pushed at x 40 (centres at 32)
        };
        const Case cases[] = {
            {false, 0, 0, 500, false, 40.0f},
            {true, 0, 1, 0, false, 40.0f},
            {true, 0, 1, 32768, false, 32 + 8 * 65536.0f / (65536 + 32768)},
            {true, 100, 0.5f, 300, false, 32 + 8 * (65536.0f / (65536 + 100))},
            {false, 0, 0, 300, true, 32 + 8 * 2.0f},
            {true, 100, 0.5f, 300, true, 32 + 2 * 8 * (65536.0f / (65536 + 100))},
        };
        for (const Case& c : cases) {
            batch->Clear();
            if (c.perspective) {
                batch->SetPerspective(32, 32, c.z0, c.k);
            } else {
                batch->ClearPerspective();
            }
            if (c.zoom) {
                batch->SetZoom(32, 32, 2.0f);
            } else {
                batch->ClearZoom();
            }
            const PrimitiveCorner corner{40, 32, 0xFFFFFFFF, 0, 0};
            ASSERT_EQ(batch->PushPoint(&corner, c.priority), 1);
            const auto v = Rendered(batch);
            ASSERT_EQ(v.size(), 1u);
            EXPECT_FLOAT_EQ(v[0].x, c.x) << c.priority;
            EXPECT_FLOAT_EQ(v[0].y, 32.0f) << c.priority;
        }
        batch->ClearZoom();
        batch->SetPerspective(32, 32, 70000, 1);
        batch->Clear();
        const PrimitiveCorner corner{40, 32, 0xFFFFFFFF, 0, 0};
        ASSERT_EQ(batch->PushPoint(&corner, 0), 1);
        const auto v = Rendered(batch);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_TRUE(std::isfinite(v[0].x));
        EXPECT_GT(v[0].x, 32.0f);
        batch->Release();
    });
}

// Render: the format, the texture, the blend, the stream and one draw of the batch's
// primitive type, counted; Sub inside the effect pass; an empty batch or one without a
// vertex buffer touches nothing.
TEST(PrimitiveTest, RenderCallsAndWhatSkipsThem) {
    InChild([] {
        BatchesStarted started;
        CPrimitive* lines = CreateLinePrimitive(4, 1);
        {
            d3d8_testing::CallRecorder recorder;
            lines->Render();
            EXPECT_TRUE(recorder.Calls().empty());
        }
        const PrimitiveCorner ends[2] = {{0, 0, 0xFFFFFFFF, 0, 0}, {8, 8, 0xFFFFFFFF, 0, 0}};
        lines->PushLine(ends, 0);
        lines->PushLine(ends, 0);
        SetTexture(nullptr, 0);
        SetBlendType(0);
        {
            d3d8_testing::CallRecorder recorder;
            const std::uint32_t before = AddPrimitiveCount(0);
            lines->Render();
            EXPECT_EQ(AddPrimitiveCount(0) - before, 2u);
            EXPECT_EQ(CallTexts(recorder, {"Lock", "SetVertexShader", "SetTexture",
                                           "SetRenderState", "SetStreamSource", "DrawPrimitive"}),
                      (std::vector<std::string>{"SetVertexShader(324)", "SetRenderState(19,5)",
                                                "SetRenderState(20,6)", "SetStreamSource(0,1,28)",
                                                "DrawPrimitive(2,0,2)"}));
        }
        CPrimitive* sub = CreateTrianglePrimitive(4, 3);
        const PrimitiveCorner corners[3] = {
            {0, 0, 0xFFFFFFFF, 0, 0}, {8, 0, 0xFFFFFFFF, 0, 0}, {0, 8, 0xFFFFFFFF, 0, 0}};
        sub->PushTriangle(corners, 0);
        {
            d3d8_testing::CallRecorder recorder;
            sub->Render();
            EXPECT_EQ(CallTexts(recorder, {"SetVertexShader", "SetStreamSource", "DrawPrimitive",
                                           "DrawPrimitiveUP"}),
                      (std::vector<std::string>{"SetVertexShader(68)", "DrawPrimitiveUP(6,2,1,20)",
                                                "SetVertexShader(324)", "SetStreamSource(0,1,28)",
                                                "DrawPrimitive(4,0,1)", "SetVertexShader(68)",
                                                "DrawPrimitiveUP(6,2,1,20)"}));
        }
        lines->ReleaseVertexBuffer();
        EXPECT_EQ(lines->Flush(2), D3DERR_INVALIDCALL);
        {
            d3d8_testing::CallRecorder recorder;
            lines->Render();
            EXPECT_TRUE(recorder.Calls().empty());
        }
        EXPECT_EQ(lines->CreateVertexBuffer(), D3D_OK);
        EXPECT_EQ(lines->Flush(3), D3DERR_INVALIDCALL); // not this batch's kind
        EXPECT_EQ(Rendered(lines).size(), 4u);

        // The clipping rectangle is kept, and (as stated) not applied.
        const RECT clip{0, 0, 2, 2};
        lines->SetClipRect(&clip);
        EXPECT_EQ(lines->IsClipping(), 1);
        EXPECT_EQ(lines->GetClipRect().right, 2);
        EXPECT_EQ(Rendered(lines).size(), 4u);
        lines->SetClipRect(nullptr);
        EXPECT_EQ(lines->IsClipping(), 0);
        lines->Release();
        sub->Release();
    });
}

// Around a device reset the batches give up their vertex buffers and get new ones; a kept
// batch, sorted or not, then draws the same picture as before the loss.
TEST(PrimitiveTest, AKeptBatchDrawsTheSameAfterAReset) {
    InChild([] {
        BatchesStarted started(32, 32);
        d3d8_testing::SetDiscardFill(true);
        for (int sorted = 0; sorted < 2; ++sorted) {
            CPrimitive* batch = CreateTrianglePrimitive(4, 1);
            batch->SetSortMode(sorted);
            const PrimitiveCorner a[4] = {{2, 2, 0xFFFF0000, 0, 0},
                                          {26, 2, 0xFF00FF00, 0, 0},
                                          {26, 20, 0xFF0000FF, 0, 0},
                                          {2, 20, 0xFFFFFFFF, 0, 0}};
            const PrimitiveCorner b[3] = {
                {10, 12, 0x80FFFF00, 0, 0}, {30, 12, 0x80FFFF00, 0, 0}, {10, 30, 0x80FFFF00, 0, 0}};
            ASSERT_EQ(batch->PushQuad(a, 10), 1);
            ASSERT_EQ(batch->PushTriangle(b, 5), 1);
            auto draw = [&] {
                ClearTarget(0xFF202020);
                EXPECT_EQ(BeginScene(), 1);
                batch->Render();
                EndScene();
                return texture_test::BackBufferPicture();
            };
            const test_support::RgbPicture before = draw();
            RestoreDevice(1);
            EXPECT_NE(batch->GetVertexBuffer(), nullptr);
            EXPECT_EQ(batch->GetCount(), 3u);
            const test_support::RgbPicture after = draw();
            EXPECT_EQ(before.rgb, after.rgb) << "sorted " << sorted;
            EXPECT_NE(before.rgb[(4 * 32 + 4) * 3], 0x20); // the quad was drawn
            batch->Release();
        }
        d3d8_testing::SetDiscardFill(false);
    });
}

TEST(PrimitiveTest, ModuleListsWalksAndReleasesItsBatches) {
    InChild([] {
        BatchesStarted started;
        CPrimitive* first = CreatePointPrimitive(2, 1);
        CPrimitive* second = CreatePointPrimitive(2, 1);
        EXPECT_EQ(GetPrimitiveList()->GetTop(), second);
        Point(first, 0, 0xFFFFFFFF);
        Point(second, 0, 0xFFFFFFFF);
        {
            d3d8_testing::CallRecorder recorder;
            RenderAllPrimitives();
            EXPECT_EQ(graphics_test::CountCalls(recorder, "DrawPrimitive"), 2);
        }
        PrimitiveOnLostDevice();
        EXPECT_EQ(first->GetVertexBuffer(), nullptr);
        EXPECT_EQ(first->GetCount(), 1u);
        PrimitiveOnResetDevice();
        EXPECT_NE(second->GetVertexBuffer(), nullptr);
        DestroyPrimitive();
        EXPECT_EQ(GetPrimitiveList()->GetCount(), 0);
        const std::string log = started.LogText();
        EXPECT_NE(
            log.find("\n============================================== Initialize Primitive\n"),
            std::string::npos);
        EXPECT_NE(log.find("\n============================================== Destroy Primitive\n"),
                  std::string::npos);
    });
}

} // namespace
