// The scene module's steps: its banners, the scene vertex shader made at the start (drawing
// position, colour times the scene colour, and texture coordinates) and deleted at the stop,
// and both steps without a device.

#include "render3d/scene.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render3d/render3d_fixture.h"
#include "support/child_process.h"

namespace {

using graphics_test::InChild;
using render3d_test::Started3D;

TEST(SceneModuleTest, TheStartMakesTheSceneShaderAndTheStopDeletesIt) {
    InChild([] {
        Started3D started(16, 16);
        const DWORD handle = GetSceneShader();
        EXPECT_EQ(handle & 1u, 1u);
        EXPECT_NE(started.LogText().find("\n============================================== "
                                         "Initialize Scene\n"),
                  std::string::npos);

        // Each vertex's colour times the scene colour c4, placed by c0-c3.
        IDirect3DDevice8* device = GetDevice();
        const float constants[5][4] = {
            {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0.5f, 0.25f, 1}};
        ASSERT_EQ(device->SetVertexShaderConstant(0, constants, 5), D3D_OK);
        const BatchVertex triangle[3] = {render3d_test::Vertex(-1, -1, 0.5f, 0xFFFFFFFF),
                                         render3d_test::Vertex(-1, 3, 0.5f, 0xFFFFFFFF),
                                         render3d_test::Vertex(3, -1, 0.5f, 0xFFFFFFFF)};
        ClearTarget(0xFF000000);
        ASSERT_EQ(device->SetVertexShader(handle), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(BatchVertex)),
                  D3D_OK);
        EXPECT_EQ(texture_test::BackBufferPixel(8, 8), 0xFF8040u);
        device->SetVertexShader(kBatchVertexFormat);

        d3d8_testing::CallRecorder recorder;
        DestroyScene();
        const auto deleted = recorder.CallsNamed("DeleteVertexShader");
        ASSERT_EQ(deleted.size(), 1u);
        EXPECT_EQ(deleted[0].args[0], handle);
        EXPECT_EQ(GetSceneShader(), kNoShader);
        DestroyScene(); // nothing left to delete
        EXPECT_EQ(recorder.CallsNamed("DeleteVertexShader").size(), 1u);

        // A new start asks for the software-processing usage on this device.
        recorder.Clear();
        EXPECT_EQ(InitializeScene(), 1);
        const auto created = recorder.CallsNamed("CreateVertexShader");
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0].args.back(), D3DUSAGE_SOFTWAREPROCESSING);
        EXPECT_NE(GetSceneShader(), kNoShader);
    });
}

TEST(SceneModuleTest, WithoutADeviceThereIsNoShaderAndTheStepsStayHarmless) {
    InChild([] {
        test_support::ProgramFolder folder;
        SetLogFile("debug.log");
        EXPECT_EQ(InitializeScene(), 1);
        EXPECT_EQ(GetSceneShader(), kNoShader);
        DestroyScene();
        DestroyScene();
        const std::string log = test_support::ReadFileBytes(folder.File("debug.log")).value_or("");
        EXPECT_NE(log.find("Initialize Scene"), std::string::npos);
        EXPECT_NE(log.find("Destroy Scene"), std::string::npos);
    });
}

} // namespace
