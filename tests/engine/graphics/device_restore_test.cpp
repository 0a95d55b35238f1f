#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/graphics/device_fixture.h"
#include "frame/app_settings.h"
#include "frame/message_loop.h"
#include "graphics/device.h"
#include "graphics/surface.h"
#include "graphics/texture.h"

namespace {

using graphics_test::CallTexts;
using graphics_test::CountCalls;
using graphics_test::DeviceFixture;
using graphics_test::HeldTexture;
using graphics_test::InChild;
using graphics_test::Profile;

constexpr const char* kFailureLines = "--------------------------------------------------\n"
                                      "         デバイスの復旧が出来ませんでした         \n"
                                      "--------------------------------------------------\n";

// Spy walks: each notes its module and step, and how many resets the device had by then.
std::vector<std::string> walkLog;
d3d8_testing::CallRecorder* walkRecorder = nullptr;

template <int N> void Note(const char* step) {
    const int resets = walkRecorder != nullptr ? CountCalls(*walkRecorder, "Reset") : -1;
    walkLog.push_back(std::string(step) + std::to_string(N) + "@" + std::to_string(resets));
}

template <int N>
constexpr ModuleSteps kSpy = {.name = "spy",
                              .onLostDevice = [] { Note<N>("lost"); },
                              .onResetDevice = [] { Note<N>("reset"); }};
// A module without walks of its own is passed over.
constexpr ModuleSteps kNoWalks = {.name = "no walks"};
const ModuleSteps* const kSpyWalks[] = {&kSpy<1>, &kNoWalks, &kSpy<2>, &kSpy<3>};

TEST(DeviceRestoreTest, WalksEveryModuleOutAndBackInOrderAroundTheReset) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        d3d8_testing::CallRecorder recorder;
        walkRecorder = &recorder;
        SetDeviceWalks(kSpyWalks);
        RestoreDevice(1);
        EXPECT_EQ(walkLog, (std::vector<std::string>{"lost1@0", "lost2@0", "lost3@0", "reset1@1",
                                                     "reset2@1", "reset3@1"}));
        EXPECT_EQ(CountCalls(recorder, "ResourceManagerDiscardBytes"), 1);
        SetDeviceWalks({});
        walkRecorder = nullptr;
    });
}

TEST(DeviceRestoreTest, NineFailedResetsThenSuccessReplayTheCachedStates) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        SetRenderState(D3DRS_ZENABLE, 1);
        SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        auto* texture = new HeldTexture;
        SetTexture(texture, 0);
        d3d8_testing::SetResetFailures(GetDevice(), 9);
        d3d8_testing::CallRecorder recorder;
        RestoreDevice(1);

        EXPECT_EQ(CountCalls(recorder, "Reset"), 10);
        EXPECT_EQ(fixture.Clock().Sleeps(), std::basic_string<DWORD>(9, 100));
        EXPECT_EQ(IsExitRequested(), 0);
        DWORD value = 0;
        GetDevice()->GetRenderState(D3DRS_ZENABLE, &value);
        EXPECT_EQ(value, 1u);
        GetDevice()->GetTextureStageState(1, D3DTSS_COLOROP, &value);
        EXPECT_EQ(value, D3DTOP_MODULATE);
        // The slots are forgotten (nothing is sent), so the next draw sets its texture again.
        CTexture* slot = texture;
        GetStageTexture(&slot, 0);
        EXPECT_EQ(slot, nullptr);
        EXPECT_EQ(CountCalls(recorder, "SetTexture"), 0);
        recorder.Clear();
        SetTexture(texture, 0);
        EXPECT_EQ(CountCalls(recorder, "SetTexture"), 1);
        texture->Release();
        EXPECT_TRUE(fixture.LogText().find(kFailureLines) == std::string::npos);
    });
}

TEST(DeviceRestoreTest, TheReplayRunsRenderStatesThenStageStatesTypeMajor) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        d3d8_testing::CallRecorder recorder;
        RestoreDevice(1);
        const std::vector<std::string> stages = CallTexts(recorder, {"SetTextureStageState"});
        ASSERT_GE(stages.size(), 5u);
        EXPECT_EQ(
            std::vector<std::string>(stages.begin(), stages.begin() + 5),
            (std::vector<std::string>{"SetTextureStageState(0,1,4)", "SetTextureStageState(1,1,1)",
                                      "SetTextureStageState(2,1,1)", "SetTextureStageState(3,1,1)",
                                      "SetTextureStageState(0,2,2)"}));
        EXPECT_EQ(stages.size(), 4u * 11u);
        const std::vector<std::string> states = CallTexts(recorder, {"SetRenderState"});
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.front(), "SetRenderState(7,0)"); // ascending: ZENABLE first
    });
}

// The reset leaves the device's full-target viewport: the cached one is set again, so the
// device draws where the cache says and the next equal SetViewport is still right.
TEST(DeviceRestoreTest, TheCachedViewportIsReplayedWithTheStates) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        const RECT part{10, 20, 110, 220};
        ASSERT_EQ(SetViewport(&part), D3D_OK);
        d3d8_testing::CallRecorder recorder;
        RestoreDevice(1);
        EXPECT_EQ(CountCalls(recorder, "Reset"), 1);
        D3DVIEWPORT8 v{};
        ASSERT_EQ(GetDevice()->GetViewport(&v), D3D_OK);
        EXPECT_EQ(std::tie(v.X, v.Y, v.Width, v.Height), std::make_tuple(10u, 20u, 100u, 200u));
    });
}

TEST(DeviceRestoreTest, TenFailedResetsCloseTheProgramWithoutRebuilding) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        d3d8_testing::SetResetFailures(GetDevice(), 10);
        d3d8_testing::CallRecorder recorder;
        walkRecorder = &recorder;
        SetDeviceWalks(kSpyWalks);
        RestoreDevice(1);
        EXPECT_EQ(CountCalls(recorder, "Reset"), 10);
        EXPECT_EQ(fixture.Clock().Sleeps(), std::basic_string<DWORD>(10, 100));
        EXPECT_EQ(walkLog, (std::vector<std::string>{"lost1@0", "lost2@0", "lost3@0"}));
        EXPECT_EQ(CountCalls(recorder, "SetRenderState"), 0);
        EXPECT_NE(fixture.LogText().find(kFailureLines), std::string::npos);
        EXPECT_EQ(IsExitRequested(), 1);
        SetDeviceWalks({});
        walkRecorder = nullptr;
    });
}

// A module that keeps a default-pool resource through the restore makes every reset fail.
TEST(DeviceRestoreTest, ALeakedDefaultPoolResourceMakesTheResetFail) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        IDirect3DTexture8* leaked = nullptr;
        ASSERT_EQ(
            GetDevice()->CreateTexture(16, 16, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT, &leaked),
            D3D_OK);
        d3d8_testing::CallRecorder recorder;
        RestoreDevice(1);
        EXPECT_EQ(CountCalls(recorder, "Reset"), 10);
        EXPECT_EQ(IsExitRequested(), 1);
        leaked->Release();
    });
}

TEST(DeviceRestoreTest, OnlyALostDeviceIsResetUnlessTheTestIsSkipped) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        d3d8_testing::CallRecorder recorder;
        RestoreDevice(0);
        EXPECT_EQ(CountCalls(recorder, "TestCooperativeLevel"), 1);
        EXPECT_EQ(CountCalls(recorder, "Reset"), 0);
        RestoreDevice(1);
        EXPECT_EQ(CountCalls(recorder, "TestCooperativeLevel"), 1);
        EXPECT_EQ(CountCalls(recorder, "Reset"), 1);
    });
}

TEST(DeviceRestoreTest, APresentThatFindsTheDeviceLostRestoresItAndCountsTheFrame) {
    InChild([] {
        DeviceFixture fixture;
        d3d8_testing::SetAdapterProfile(d3d8_internal::DefaultAdapterProfile(),
                                        {.presentsBeforeLoss = 1});
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        d3d8_testing::CallRecorder recorder;
        const std::uint32_t before = AddFrameCount(0);
        EXPECT_EQ(Present(), D3D_OK);
        EXPECT_EQ(Present(), D3DERR_DEVICELOST);
        EXPECT_EQ(CountCalls(recorder, "Reset"), 1);
        EXPECT_EQ(AddFrameCount(0), before + 2);
        EXPECT_EQ(GetDevice()->TestCooperativeLevel(), D3D_OK);
        EXPECT_EQ(Present(), D3D_OK);
    });
}

TEST(DeviceRestoreTest, APresentOnADeviceThatStaysLostClosesTheProgram) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        d3d8_testing::LoseDevice(GetDevice(), true);
        d3d8_testing::CallRecorder recorder;
        EXPECT_EQ(Present(), D3DERR_DEVICELOST);
        EXPECT_EQ(CountCalls(recorder, "Reset"), 10);
        EXPECT_EQ(IsExitRequested(), 1);
        // The frame after a failed restore still draws without a fault.
        EXPECT_EQ(BeginScene(), 1);
        ClearTarget(0);
        EXPECT_EQ(EndScene(), D3D_OK);
    });
}

TEST(DeviceRestoreTest, TheRememberedDepthBufferIsRebuiltAndAttachedAgain) {
    InChild([] {
        DeviceFixture fixture;
        ASSERT_EQ(InitializeDirectXGraphics(), 1);
        CSurface* depth = CreateDepthBuffer(640, 480, nullptr);
        ASSERT_EQ(depth->IsValid(), 1);
        ASSERT_EQ(depth->SetDepthStencil(), 1);
        CSurface* remembered = nullptr;
        GetRenderTargetObject(&remembered);
        ASSERT_EQ(remembered, depth);
        EXPECT_EQ(depth->GetRefCount(), 2);
        remembered->Release();

        // The surface walk gives up the depth buffer so that the reset can succeed.
        d3d8_testing::CallRecorder recorder;
        RestoreDevice(1);
        EXPECT_EQ(CountCalls(recorder, "Reset"), 1);
        IDirect3DSurface8* attached = nullptr;
        ASSERT_EQ(GetDevice()->GetDepthStencilSurface(&attached), D3D_OK);
        EXPECT_EQ(attached, depth->GetD3DSurface());
        attached->Release();

        // Released, it is forgotten: a later restore attaches nothing.
        depth->Release();
        GetRenderTargetObject(&remembered);
        EXPECT_EQ(remembered, nullptr);
        RestoreDevice(1);
        EXPECT_EQ(GetDevice()->GetDepthStencilSurface(&attached), D3DERR_NOTFOUND);
        EXPECT_EQ(IsExitRequested(), 0);
    });
}

} // namespace
