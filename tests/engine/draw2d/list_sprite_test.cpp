// CListSprite: creation and its log, the strips' vertices, the capacity and the vertex
// store's limits, drawing, device loss and reset, and the list-sprite module.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/draw2d/batch2d_fixture.h"
#include "frame/message_loop.h"

namespace {

using batch2d_test::BatchesStarted;
using batch2d_test::DrawnStreams;
using graphics_test::CallTexts;
using graphics_test::InChild;
using texture_test::FormatTexture;

// A strip's arrays for `n` points: along x from (x0, 20) in steps of 10, half width 4,
// angle 0, priority 256, white.
struct Strip {
    std::vector<float> x, y, priority, halfWidth;
    std::vector<int> angle;
    std::vector<D3DCOLOR> colour;
    explicit Strip(int n, float x0 = 8) {
        for (int i = 0; i < n; ++i) {
            x.push_back(x0 + 10.0f * float(i));
            y.push_back(20);
            priority.push_back(256);
            halfWidth.push_back(4);
            angle.push_back(0);
            colour.push_back(0xFFFFFFFF);
        }
    }
    int AddTo(CListSprite* sprite, const RECT* source = nullptr) const {
        return sprite->AddStrip(x.data(), y.data(), priority.data(), halfWidth.data(), angle.data(),
                                colour.data(), source);
    }
};

// The vertices of every strip the object draws.
std::vector<std::vector<TexturedVertex>> RenderedStrips(CListSprite* sprite) {
    d3d8_testing::CallRecorder recorder;
    sprite->Render();
    return DrawnStreams(recorder);
}

UINT BufferLength(CListSprite* sprite) {
    D3DVERTEXBUFFER_DESC desc{};
    if (sprite->GetVertexBuffer() == nullptr || FAILED(sprite->GetVertexBuffer()->GetDesc(&desc))) {
        return 0;
    }
    return desc.Size;
}

TEST(ListSpriteTest, CreationSizesTheBufferAndLogsIt) {
    InChild([] {
        BatchesStarted started;
        struct Case {
            int strips, points, blend;
            int maxStrips, vertices;
            const char* text; // after the creation line's ID
        };
        const Case cases[] = {
            {4, 8, 1, 4, 16,
             "Normal Blend / MaxPolygon 56 / MaxVertex 64 / 1792 ByteUse / Complete!\n"},
            {2, 3, 3, 2, 6, "Sub Blend / MaxPolygon 8 / MaxVertex 12 / 336 ByteUse / Complete!\n"},
            {3, 1, 7, 3, 2,
             "Revease Blend / MaxPolygon 0 / MaxVertex 6 / 168 ByteUse / Complete!\n"},
            {1, 2, 9, 1, 4, "MaxPolygon 2 / MaxVertex 4 / 112 ByteUse / Complete!\n"},
            // Nothing to hold: no buffer, no strip.
            {0, 8, 0, 0, 16, "None Blend / MaxPolygon 0 / MaxVertex 0 / 0 ByteUse / Complete!\n"},
            {4, 0, 0, 0, 0, "None Blend / MaxPolygon 0 / MaxVertex 0 / 0 ByteUse / Complete!\n"},
            {-4, -1, 2, 0, 0, "Add Blend / MaxPolygon 0 / MaxVertex 0 / 0 ByteUse / Complete!\n"},
        };
        for (const Case& c : cases) {
            const std::size_t logged = started.LogText().size();
            static int progressCalls = 0;
            progressCalls = 0;
            d3d8_testing::CallRecorder recorder;
            CListSprite* sprite = CreateListSprite(c.strips, c.points, c.blend,
                                                   [](int value) { progressCalls += value + 1; });
            EXPECT_EQ(progressCalls, 2);
            EXPECT_EQ(sprite->GetMaxStrips(), c.maxStrips) << c.text;
            if (c.maxStrips > 0) {
                EXPECT_EQ(sprite->GetVerticesPerStrip(), c.vertices);
            }
            const UINT bytes = UINT(28 * c.maxStrips * c.vertices);
            EXPECT_EQ(BufferLength(sprite), bytes) << c.text;
            if (bytes != 0) {
                EXPECT_EQ(CallTexts(recorder, {"CreateVertexBuffer"}),
                          (std::vector<std::string>{"CreateVertexBuffer(" + std::to_string(bytes) +
                                                    ",520,324,0)"}));
            }
            char id[64];
            std::snprintf(id, sizeof(id), "○ CreateListSprite / ID [0x%08X] / ",
                          static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(sprite)));
            EXPECT_EQ(started.LogText().substr(logged), std::string(id) + c.text);
            EXPECT_EQ(Strip(std::max(c.points, 1)).AddTo(sprite), c.maxStrips > 0 ? 1 : 0);
            sprite->Release();
        }
        EXPECT_EQ(GetListSpriteList()->GetCount(), 0);
    });
}

// Each point gives two vertices: (x, y) -/+ the half width turned by the angle, plus the
// screen offset; u from the source's left to its right edge across the band, v from its top
// at the first point to its bottom at the last, all inside by the texel offset; z is the
// priority / 65536.
TEST(ListSpriteTest, AStripRunsTheSourceAcrossAndAlongTheBand) {
    InChild([] {
        BatchesStarted started;
        ASSERT_EQ(GetTexelOffset(), 0.5f);
        auto* texture = new FormatTexture(D3DFMT_A8R8G8B8, 32, 16, true);
        CListSprite* sprite = CreateListSprite(2, 3, 1, nullptr);
        ASSERT_EQ(sprite->SetTexture(texture), 1);
        Strip strip(3);
        strip.angle = {0, 16384, 8192};
        strip.halfWidth = {4, 2, 8};
        strip.priority = {0, 32768, 65535};
        strip.colour = {0xFF112233, 0x80445566, 0x00778899};
        const RECT source{4, 2, 12, 10};
        ASSERT_EQ(strip.AddTo(sprite, &source), 1);
        const auto strips = RenderedStrips(sprite);
        ASSERT_EQ(strips.size(), 1u);
        const std::vector<TexturedVertex>& v = strips[0];
        ASSERT_EQ(v.size(), 6u);
        const float r = 8.0f * 0.70710677f; // the third half width at 45 degrees
        struct Expected {
            float x, y, z, u, v;
            D3DCOLOR colour;
        };
        const Expected expected[6] = {
            {7.5f, 15.5f, 0.0f, 4.5f / 32, 2.5f / 16, 0xFF112233},
            {7.5f, 23.5f, 0.0f, 11.5f / 32, 2.5f / 16, 0xFF112233},
            {17.5f + 2, 19.5f, 0.5f, 4.5f / 32, 6.0f / 16, 0x80445566},
            {17.5f - 2, 19.5f, 0.5f, 11.5f / 32, 6.0f / 16, 0x80445566},
            {27.5f + r, 19.5f - r, 65535.0f / 65536, 4.5f / 32, 9.5f / 16, 0x00778899},
            {27.5f - r, 19.5f + r, 65535.0f / 65536, 11.5f / 32, 9.5f / 16, 0x00778899},
        };
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(v[i].x, expected[i].x, 1e-4f) << i;
            EXPECT_NEAR(v[i].y, expected[i].y, 1e-4f) << i;
            EXPECT_FLOAT_EQ(v[i].z, expected[i].z) << i;
            EXPECT_EQ(v[i].rhw, 1.0f) << i;
            EXPECT_FLOAT_EQ(v[i].u, expected[i].u) << i;
            EXPECT_FLOAT_EQ(v[i].v, expected[i].v) << i;
            EXPECT_EQ(v[i].colour, expected[i].colour) << i;
        }
        sprite->Release();
    });
}

// Render: the format, the texture, the blend, the stream and one strip draw per strip of
// 2n vertices and 2n - 2 triangles, counted; Sub inside the effect pass; the strips stay
// for a second Render. Nothing for an empty object or strips of one point.
TEST(ListSpriteTest, RenderDrawsEachStripAndKeepsThem) {
    InChild([] {
        BatchesStarted started;
        auto* texture = new FormatTexture(D3DFMT_A8R8G8B8, 16, 16, true);
        CListSprite* sprite = CreateListSprite(3, 4, 2, nullptr);
        sprite->SetTexture(texture);
        {
            d3d8_testing::CallRecorder recorder;
            sprite->Render();
            EXPECT_TRUE(recorder.Calls().empty());
        }
        ASSERT_EQ(Strip(4, 0).AddTo(sprite), 1);
        ASSERT_EQ(Strip(4, 30).AddTo(sprite), 1);
        EXPECT_EQ(sprite->GetWriteOffset(), 2u * 8 * 28);
        SetTexture(nullptr, 0);
        SetBlendType(0);
        for (int round = 0; round < 2; ++round) {
            d3d8_testing::CallRecorder recorder;
            const std::uint32_t before = AddPrimitiveCount(0);
            sprite->Render();
            EXPECT_EQ(AddPrimitiveCount(0) - before, 12u);
            const std::vector<std::string> setup =
                round == 0
                    ? std::vector<std::string>{"SetVertexShader(324)", "SetTexture(0,1)",
                                               "SetRenderState(19,5)", "SetRenderState(20,2)"}
                    : std::vector<std::string>{"SetVertexShader(324)"};
            std::vector<std::string> expected = setup;
            for (const char* call :
                 {"SetStreamSource(0,1,28)", "DrawPrimitive(5,0,6)", "DrawPrimitive(5,8,6)"})
                expected.emplace_back(call);
            EXPECT_EQ(CallTexts(recorder, {"SetVertexShader", "SetTexture", "SetRenderState",
                                           "SetStreamSource", "DrawPrimitive"}),
                      expected);
            const auto strips = DrawnStreams(recorder);
            ASSERT_EQ(strips.size(), 2u);
            EXPECT_FLOAT_EQ(strips[1][0].x, 29.5f);
        }

        CListSprite* sub = CreateListSprite(1, 2, 3, nullptr);
        ASSERT_EQ(Strip(2).AddTo(sub), 1);
        {
            d3d8_testing::CallRecorder recorder;
            sub->Render();
            EXPECT_EQ(CallTexts(recorder, {"SetVertexShader", "SetStreamSource", "DrawPrimitive",
                                           "DrawPrimitiveUP"}),
                      (std::vector<std::string>{"SetVertexShader(68)", "DrawPrimitiveUP(6,2,1,20)",
                                                "SetVertexShader(324)", "SetStreamSource(0,1,28)",
                                                "DrawPrimitive(5,0,2)", "SetVertexShader(68)",
                                                "DrawPrimitiveUP(6,2,1,20)"}));
        }

        CListSprite* dots = CreateListSprite(2, 1, 1, nullptr);
        ASSERT_EQ(Strip(1).AddTo(dots), 1);
        EXPECT_EQ(dots->GetStripCount(), 1);
        {
            d3d8_testing::CallRecorder recorder;
            dots->Render();
            EXPECT_TRUE(recorder.Calls().empty());
        }
        sprite->Release();
        sub->Release();
        dots->Release();
    });
}

// A full object refuses strips with 0 until Reset; so does one without a vertex buffer, and
// a refused strip moves nothing. The store is never written past its end, also for sizes
// whose byte count would not fit in 32 bits: those are cut to kMaxListSpriteVertices.
TEST(ListSpriteTest, TheVertexStoreHoldsExactlyItsStrips) {
    InChild([] {
        BatchesStarted started;
        CListSprite* sprite = CreateListSprite(2, 3, 1, nullptr);
        const Strip strip(3);
        EXPECT_EQ(strip.AddTo(sprite), 1);
        EXPECT_EQ(strip.AddTo(sprite), 1);
        EXPECT_EQ(strip.AddTo(sprite), 0);
        EXPECT_EQ(sprite->GetStripCount(), 2);
        EXPECT_EQ(sprite->GetWriteOffset(), BufferLength(sprite));
        EXPECT_EQ(sprite->AddStrip(nullptr, strip.y.data(), strip.priority.data(),
                                   strip.halfWidth.data(), strip.angle.data(), strip.colour.data(),
                                   nullptr),
                  0);
        sprite->Reset();
        EXPECT_EQ(sprite->GetStripCount(), 0);
        EXPECT_EQ(strip.AddTo(sprite), 1);
        EXPECT_EQ(RenderedStrips(sprite).size(), 1u);

        sprite->ReleaseVertexBuffer();
        EXPECT_EQ(strip.AddTo(sprite), 0);
        EXPECT_EQ(sprite->GetStripCount(), 0);
        EXPECT_EQ(sprite->GetWriteOffset(), 0u);
        sprite->Render(); // nothing to draw from
        sprite->Release();

        // 28 x 2^20 strips x 2^13 vertices would wrap to a small buffer; the object is cut to
        // what its real buffer holds, and filling it writes only inside.
        CListSprite* huge = CreateListSprite(1 << 20, 1 << 12, 1, nullptr);
        EXPECT_EQ(huge->GetPointsPerStrip(), 1 << 12);
        EXPECT_EQ(huge->GetMaxStrips(), int(kMaxListSpriteVertices >> 13));
        EXPECT_EQ(BufferLength(huge), 28u * kMaxListSpriteVertices);
        const Strip long_strip(1 << 12);
        for (int i = 0; i < huge->GetMaxStrips(); ++i)
            ASSERT_EQ(long_strip.AddTo(huge), 1) << i;
        EXPECT_EQ(long_strip.AddTo(huge), 0);
        EXPECT_EQ(huge->GetWriteOffset(), BufferLength(huge));
        huge->Release();
        CListSprite* wide = CreateListSprite(1, 1 << 20, 1, nullptr);
        EXPECT_EQ(wide->GetPointsPerStrip(), kMaxListSpritePoints);
        wide->Release();
    });
}

// Only a valid texture is kept, with a reference; an invalid one leaves none and says so.
TEST(ListSpriteTest, TextureHoldsAReference) {
    InChild([] {
        BatchesStarted started;
        auto* texture = new FormatTexture(D3DFMT_A8R8G8B8, 8, 8, true);
        auto* invalid = new CTexture;
        CListSprite* sprite = CreateListSprite(1, 2, 1, nullptr);
        EXPECT_EQ(sprite->SetTexture(texture), 1);
        EXPECT_EQ(sprite->SetTexture(texture), 1);
        EXPECT_EQ(texture->GetRefCount(), 2);
        EXPECT_EQ(sprite->SetTexture(invalid), 0);
        EXPECT_EQ(sprite->GetTexture(), nullptr);
        EXPECT_EQ(texture->GetRefCount(), 1);
        EXPECT_EQ(invalid->GetRefCount(), 1);
        EXPECT_EQ(sprite->SetTexture(texture), 1);
        EXPECT_EQ(sprite->SetTexture(nullptr), 1);
        EXPECT_EQ(texture->GetRefCount(), 1);
        sprite->SetTexture(texture);
        sprite->Release();
        EXPECT_EQ(texture->GetRefCount(), 1);
        invalid->Release();
    });
}

// A device reset takes the strips with the vertex buffer: Render draws nothing until the
// owner adds them again, never the empty new buffer's contents.
TEST(ListSpriteTest, AResetEmptiesTheObjectUntilStripsAreAddedAgain) {
    InChild([] {
        BatchesStarted started;
        d3d8_testing::SetDiscardFill(true);
        CListSprite* first = CreateListSprite(2, 2, 1, nullptr);
        CListSprite* second = CreateListSprite(2, 2, 1, nullptr);
        EXPECT_EQ(GetListSpriteList()->GetTop(), second); // the newest first
        ASSERT_EQ(Strip(2).AddTo(first), 1);
        ASSERT_EQ(Strip(2).AddTo(second), 1);
        {
            d3d8_testing::CallRecorder recorder;
            RenderAllListSprites();
            EXPECT_EQ(graphics_test::CountCalls(recorder, "DrawPrimitive"), 2);
        }
        RestoreDevice(1);
        EXPECT_NE(first->GetVertexBuffer(), nullptr);
        EXPECT_EQ(first->GetStripCount(), 0);
        EXPECT_EQ(second->GetStripCount(), 0);
        EXPECT_TRUE(RenderedStrips(first).empty());
        ASSERT_EQ(Strip(2).AddTo(first), 1);
        const auto strips = RenderedStrips(first);
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_FLOAT_EQ(strips[0][0].x, 7.5f);

        ListSpriteOnLostDevice();
        EXPECT_EQ(first->GetVertexBuffer(), nullptr);
        EXPECT_EQ(second->GetVertexBuffer(), nullptr);
        ListSpriteOnResetDevice();
        EXPECT_NE(second->GetVertexBuffer(), nullptr);
        DestroyListSprite();
        EXPECT_EQ(GetListSpriteList()->GetCount(), 0);
        const std::string log = started.LogText();
        EXPECT_NE(
            log.find("\n============================================== Initialize ListSprite\n"),
            std::string::npos);
        EXPECT_NE(log.find("\n============================================== Destroy ListSprite\n"),
                  std::string::npos);
        EXPECT_NE(log.find("● ReleaseSprite  / ID [0x"), std::string::npos);
        d3d8_testing::SetDiscardFill(false);
    });
}

} // namespace
