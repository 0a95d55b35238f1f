// A skinned, animated tube loaded from an X file, drawn through the skinned shader path on
// the software device at four fixed times side by side, compared exactly with the golden
// picture under tests/golden/ (each run's picture goes to <build>/tests/pictures/;
// VELKAN_UPDATE_GOLDEN=1 rewrites the golden after a deliberate change).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render3d/model_fixture.h"
#include "graphics/device.h"
#include "graphics/surface.h"
#include "render3d/light.h"
#include "render3d/skin_mesh.h"
#include "render3d/xfile_model.h"
#include "support/file_text.h"
#include "support/golden_picture.h"
#include "support/skinned_tube_x.h"
#include "support/xfile_writer.h"

namespace {

using graphics_test::InChild;
using model_test::StartedModels;
using texture_test::BackBufferPicture;

constexpr int kTile = 128;
constexpr float kTimes[] = {0.0f, 15.0f, 30.0f, 50.0f};

TEST(SkinnedPictureTest, BendingTubeAtFourTimes) {
    InChild([] {
        StartedModels started(kTile, kTile);
        test_support::TubeOptions tube;
        tube.sides = 16;
        tube.rings = 13;
        tube.radius = 0.6f;
        ASSERT_TRUE(
            test_support::WriteFileBytes(started.started.started.fixture.Folder().File("tube.x"),
                                         test_support::WriteXFile(test_support::SkinnedTubeX(tube),
                                                                  test_support::XForm::BinaryZip)));
        CModel* model = CreateModelFromX("tube.x", nullptr);
        ASSERT_EQ(model->GetMeshCount(), 1);
        ASSERT_NE(dynamic_cast<CSkinMesh*>(model->GetMeshAt(0)), nullptr);

        CSurface* depth = CreateDepthBuffer(kTile, kTile, nullptr);
        ASSERT_EQ(depth->SetDepthStencil(), 1);
        CCamera* camera = model_test::ApplyCamera(CVector3(0, 2.5f, -5.5f), CVector3(0, 2, 0));
        SetLight(0, 1);
        CVector3 direction(0.5f, -0.4f, 1.0f);
        SetLightDirection(0, &direction);
        SetLightDiffuse(0, 1.0f, 0.95f, 0.9f);
        SetLight(1, 1);
        CVector3 fill(-1.0f, 0.2f, 0.3f);
        SetLightDirection(1, &fill);
        SetLightDiffuse(1, 0.2f, 0.25f, 0.4f);
        SetAmbientLight(0.2f);

        test_support::RgbPicture picture(kTile * 4, kTile);
        for (int i = 0; i < 4; ++i) {
            model->Update(kTimes[i]);
            GetDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
            SetRenderState(D3DRS_ZENABLE, 1);
            SetRenderState(D3DRS_ZWRITEENABLE, 1);
            ASSERT_EQ(BeginScene(), 1);
            model->Render();
            EndScene();
            const test_support::RgbPicture tile = BackBufferPicture();
            for (int y = 0; y < kTile; ++y) {
                for (int x = 0; x < kTile; ++x) {
                    const std::uint8_t* p = &tile.rgb[(std::size_t(y) * kTile + x) * 3];
                    picture.Set(i * kTile + x, y,
                                std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
                }
            }
        }
        // The tube stands in the middle of the first tile, lit, over the backdrop.
        const std::uint8_t* middle =
            &picture.rgb[(std::size_t(kTile / 2) * kTile * 4 + kTile / 2) * 3];
        EXPECT_NE(middle[0], 0x20);
        EXPECT_EQ(picture.rgb[0], 0x20);
        test_support::ExpectGoldenPicture("skinned_tube_times", picture);
        camera->Release();
        depth->Release();
        model->Release();
    });
}

} // namespace
