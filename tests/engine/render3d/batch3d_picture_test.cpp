// 3D primitive batches and particle batches drawn through a perspective camera on the
// software device, in every blend mode, compared exactly with the golden pictures under
// tests/golden/ (each run's picture goes to <build>/tests/pictures/; VELKAN_UPDATE_GOLDEN=1
// rewrites the goldens after a deliberate change).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/draw2d/batch2d_fixture.h"
#include "engine/render3d/render3d_fixture.h"
#include "support/golden_picture.h"

namespace {

using batch2d_test::CheckerTexture;
using graphics_test::InChild;
using render3d_test::Started3D;
using render3d_test::Vertex;
using texture_test::BackBufferPicture;
using texture_test::BackBufferPixel;

constexpr int kWidth = 320;
constexpr int kHeight = 140;

// Dark, with a grey band across the middle for the blends that darken.
void Backdrop() {
    ClearTarget(0xFF203040);
    const RECT band{0, kHeight / 3, kWidth, 2 * kHeight / 3};
    ClearTargetRect(&band, 0xFF808080);
}

// Eye 10 in front of the origin, 60 degrees high: the plane z = 0 shows x within about
// +-13.2 and y within +-5.8.
void ApplyCamera() {
    CCamera* camera = CreateCamera();
    camera->SetPerspective(60, 1, 100, 0);
    const CVector3 eye(0, 0, -10), target(0, 0, 0);
    camera->LookAt(&eye, &target, nullptr);
    camera->UpdateView();
    camera->Apply();
    camera->Release();
}

// The centre of column `mode` (0-7) on the plane z = 0.
float ColumnX(int mode) {
    return -11.55f + 3.3f * float(mode);
}

// One column per blend mode 0-7 (None, Normal, Add, Sub, Mul, OneOne, Bright, Revease): a
// textured quad turned away about its own y axis, a ribbon of fading colour, lines in depth
// and points, half over the grey band.
TEST(Batch3DPictureTest, PrimitivesInEveryBlendMode) {
    InChild([] {
        Started3D started(kWidth, kHeight);
        auto* texture = CheckerTexture();
        ApplyCamera();
        for (int mode = 0; mode < 8; ++mode) {
            CPrimitive3D* quads = CreatePrimitive3DTriangles(2, mode);
            quads->SetTexture(texture);
            quads->Yaw(0x0C00);
            quads->Move(ColumnX(mode), 2.7f, 0);
            quads->UpdateMatrix();
            const BatchVertex quad[4] = {Vertex(-1.2f, 1.6f, 0, 0xC0FFFFFF, 0, 0),
                                         Vertex(1.2f, 1.6f, 0, 0xC0FFFFFF, 16, 0),
                                         Vertex(1.2f, -1.6f, 0, 0xC0FFFFFF, 16, 16),
                                         Vertex(-1.2f, -1.6f, 0, 0xC0FFFFFF, 0, 16)};
            ASSERT_EQ(quads->DrawQuad(quad), 1);

            CPrimitive3D* ribbon = CreatePrimitive3DTriangles(8, mode);
            ribbon->Move(ColumnX(mode), -0.6f, 0);
            ribbon->UpdateMatrix();
            BatchVertex points[4];
            float widths[4];
            int angles[4];
            D3DCOLOR colours[4];
            for (int i = 0; i < 4; ++i) {
                points[i] = Vertex(-1.2f + 0.8f * float(i), 0.3f * std::sin(float(i) * 1.7f), 0);
                widths[i] = 0.25f + 0.15f * float(i);
                angles[i] = 0x600 * (i - 1); // the band's width leans a little along it
                colours[i] = 0xFF000000u | std::uint32_t(0x40 * i + 0x3F) << 16 | 0x60A0;
            }
            ASSERT_EQ(ribbon->DrawRibbon(0, points, widths, angles, colours, nullptr, 4), 1);

            CPrimitive3D* lines = CreatePrimitive3DLines(4, mode);
            lines->Move(ColumnX(mode), -2.4f, 0);
            lines->UpdateMatrix();
            for (int i = 0; i < 4; ++i) {
                const float y = 0.3f * float(i);
                const BatchVertex ends[2] = {Vertex(-1.2f, y, -2, 0xFFFFFF00),
                                             Vertex(1.2f, y - 0.4f, 4, 0xFF00FFFF)};
                ASSERT_EQ(lines->DrawLine(ends), 1);
            }

            CPrimitive3D* dots = CreatePrimitive3DPoints(12, mode);
            dots->Move(ColumnX(mode), -4.3f, 0);
            dots->UpdateMatrix();
            for (int i = 0; i < 12; ++i) {
                const BatchVertex point =
                    Vertex(-1.1f + 0.2f * float(i), 0.2f * float(i % 3), 0, 0xFFFF00FF);
                ASSERT_EQ(dots->DrawPoint(&point), 1);
            }
        }
        Backdrop();
        ASSERT_EQ(BeginScene(), 1);
        RenderAllPrimitive3D();
        EndScene();
        EXPECT_EQ(BackBufferPixel(1, 1), 0x203040u); // nothing beside the columns
        test_support::ExpectGoldenPicture("primitive3d_blend_modes", BackBufferPicture());
        texture->Release();
    });
}

// One column per blend mode: a textured particle, a rotated one and a row of small
// coloured ones, all facing the eye (those off the axis turn towards it).
TEST(Batch3DPictureTest, ParticlesInEveryBlendMode) {
    InChild([] {
        Started3D started(kWidth, kHeight);
        auto* texture = CheckerTexture();
        ApplyCamera();
        const RECT source{0, 0, 16, 16};
        for (int mode = 0; mode < 8; ++mode) {
            const float x = ColumnX(mode);
            CPerticle* big = CreatePerticle(2, mode);
            big->SetTexture(texture);
            ASSERT_EQ(big->DrawParticle(x, 2.6f, 0, 2.4f, 2.4f, &source, 0xC0FFFFFF), 1);
            ASSERT_EQ(big->DrawParticleRotated(x, -0.8f, 2, 2.2f, 1.4f, &source, 0xFFFFC080,
                                               0x1000 * (mode + 1)),
                      1);
            CPerticle* small = CreatePerticle(5, mode);
            for (int i = 0; i < 5; ++i) {
                const D3DCOLOR colour = 0xFF000000u | std::uint32_t(0x30 * i + 0x40) << 8 |
                                        std::uint32_t(0xF0 - 0x30 * i);
                ASSERT_EQ(small->DrawParticle(x - 1.2f + 0.6f * float(i), -3.8f, -float(i) * 0.5f,
                                              0.5f, 0.5f, nullptr, colour),
                          1);
            }
        }
        Backdrop();
        ASSERT_EQ(BeginScene(), 1);
        RenderAllPerticle();
        EndScene();
        EXPECT_EQ(BackBufferPixel(1, 1), 0x203040u);
        test_support::ExpectGoldenPicture("perticle_blend_modes", BackBufferPicture());
        texture->Release();
    });
}

} // namespace
