// CSprite batches: creation and its log, capacity, the sort buckets, clipping, perspective
// and zoom, the upload and draw calls, device loss and reset, and the sprite module.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/draw2d/sprite_fixture.h"
#include "frame/message_loop.h"

namespace {

using graphics_test::CallTexts;
using graphics_test::InChild;
using graphics_test::Profile;
using sprite_test::RenderedVertices;
using sprite_test::SpriteStarted;
using sprite_test::Triangle;
using texture_test::BackBufferPicture;
using texture_test::FormatTexture;

// Pushes a triangle of `colour` at (x, y) and returns PushTriangle's result.
int Push(CSprite* sprite, float priority, D3DCOLOR colour, float x = 8, float y = 8) {
    SpriteVertex v[3];
    Triangle(v, x, y, colour);
    return sprite->PushTriangle(v, priority);
}

constexpr D3DCOLOR kWhiteCorners[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};

// The colour of each drawn triangle, in drawing order.
std::vector<D3DCOLOR> TriangleColours(const std::vector<SpriteVertex>& vertices) {
    std::vector<D3DCOLOR> colours;
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3)
        colours.push_back(vertices[i].colour);
    return colours;
}

TEST(SpriteTest, CreationSizesTheBatchByStagesAndLogsIt) {
    InChild([] {
        SpriteStarted started;
        struct Case {
            int stages;
            int blend;
            int stride;
            DWORD fvf;
            const char* blendName;
        };
        const Case cases[] = {
            {0, 0, 20, 0x44, "None Blend / "},
            {1, 1, 28, 0x144, "Normal Blend / "},
            {2, 2, 36, 0x244, "Add Blend / "},
            {3, 3, 44, 0x344, "Sub Blend / "},
            {4, 4, 52, 0x444, "Mul Blend / "},
            {1, 5, 28, 0x144, "OneOne Blend / "},
            {1, 6, 28, 0x144, "Bright Blend / "},
            {1, 7, 28, 0x144, "Revease Blend / "},
            {1, 9, 28, 0x144, ""},
            {7, 1, 52, 0x444, "Normal Blend / "},
        };
        for (const Case& c : cases) {
            const std::size_t logged = started.started.fixture.LogText().size();
            d3d8_testing::CallRecorder recorder;
            CSprite* sprite = CreateSprite(256, c.stages, c.blend, nullptr);
            EXPECT_EQ(sprite->GetMaxPolygon(), 512u);
            EXPECT_EQ(sprite->GetStride(), c.stride);
            EXPECT_EQ(sprite->GetVertexFormat(), c.fvf);
            EXPECT_EQ(sprite->GetBlendType(), c.blend);
            EXPECT_NE(sprite->GetVertexBuffer(), nullptr);
            EXPECT_EQ(
                CallTexts(recorder, {"CreateVertexBuffer"}),
                (std::vector<std::string>{"CreateVertexBuffer(" + std::to_string(c.stride * 1536) +
                                          ",520," + std::to_string(c.fvf) + ",0)"}));
            // Software vertex processing: no video memory counted.
            char expected[256];
            std::snprintf(
                expected, sizeof(expected),
                "○ CreateSprite  / ID [0x%08X] / %sMaxPolygon 512 / MaxVertex 1536 / "
                "%u KByteUse / Complete!\n",
                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(sprite)), c.blendName,
                static_cast<unsigned>(
                    (sizeof(CSprite) + c.stride * 1536u + 512u * sizeof(SpriteSortRecord)) / 1024));
            EXPECT_EQ(started.started.fixture.LogText().substr(logged), expected) << c.blend;
            sprite->Release();
        }
        EXPECT_EQ(GetSpriteList()->GetCount(), 0);
    });
}

// Under hardware vertex processing the vertex buffer counts as video memory until the batch
// goes; the release line shows the counter.
TEST(SpriteTest, HardwareVertexProcessingCountsTheVertexBuffer) {
    InChild([] {
        d3d8_testing::ScopedAdapterProfile profile(Profile([](auto& p) {
            p.caps.DevCaps |= D3DDEVCAPS_HWTRANSFORMANDLIGHT;
            p.caps.VertexShaderVersion = 0xFFFE0101; // hardware T&L needs vs 1.1
        }));
        SpriteStarted started;
        ASSERT_EQ(IsSoftwareVertexProcessing(), 0);
        const std::int32_t before = GetVideoMemoryUsage();
        CSprite* sprite = CreateSprite(10, 1, 2, nullptr);
        EXPECT_EQ(GetVideoMemoryUsage() - before, 28 * 60);
        const std::string log = started.started.fixture.LogText();
        EXPECT_NE(log.find("Add Blend / MaxPolygon 20 / MaxVertex 60 / "), std::string::npos);
        EXPECT_NE(log.find("KByteUse / Complete! [VRAM "), std::string::npos);
        sprite->Release();
        EXPECT_EQ(GetVideoMemoryUsage(), before);
        char released[96];
        std::snprintf(released, sizeof(released), "● ReleaseSprite  / ID [0x%08X] / [VRAM ",
                      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(sprite)));
        EXPECT_NE(started.started.fixture.LogText().find(released), std::string::npos);
    });
}

// 256 quads take 512 triangles; the 513th is refused and the count stays, sorted or not.
TEST(SpriteTest, AFullBatchRefusesFurtherTriangles) {
    InChild([] {
        SpriteStarted started;
        for (int sorted = 0; sorted < 2; ++sorted) {
            CSprite* sprite = CreateSprite(256, 0, 1, nullptr);
            sprite->SetSortMode(sorted);
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ(Push(sprite, float(i % 7), 0xFFFFFFFF), 1) << i;
            EXPECT_EQ(Push(sprite, 3, 0xFFFFFFFF), 0);
            EXPECT_EQ(sprite->GetCount(), 512u);
            EXPECT_EQ(RenderedVertices(sprite).size(), 3u * 512);
            sprite->Release();
        }
    });
}

// Sorted: back (65535) to front (0); within a priority the first pushed, then the newest.
// Priorities are truncated to their bucket; those beyond the range go to its ends.
TEST(SpriteTest, SortModeDrawsBucketsBackToFront) {
    InChild([] {
        SpriteStarted started;
        CSprite* sprite = CreateSprite(16, 0, 1, nullptr);
        sprite->SetSortMode(1);
        enum : D3DCOLOR { A = 0xA, B = 0xB, C = 0xC, D = 0xD, E = 0xE, F = 0xF, G = 0x10 };
        Push(sprite, 100, A);
        Push(sprite, 100, B);
        Push(sprite, 100, C);
        Push(sprite, 100, D);
        Push(sprite, 200, E);
        EXPECT_EQ(TriangleColours(RenderedVertices(sprite)),
                  (std::vector<D3DCOLOR>{E, A, D, C, B}));
        sprite->Clear();
        Push(sprite, 100.0f, A);
        Push(sprite, 100.9f, F); // bucket 100, behind its head
        Push(sprite, 101.0f, G);
        Push(sprite, 70000.0f, B); // held to 65535: drawn first
        Push(sprite, -5.0f, C);    // held to 0: drawn last
        EXPECT_EQ(TriangleColours(RenderedVertices(sprite)),
                  (std::vector<D3DCOLOR>{B, G, A, F, C}));
        sprite->Release();
    });
}

// Clear (also through SetSortMode) empties the buckets: records reused by later pushes are
// never reached through a stale head, so a flush neither loops nor draws old triangles.
TEST(SpriteTest, ClearEmptiesTheBucketsOfAnUnrenderedBatch) {
    InChild([] {
        SpriteStarted started;
        CSprite* sprite = CreateSprite(16, 0, 1, nullptr);
        sprite->SetSortMode(1);
        Push(sprite, 100, 0xA);
        Push(sprite, 100, 0xB);
        Push(sprite, 5, 0xC);
        sprite->Clear();
        Push(sprite, 100, 0xD); // reuses the record that was the head of bucket 100
        Push(sprite, 100, 0xE);
        EXPECT_EQ(TriangleColours(RenderedVertices(sprite)), (std::vector<D3DCOLOR>{0xD, 0xE}));
        sprite->SetSortMode(1); // a mode switch discards the batch too
        EXPECT_EQ(sprite->GetCount(), 0u);
        Push(sprite, 100, 0xF);
        EXPECT_EQ(TriangleColours(RenderedVertices(sprite)), (std::vector<D3DCOLOR>{0xF}));
        sprite->Release();
    });
}

// A rendered batch is kept, sorted or not: a second Render (even with the discarded buffer's
// contents gone) draws the same triangles, and pushes after it join the kept ones.
TEST(SpriteTest, RenderKeepsTheBatchForASecondDraw) {
    InChild([] {
        SpriteStarted started;
        d3d8_testing::SetDiscardFill(true);
        for (int sorted = 0; sorted < 2; ++sorted) {
            CSprite* sprite = CreateSprite(16, 0, 1, nullptr);
            sprite->SetSortMode(sorted);
            Push(sprite, 10, 0xA, 4, 4);
            Push(sprite, 20, 0xB, 12, 4);
            const std::vector<SpriteVertex> first = RenderedVertices(sprite);
            ASSERT_EQ(first.size(), 6u);
            const std::vector<SpriteVertex> second = RenderedVertices(sprite);
            ASSERT_EQ(second.size(), 6u);
            EXPECT_EQ(std::memcmp(first.data(), second.data(), sizeof(SpriteVertex) * 6), 0);
            Push(sprite, 15, 0xC);
            EXPECT_EQ(TriangleColours(RenderedVertices(sprite)),
                      sorted ? (std::vector<D3DCOLOR>{0xB, 0xC, 0xA})
                             : (std::vector<D3DCOLOR>{0xA, 0xB, 0xC}));
            sprite->Release();
        }
        d3d8_testing::SetDiscardFill(false);
    });
}

// With clipping on, the triangle is cut to the rectangle (after the screen offset) into a
// fan. Pieces that do not all fit: none in an unsorted batch, those that fit when sorted.
TEST(SpriteTest, ClippingCutsTrianglesToTheRectangle) {
    InChild([] {
        SpriteStarted started;
        const RECT clip{10, 10, 50, 50};
        struct Case {
            const char* name;
            float x[3], y[3];
            int result;
            unsigned triangles;
        };
        const Case cases[] = {
            {"inside", {20, 30, 20}, {20, 20, 30}, 1, 1},
            {"outside", {60, 70, 60}, {60, 60, 70}, 0, 0},
            {"over one edge", {5, 30, 30}, {30, 20, 40}, 1, 2},
            {"two vertices beyond two edges", {5, 20, 40}, {20, 5, 40}, 1, 3},
            {"a corner of the rectangle cut", {0, 100, 0}, {0, 0, 100}, 1, 3},
            {"three corners cut", {30, 75, -5}, {-5, 58, 40}, 1, 5},
            {"the rectangle's lower half", {-100, 200, 30}, {30, 30, 200}, 1, 2},
        };
        CSprite* sprite = CreateSprite(16, 0, 1, nullptr);
        sprite->SetClipRect(&clip);
        for (const Case& c : cases) {
            sprite->Clear();
            SpriteVertex v[3];
            Triangle(v, 0, 0, 0xFF00FF00);
            for (int i = 0; i < 3; ++i) {
                v[i].x = c.x[i];
                v[i].y = c.y[i];
            }
            EXPECT_EQ(sprite->PushTriangle(v, 0), c.result) << c.name;
            EXPECT_EQ(sprite->GetCount(), c.triangles) << c.name;
            for (const SpriteVertex& p : RenderedVertices(sprite)) {
                EXPECT_TRUE(p.x >= 10 && p.x <= 50 && p.y >= 10 && p.y <= 50)
                    << c.name << " " << p.x << "," << p.y;
            }
        }
        sprite->Release();

        // Three pieces, two free slots.
        for (int sorted = 0; sorted < 2; ++sorted) {
            CSprite* small = CreateSprite(2, 0, 1, nullptr);
            small->SetSortMode(sorted);
            small->SetClipRect(&clip);
            EXPECT_EQ(Push(small, 0, 0xFF, 20, 20), 1);
            EXPECT_EQ(Push(small, 0, 0xFF, 20, 20), 1);
            SpriteVertex v[3];
            Triangle(v, 0, 0, 0xFF00FF00);
            const float xs[3] = {5, 20, 40}, ys[3] = {20, 5, 40};
            for (int i = 0; i < 3; ++i) {
                v[i].x = xs[i];
                v[i].y = ys[i];
            }
            EXPECT_EQ(small->PushTriangle(v, 0), 0);
            EXPECT_EQ(small->GetCount(), sorted ? 4u : 2u);
            small->SetClipRect(nullptr); // off again: a push that fits is taken whole
            small->Clear();
            EXPECT_EQ(Push(small, 0, 0xFF, 60, 60), 1);
            small->Release();
        }
    });
}

// Perspective pulls a vertex at distance d to 65536 / (65536 + (p - z0) k) x d, then zoom
// scales about its centre, then the screen offset; an eye-side priority is held short of
// the division by zero and never mirrors.
TEST(SpriteTest, PerspectiveThenZoomThenScreenOffset) {
    InChild([] {
        SpriteStarted started;
        CSprite* sprite = CreateSprite(4, 0, 1, nullptr);
        struct Case {
            float z0, k, priority;
            bool zoom;
            float x; // of the vertex pushed at x 40 (centre 32)
        };
        const Case cases[] = {
            {0, 1, 0, false, 40.0f},
            {0, 1, 65536 - 65536 / 2, false, 32 + 8 * 65536.0f / (65536 + 32768)},
            {0, 1, 100, false, 32 + 8 * (65536.0f / (65536 + 100))},
            {0, 1, 0, true, 32 + 8 * 2.0f},
            {100, 0.5f, 300, true, 32 + 2 * 8 * (65536.0f / (65536 + 100))},
        };
        for (const Case& c : cases) {
            sprite->Clear();
            sprite->SetPerspective(32, 32, c.z0, c.k);
            if (c.zoom) {
                sprite->SetZoom(32, 32, 2.0f);
            } else {
                sprite->ClearZoom();
            }
            Push(sprite, c.priority, 0xFFFFFFFF, 40, 32);
            const auto v = RenderedVertices(sprite);
            ASSERT_EQ(v.size(), 3u);
            EXPECT_FLOAT_EQ(v[0].x, c.x - 0.5f) << c.priority;
            EXPECT_FLOAT_EQ(v[0].y, 31.5f) << c.priority;
        }
        for (const float z0 : {65536.0f, 70000.0f, 1e30f}) {
            sprite->Clear();
            sprite->ClearZoom();
            sprite->SetPerspective(32, 32, z0, 1);
            Push(sprite, 0, 0xFFFFFFFF, 40, 32);
            const auto v = RenderedVertices(sprite);
            ASSERT_EQ(v.size(), 3u);
            EXPECT_TRUE(std::isfinite(v[0].x)) << z0;
            EXPECT_GT(v[0].x, 32.0f) << z0; // the same side of the centre
        }
        sprite->ClearPerspective();
        sprite->Clear();
        Push(sprite, 500, 0xFFFFFFFF, 40, 32);
        EXPECT_FLOAT_EQ(RenderedVertices(sprite)[0].x, 39.5f);
        sprite->Release();
    });
}

// Render: the format, the stage textures, the blend, the stream and one triangle-list draw,
// counted; Sub wrapped in the effect pass; an empty batch or one without a vertex buffer
// touches nothing.
TEST(SpriteTest, RenderCallsAndWhatSkipsThem) {
    InChild([] {
        SpriteStarted started;
        auto* texture = new FormatTexture(D3DFMT_A8R8G8B8, 16, 16, true);
        CSprite* sprite = CreateSprite(4, 2, 1, nullptr);
        sprite->SetTexture(texture, 0);
        {
            d3d8_testing::CallRecorder recorder;
            sprite->Render();
            EXPECT_TRUE(recorder.Calls().empty());
        }
        Push(sprite, 0, 0xFFFFFFFF);
        Push(sprite, 0, 0xFFFFFFFF);
        SetTexture(nullptr, 0);
        SetBlendType(0);
        {
            d3d8_testing::CallRecorder recorder;
            const std::uint32_t before = AddPrimitiveCount(0);
            sprite->Render();
            EXPECT_EQ(AddPrimitiveCount(0) - before, 2u);
            EXPECT_EQ(
                CallTexts(recorder, {"Lock", "SetVertexShader", "SetTexture", "SetRenderState",
                                     "SetStreamSource", "DrawPrimitive", "DrawPrimitiveUP"}),
                (std::vector<std::string>{"SetVertexShader(580)", "SetTexture(0,1)",
                                          "SetRenderState(19,5)", "SetRenderState(20,6)",
                                          "SetStreamSource(0,1,36)", "DrawPrimitive(4,0,2)"}));
        }
        CSprite* sub = CreateSprite(4, 1, 3, nullptr);
        sub->SetTexture(texture, 0);
        Push(sub, 0, 0xFFFFFFFF);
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
        // Without a vertex buffer (lost, or never made) nothing is drawn or set.
        sprite->ReleaseVertexBuffer();
        EXPECT_EQ(sprite->Flush(), D3DERR_INVALIDCALL);
        {
            d3d8_testing::CallRecorder recorder;
            sprite->Render();
            EXPECT_TRUE(recorder.Calls().empty());
        }
        EXPECT_EQ(sprite->CreateVertexBuffer(), D3D_OK);
        EXPECT_EQ(RenderedVertices(sprite).size(), 6u);
        sprite->Release();
        sub->Release();
    });
}

// An untextured batch unbinds stage 0, so it never samples a texture another draw left.
TEST(SpriteTest, AnUntexturedBatchDrawsItsVertexColours) {
    InChild([] {
        SpriteStarted started(16, 16);
        auto* texture = new FormatTexture(D3DFMT_A8R8G8B8, 4, 4, true);
        texture->FillColor(0); // transparent black
        texture->Update();
        SetTexture(texture, 0);
        CSprite* sprite = CreateSprite(4, 0, 0, nullptr);
        ClearTarget(0xFF000000);
        ASSERT_EQ(BeginScene(), 1);
        Push(sprite, 0, 0xFF00FF00, 1, 1);
        sprite->Render();
        EndScene();
        EXPECT_EQ(texture_test::BackBufferPixel(3, 3), 0x00FF00u);
        sprite->Release();
    });
}

// A two-stage batch (format 0x244) feeds each stage its own coordinates: with stage 1
// modulating, the picture is the product of both textures.
TEST(SpriteTest, TwoStagesModulateTheirTextures) {
    InChild([] {
        SpriteStarted started(16, 16);
        auto* left = new FormatTexture(D3DFMT_A8R8G8B8, 2, 1, true);
        texture_test::SetTexels(left, {0xFFFFFFFF, 0xFF808080});
        auto* top = new FormatTexture(D3DFMT_A8R8G8B8, 1, 2, true);
        texture_test::SetTexels(top, {0xFFFF0000, 0xFF00FF00});
        CSprite* sprite = CreateSprite(1, 2, 0, nullptr);
        sprite->SetTexture(left, 0);
        sprite->SetTexture(top, 1);
        SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
        SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
        SetTextureStageState(1, D3DTSS_MINFILTER, D3DTEXF_POINT);
        SetTextureStageState(1, D3DTSS_MAGFILTER, D3DTEXF_POINT);
        const RECT dst{0, 0, 16, 16};
        const RECT src[2] = {{0, 0, 2, 1}, {0, 0, 1, 2}};
        ASSERT_EQ(sprite->DrawQuad(&dst, 0, src, kWhiteCorners, 2), 1);
        ClearTarget(0xFF000000);
        ASSERT_EQ(BeginScene(), 1);
        sprite->Render();
        EndScene();
        EXPECT_EQ(texture_test::BackBufferPixel(3, 3), 0xFF0000u);   // white x red
        EXPECT_EQ(texture_test::BackBufferPixel(12, 3), 0x800000u);  // grey x red
        EXPECT_EQ(texture_test::BackBufferPixel(12, 12), 0x008000u); // grey x green
        sprite->Release();
    });
}

// A batch made without a device has no vertex buffer: it collects, draws nothing, and a
// reset gives it one.
TEST(SpriteTest, ABatchWithoutVertexBufferDrawsNothing) {
    InChild([] {
        graphics_test::DeviceFixture fixture;
        InitializeSprite();
        CSprite* sprite = CreateSprite(4, 0, 1, nullptr);
        EXPECT_EQ(sprite->GetVertexBuffer(), nullptr);
        EXPECT_EQ(Push(sprite, 0, 0xFFFFFFFF), 1);
        sprite->Render(); // no device, no buffer: nothing happens
        EXPECT_EQ(sprite->GetCount(), 1u);
        DestroySprite();
    });
}

// Textures: each stage holds a reference to a valid texture, dropped when replaced and when
// the batch goes; an invalid texture leaves the stage empty.
TEST(SpriteTest, StageTexturesHoldReferences) {
    InChild([] {
        SpriteStarted started;
        auto* a = new FormatTexture(D3DFMT_A8R8G8B8, 8, 8, true);
        auto* b = new FormatTexture(D3DFMT_A8R8G8B8, 8, 8, true);
        auto* invalid = new CTexture;
        CSprite* sprite = CreateSprite(4, 2, 1, nullptr);
        sprite->SetTexture(a, 0);
        EXPECT_EQ(a->GetRefCount(), 2);
        sprite->SetTexture(a, 0); // the same again: still one reference held
        EXPECT_EQ(a->GetRefCount(), 2);
        sprite->SetTexture(b, 0);
        EXPECT_EQ(a->GetRefCount(), 1);
        EXPECT_EQ(sprite->GetStageTexture(0), b);
        sprite->SetTexture(invalid, 1);
        EXPECT_EQ(sprite->GetStageTexture(1), nullptr);
        EXPECT_EQ(invalid->GetRefCount(), 1);
        sprite->SetTexture(a, 4); // no such stage
        EXPECT_EQ(a->GetRefCount(), 1);
        sprite->SetTexture(a, 1);
        sprite->Release();
        EXPECT_EQ(a->GetRefCount(), 1);
        EXPECT_EQ(b->GetRefCount(), 1);
    });
}

// Around a device reset the batches give up their vertex buffers and get new ones; a kept
// batch, sorted or not, then draws the same picture as before the loss.
TEST(SpriteTest, AKeptBatchDrawsTheSameAfterAReset) {
    InChild([] {
        SpriteStarted started(32, 32);
        auto* texture = new FormatTexture(D3DFMT_A8R8G8B8, 8, 8, true);
        std::vector<std::uint32_t> texels;
        for (std::uint32_t i = 0; i < 64; ++i)
            texels.push_back(0xFF000000 | (i * 4) << 16 | (255 - i * 4));
        texture_test::SetTexels(texture, texels);
        d3d8_testing::SetDiscardFill(true);
        for (int sorted = 0; sorted < 2; ++sorted) {
            CSprite* sprite = CreateSprite(4, 1, 1, nullptr);
            sprite->SetTexture(texture, 0);
            sprite->SetSortMode(sorted);
            const RECT dst{2, 2, 26, 20}, src{0, 0, 8, 8};
            ASSERT_EQ(sprite->DrawQuad(&dst, 10, &src, 0xFFFFFFFF, 1), 1);
            const RECT dst2{10, 12, 30, 30};
            ASSERT_EQ(sprite->DrawQuad(&dst2, 5, &src, 0x80FFFFFF, 1), 1);
            auto draw = [&] {
                ClearTarget(0xFF202020);
                EXPECT_EQ(BeginScene(), 1);
                sprite->Render();
                EndScene();
                return BackBufferPicture();
            };
            const test_support::RgbPicture before = draw();
            RestoreDevice(1);
            EXPECT_EQ(started.started.fixture.LogText().find("デバイスの復旧が出来ませんでした"),
                      std::string::npos);
            EXPECT_NE(sprite->GetVertexBuffer(), nullptr);
            EXPECT_EQ(sprite->GetCount(), 4u);
            const test_support::RgbPicture after = draw();
            EXPECT_EQ(before.rgb, after.rgb) << "sorted " << sorted;
            EXPECT_GT(before.rgb[(5 * 32 + 5) * 3 + 2], 0x80); // the texture's blue was drawn
            sprite->Release();
        }
        d3d8_testing::SetDiscardFill(false);
    });
}

TEST(SpriteTest, ModuleListsWalksAndReleasesItsBatches) {
    InChild([] {
        SpriteStarted started;
        CSprite* first = CreateSprite(2, 0, 1, nullptr);
        CSprite* second = CreateSprite(2, 0, 1, nullptr);
        EXPECT_EQ(GetSpriteList()->GetTop(), second); // the newest first
        Push(first, 0, 0xFFFFFFFF);
        Push(second, 0, 0xFFFFFFFF);
        {
            d3d8_testing::CallRecorder recorder;
            RenderAllSprites();
            EXPECT_EQ(graphics_test::CountCalls(recorder, "DrawPrimitive"), 2);
        }
        SpriteOnLostDevice();
        EXPECT_EQ(first->GetVertexBuffer(), nullptr);
        EXPECT_EQ(second->GetVertexBuffer(), nullptr);
        SpriteOnResetDevice();
        EXPECT_NE(first->GetVertexBuffer(), nullptr);
        EXPECT_NE(second->GetVertexBuffer(), nullptr);
        DestroySprite();
        EXPECT_EQ(GetSpriteList()->GetCount(), 0);
        const std::string log = started.started.fixture.LogText();
        EXPECT_NE(log.find("\n============================================== Initialize Sprite\n"),
                  std::string::npos);
        EXPECT_NE(log.find("\n============================================== Destroy Sprite\n"),
                  std::string::npos);
    });
}

} // namespace
