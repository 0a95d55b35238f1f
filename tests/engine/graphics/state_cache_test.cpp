/*
 * Checks the device layer by recording the Direct3D calls it makes and by reading values back
 * through its own getters. The StateCacheTest cases show that a setter reaches the device just
 * when the cached value differs, and that the cache agrees with what was sent. The FrameCallsTest
 * cases cover scenes, clears, back-buffer locks and presents, and the last test covers the video
 * memory counter. Recorders are created after InitializeDirectXGraphics, so the calls made at
 * start-up are not in the lists.
 */
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "engine/graphics/device_fixture.h"
#include "frame/message_loop.h"
#include "graphics/device.h"
#include "graphics/texture.h"

namespace {

using graphics_test::CallTexts;
using graphics_test::CountCalls;
using graphics_test::DeviceFixture;
using graphics_test::HeldTexture;
using graphics_test::InChild;

// The cache is compared before the device is called: eight setter calls with in-range arguments
// leave three recorded calls. Start-up already fills part of the cache, so even a first call from
// the test can be skipped.
TEST(StateCacheTest, EqualValuesMakeNoDeviceCall) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        d3d8_testing::CallRecorder recorder;
        SetRenderState(D3DRS_ZENABLE, 1);
        SetRenderState(D3DRS_ZENABLE, 1);
        SetRenderState(D3DRS_ZENABLE, 0);
        SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE); // set at start-up already
        SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE); // start-up's value
        SetTexture(nullptr, 0); // the slot holds none after start-up
        // State 7 is D3DRS_ZENABLE, stage state 1 is D3DTSS_COLOROP and value 4 is
        // D3DTOP_MODULATE. The repeated values and those equal to start-up's leave no entry.
        EXPECT_EQ(CallTexts(recorder, {"SetRenderState", "SetTextureStageState", "SetTexture"}),
                  (std::vector<std::string>{"SetRenderState(7,1)", "SetRenderState(7,0)",
                                            "SetTextureStageState(1,1,4)"}));
        int value = 0;
        GetRenderState(D3DRS_ZENABLE, &value);
        EXPECT_EQ(value, 0);
        GetRenderState(D3DRS_ALPHAREF, &value);
        // A state that was never set reads as kUnknownState rather than a guessed default.
        EXPECT_EQ(static_cast<DWORD>(value), kUnknownState);
        GetTextureStageState(1, D3DTSS_COLOROP, &value);
        EXPECT_EQ(value, static_cast<int>(D3DTOP_MODULATE));
        GetTextureStageState(3, D3DTSS_ALPHAARG0, &value);
        EXPECT_EQ(static_cast<DWORD>(value), kUnknownState);
        // Out-of-range stages and states are refused, not written past the caches.
        SetTextureStageState(4, D3DTSS_COLOROP, 1);
        SetRenderState(256, 1);
        GetTextureStageState(4, D3DTSS_COLOROP, &value);
        EXPECT_EQ(static_cast<DWORD>(value), kUnknownState);
        // Still the two ZENABLE calls: state 256 was dropped before it reached the device.
        EXPECT_EQ(CountCalls(recorder, "SetRenderState"), 2);
    });
}

// One step of the preset walk: the type to set and the two factors expected afterwards.
struct BlendRow {
    int type;
    DWORD source;
    DWORD dest;
};

// The rows depend on their order, since a type that leaves the factors alone is checked against
// what the row before it set. Type 3 therefore repeats the factors of type 2, and types 9 and -1
// repeat those of type 7. Type 0 comes last to show that it does set ONE and ZERO after them.
TEST(StateCacheTest, BlendPresetsSetTheFactorsOfTheirTable) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        const BlendRow rows[] = {
            {1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}, {2, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
            {3, D3DBLEND_SRCALPHA, D3DBLEND_ONE}, // Sub keeps what Add left
            {4, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},        {5, D3DBLEND_ONE, D3DBLEND_ONE},
            {6, D3DBLEND_DESTCOLOR, D3DBLEND_ONE},        {7, D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO},
            {9, D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO}, // unknown types change nothing
            {-1, D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO},   {0, D3DBLEND_ONE, D3DBLEND_ZERO},
        };
        for (const BlendRow& row : rows) {
            SetBlendType(row.type);
            int source = 0;
            int dest = 0;
            GetRenderState(D3DRS_SRCBLEND, &source);
            GetRenderState(D3DRS_DESTBLEND, &dest);
            EXPECT_EQ(static_cast<DWORD>(source), row.source) << "type " << row.type;
            EXPECT_EQ(static_cast<DWORD>(dest), row.dest) << "type " << row.type;
            // Asks the device as well, because a cache that was updated without a device call
            // would pass the two checks above.
            DWORD onDevice = 0;
            GetDevice()->GetRenderState(D3DRS_SRCBLEND, &onDevice);
            EXPECT_EQ(onDevice, row.source) << "type " << row.type;
        }
    });
}

TEST(StateCacheTest, FillTypesSetFillAndShadeModes) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        // Indexed by fill type; column 0 is the fill mode, column 1 the shade mode. Types 2 and 3
        // are both solid and differ only in shading.
        const DWORD expected[4][2] = {{D3DFILL_POINT, D3DSHADE_GOURAUD},
                                      {D3DFILL_WIREFRAME, D3DSHADE_GOURAUD},
                                      {D3DFILL_SOLID, D3DSHADE_FLAT},
                                      {D3DFILL_SOLID, D3DSHADE_GOURAUD}};
        for (int type = 0; type < 4; ++type) {
            SetFillType(type);
            int fill = 0;
            int shade = 0;
            GetRenderState(D3DRS_FILLMODE, &fill);
            GetRenderState(D3DRS_SHADEMODE, &shade);
            EXPECT_EQ(static_cast<DWORD>(fill), expected[type][0]) << type;
            EXPECT_EQ(static_cast<DWORD>(shade), expected[type][1]) << type;
        }
        // Type 4 lies past the table. The loop ended with type 3, so the fill mode has to read
        // solid as before.
        SetFillType(4);
        int fill = 0;
        GetRenderState(D3DRS_FILLMODE, &fill);
        EXPECT_EQ(static_cast<DWORD>(fill), D3DFILL_SOLID);
    });
}

// The distances given to SetFog are not what the device receives: it gets a fixed range of 0 to 1,
// while 10 and 200 are kept for GetFogStart and GetFogEnd.
TEST(StateCacheTest, FogSendsItsRangeDirectlyAndKeepsStartAndEnd) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        d3d8_testing::CallRecorder recorder;
        SetFog(10.0f, 200.0f, 0xFF123456);
        // States 34, 36 and 37 are D3DRS_FOGCOLOR, D3DRS_FOGSTART and D3DRS_FOGEND. The colour
        // loses its alpha byte: 0xFF123456 becomes 0x123456 = 1193046. The floats travel as their
        // bit patterns, so 1.0f is listed as 1065353216.
        EXPECT_EQ(CallTexts(recorder, {"SetRenderState"}),
                  (std::vector<std::string>{
                      "SetRenderState(34,1193046)",
                      "SetRenderState(36," + std::to_string(std::bit_cast<DWORD>(0.0f)) + ")",
                      "SetRenderState(37," + std::to_string(std::bit_cast<DWORD>(1.0f)) + ")"}));
        EXPECT_FLOAT_EQ(GetFogStart(), 10.0f);
        EXPECT_FLOAT_EQ(GetFogEnd(), 200.0f);
    });
}

TEST(StateCacheTest, StageTexturesAreSkippedWhenEqualAndForgottenWhenReleased) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        auto* texture = new HeldTexture;
        d3d8_testing::CallRecorder recorder;
        SetTexture(texture, 1);
        SetTexture(texture, 1);
        EXPECT_EQ(CallTexts(recorder, {"SetTexture"}),
                  (std::vector<std::string>{"SetTexture(1,1)"}));

        CTexture* out = nullptr;
        GetStageTexture(&out, 1);
        ASSERT_EQ(out, texture);
        // One reference from creation and one added by GetStageTexture. The slot itself holds
        // none, which is why a destroyed texture has to be removed from it.
        EXPECT_EQ(texture->GetRefCount(), 2);
        out->Release();

        // The texture goes: its slot must not keep the address.
        texture->Release();
        GetStageTexture(&out, 1);
        EXPECT_EQ(out, nullptr);
        auto* next = new HeldTexture; // may well reuse the address
        recorder.Clear();
        // If the slot still held the old address and the new texture was given the same one, this
        // call would look equal and be skipped, leaving the device without the new texture.
        SetTexture(next, 1);
        EXPECT_EQ(CountCalls(recorder, "SetTexture"), 1);
        SetTexture(nullptr, 1);
        next->Release();
    });
}

// The interface speaks in edges while D3DVIEWPORT8 holds an origin and a size, so the two
// conversions must undo each other: left 10 and right 110 become X 10 and Width 100, and come back
// as 10 and 110.
TEST(StateCacheTest, ViewportRoundTripsThroughTheRectangle) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        RECT rect{};
        GetViewportRect(&rect);
        EXPECT_EQ(rect.right, 640);
        EXPECT_EQ(rect.bottom, 480);
        const RECT part{10, 20, 110, 220};
        EXPECT_EQ(SetViewport(&part), D3D_OK);
        GetViewportRect(&rect);
        EXPECT_EQ(rect.left, 10);
        EXPECT_EQ(rect.top, 20);
        EXPECT_EQ(rect.right, 110);
        EXPECT_EQ(rect.bottom, 220);
        D3DVIEWPORT8 onDevice{};
        GetDevice()->GetViewport(&onDevice);
        EXPECT_EQ(onDevice.Width, 100u);
        // The structure started out zeroed, so the 1.0 comes from the device and shows that
        // SetViewport left the full depth range open.
        EXPECT_EQ(onDevice.MaxZ, 1.0f);
    });
}

// CheckStateId returns 1 when the id equals the one stored last and otherwise stores it and
// returns 0. Beginning a scene forgets the id, so 6 is new again in the second scene although it
// was the last one stored in the first.
TEST(FrameCallsTest, CheckStateIdStoresTheIdUntilTheNextScene) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        ASSERT_EQ(BeginScene(), 1);
        EXPECT_EQ(CheckStateId(5), 0);
        EXPECT_EQ(CheckStateId(5), 1);
        EXPECT_EQ(CheckStateId(6), 0);
        EXPECT_EQ(EndScene(), D3D_OK);
        ASSERT_EQ(BeginScene(), 1);
        EXPECT_EQ(CheckStateId(6), 0);
        // The refused inner call opens nothing, so the single EndScene below is enough to close
        // the scene.
        EXPECT_EQ(BeginScene(), 0); // nested
        EXPECT_EQ(EndScene(), D3D_OK);
    });
}

TEST(FrameCallsTest, ClearsSendTheirFlagsAndRectangles) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        IDirect3DSurface8* depth = nullptr;
        ASSERT_EQ(GetDevice()->CreateDepthStencilSurface(640, 480, D3DFMT_D16, D3DMULTISAMPLE_NONE,
                                                         &depth),
                  D3D_OK);
        // Direct3D rejects a Z clear without a depth surface, so one is attached here. The null
        // render target keeps the current one.
        ASSERT_EQ(GetDevice()->SetRenderTarget(nullptr, depth), D3D_OK);
        d3d8_testing::CallRecorder recorder;
        const RECT rect{1, 2, 3, 4};
        EXPECT_EQ(ClearTarget(0xFF000000), D3D_OK);
        EXPECT_EQ(ClearTargetRect(&rect, 0xFF00FF00), D3D_OK);
        EXPECT_EQ(ClearZBuffer(1.0f), D3D_OK);
        EXPECT_EQ(ClearZBufferRect(&rect, 0.5f), D3D_OK);
        const std::string one = std::to_string(std::bit_cast<DWORD>(1.0f));
        const std::string half = std::to_string(std::bit_cast<DWORD>(0.5f));
        // The third number holds the flags, 1 for D3DCLEAR_TARGET and 2 for D3DCLEAR_ZBUFFER, so
        // no clear touches the other buffer. The first is the rectangle count, 0 for the whole
        // target. 4278190080 is 0xFF000000, and depths are listed as float bits.
        EXPECT_EQ(CallTexts(recorder, {"Clear"}),
                  (std::vector<std::string>{
                      "Clear(0,0,1,4278190080,0,0)", "Clear(1,1,1,4278255360,0,0)",
                      "Clear(0,0,2,0," + one + ",0)", "Clear(1,1,2,0," + half + ",0)"}));
        // Detaches the surface first, so that the device gives up its reference before the test
        // drops its own.
        GetDevice()->SetRenderTarget(nullptr, nullptr);
        depth->Release();
    });
}

// A nested lock reports success but writes neither output, so such a caller has to go on using the
// pointer and pitch of the first lock. A single unlock ends it however many locks came before;
// here one follows two.
TEST(FrameCallsTest, BackBufferLockIsReentrantAndLeavesTheSecondOutputsAlone) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        void* bits = nullptr;
        int pitch = 0;
        ASSERT_EQ(LockBackBuffer(&bits, &pitch), 1);
        EXPECT_NE(bits, nullptr);
        EXPECT_EQ(pitch, 640 * 2);
        // Values that no real lock would return, so that any write to the outputs shows.
        void* second = reinterpret_cast<void*>(0x1);
        int secondPitch = -7;
        EXPECT_EQ(LockBackBuffer(&second, &secondPitch), 1);
        EXPECT_EQ(second, reinterpret_cast<void*>(0x1));
        EXPECT_EQ(secondPitch, -7);
        UnlockBackBuffer();
        // Unlocked for real: the surface locks again.
        IDirect3DSurface8* backBuffer = nullptr;
        ASSERT_EQ(GetBackBuffer(&backBuffer), 1);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(backBuffer->LockRect(&locked, nullptr, 0), D3D_OK);
        backBuffer->UnlockRect();
        backBuffer->Release();
    });
}

TEST(FrameCallsTest, PresentCountsEveryFrame) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        // Adding 0 reads the frame counter without changing it.
        const std::uint32_t before = AddFrameCount(0);
        EXPECT_EQ(Present(), D3D_OK);
        EXPECT_EQ(PresentRect(nullptr, nullptr), D3D_OK);
        EXPECT_EQ(AddFrameCount(0), before + 2);
        EXPECT_EQ(d3d8_testing::LastPresentedFrame(GetDevice()).presentCount, 2);
    });
}

// Usage goes from start to +1000, +400, +900 and +1100. The peak stays at +1000 through the 900
// and moves only when usage passes it. Values are relative to the start because the counter
// belongs to the whole process.
TEST(VideoMemoryTest, ThePeakOnlyGrows) {
    InChild([] {
        const std::int32_t start = GetVideoMemoryUsage();
        AddVideoMemoryUsage(1000);
        AddVideoMemoryUsage(-600);
        EXPECT_EQ(GetVideoMemoryUsage(), start + 400);
        EXPECT_EQ(GetVideoMemoryPeak(), start + 1000);
        AddVideoMemoryUsage(500);
        EXPECT_EQ(GetVideoMemoryPeak(), start + 1000);
        AddVideoMemoryUsage(200);
        EXPECT_EQ(GetVideoMemoryPeak(), start + 1100);
    });
}

} // namespace
