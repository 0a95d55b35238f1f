// CPrimitive3D batches: creation and its log, what a batch takes (capacity, kinds, quads
// whole, vertices copied as given), ribbons, the axes and the world matrix, drawing and its
// Sub pass, textures, device loss and reset, and the module's steps.

#include "render3d/primitive3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render3d/render3d_fixture.h"
#include "frame/message_loop.h"
#include "graphics/effect_blend.h"

namespace {

using graphics_test::CallTexts;
using graphics_test::InChild;
using render3d_test::CallNames;
using render3d_test::DrawnBatches;
using render3d_test::HardwareProfile;
using render3d_test::Started3D;
using render3d_test::Vertex;
using texture_test::FormatTexture;

// A texture that no creator finished.
class InvalidTexture : public CTexture {};

// A primitive takes one, two or three vertices depending on the kind, so the batch is asked: two
// lines give 4 vertices, two triangles 6.
std::vector<BatchVertex> Collected(const CPrimitive3D* batch) {
    const int count = batch->GetPrimitiveCount() * batch->GetVerticesPerPrimitive();
    return std::vector<BatchVertex>(batch->GetVertices(), batch->GetVertices() + count);
}

void ExpectPosition(const BatchVertex& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

std::string Hex(const void* p) {
    char text[16];
    std::snprintf(text, sizeof(text), "%08X", LogAddress(p));
    return text;
}

TEST(Primitive3DTest, CreatorsMakeTheirKindAndLogIt) {
    InChild([] {
        Started3D started;
        struct Case {
            CPrimitive3D* (*create)(std::int32_t, std::int32_t);
            int vertices;
            std::int32_t blend;
            const char* blendName;
        };
        // The blend number picks the name in the log. A number with no name, such as 8, adds no
        // text: the line then goes from the ID straight to MaxPolygon 100.
        const Case cases[] = {
            {CreatePrimitive3DPoints, 1, 0, "None Blend / "},
            {CreatePrimitive3DLines, 2, 3, "Sub Blend / "},
            {CreatePrimitive3DTriangles, 3, 7, "Revease Blend / "},
            {CreatePrimitive3DPolygons, 3, 8, ""},
        };
        for (const Case& c : cases) {
            // The length before the creation; the part of the log after it must be the one
            // expected line, newline included, so nothing else may be logged.
            const std::size_t logged = started.LogText().size();
            d3d8_testing::CallRecorder recorder;
            CPrimitive3D* batch = c.create(100, c.blend);
            EXPECT_EQ(GetPrimitive3DList()->GetTop(), batch); // at the head
            EXPECT_EQ(batch->GetVerticesPerPrimitive(), c.vertices);
            EXPECT_EQ(batch->GetMaxPrimitives(), 100);
            EXPECT_NE(batch->GetVertexBuffer(), nullptr);
            const unsigned bytes = 100u * unsigned(c.vertices) * 24;
            EXPECT_EQ(CallTexts(recorder, {"CreateVertexBuffer"}),
                      (std::vector<std::string>{"CreateVertexBuffer(" + std::to_string(bytes) +
                                                ",520,322,0)"}));
            char expected[256];
            std::snprintf(expected, sizeof(expected),
                          "○ CreatePrimitive3D / ID [0x%s] / %sMaxPolygon 100 / MaxVertex %u / "
                          "%u KByteUse / Complete!\n",
                          Hex(batch).c_str(), c.blendName, 100u * c.vertices,
                          unsigned((bytes + sizeof(CPrimitive3D)) / 1024));
            EXPECT_EQ(started.LogText().substr(logged), expected);
            const std::size_t before = started.LogText().size();
            batch->Release();
            EXPECT_EQ(started.LogText().substr(before),
                      "● ReleasePrimitive3D  / ID [0x" + Hex(batch) + "]\n");
        }
        EXPECT_EQ(GetPrimitive3DList()->GetCount(), 0);
        // Capacities beyond what 32-bit sizes hold are cut; negative ones hold nothing.
        CPrimitive3D* huge = CreatePrimitive3DTriangles(0x7FFFFFFF, 1);
        // 0x7FFFFFFF triangles x 3 x 24 bytes would overflow a 32-bit size, so the creator cuts
        // the number down to kMaxPrimitives3D.
        EXPECT_EQ(huge->GetMaxPrimitives(), kMaxPrimitives3D);
        huge->Release();
        CPrimitive3D* none = CreatePrimitive3DPoints(-5, 1);
        // A negative capacity becomes 0 and still gives a usable batch, one that refuses even a
        // single point.
        EXPECT_EQ(none->GetMaxPrimitives(), 0);
        const BatchVertex v = Vertex(0, 0, 0);
        EXPECT_EQ(none->DrawPoint(&v), 0);
        none->Release();
    });
}

// Under hardware vertex processing the vertex buffer counts as video memory until the batch
// goes; both log lines show the counter.
TEST(Primitive3DTest, HardwareVertexProcessingCountsTheVertexBuffer) {
    InChild([] {
        // The profile has to be in place before the start, since that is when the device is set
        // up; the assertion that follows stops the test if vertex processing is still in software.
        d3d8_testing::ScopedAdapterProfile profile(HardwareProfile());
        Started3D started;
        ASSERT_EQ(IsSoftwareVertexProcessing(), 0);
        const std::int32_t before = GetVideoMemoryUsage();
        CPrimitive3D* batch = CreatePrimitive3DLines(10, 2);
        EXPECT_EQ(GetVideoMemoryUsage() - before, 10 * 2 * 24);
        // The 480 bytes of 20 vertices and the object together stay under 1024, so the division
        // logs 0 KByteUse.
        EXPECT_NE(started.LogText().find("Add Blend / MaxPolygon 10 / MaxVertex 20 / 0 KByteUse / "
                                         "Complete! [VRAM "),
                  std::string::npos);
        batch->Release();
        EXPECT_EQ(GetVideoMemoryUsage(), before);
        EXPECT_NE(
            started.LogText().find("● ReleasePrimitive3D  / ID [0x" + Hex(batch) + "] / [VRAM "),
            std::string::npos);
    });
}

TEST(Primitive3DTest, ABatchTakesOnlyWhatFitsAndIsOfItsKind) {
    InChild([] {
        Started3D started;
        // The colours 0xA to 0xD mark the vertices, so that a check can tell which of them sits in
        // a slot.
        const BatchVertex quad[4] = {Vertex(0, 0, 1, 0xA), Vertex(1, 0, 1, 0xB),
                                     Vertex(1, 1, 1, 0xC), Vertex(0, 1, 1, 0xD)};
        // Capacity 2: the third triangle is refused and changes nothing.
        CPrimitive3D* two = CreatePrimitive3DTriangles(2, 1);
        EXPECT_EQ(two->DrawTriangle(quad), 1);
        // Fills the second slot with vertices 1 to 3, which leaves colour 0xD last. Had the
        // refused calls below written over it, vertex 5 would hold 0xC.
        EXPECT_EQ(two->AddVertices(quad + 1, 3), 1);
        const std::vector<BatchVertex> full = Collected(two);
        EXPECT_EQ(two->DrawTriangle(quad), 0);
        EXPECT_EQ(two->AddVertices(quad, 3), 0);
        EXPECT_EQ(two->GetPrimitiveCount(), 2);
        ASSERT_EQ(Collected(two).size(), full.size());
        EXPECT_EQ(Collected(two)[5].colour, 0xDu);
        // A quad is both triangles or neither.
        two->Clear();
        EXPECT_EQ(two->DrawQuad(quad), 1);
        two->Clear();
        EXPECT_EQ(two->DrawTriangle(quad), 1);
        // One of two slots is taken, so half the quad would fit. It must be refused with the count
        // still at 1.
        EXPECT_EQ(two->DrawQuad(quad), 0);
        EXPECT_EQ(two->GetPrimitiveCount(), 1);
        two->Release();

        struct Case {
            CPrimitive3D* (*create)(std::int32_t, std::int32_t);
            int quad, triangle, line, point;
        };
        const Case cases[] = {
            {CreatePrimitive3DPoints, 0, 0, 0, 1},
            {CreatePrimitive3DLines, 0, 0, 1, 0},
            {CreatePrimitive3DTriangles, 1, 1, 0, 0},
        };
        for (const Case& c : cases) {
            CPrimitive3D* batch = c.create(8, 1);
            EXPECT_EQ(batch->DrawQuad(quad), c.quad);
            EXPECT_EQ(batch->DrawTriangle(quad), c.triangle);
            EXPECT_EQ(batch->DrawLine(quad), c.line);
            EXPECT_EQ(batch->DrawPoint(quad), c.point);
            // AddVertices takes the vertices of one primitive. Four is the number of none of these
            // kinds, so even the line batch, with room for the two lines they would make, refuses
            // them.
            EXPECT_EQ(batch->AddVertices(quad, 4), 0);
            // A quad counts as two primitives: the triangle batch ends at 1 * 2 + 1 = 3, the
            // others at 1.
            EXPECT_EQ(batch->GetPrimitiveCount(), c.quad * 2 + c.triangle + c.line + c.point);
            batch->Release();
        }
    });
}

// Vertices are copied as given: positions in world units with no screen offset, texels
// turned into 0-1 by the batch's texture; the caller's array stays as it was.
TEST(Primitive3DTest, VerticesAreCopiedAsGiven) {
    InChild([] {
        Started3D started;
        // With a zero offset the test could not tell whether positions are shifted, so it stops
        // here in that case.
        ASSERT_NE(GetScreenOffset(), 0.0f);
        CPrimitive3D* batch = CreatePrimitive3DTriangles(4, 1);
        const BatchVertex triangle[3] = {Vertex(1, 2, 3, 0xFF000001, 8, 4),
                                         Vertex(4, 5, 6, 0xFF000002, 16, 0),
                                         Vertex(7, 8, 9, 0xFF000003, 0, 16)};
        EXPECT_EQ(batch->DrawTriangle(triangle), 1);
        auto* texture = new FormatTexture(D3DFMT_A8R8G8B8, 16, 16);
        batch->SetTexture(texture);
        // Same array, now with a texture: u = 8 / 16 = 0.5 and v = 4 / 16 = 0.25. The division
        // happens as the vertices are taken, so the first triangle keeps its 8.
        EXPECT_EQ(batch->DrawTriangle(triangle), 1);
        const std::vector<BatchVertex> v = Collected(batch);
        ASSERT_EQ(v.size(), 6u);
        ExpectPosition(v[0], 1, 2, 3);
        ExpectPosition(v[5], 7, 8, 9);
        EXPECT_EQ(v[0].u, 8.0f); // no texture yet: as given
        EXPECT_EQ(v[3].u, 0.5f);
        EXPECT_EQ(v[3].v, 0.25f);
        EXPECT_EQ(v[5].v, 1.0f);
        EXPECT_EQ(v[4].colour, 0xFF000002u);
        // Dividing in the caller's array would spoil it for the next draw with the same vertices,
        // so it must still hold 8.
        ExpectPosition(triangle[0], 1, 2, 3);
        EXPECT_EQ(triangle[0].u, 8.0f);
        batch->Release();
        texture->Release();
    });
}

TEST(Primitive3DTest, RibbonsBandThroughThePoints) {
    InChild([] {
        Started3D started;
        CPrimitive3D* batch = CreatePrimitive3DTriangles(64, 1);
        const BatchVertex points[5] = {Vertex(0, 0, 0), Vertex(10, 0, 0), Vertex(20, 0, 0),
                                       Vertex(30, 0, 0), Vertex(40, 0, 0)};
        // A width is the distance from the point to either edge, so 2 makes a band 4 across.
        const float widths[5] = {2, 2, 2, 2, 2};
        const int angles[5] = {0, 0, 0, 0, 0x4000};
        const D3DCOLOR colours[5] = {0xFF000000, 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
        const RECT source{0, 0, 16, 16};

        EXPECT_EQ(batch->DrawRibbon(0, points, widths, angles, colours, &source, 5), 1);
        // Five points make four segments of two triangles. A single point makes none and still
        // counts as success.
        EXPECT_EQ(batch->GetPrimitiveCount(), 8);
        EXPECT_EQ(batch->DrawRibbon(0, points, widths, angles, colours, &source, 1), 1);
        EXPECT_EQ(batch->GetPrimitiveCount(), 8);
        // Modes 0 to 2 pick a plane; 3 and -1 lie just outside that range and are refused without
        // adding anything.
        EXPECT_EQ(batch->DrawRibbon(3, points, widths, angles, colours, &source, 5), 0);
        EXPECT_EQ(batch->DrawRibbon(-1, points, widths, angles, colours, &source, 5), 0);
        EXPECT_EQ(batch->GetPrimitiveCount(), 8);

        // The offset (0, width) lands in the plane of the mode, the first of the pair first.
        struct Case {
            int mode;
            float dx, dy, dz; // of the first vertex: the point minus the offset
        };
        // The offset (0, 2) lands on y in mode 0, on z in mode 1 and on x in mode 2; the first
        // vertex takes it with a minus sign.
        const Case cases[] = {{0, 0, -2, 0}, {1, 0, 0, -2}, {2, -2, 0, 0}};
        for (const Case& c : cases) {
            batch->Clear();
            ASSERT_EQ(batch->DrawRibbon(c.mode, points, widths, angles, colours, &source, 2), 1);
            const std::vector<BatchVertex> v = Collected(batch);
            ASSERT_EQ(v.size(), 6u);
            // A segment runs near minus, near plus, far minus, then far minus, far plus, near
            // plus, so its two triangles share the edge between vertices 1 and 2. In mode 0 that
            // is (0, -2), (0, 2), (10, -2), (10, -2), (10, 2), (0, 2).
            ExpectPosition(v[0], c.dx, c.dy, c.dz);
            ExpectPosition(v[1], -c.dx, -c.dy, -c.dz);
            ExpectPosition(v[2], 10 + c.dx, c.dy, c.dz);
            ExpectPosition(v[3], 10 + c.dx, c.dy, c.dz);
            ExpectPosition(v[4], 10 - c.dx, -c.dy, -c.dz);
            ExpectPosition(v[5], -c.dx, -c.dy, -c.dz);
            // Vertex 2 belongs to the second point and takes that point's colour.
            EXPECT_EQ(v[2].colour, 0xFF000001u);
        }
        // The angle turns the offset: a quarter turn makes (0, 2) into (-2, 0).
        batch->Clear();
        // Starts at the fourth point, so the turned fifth one is the far end at x = 40. Minus its
        // offset (-2, 0) that gives 40 + 2 = 42.
        ASSERT_EQ(batch->DrawRibbon(0, points + 3, widths, angles + 3, colours, &source, 2), 1);
        ExpectPosition(Collected(batch)[2], 42, 0, 0);

        // With a texture the source spreads along the band, held in by the texel offset.
        auto* texture = new FormatTexture(D3DFMT_A8R8G8B8, 16, 16);
        batch->SetTexture(texture);
        batch->Clear();
        // Three points give two segments. u crosses the band from edge to edge and v runs along
        // it: vertex 2 is at the middle point, v = 0.5, and vertex 8, at the far end of the second
        // segment, is at the last.
        ASSERT_EQ(batch->DrawRibbon(0, points, widths, angles, colours, &source, 3), 1);
        const float t = GetTexelOffset();
        const std::vector<BatchVertex> v = Collected(batch);
        EXPECT_FLOAT_EQ(v[0].u, t / 16);
        EXPECT_FLOAT_EQ(v[1].u, (16 - t) / 16);
        EXPECT_FLOAT_EQ(v[0].v, t / 16);
        EXPECT_FLOAT_EQ(v[2].v, 0.5f);
        EXPECT_FLOAT_EQ(v[8].v, (16 - t) / 16);

        // Not on a batch of points or lines, and only whole.
        CPrimitive3D* lines = CreatePrimitive3DLines(64, 1);
        EXPECT_EQ(lines->DrawRibbon(0, points, widths, angles, colours, &source, 5), 0);
        CPrimitive3D* small = CreatePrimitive3DTriangles(7, 1);
        // Five points need 8 triangles and this batch holds 7: the ribbon is refused and none of
        // its segments stays behind.
        EXPECT_EQ(small->DrawRibbon(0, points, widths, angles, colours, &source, 5), 0);
        EXPECT_EQ(small->GetPrimitiveCount(), 0);
        small->Release();
        lines->Release();
        batch->Release();
        texture->Release();
    });
}

TEST(Primitive3DTest, AxesTurnAboutTheirOwnAxesAndBuildTheWorld) {
    InChild([] {
        Started3D started;
        CPrimitive3D* batch = CreatePrimitive3DTriangles(1, 1);
        struct Case {
            void (CPrimitive3D::*turn)(int);
            CVector3 x, y, z;
        };
        // A quarter turn about y takes x to -z and z to x and leaves y alone; the other two axes
        // follow the same pattern. From reset axes, RotateY, RotateX and RotateZ must give the
        // same result as Yaw, Pitch and Roll.
        const Case cases[] = {
            {&CPrimitive3D::RotateY, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
            {&CPrimitive3D::Yaw, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
            {&CPrimitive3D::RotateX, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
            {&CPrimitive3D::Pitch, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
            {&CPrimitive3D::RotateZ, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
            {&CPrimitive3D::Roll, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        };
        for (const Case& c : cases) {
            // Turns add up, so without the reset a case would start from the previous one's axes.
            batch->ResetAxes();
            (batch->*c.turn)(0x4000);
            const CVector3* axes[3] = {&batch->GetAxisX(), &batch->GetAxisY(), &batch->GetAxisZ()};
            const CVector3* expected[3] = {&c.x, &c.y, &c.z};
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(axes[i]->x, expected[i]->x, 1e-5f);
                EXPECT_NEAR(axes[i]->y, expected[i]->y, 1e-5f);
                EXPECT_NEAR(axes[i]->z, expected[i]->z, 1e-5f);
            }
        }
        batch->ResetAxes();
        // Move adds to the position and returns the batch, so calls can be chained: (1, 2, 3) +
        // (1, 0, 0) = (2, 2, 3).
        EXPECT_EQ(batch->Move(1, 2, 3)->Move(1, 0, 0), batch);
        // The world matrix is built here from the axes and the position, so the call belongs after
        // the moves and turns and before the matrix is read.
        batch->UpdateMatrix();
        CMatrix expected;
        expected.Translation(2, 2, 3);
        for (int r = 1; r <= 4; ++r)
            for (int col = 1; col <= 4; ++col)
                EXPECT_EQ(batch->GetWorldMatrix().Get(r, col), expected.Get(r, col));
        // The world takes the axes as rows: a turned batch draws x along its own x axis.
        batch->RotateY(0x4000);
        batch->UpdateMatrix();
        CVector3 p;
        p.SetTransform(CVector3(1, 0, 0), batch->GetWorldMatrix());
        // The turned x axis is (0, 0, -1); added to the position (2, 2, 3) it gives (2, 2, 2).
        EXPECT_NEAR(p.x, 2.0f, 1e-5f);
        EXPECT_NEAR(p.z, 2.0f, 1e-5f);
        batch->Release();
    });
}

// Render uploads and draws the batch with its world matrix, format and stream, and keeps it;
// an empty batch sends nothing at all. Sub goes through the effect pass around the draw,
// the batch's own states after the pass set its.
TEST(Primitive3DTest, RenderDrawsTheBatchWithItsStates) {
    InChild([] {
        Started3D started;
        const BatchVertex line[2] = {Vertex(0, 0, 1, 0xFF0000FF), Vertex(1, 1, 1, 0xFF00FF00)};
        for (std::int32_t blend : {1, 3}) {
            SCOPED_TRACE(blend);
            CPrimitive3D* batch = CreatePrimitive3DLines(4, blend);
            {
                d3d8_testing::CallRecorder recorder;
                batch->Render();
                EXPECT_TRUE(recorder.Calls().empty());
            }
            batch->Move(5, 0, 0);
            batch->UpdateMatrix();
            ASSERT_EQ(batch->DrawLine(line), 1);
            ASSERT_EQ(batch->DrawLine(line), 1);
            // Adding 0 reads the primitive counter without changing it.
            const std::uint32_t counted = AddPrimitiveCount(0);
            d3d8_testing::CallRecorder recorder;
            batch->Render();
            const auto draws = DrawnBatches(recorder);
            ASSERT_EQ(draws.size(), 1u);
            EXPECT_EQ(draws[0].size(), 4u);
            EXPECT_EQ(draws[0][1].colour, 0xFF00FF00u);
            EXPECT_EQ(CallTexts(recorder, {"DrawPrimitive"}),
                      (std::vector<std::string>{"DrawPrimitive(2,0,2)"}));
            const auto world = recorder.CallsNamed("SetTransform");
            ASSERT_EQ(world.size(), 1u);
            EXPECT_EQ(world[0].args[0], D3DTS_WORLD);
            std::vector<std::string> order;
            // Keeps just the calls whose order matters; states and textures are left out.
            for (const std::string& name : CallNames(recorder)) {
                if (name == "SetTransform" || name == "SetVertexShader" ||
                    name == "SetStreamSource" || name == "DrawPrimitive" ||
                    name == "DrawPrimitiveUP") {
                    order.push_back(name);
                }
            }
            if (blend == 3) {
                // The transform, format and stream come after the first effect draw, because the
                // pass sets a vertex format of its own. Setting them earlier would have the batch
                // drawn with the pass's format.
                EXPECT_EQ(order, (std::vector<std::string>{"SetVertexShader", "DrawPrimitiveUP",
                                                           "SetTransform", "SetVertexShader",
                                                           "SetStreamSource", "DrawPrimitive",
                                                           "SetVertexShader", "DrawPrimitiveUP"}));
                // Two lines from the batch and four primitives from the two effect draws.
                EXPECT_EQ(AddPrimitiveCount(0) - counted, 2u + 4u);
            } else {
                EXPECT_EQ(order, (std::vector<std::string>{"SetTransform", "SetVertexShader",
                                                           "SetStreamSource", "DrawPrimitive"}));
                EXPECT_EQ(AddPrimitiveCount(0) - counted, 2u);
            }
            const auto formats = CallTexts(recorder, {"SetVertexShader", "SetStreamSource"});
            EXPECT_NE(std::find(formats.begin(), formats.end(), "SetVertexShader(322)"),
                      formats.end());
            EXPECT_NE(std::find(formats.begin(), formats.end(), "SetStreamSource(0,1,24)"),
                      formats.end());
            // Drawing keeps the batch; Clear empties it.
            recorder.Clear();
            batch->Render();
            EXPECT_EQ(DrawnBatches(recorder).size(), 1u);
            batch->Clear();
            recorder.Clear();
            batch->Render();
            EXPECT_TRUE(recorder.Calls().empty());
            batch->Release();
        }
    });
}

TEST(Primitive3DTest, TexturesValidOnlyAndHeldOnce) {
    InChild([] {
        Started3D started;
        CPrimitive3D* batch = CreatePrimitive3DTriangles(4, 1);
        auto* texture = new FormatTexture(D3DFMT_A8R8G8B8, 16, 16);
        batch->SetTexture(texture);
        // Setting the texture it already holds must not take a second reference, or the count
        // below would be 2.
        batch->SetTexture(texture);
        texture->Release(); // the batch's reference keeps it
        EXPECT_EQ(texture->GetRefCount(), 1);
        EXPECT_EQ(batch->GetTexture(), texture);
        auto* invalid = new InvalidTexture;
        batch->SetTexture(invalid);
        batch->SetTexture(nullptr);
        // Unlike CPerticle, this batch ignores an invalid or null texture and keeps the one it
        // has.
        EXPECT_EQ(batch->GetTexture(), texture);
        invalid->Release();
        // The draw binds the batch's texture to stage 0.
        const BatchVertex triangle[3] = {Vertex(0, 0, 1), Vertex(1, 0, 1), Vertex(0, 1, 1)};
        batch->DrawTriangle(triangle);
        batch->Render();
        CTexture* bound = nullptr;
        GetStageTexture(&bound, 0);
        EXPECT_EQ(bound, texture);
        // GetStageTexture handed out a reference of its own; kept, it would leave the texture in
        // the list at the last check.
        if (bound != nullptr) bound->Release();
        batch->Release();
        EXPECT_EQ(GetTextureList()->GetCount(), 0);
    });
}

// A lost device takes the vertex buffers; the batches stay and draw again once the reset walk
// made new ones. A buffer the device refuses leaves a batch that draws nothing.
TEST(Primitive3DTest, DeviceLossAndReset) {
    InChild([] {
        Started3D started;
        CPrimitive3D* batch = CreatePrimitive3DPoints(8, 1);
        const BatchVertex point = Vertex(0, 0, 1);
        ASSERT_EQ(batch->DrawPoint(&point), 1);
        Primitive3DOnLostDevice();
        EXPECT_EQ(batch->GetVertexBuffer(), nullptr);
        {
            d3d8_testing::CallRecorder recorder;
            batch->Render();
            EXPECT_TRUE(recorder.Calls().empty());
        }
        // The whole restore is run here, not the module's own reset step, so this also shows that
        // the step is hooked into it.
        RestoreDevice(1);
        EXPECT_NE(batch->GetVertexBuffer(), nullptr);
        d3d8_testing::CallRecorder recorder;
        RenderAllPrimitive3D();
        EXPECT_EQ(DrawnBatches(recorder).size(), 1u);
        batch->Release();
    });
    InChild([] {
        // 64 KB is 65,536 bytes, less than the 1000 x 3 x 24 = 72,000 the batch asks for, so the
        // device refuses the buffer.
        d3d8_testing::ScopedAdapterProfile profile(
            graphics_test::Profile([](auto& p) { p.textureMemoryBytes = 64 * 1024; }));
        Started3D started;
        CPrimitive3D* refused = CreatePrimitive3DTriangles(1000, 1); // 72,000 bytes
        EXPECT_EQ(refused->GetVertexBuffer(), nullptr);
        // The creator still returned a batch; asking again for the buffer fails with 0 and leaves
        // the batch usable for collecting.
        EXPECT_EQ(refused->CreateBuffer(), 0);
        const BatchVertex triangle[3] = {Vertex(0, 0, 1), Vertex(1, 0, 1), Vertex(0, 1, 1)};
        EXPECT_EQ(refused->DrawTriangle(triangle), 1); // collected, not drawn
        d3d8_testing::CallRecorder recorder;
        refused->Render();
        EXPECT_TRUE(recorder.Calls().empty());
        refused->Release();
    });
}

TEST(Primitive3DTest, TheModuleLogsAndReleasesItsBatches) {
    InChild([] {
        Started3D started;
        EXPECT_NE(started.LogText().find("\n============================================== "
                                         "Initialize Primitive\n"),
                  std::string::npos);
        // The test keeps no pointer to this batch, so DestroyPrimitive3D has to release it.
        CreatePrimitive3DPoints(2, 1);
        CPrimitive3D* kept = CreatePrimitive3DLines(2, 1);
        // With the creator's reference this makes two. The module gives up one and the batch
        // leaves the list; the one that remains is the test's to release.
        kept->AddRef();
        DestroyPrimitive3D();
        EXPECT_EQ(GetPrimitive3DList()->GetCount(), 0);
        EXPECT_NE(started.LogText().find("\n============================================== "
                                         "Destroy Primitive\n"),
                  std::string::npos);
        EXPECT_EQ(kept->GetRefCount(), 1);
        kept->Release();
        DestroyPrimitive3D(); // harmless twice
    });
}

} // namespace
