// The effect module's state pair: the states SetupEffectBlend sets and their order, the Sub
// pass's inversions, and the module's banners.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/texture_fixture.h"
#include "frame/message_loop.h"
#include "graphics/effect_blend.h"
#include "win32/win32_testing.h"

namespace {

using graphics_test::CallTexts;
using graphics_test::InChild;
using texture_test::BackBufferPixel;
using texture_test::DrawnVertices;
using texture_test::Started;

// Every state the setter sets, first set otherwise so that each reaches the device.
void Unsettle(CTexture* texture) {
    // The setup test expects these five switches to go to 0, so they start at TRUE; a state
    // already at its target would be missing from the recorded calls.
    for (DWORD state : {D3DRS_ZENABLE, D3DRS_ZWRITEENABLE, D3DRS_ALPHATESTENABLE, D3DRS_LIGHTING,
                        D3DRS_FOGENABLE}) {
        SetRenderState(state, TRUE);
    }
    SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
    SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    // Binds the texture to all four stages, because the setup test expects a clearing call,
    // SetTexture(stage,0), for each of them.
    for (DWORD stage = 0; stage < 4; ++stage)
        SetTexture(texture, stage);
    SetBlendType(0);
}

TEST(EffectBlendTest, SetupSetsTheUntexturedStatesInOrder) {
    InChild([] {
        Started started;
        CTexture* texture = CreateTexture(4, 4, 1, nullptr);
        Unsettle(texture);
        // Created after Unsettle so that the compared list holds the calls of SetupEffectBlend and
        // not the preparation.
        d3d8_testing::CallRecorder recorder;
        SetupEffectBlend(1);
        // The numbers are Direct3D 8 values: 22,1 is no culling, 8,3 solid fill, 9,2 Gouraud
        // shading, and vertex format 68 is 0x04 + 0x40, a transformed position plus a diffuse
        // colour. Factors 19,5 and 20,6 are source alpha and its inverse. DrawPrimitiveUP is in
        // the filter to show that mode 1 draws nothing.
        EXPECT_EQ(CallTexts(recorder,
                            {"SetRenderState", "SetTexture", "SetVertexShader", "DrawPrimitiveUP"}),
                  (std::vector<std::string>{
                      "SetRenderState(7,0)", "SetRenderState(14,0)", "SetRenderState(15,0)",
                      "SetRenderState(137,0)", "SetRenderState(28,0)", "SetRenderState(22,1)",
                      "SetRenderState(8,3)", "SetRenderState(9,2)", "SetTexture(0,0)",
                      "SetTexture(1,0)", "SetTexture(2,0)", "SetTexture(3,0)",
                      "SetVertexShader(68)", "SetRenderState(19,5)", "SetRenderState(20,6)"}));
        // Another mode hands its factors to the presets; Finish does nothing after it.
        recorder.Clear();
        // Adding zero reads the running primitive count without changing it.
        const std::uint32_t before = AddPrimitiveCount(0);
        SetupEffectBlend(2);
        FinishEffectBlend();
        // The source factor is still 5 from mode 1, so the one call is the destination factor
        // going from 6 to 2 (one).
        EXPECT_EQ(CallTexts(recorder, {"SetRenderState", "DrawPrimitiveUP"}),
                  (std::vector<std::string>{"SetRenderState(20,2)"}));
        SetupEffectBlend(9); // no preset: the factors stay
        EXPECT_EQ(AddPrimitiveCount(0), before);
    });
}

// Subtraction is built from an addition between two inversions: 255 - ((255 - d) + s) = d - s.
// With d = 128 and s = 28 that is 127, then 155, then 100.
TEST(EffectBlendTest, SubInvertsTheScreenBeforeAndAfterWithAFullScreenQuad) {
    InChild([] {
        Started started(64, 48);
        SetupEffectBlend(1); // the states Sub does not change are settled
        d3d8_testing::CallRecorder recorder;
        const std::uint32_t before = AddPrimitiveCount(0);
        SetupEffectBlend(3);
        FinishEffectBlend();
        // Two inversions, each a quad of two triangles.
        EXPECT_EQ(AddPrimitiveCount(0) - before, 4u);
        // Four floats and a colour make 20 bytes, the stride in the recorded DrawPrimitiveUP
        // calls.
        struct Vertex {
            float x, y, z, rhw;
            D3DCOLOR colour;
        };
        const auto draws = DrawnVertices<Vertex>(recorder);
        ASSERT_EQ(draws.size(), 2u);
        // Clockwise from the top left, the order in which a triangle fan (primitive type 6) covers
        // the rectangle.
        const float corners[4][2] = {{0, 0}, {64, 0}, {64, 48}, {0, 48}};
        for (const auto& quad : draws) {
            ASSERT_EQ(quad.size(), 4u);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(quad[i].x, corners[i][0]);
                EXPECT_EQ(quad[i].y, corners[i][1]);
                EXPECT_EQ(quad[i].z, 0.0f);
                EXPECT_EQ(quad[i].rhw, 1.0f);
                EXPECT_EQ(quad[i].colour, 0xFFFFFFFFu);
            }
        }
        // The first inversion leaves the Add factors, the second the inverting ones.
        EXPECT_EQ(CallTexts(recorder, {"SetRenderState", "DrawPrimitiveUP"}),
                  (std::vector<std::string>{"SetRenderState(19,10)", "SetRenderState(20,1)",
                                            "DrawPrimitiveUP(6,2,1,20)", "SetRenderState(19,5)",
                                            "SetRenderState(20,2)", "SetRenderState(19,10)",
                                            "SetRenderState(20,1)", "DrawPrimitiveUP(6,2,1,20)"}));
    });
}

// In a resizable window the back buffer is the desktop's size: with a viewport over all of
// it, Sub still subtracts beyond the screen size.
TEST(EffectBlendTest, SubCoversABackBufferLargerThanTheScreen) {
    InChild([] {
        // Set before Started, since the back buffer takes its size when the device is created.
        win32_testing::SetDesktopSize(200, 150);
        SetResizableWindow(1);
        Started started(64, 48);
        ASSERT_EQ(GetBackBufferWidth(), 200);
        const RECT whole{0, 0, 200, 150};
        ASSERT_EQ(SetViewport(&whole), D3D_OK);
        CTexture* texture = CreateTexture(4, 4, 1, nullptr);
        texture->FillColor(0xFFFFFF);
        texture->Update();
        ClearTarget(0xFF808080);
        ASSERT_EQ(BeginScene(), 1);
        const RECT source{0, 0, 4, 4}, far{150, 100, 160, 110};
        texture->Draw(&far, 0, &source, 0xFFFFFFFF, 3);
        EndScene();
        // Inside the drawn square: 0x80 inverts to 0x7F, adding white saturates at 0xFF, and the
        // second inversion gives 0. Inversions limited to 64 x 48 would leave white here.
        EXPECT_EQ(BackBufferPixel(155, 105), 0x000000u);
        // Outside the square the two inversions cancel out: 0x80, 0x7F, 0x80.
        EXPECT_EQ(BackBufferPixel(190, 140), 0x808080u);
        win32_testing::SetDesktopSize(0, 0);
    });
}

TEST(EffectBlendTest, ModuleLogsItsBanners) {
    InChild([] {
        Started started;
        // Called by hand so that the closing banner is in the log before it is read.
        DestroyEffect();
        const std::string log = started.fixture.LogText();
        EXPECT_NE(log.find("\n============================================== Initialize Effect\n"),
                  std::string::npos);
        EXPECT_NE(log.find("\n============================================== Destroy Effect\n"),
                  std::string::npos);
    });
}

} // namespace
