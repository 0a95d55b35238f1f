// A scene file drawn on the software device and compared exactly with the golden picture
// under tests/golden/ (each run's picture goes to <build>/tests/pictures/; VELKAN_UPDATE_GOLDEN=1
// rewrites the golden after a deliberate change).

#include <gtest/gtest.h>

#include <string>

#include "engine/render3d/render3d_fixture.h"
#include "engine/render3d/scene_fixture.h"
#include "support/golden_picture.h"

namespace {

using graphics_test::InChild;
using render3d_test::Started3D;
using texture_test::BackBufferPicture;
using texture_test::BackBufferPixel;

// The sample at frame 30, tinted a little warm: a grid floor, the two-layer box on the left
// turned by 45 degrees, and its half-size copy on the right hanging from the turned hinge.
TEST(ScenePictureTest, TheSampleSceneAtFrame30) {
    InChild([] {
        Started3D started(320, 240);
        std::string error;
        ASSERT_TRUE(velkan::scene::WriteSceneFile(
            started.started.fixture.Folder().File("sample.qen"), scene_test::SampleScene(), error))
            << error;
        scene_test::WriteSampleArchive(started.started.fixture.Folder().File("scene.qix"));
        CScene* scene = LoadScene("sample.qen", "scene.qix");
        scene->SetColor(1.0f, 1.0f, 0.95f, 0.85f);
        ClearTarget(0xFF102030);
        ASSERT_EQ(BeginScene(), 1);
        scene->Update(30);
        scene->Draw();
        EndScene();
        EXPECT_EQ(BackBufferPixel(1, 1), 0x102030u);     // the sky above the floor
        EXPECT_NE(BackBufferPixel(160, 225), 0x102030u); // the floor in front
        test_support::ExpectGoldenPicture("scene_sample", BackBufferPicture());
        scene->Release();
    });
}

} // namespace
