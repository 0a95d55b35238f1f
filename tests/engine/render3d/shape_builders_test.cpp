// The shape factories and the height field: vertices, indices, windings and names; the
// argument checks and the 16-bit limits; the height-field cut, its normals and quadtree; the
// buffers after a device reset.

#include "render3d/shape_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render3d/model_fixture.h"
#include "graphics/surface.h"
#include "render3d/tree_frame.h"

namespace {

using graphics_test::InChild;
using model_test::DeviceVertices;
using model_test::ExpectNear;
using model_test::MasterIndices;
using model_test::StartedModels;

D3DXVECTOR3 Minus(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.x - b.x, a.y - b.y, a.z - b.z);
}
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Every triangle's (v1 - v0) x (v2 - v0) points along its vertices' normal: clockwise seen
// from the side the normal faces.
void ExpectWindingsFollowNormals(CMesh* mesh) {
    const MasterVertex* v = mesh->GetMasterVertices();
    const std::uint16_t* index = mesh->GetMasterIndices();
    // An index list is read three at a time as separate triangles. A mesh with no indices passes
    // without a single check, so callers assert the counts first where emptiness matters.
    for (int t = 0; t < mesh->GetIndexCount(); t += 3) {
        const MasterVertex& a = v[index[t]];
        // Only the first vertex's normal is compared, which suits flat faces whose corners share
        // one normal. For the 10 x 10 plane's first triangle (2, 1, 0) the edges are (10, -10, 0)
        // and (0, -10, 0), so the cross product is (0, 0, -100) and the plane's normal must point
        // towards negative z.
        const D3DXVECTOR3 n = Cross(Minus(v[index[t + 1]].position, a.position),
                                    Minus(v[index[t + 2]].position, a.position));
        // The comparison is strict, so a triangle of zero area fails too. That rules this helper
        // out for the sphere, whose pole triangles collapse.
        EXPECT_GT(n.x * a.normal.x + n.y * a.normal.y + n.z * a.normal.z, 0.0f)
            << "triangle " << t / 3;
    }
}

// A w x w A8R8G8B8 image whose red channel is red(column, row).
template <class Red>
CSurface* HeightImage(int w, int h, Red red, int kind = kSurfaceFullColorFormat) {
    // The caller owns the returned surface and releases it.
    CSurface* image = CreatePlainSurface(w, h, kind, nullptr);
    void* bits = nullptr;
    int pitch = 0;
    // Pixels are written only for the full-colour kind, because the loop stores 32-bit values. Any
    // other kind comes back unfilled, which is enough for a test that expects the format itself to
    // be refused.
    if (kind == kSurfaceFullColorFormat && image->Lock(&bits, &pitch) != 0) {
        for (int y = 0; y < h; ++y) {
            // The pitch is in bytes and may be larger than the visible row, so rows are stepped by
            // pitch / 4 pixels and not by w.
            auto* row = static_cast<std::uint32_t*>(bits) + std::size_t(y) * std::size_t(pitch / 4);
            // A red value of 7 gives 0xFF070000. The callback must stay within 0 to 255, or its
            // higher bits would spill into alpha.
            for (int x = 0; x < w; ++x)
                row[x] = 0xFF000000u | std::uint32_t(red(x, y)) << 16;
        }
        image->Unlock();
    }
    return image;
}

TEST(ShapeBuildersTest, PlaneHasItsCornersIndicesAndUv) {
    InChild([] {
        StartedModels started;
        CModel* model = CreatePlane(10, 10, 2, 2, 1, nullptr);
        ASSERT_EQ(model->GetMeshCount(), 1);
        CMesh* mesh = model->GetMeshAt(0);
        ASSERT_EQ(mesh->GetVertexCount(), 4);
        const MasterVertex* v = mesh->GetMasterVertices();
        ExpectNear(v[0].position, -5, -5, 0);
        ExpectNear(v[1].position, 5, -5, 0);
        ExpectNear(v[2].position, -5, 5, 0);
        ExpectNear(v[3].position, 5, 5, 0);
        // The lower left corner has v = 1: texture rows run downwards while y runs upwards.
        EXPECT_FLOAT_EQ(v[0].v, 1.0f);
        EXPECT_FLOAT_EQ(v[3].u, 1.0f);
        // The two triangles share the diagonal between vertices 1 and 2.
        EXPECT_EQ(MasterIndices(mesh), (std::vector<std::uint16_t>{2, 1, 0, 3, 1, 2}));
        EXPECT_EQ(mesh->GetVertexType(), 0);
        EXPECT_EQ(mesh->GetStride(), 36);
        CMaterial* material = mesh->GetMaterialAt(0);
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->GetFaceCount(), 2);
        EXPECT_EQ(mesh->GetFrame(), model->GetRootFrame());
        ExpectWindingsFollowNormals(mesh);
        // The device buffer holds exactly the four vertices at the 36-byte stride checked above,
        // with no padding after them.
        EXPECT_EQ(DeviceVertices(mesh).size(), 4u * 36u);

        CModel* ground = CreateGroundPlane(4, 6, 3, 4, 2, nullptr);
        CMesh* g = ground->GetMeshAt(0);
        EXPECT_EQ(g->GetVertexCount(), 12);
        // 3 x 4 vertices enclose 2 x 3 cells, and a cell takes two triangles, or 6 indices: 36 in
        // all.
        EXPECT_EQ(g->GetIndexCount(), 2 * 3 * 6);
        // The last vertex lies at half the width and half the depth, (4 / 2, 0, 6 / 2), so the
        // plane is centred on the origin.
        ExpectNear(g->GetMasterVertices()[11].position, 2, 0, 3);
        ExpectNear(g->GetMasterVertices()[0].normal, 0, 1, 0);
        // u = (j / 2 - 0.5) x 2 + 0.5 for column 2: 1.5
        EXPECT_FLOAT_EQ(g->GetMasterVertices()[2].u, 1.5f);
        ExpectWindingsFollowNormals(g);
        model->Release();
        ground->Release();
    });
}

TEST(ShapeBuildersTest, RefusedArgumentsLeaveAnEmptyModelAndTheCounter) {
    InChild([] {
        StartedModels started;
        struct Case {
            const char* what;
            CModel* (*build)();
            const char* line;
        };
        // The last two cases sit on different limits. 256 x 256 is 65536 vertices, one more than a
        // 16-bit count can hold. The sphere has only 100 x 121 = 12100 vertices, but (100 - 1)
        // bands x 120 slices x 6 = 71280 indices.
        const Case cases[] = {
            {"one column", [] { return CreatePlane(1, 1, 1, 5, 1, nullptr); },
             "Error 頂点数は最低でも各軸2つ必要です\n"},
            {"two stacks", [] { return CreateSphere(1, 1, 1, 2, 8, nullptr); },
             "Error スライスとスタックが少なすぎます\n"},
            {"256 x 256 plane vertices",
             [] { return CreateGroundPlane(1, 1, 256, 256, 1, nullptr); },
             "ERROR : Vertex Overflow!!! [65536]\n"},
            {"sphere indices", [] { return CreateSphere(1, 1, 1, 100, 120, nullptr); },
             "ERROR : Index Overflow!!! [71280]\n"},
        };
        for (const Case& c : cases) {
            // A refused build still returns a model, without meshes or a root frame, so it is
            // released like a good one.
            CModel* model = c.build();
            EXPECT_EQ(model->GetMeshCount(), 0) << c.what;
            EXPECT_EQ(model->GetRootFrame(), nullptr) << c.what;
            // The log is searched as a whole and keeps earlier lines; the four messages differ, so
            // one case cannot match another's.
            EXPECT_NE(started.LogText().find(c.line), std::string::npos) << c.what;
            model->Release();
        }
        // The refused plane and sphere took no number.
        CModel* plane = CreatePlaneXY(1, 1, 2, 2, 1, nullptr);
        CModel* sphere = CreateSphere(1, 1, 1, 3, 3, nullptr);
        EXPECT_STREQ(plane->GetMeshAt(0)->GetName(), "Mesh_Plane_00");
        EXPECT_STREQ(sphere->GetRootFrame()->GetName(), "Frame_Sphere_00");
        plane->Release();
        sphere->Release();
    });
}

TEST(ShapeBuildersTest, SphereStartsAtThePoleAndCubeFacesWindOutwards) {
    InChild([] {
        StartedModels started;
        CModel* sphere = CreateSphere(1, 1, 1, 3, 3, nullptr);
        CMesh* s = sphere->GetMeshAt(0);
        // Three stacks make three rings, and a ring repeats its first vertex to close the texture
        // seam: 3 x (3 + 1) = 12 vertices. The two bands between the rings give 2 x 3 x 6 = 36
        // indices.
        ASSERT_EQ(s->GetVertexCount(), 12);
        ASSERT_EQ(s->GetIndexCount(), 36);
        // The whole first ring falls on the pole, four vertices at one position.
        for (int j = 0; j < 4; ++j) {
            ExpectNear(s->GetMasterVertices()[j].position, 0, 1, 0);
            EXPECT_FLOAT_EQ(s->GetMasterVertices()[j].v, 0.0f);
        }
        // Vertex 8 opens the third ring (2 x 4). The looser tolerance absorbs the rounding of the
        // sine at pi, which is not exactly zero in floating point.
        ExpectNear(s->GetMasterVertices()[8].position, 0, -1, 0, 1e-5f);
        const std::vector<std::uint16_t> indices = MasterIndices(s);
        // The first quad joins vertices 0 and 1 of the top ring to 4 and 5 below. Since 0 and 1
        // coincide at the pole, its first triangle has no area.
        EXPECT_EQ(std::vector<std::uint16_t>(indices.begin(), indices.begin() + 6),
                  (std::vector<std::uint16_t>{0, 1, 4, 1, 5, 4}));
        // The highest index is the last of the 12 vertices, so nothing is read past the end and
        // the bottom ring is in use.
        EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), 11);

        CModel* cube = CreateCube(2, 4, 6, nullptr);
        CMesh* c = cube->GetMeshAt(0);
        // Corners are not shared between faces, since a corner needs a different normal on each: 6
        // x 4 = 24 vertices.
        ASSERT_EQ(c->GetVertexCount(), 24);
        ASSERT_EQ(c->GetIndexCount(), 36);
        ExpectWindingsFollowNormals(c);
        ExpectNear(c->GetBoxMin(), -1, -2, -3);
        ExpectNear(c->GetBoxMax(), 1, 2, 3);
        EXPECT_FLOAT_EQ(c->GetRadius(), 2.0f);
        sphere->Release();
        cube->Release();
    });
}

TEST(ShapeBuildersTest, BillboardsCountTheirNames) {
    InChild([] {
        StartedModels started;
        CModel* first = CreateBillboard(2, 1, nullptr);
        CModel* second = CreateBillboard(2, 1, nullptr);
        EXPECT_STREQ(first->GetRootFrame()->GetName(), "Frame_Billboard_00");
        EXPECT_STREQ(first->GetMeshAt(0)->GetName(), "Mesh_Billboard_00");
        EXPECT_STREQ(second->GetMeshAt(0)->GetName(), "Mesh_Billboard_01");
        EXPECT_EQ(first->GetBillboard(), 1);
        EXPECT_EQ(MasterIndices(first->GetMeshAt(0)),
                  (std::vector<std::uint16_t>{0, 1, 2, 2, 1, 3}));
        // The quad is centred on the origin, so a 2 x 1 billboard reaches 1 and 0.5 from it.
        ExpectNear(first->GetMeshAt(0)->GetMasterVertices()[1].position, 1, 0.5f, 0);
        // The match is verbatim: coordinates are padded to eight characters with three decimals,
        // so a change to the log format breaks it.
        EXPECT_NE(
            started.LogText().find("Vertex 4, Index 6, (  -1.000,  -0.500,   0.000)-(   1.000,"
                                   "   0.500,   0.000), "),
            std::string::npos);
        first->Release();
        second->Release();
    });
}

TEST(ShapeBuildersTest, HeightFieldCutsTheImageIntoMeshes) {
    InChild([] {
        StartedModels started;
        // 257 pixels give 256 cells, which split evenly into 4 meshes of 64 cells a side.
        CSurface* flat = HeightImage(257, 257, [](int, int) { return 0; });
        CModel* field = CreateHeightField(flat, 4, 256, 256, 10, 1, nullptr);
        ASSERT_EQ(field->GetMeshCount(), 16);
        // 64 cells need 65 vertices a side; neighbouring meshes repeat the image row or column on
        // their common border.
        EXPECT_EQ(field->GetSideVertices(), 65);
        EXPECT_EQ(field->GetMeshAt(0)->GetVertexCount(), 65 * 65);
        EXPECT_STREQ(field->GetRootFrame()->GetName(), "HightField_00");
        // Meshes are stored row by row: index 6 is 1 x 4 + 2, hence the suffix for row 1, column
        // 2.
        EXPECT_STREQ(field->GetMeshAt(6)->GetName(), "HightField_00_1_2");
        EXPECT_FLOAT_EQ(field->GetMeshWidth(), 64.0f);
        EXPECT_FLOAT_EQ(field->GetCellWidth(), 1.0f);
        // The samples are the first corner, an inner vertex and the last corner. Corners matter
        // because their normals depend on pixels at a mesh border or at the image edge.
        for (int m = 0; m < 16; ++m) {
            const MasterVertex* v = field->GetMeshAt(m)->GetMasterVertices();
            for (int i : {0, 100, 65 * 65 - 1})
                ExpectNear(v[i].normal, 0, 1, 0);
        }
        // Mesh (1, 2) starts at row 64, column 128 of the image.
        ExpectNear(field->GetMeshAt(6)->GetMasterVertices()[0].position, 0, 0, -64);
        // Root, 4 inner nodes, 16 leaves.
        EXPECT_EQ(field->GetTreeList()->GetCount(), 21);
        ASSERT_NE(field->GetCellGrid(), nullptr);
        EXPECT_EQ(field->GetMeshAt(3)->GetCulling(), 0);
        // The logged size counts cells, so it reads 64 where the vertex side is 65.
        EXPECT_NE(started.LogText().find("MeshNum [4 x 4 = 16] / CellSize [64 x 64] {\n"),
                  std::string::npos);
        field->Release();
        flat->Release();
    });
}

TEST(ShapeBuildersTest, HeightFieldRefusesWhatItCannotCut) {
    InChild([] {
        StartedModels started;
        struct Case {
            const char* what;
            int w, h, meshNum;
            int kind;
            const char* line;
        };
        const char* size = "ERROR : 画像サイズが不正です\n";
        // Width - 1 must be a multiple of the mesh count: 255 / 4 and 33 / 10 leave remainders.
        // That check comes before the power-of-two one, as 10 fails both and reports the size; 31
        // wide in 3 divides evenly (30 / 3) and so reaches the second. A count of -2 divides 32
        // evenly too, so the sign needs its own check. 511 in two gives 255 cells, or 256 x 256 =
        // 65536 vertices a mesh.
        const Case cases[] = {
            {"not square", 33, 17, 2, kSurfaceFullColorFormat,
             "ERROR : 画像サイズが正方形では有りません\n"},
            {"256 wide", 256, 256, 4, kSurfaceFullColorFormat, size},
            {"34 wide in 10", 34, 34, 10, kSurfaceFullColorFormat, size},
            {"mesh count 0", 33, 33, 0, kSurfaceFullColorFormat, size},
            {"mesh count -2", 33, 33, -2, kSurfaceFullColorFormat, size},
            {"mesh count past the width", 33, 33, 40, kSurfaceFullColorFormat, size},
            {"not a power of two", 31, 31, 3, kSurfaceFullColorFormat,
             "ERROR : メッシュ数は２の累乗にしてください\n"},
            {"511 in two", 511, 511, 2, kSurfaceFullColorFormat,
             "ERROR : Vertex Overflow!!! [65536]\n"},
            {"16-bit format", 33, 33, 2, kSurfaceNormalFormat,
             "ERROR : FORMAT_WIDEUSE を指定して作成されたサーフェイスではありません\n"},
        };
        for (const Case& c : cases) {
            CSurface* image = HeightImage(
                c.w, c.h, [](int, int) { return 7; }, c.kind);
            CModel* field = CreateHeightField(image, c.meshNum, 10, 10, 1, 1, nullptr);
            EXPECT_EQ(field->GetMeshCount(), 0) << c.what;
            EXPECT_NE(started.LogText().find(c.line), std::string::npos) << c.what;
            field->Render(); // a grid, or none, and no meshes: nothing to draw
            EXPECT_EQ(field->GetVisibleCellCount(), 0) << c.what;
            field->Release();
            image->Release();
        }
        // A null image also yields an empty model and not a null pointer.
        EXPECT_EQ(CreateHeightField(nullptr, 2, 1, 1, 1, 1, nullptr)->GetMeshCount(), 0);
        // None of them took a number; a good one takes 00.
        CSurface* image = HeightImage(33, 33, [](int, int) { return 7; });
        // 32 cells in 2 meshes leave 16 a side, so this image passes the checks that the cases
        // above fail.
        CModel* field = CreateHeightField(image, 2, 10, 10, 1, 1, nullptr);
        EXPECT_STREQ(field->GetRootFrame()->GetName(), "HightField_00");
        field->Release();
        image->Release();
    });
}

TEST(ShapeBuildersTest, ResetRebuildsTheSameBuffers) {
    InChild([] {
        StartedModels started;
        CModel* sphere = CreateSphere(1, 2, 3, 5, 6, nullptr);
        CMesh* mesh = sphere->GetMeshAt(0);
        // These are copies, taken before the loss, because the buffers themselves are gone after
        // it.
        const std::vector<std::uint8_t> vertices = DeviceVertices(mesh);
        const std::vector<std::uint16_t> indices = model_test::DeviceIndices(mesh);
        // Without this, two empty reads would compare equal below and the test would prove
        // nothing.
        ASSERT_FALSE(vertices.empty());
        ModelOnLostDevice();
        EXPECT_EQ(mesh->GetVertexBuffer(), nullptr);
        EXPECT_EQ(mesh->GetIndexBuffer(), nullptr);
        ModelOnResetDevice();
        EXPECT_EQ(DeviceVertices(mesh), vertices);
        EXPECT_EQ(model_test::DeviceIndices(mesh), indices);
        sphere->Release();
    });
    // With hardware vertex processing the buffers live in the default pool, which the
    // device refuses to reset over: the restore walk must give them up and make them again.
    InChild([] {
        // Declared before the models start so that the profile is already in force then, and is
        // destroyed after them.
        d3d8_testing::ScopedAdapterProfile profile(render3d_test::HardwareProfile());
        StartedModels started;
        CModel* cube = CreateCube(1, 2, 3, nullptr);
        CMesh* mesh = cube->GetMeshAt(0);
        D3DVERTEXBUFFER_DESC desc{};
        ASSERT_NE(mesh->GetVertexBuffer(), nullptr);
        mesh->GetVertexBuffer()->GetDesc(&desc);
        // Confirms that the profile really put the buffer in the default pool; in another pool the
        // restore below would not exercise the release and rebuild.
        EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
        const std::vector<std::uint8_t> vertices = DeviceVertices(mesh);
        RestoreDevice(1);
        EXPECT_EQ(GetDevice()->TestCooperativeLevel(), D3D_OK);
        // The pointer is fetched again, since the restore replaces the buffer and one kept from
        // before would be stale.
        ASSERT_NE(mesh->GetVertexBuffer(), nullptr);
        EXPECT_EQ(DeviceVertices(mesh), vertices);
        cube->Release();
    });
}

} // namespace
