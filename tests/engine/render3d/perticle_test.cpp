// CPerticle batches: creation and its log, capacity, billboards facing the eye (also seen
// from straight above and from the centre itself), textures, drawing with its states, device
// loss and reset, and the module's steps.

#include "render3d/perticle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render3d/render3d_fixture.h"
#include "frame/message_loop.h"

namespace {

using graphics_test::CallTexts;
using graphics_test::InChild;
using render3d_test::DrawnBatches;
using render3d_test::Finite;
using render3d_test::HardwareProfile;
using render3d_test::Started3D;
using texture_test::FormatTexture;

// Adds nothing to CTexture and goes through no creation step beyond its constructor, so it serves
// as a live object that SetTexture has to reject.
class InvalidTexture : public CTexture {};

// Copies the vertices out, three to a triangle, so that a test can go on comparing them after the
// batch is cleared or refilled.
std::vector<BatchVertex> Collected(const CPerticle* batch) {
    return std::vector<BatchVertex>(batch->GetVertices(),
                                    batch->GetVertices() + 3 * batch->GetTriangleCount());
}

// A camera at `eye` looking at `target`, applied: the particles face its eye.
void ApplyEye(const CVector3& eye, const CVector3& target) {
    // The camera is dropped straight after Apply, yet later DrawParticle calls still turn to its
    // eye, so what they read must outlive this reference. Call this before drawing, since corners
    // are worked out when a particle is added.
    CCamera* camera = CreateCamera();
    camera->SetPerspective(90, 1, 100, 1);
    camera->LookAt(&eye, &target, nullptr);
    camera->UpdateView();
    camera->Apply();
    camera->Release();
}

TEST(PerticleTest, CreationLogsTheBatch) {
    for (bool hardware : {false, true}) {
        InChild([hardware] {
            d3d8_testing::ScopedAdapterProfile profile(
                hardware ? HardwareProfile() : d3d8_internal::DefaultAdapterProfile());
            Started3D started;
            const std::int32_t memory = GetVideoMemoryUsage();
            d3d8_testing::CallRecorder recorder;
            const std::size_t logged = started.LogText().size();
            CPerticle* batch = CreatePerticle(10, 5);
            EXPECT_EQ(GetPerticleList()->GetTop(), batch);
            // Capacity is asked for in particles and kept in triangles: 10 x 2 = 20. With 3
            // vertices of 24 bytes a triangle, the buffer takes 1440 bytes.
            EXPECT_EQ(batch->GetMaxTriangles(), 20);
            EXPECT_EQ(CallTexts(recorder, {"CreateVertexBuffer"}),
                      (std::vector<std::string>{"CreateVertexBuffer(1440,520,322,0)"}));
            // The logged size is not that of the vertex buffer alone: 20 * 160 + 24 * 20 * 6 =
            // 6080 bytes plus the object itself, divided by 1024 and rounded down.
            char expected[256];
            std::snprintf(expected, sizeof(expected),
                          "○ CreatePerticle  / ID [0x%08X] / OneOne Blend / MaxPolygon 20 / "
                          "MaxVertex 60 / %u KByteUse / Complete!",
                          LogAddress(batch),
                          unsigned((20 * 160 + 24 * 20 * 6 + sizeof(CPerticle)) / 1024));
            const std::string log = started.LogText().substr(logged);
            EXPECT_EQ(log.substr(0, std::strlen(expected)), expected);
            EXPECT_EQ(log.find("[VRAM ") != std::string::npos, hardware);
            // The buffer's 1440 bytes count as video memory under hardware vertex processing and
            // not otherwise; releasing the batch has to give back exactly what it added.
            EXPECT_EQ(GetVideoMemoryUsage() - memory, hardware ? 1440 : 0);
            batch->Release();
            EXPECT_EQ(GetVideoMemoryUsage(), memory);
            char released[64];
            std::snprintf(released, sizeof(released), "● ReleasePerticle  / ID [0x%08X]",
                          LogAddress(batch));
            EXPECT_NE(started.LogText().find(released), std::string::npos);
        });
    }
}

TEST(PerticleTest, ABatchTakesTwoTrianglesAParticleAndNoMore) {
    InChild([] {
        Started3D started;
        CPerticle* batch = CreatePerticle(10, 1);
        // Ten particles fill the 20 triangles exactly, so the next particle, plain or rotated, and
        // even a single triangle must return 0 and leave the count at 20.
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ(batch->DrawParticle(float(i), 0, 5, 1, 1, nullptr, 0xFFFFFFFF), 1);
        EXPECT_EQ(batch->GetTriangleCount(), 20);
        EXPECT_EQ(batch->DrawParticle(0, 0, 5, 1, 1, nullptr, 0xFFFFFFFF), 0);
        EXPECT_EQ(batch->DrawParticleRotated(0, 0, 5, 1, 1, nullptr, 0xFFFFFFFF, 100), 0);
        const BatchVertex triangle[3] = {};
        EXPECT_EQ(batch->AddTriangle(triangle), 0);
        EXPECT_EQ(batch->GetTriangleCount(), 20);
        // A particle needs room for both its triangles.
        batch->Clear();
        // 19 of 20 leaves room for one triangle. A particle must then be refused outright: adding
        // its first half would show as a count of 20.
        for (int i = 0; i < 19; ++i)
            ASSERT_EQ(batch->AddTriangle(triangle), 1);
        EXPECT_EQ(batch->DrawParticle(0, 0, 5, 1, 1, nullptr, 0xFFFFFFFF), 0);
        EXPECT_EQ(batch->GetTriangleCount(), 19);
        batch->Release();
    });
}

// Seen from (0, 0, -10), a particle at the origin lies in the plane z = 0 with u = 0 on the
// screen's left and v = 0 at its top.
TEST(PerticleTest, AParticleFacesTheEye) {
    InChild([] {
        Started3D started;
        ApplyEye({0, 0, -10}, {0, 0, 0});
        CPerticle* batch = CreatePerticle(4, 1);
        // The 16 x 16 size is what turns the source rectangle's texels into 0-1, so the texture
        // has to be on the batch before the particle is added.
        auto* texture = new FormatTexture(D3DFMT_A8R8G8B8, 16, 16);
        batch->SetTexture(texture);
        const RECT source{0, 0, 16, 16};
        ASSERT_EQ(batch->DrawParticle(0, 0, 0, 4, 2, &source, 0xFF123456), 1);
        const std::vector<BatchVertex> v = Collected(batch);
        ASSERT_EQ(v.size(), 6u);
        const float t = GetTexelOffset() / 16;
        struct Corner {
            float x, y, u, v;
        };
        // Width 4 and height 2 about the origin give x = -2 to 2 and y = -1 to 1. The two
        // triangles go top left, top right, bottom left, then bottom left, bottom right, top
        // right.
        const Corner corners[6] = {{-2, 1, t, t},      {2, 1, 1 - t, t},      {-2, -1, t, 1 - t},
                                   {-2, -1, t, 1 - t}, {2, -1, 1 - t, 1 - t}, {2, 1, 1 - t, t}};
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(v[i].x, corners[i].x, 1e-5f) << i;
            EXPECT_NEAR(v[i].y, corners[i].y, 1e-5f) << i;
            EXPECT_NEAR(v[i].z, 0.0f, 1e-5f) << i;
            EXPECT_FLOAT_EQ(v[i].u, corners[i].u) << i;
            EXPECT_FLOAT_EQ(v[i].v, corners[i].v) << i;
            EXPECT_EQ(v[i].colour, 0xFF123456u);
        }
        // Turned a quarter turn in its own plane, the wide particle stands upright.
        batch->Clear();
        // 0x4000 is a quarter turn, so corner 0 moves from (-2, 1) to a point with |x| = 1 and |y|
        // = 2. The absolute values leave the direction of the turn open.
        ASSERT_EQ(batch->DrawParticleRotated(0, 0, 0, 4, 2, &source, 0xFF123456, 0x4000), 1);
        const std::vector<BatchVertex> turned = Collected(batch);
        EXPECT_NEAR(std::fabs(turned[0].x), 1.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(turned[0].y), 2.0f, 1e-5f);

        // From another eye the quad turns with it: its normal points at the eye.
        ApplyEye({10, 0, 0}, {0, 0, 0});
        batch->Clear();
        ASSERT_EQ(batch->DrawParticle(0, 0, 0, 4, 2, &source, 0xFF123456), 1);
        for (const BatchVertex& corner : Collected(batch))
            EXPECT_NEAR(corner.x, 0.0f, 1e-5f);
        batch->Release();
        texture->Release();
    });
}

// Straight above or below the centre, and with the eye at the centre itself, the frame is
// still finite and the particle keeps its size.
TEST(PerticleTest, BillboardsStayFiniteWhereTheDirectionDegenerates) {
    InChild([] {
        Started3D started;
        CPerticle* batch = CreatePerticle(4, 1);
        struct Case {
            const char* name;
            CVector3 eye, target;
        };
        // The particle's centre is (3, 0, 4). The first two eyes differ from it by (0, 10, 0) and
        // (0, -10, 0), along the y axis; the third differs by zero, which has no direction to
        // normalise.
        const Case cases[] = {
            {"above", {3, 10, 4}, {3, 0, 4}},
            {"below", {3, -10, 4}, {3, 0, 4}},
            {"atTheCentre", {3, 0, 4}, {3, 0, 10}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ApplyEye(c.eye, c.target);
            // Clearing here and not after the checks keeps the last case's corners in the batch
            // for the check that follows the loop.
            batch->Clear();
            ASSERT_EQ(batch->DrawParticle(3, 0, 4, 2, 2, nullptr, 0xFFFFFFFF), 1);
            const std::vector<BatchVertex> v = Collected(batch);
            for (const BatchVertex& corner : v)
                EXPECT_TRUE(Finite(corner));
            // Corners 0 and 4 are opposite: the diagonal of a 2 x 2 square.
            const float dx = v[0].x - v[4].x, dy = v[0].y - v[4].y, dz = v[0].z - v[4].z;
            // 2 * 2 + 2 * 2 = 8 is the squared diagonal however the square is turned, so one check
            // fits the three cases.
            EXPECT_NEAR(dx * dx + dy * dy + dz * dz, 8.0f, 1e-4f);
        }
        // With the eye at the centre the particle faces along the view: here +z.
        for (const BatchVertex& corner : Collected(batch))
            EXPECT_NEAR(corner.z, 4.0f, 1e-5f);
        batch->Release();
    });
}

// SetTexture always empties the stage first: an invalid texture leaves it empty, the same
// texture set again survives.
TEST(PerticleTest, SetTextureEmptiesTheStageFirst) {
    InChild([] {
        Started3D started;
        CPerticle* batch = CreatePerticle(4, 1);
        auto* texture = new FormatTexture(D3DFMT_A8R8G8B8, 16, 16);
        batch->SetTexture(texture);
        batch->SetTexture(texture);
        texture->Release();
        // One reference is left, the batch's own: setting the same texture twice must not count it
        // twice.
        EXPECT_EQ(texture->GetRefCount(), 1);
        EXPECT_EQ(batch->GetTexture(), texture);
        auto* invalid = new InvalidTexture;
        // The old texture's last reference was the batch's, so emptying the stage destroys it; the
        // one entry left in the texture list is `invalid`, still held by the test.
        batch->SetTexture(invalid);
        EXPECT_EQ(batch->GetTexture(), nullptr);
        EXPECT_EQ(GetTextureList()->GetCount(), 1); // the old one went
        batch->SetTexture(nullptr);
        EXPECT_EQ(batch->GetTexture(), nullptr);
        invalid->Release();
        batch->Release();
    });
}

// Render turns lighting, fog and culling off, draws with the identity world and keeps the
// batch; Sub goes through the effect pass.
TEST(PerticleTest, RenderSetsItsStatesAndDraws) {
    InChild([] {
        Started3D started;
        ApplyEye({0, 0, -10}, {0, 0, 0});
        for (std::int32_t blend : {2, 3}) {
            SCOPED_TRACE(blend);
            // Set to the opposite of what Render wants, so the three states recorded below are
            // real changes on the device.
            SetRenderState(D3DRS_LIGHTING, TRUE);
            SetRenderState(D3DRS_FOGENABLE, TRUE);
            SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
            CPerticle* batch = CreatePerticle(4, blend);
            {
                // An empty batch must return before it touches the device, states included.
                d3d8_testing::CallRecorder recorder;
                batch->Render();
                EXPECT_TRUE(recorder.Calls().empty());
            }
            ASSERT_EQ(batch->DrawParticle(0, 0, 0, 2, 2, nullptr, 0xFFFFFFFF), 1);
            d3d8_testing::CallRecorder recorder;
            batch->Render();
            // The three come first and in this order: lighting 137, fog 28, culling 22. More may
            // follow, hence the lower bound on the count.
            const std::vector<std::string> states = CallTexts(recorder, {"SetRenderState"});
            ASSERT_GE(states.size(), 3u);
            EXPECT_EQ(states[0], "SetRenderState(137,0)");
            EXPECT_EQ(states[1], "SetRenderState(28,0)");
            EXPECT_EQ(states[2], "SetRenderState(22,1)");
            const auto world = recorder.CallsNamed("SetTransform");
            ASSERT_EQ(world.size(), 1u);
            EXPECT_EQ(world[0].args[0], D3DTS_WORLD);
            EXPECT_EQ(CallTexts(recorder, {"DrawPrimitive"}),
                      (std::vector<std::string>{"DrawPrimitive(4,0,2)"}));
            EXPECT_EQ(recorder.CallsNamed("DrawPrimitiveUP").size(), blend == 3 ? 2u : 0u);
            EXPECT_EQ(DrawnBatches(recorder)[0].size(), 6u);
            D3DMATRIX held{};
            ASSERT_EQ(GetDevice()->GetTransform(D3DTS_WORLD, &held), D3D_OK);
            EXPECT_EQ(held._11 + held._22 + held._33 + held._44, 4.0f);
            EXPECT_EQ(held._41 + held._42 + held._43, 0.0f);
            recorder.Clear();
            batch->Render();
            EXPECT_EQ(DrawnBatches(recorder).size(), 1u);
            batch->Release();
        }
    });
}

TEST(PerticleTest, DeviceLossAndTheModule) {
    InChild([] {
        Started3D started;
        EXPECT_NE(started.LogText().find("\n============================================== "
                                         "Initialize Perticle\n"),
                  std::string::npos);
        CPerticle* batch = CreatePerticle(2, 1);
        ASSERT_EQ(batch->DrawParticle(0, 0, 5, 1, 1, nullptr, 0xFFFFFFFF), 1);
        // Direct3D 8 refuses to reset a device while default-pool resources are alive, so the loss
        // step drops the vertex buffer while the batch and its collected particle stay.
        PerticleOnLostDevice();
        EXPECT_EQ(batch->GetVertexBuffer(), nullptr);
        {
            d3d8_testing::CallRecorder recorder;
            RenderAllPerticle();
            EXPECT_TRUE(recorder.Calls().empty());
        }
        PerticleOnResetDevice();
        EXPECT_NE(batch->GetVertexBuffer(), nullptr);
        {
            d3d8_testing::CallRecorder recorder;
            // The particle added before the loss is drawn without being added again: its vertices
            // live in the batch and not in the lost buffer.
            RenderAllPerticle();
            EXPECT_EQ(DrawnBatches(recorder).size(), 1u);
        }
        // Releases the batch the test left in the list, so `batch` must not be used from here on.
        // The second call below finds the list empty and must get through.
        DestroyPerticle();
        EXPECT_EQ(GetPerticleList()->GetCount(), 0);
        EXPECT_NE(started.LogText().find("\n============================================== "
                                         "Destroy Perticle\n"),
                  std::string::npos);
        DestroyPerticle();
    });
}

} // namespace
