// Meshes: the four device layouts, bounds, normals, the morph target, baked lighting, the
// shader constants of each mode, what a draw does and skips, and the index checks.

#include "render3d/mesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "engine/render3d/model_fixture.h"
#include "graphics/device.h"
#include "render3d/light.h"
#include "render3d/shape_builders.h"
#include "render3d/skin_mesh.h"

namespace {

using graphics_test::CountCalls;
using graphics_test::InChild;
using model_test::DeviceVertices;
using model_test::ExpectNear;
using model_test::StartedModels;

using Registers = std::map<DWORD, std::array<float, 4>>;

// The constant registers the recorded calls wrote (the last write of each).
Registers Constants(const d3d8_testing::CallRecorder& recorder) {
    Registers out;
    for (const d3d8_testing::RecordedCall& call : recorder.CallsNamed("SetVertexShaderConstant")) {
        // args[0] is the first register, args[2] the number of registers, and the data holds four
        // floats, 16 bytes, for each. A call that starts at 3 with a count of 4 therefore fills
        // keys 3 to 6, and a later call to the same register replaces the value.
        for (std::uint64_t r = 0; r < call.args[2]; ++r) {
            std::array<float, 4> v{};
            std::memcpy(v.data(), call.data.data() + r * 16, 16);
            out[DWORD(call.args[0] + r)] = v;
        }
    }
    return out;
}

float FloatAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    float f = 0;
    // Copied with memcpy because a byte offset into the vector need not be aligned for a float.
    // The caller must keep offset + 4 within the vector, since nothing here checks it.
    std::memcpy(&f, bytes.data() + offset, 4);
    return f;
}
std::uint32_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint32_t u = 0;
    std::memcpy(&u, bytes.data() + offset, 4);
    return u;
}

// A mesh of one triangle with distinct fields, of vertex type `type`.
void FillTriangle(CMesh* mesh, std::int32_t type) {
    // The master arrays must be allocated before the loop writes them. The three vertices differ
    // only in the x of their two positions, which is what lets a test tell vertex 1 from vertex 0.
    mesh->SetCounts(3, 3);
    mesh->AllocateMaster(3, 3);
    for (int i = 0; i < 3; ++i) {
        MasterVertex& m = mesh->GetMasterVertices()[i];
        m.position = D3DXVECTOR3(float(i), 1, 2);
        m.normal = D3DXVECTOR3(0, 0, -1);
        m.position2 = D3DXVECTOR3(float(i), 5, 6);
        m.normal2 = D3DXVECTOR3(0, 1, 0);
        // The two weights leave 1 - 0.75 = 0.25 for a third one, which is not stored in the master
        // vertex and appears only in the device layout.
        m.weight0 = 0.25f;
        m.weight1 = 0.5f;
        m.bones[0] = 1;
        m.bones[1] = 2;
        m.bones[2] = 3;
        m.bones[3] = 4;
        m.diffuse = 0xFF112233;
        m.u = 0.125f;
        m.v = 0.75f;
        mesh->GetMasterIndices()[i] = std::uint16_t(i);
    }
    mesh->SetVertexType(type);
}

TEST(MeshTest, DeviceLayouts) {
    InChild([] {
        StartedModels started;
        // Offsets are in bytes from the start of one vertex. A layout that lacks a field has -1,
        // and the checks for that field are skipped.
        struct Case {
            std::int32_t type;
            int stride;
            int position2, weights, diffuse, u; // offsets, -1 for none
        };
        // Every layout has position and normal (24 bytes), a colour (4) and u, v (8), which makes
        // 36 for type 0. Type 1 adds a second position and normal (24), type 2 adds three weights
        // and a word of bone numbers (16), and type 3 adds both: 36 + 24 + 16 = 76.
        const Case cases[] = {
            {0, 36, -1, -1, 24, 28},
            {1, 60, 24, -1, 48, 52},
            {2, 52, -1, 24, 40, 44},
            {3, 76, 24, 48, 64, 68},
        };
        for (const Case& c : cases) {
            CMesh mesh;
            FillTriangle(&mesh, c.type);
            EXPECT_EQ(mesh.GetStride(), c.stride);
            ASSERT_EQ(mesh.CreateBuffers(nullptr), 1);
            const std::vector<std::uint8_t> bytes = DeviceVertices(&mesh);
            ASSERT_EQ(bytes.size(), std::size_t(3 * c.stride));
            // The second vertex has x = 1, while the first has 0. Reading at one full stride also
            // tests the stride itself, because a wrong one would put every field below out of
            // place.
            const std::size_t v1 = std::size_t(c.stride); // the second vertex
            EXPECT_EQ(FloatAt(bytes, v1), 1.0f) << c.type;
            // Byte 20 is the z of the normal: 12 bytes of position, then 8 into the normal.
            EXPECT_EQ(FloatAt(bytes, v1 + 20), -1.0f) << c.type;
            if (c.position2 >= 0) {
                // 4 bytes into the second position is its y, 5. 16 bytes in passes that position's
                // 12 and reaches the y of the second normal, 1.
                EXPECT_EQ(FloatAt(bytes, v1 + std::size_t(c.position2) + 4), 5.0f) << c.type;
                EXPECT_EQ(FloatAt(bytes, v1 + std::size_t(c.position2) + 16), 1.0f) << c.type;
            }
            if (c.weights >= 0) {
                const std::size_t w = v1 + std::size_t(c.weights);
                EXPECT_EQ(FloatAt(bytes, w), 0.25f) << c.type;
                EXPECT_EQ(FloatAt(bytes, w + 4), 0.5f) << c.type;
                EXPECT_EQ(FloatAt(bytes, w + 8), 0.25f) << c.type; // 1 - (w0 + w1)
                // The bone bytes 1, 2, 3, 4 lie in that order in memory, so a little-endian word
                // reads them as 0x04030201.
                EXPECT_EQ(WordAt(bytes, w + 12), 0x04030201u) << c.type;
            }
            EXPECT_EQ(WordAt(bytes, v1 + std::size_t(c.diffuse)), 0xFF112233u) << c.type;
            EXPECT_EQ(FloatAt(bytes, v1 + std::size_t(c.u)), 0.125f) << c.type;
            EXPECT_EQ(FloatAt(bytes, v1 + std::size_t(c.u) + 4), 0.75f) << c.type;
        }
        // Types outside 0-3 have no layout and give a stride of 0.
        EXPECT_EQ(GetMeshVertexStride(4), 0);
        EXPECT_EQ(GetMeshVertexStride(-1), 0);
    });
}

TEST(MeshTest, BoundsNormalsAndDegenerateTriangles) {
    InChild([] {
        StartedModels started;
        CMesh mesh;
        FillTriangle(&mesh, 0);
        mesh.ComputeBounds();
        // Both positions widen the box: y 1..5, z 2..6.
        ExpectNear(mesh.GetBoxMin(), 0, 1, 2);
        ExpectNear(mesh.GetBoxMax(), 2, 5, 6);
        // The radius is the mean of the three half extents, not the distance to a corner. The box
        // is 2 x 4 x 4, so it is (1 + 2 + 2) / 3, about 1.67, where the corner lies 3 from the
        // centre.
        EXPECT_FLOAT_EQ(mesh.GetRadius(), (1.0f + 2.0f + 2.0f) * 0.33333334f);

        CModel* ground = CreateGroundPlane(4, 4, 5, 5, 1, nullptr);
        CMesh* g = ground->GetMeshAt(0);
        // The builder's own normals are overwritten with a wrong value first, so the (0, 1, 0)
        // checked below can only come from ComputeNormals.
        for (int i = 0; i < g->GetVertexCount(); ++i)
            g->GetMasterVertices()[i].normal = {3, 3, 3};
        g->ComputeNormals();
        for (int i = 0; i < g->GetVertexCount(); ++i)
            ExpectNear(g->GetMasterVertices()[i].normal, 0, 1, 0);

        // A triangle with two equal corners and one of three points on a line: no NaN.
        CMesh flat;
        flat.SetCounts(3, 6);
        flat.AllocateMaster(3, 6);
        const D3DXVECTOR3 line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
        // Triangle 0, 0, 1 repeats a corner and 0, 1, 2 lies along the x axis. Both cross products
        // have zero length, and dividing by that would give NaN. Only finiteness is checked, so
        // the actual normal is left open.
        const std::uint16_t indices[6] = {0, 0, 1, 0, 1, 2};
        for (int i = 0; i < 3; ++i)
            flat.GetMasterVertices()[i].position = line[i];
        std::memcpy(flat.GetMasterIndices(), indices, sizeof(indices));
        flat.ComputeNormals();
        for (int i = 0; i < 3; ++i) {
            const D3DXVECTOR3& n = flat.GetMasterVertices()[i].normal;
            EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z)) << i;
        }
        ground->Release();
    });
}

TEST(MeshTest, MorphTargets) {
    InChild([] {
        StartedModels started;
        CMesh plain, other, small;
        FillTriangle(&plain, 0);
        FillTriangle(&other, 0);
        // FillTriangle gives both meshes the same data. Moving one vertex to (9, 9, 9) makes the
        // copied target differ from the (1, 5, 6) that plain already holds there.
        other.GetMasterVertices()[1].position = D3DXVECTOR3(9, 9, 9);
        small.SetCounts(2, 0);
        small.AllocateMaster(2, 0);
        // Two vertices against three: the call returns an error text saying the counts do not
        // match, and the mesh stays type 0. A null return means success.
        EXPECT_STREQ(plain.SetMorphTarget(&small, nullptr), "頂点数が一致しません");
        EXPECT_EQ(plain.GetVertexType(), 0);
        EXPECT_EQ(plain.SetMorphTarget(&other, nullptr), nullptr);
        // Success changes the vertex type from 0 to 1, and the stride and transformKind follow,
        // because the vertex now carries a second position and normal.
        EXPECT_EQ(plain.GetVertexType(), 1);
        EXPECT_EQ(plain.GetStride(), 60);
        EXPECT_EQ(plain.ShaderDesc().transformKind, 2u);
        ExpectNear(plain.GetMasterVertices()[1].position2, 9, 9, 9);

        CSkinMesh skin;
        FillTriangle(&skin, kMeshTypeSkinned);
        EXPECT_EQ(skin.SetMorphTarget(&other, nullptr), nullptr);
        // A skinned mesh moves to type 3, the layout that has the weights as well as the second
        // position, so it does not lose its skinning to the morph.
        EXPECT_EQ(skin.GetVertexType(), 3);
        EXPECT_EQ(skin.GetStride(), 76);
        EXPECT_EQ(skin.ShaderDesc().transformKind, 8u);
        // Setting a target again must leave the type at 3 and not raise it a second time.
        EXPECT_EQ(skin.SetMorphTarget(&other, nullptr), nullptr);
        EXPECT_EQ(skin.GetVertexType(), 3);
        // DeviceVertices returns nothing when the mesh has no vertex buffer or it cannot be
        // locked, so the 228 bytes also show that the buffer is there.
        EXPECT_EQ(DeviceVertices(&skin).size(), 3u * 76u);
    });
}

TEST(MeshTest, BakedLightingFromTheFourLights) {
    InChild([] {
        StartedModels started;
        CModel* plane = CreatePlane(1, 1, 2, 2, 1, nullptr); // normals (0, 0, -1)
        // All four lights are switched on in black, so each one adds only the colour given to it
        // below.
        for (int i = 0; i < kLightCount; ++i) {
            SetLight(i, 1);
            SetLightDiffuse(i, 0, 0, 0);
        }
        // A light's direction is the way its light travels. (0, 0, 1) against the normal (0, 0,
        // -1) has a dot product of -1 and lights fully; a dot product of 0 or more adds nothing.
        CVector3 towardsPlus(0, 0, 1), away(0, 0, -1), side(1, 0, 0);
        SetLightDirection(0, &towardsPlus); // head on
        SetLightDiffuse(0, 1.0f, 0.5f, 0.0f);
        SetLightDirection(1, &away); // from behind: nothing
        SetLightDiffuse(1, 1, 1, 1);
        SetLightDirection(2, &side); // grazing: nothing
        SetLightDiffuse(2, 1, 1, 1);
        SetLightDirection(3, &towardsPlus);
        SetLightDiffuse(3, 0.5f, 0.0f, 0.5f);
        // The strong ambient value is there to show that it does not enter the bake: green and
        // blue still come out at 0.5. As bytes they are 127.5 cut down to 127, or 0x7F.
        SetAmbientLight(0.9f);
        plane->BakeMeshLighting(-1);
        // Red 1 + 0.5 held to 1, green 0.5, blue 0.5.
        EXPECT_EQ(plane->GetMeshAt(0)->GetMasterVertices()[0].diffuse, 0xFFFF7F7Fu);
        // Turned half round, the plane faces the other way: lights 1 only.
        plane->RotateY(0x8000);
        // The turn has to reach the mesh's world matrix before the bake reads it. The normal is
        // then (0, 0, 1), so light 1 strikes it head on in full white while lights 0 and 3 come
        // from behind.
        plane->Update(0);
        plane->BakeMeshLighting(0);
        EXPECT_EQ(plane->GetMeshAt(0)->GetMasterVertices()[3].diffuse, 0xFFFFFFFFu);
        plane->Release();
    });
}

TEST(MeshTest, ConstantsOfEachMode) {
    InChild([] {
        StartedModels started;
        CModel* cube = CreateCube(1, 1, 1, nullptr);
        CCamera* camera = model_test::ApplyCamera(CVector3(0, 0, -5), CVector3(0, 0, 0));
        cube->SetPosition(0.5f, 0, 0);
        cube->Update(0);
        CMesh* mesh = cube->GetMeshAt(0);
        // A fog range from 10 to 10 has no length, and dividing by it would give an infinity or
        // NaN. The finite check on the last two values of c1 covers this.
        SetFog(10.0f, 10.0f, 0); // equal start and end
        mesh->SetMinLight(0.2f);
        mesh->SetMorphWeight(0.7f);
        // Registers in written must appear among the recorded calls of one draw, and those in
        // notWritten must not. Registers in neither list are left unchecked.
        struct Case {
            DWORD lighting, matrix, fog;
            std::vector<DWORD> written, notWritten;
        };
        const Case cases[] = {
            {0x800, 0x10000, 0x10000000, {0, 1, 2, 3, 6, 7, 10, 11, 12, 20, 23}, {13, 16}},
            {0x1000, 0x80000, 0x20000000, {3, 4, 7, 8, 13, 15, 16, 19}, {5, 6, 9, 10}},
            {0x2000, 0x40000, 0x40000000, {13, 16}, {3, 4, 7}},
        };
        for (const Case& c : cases) {
            // The lighting, matrix and fog values of the case go into colorKind, textureKind and
            // fogKind. The shader is then created again so that the draw uses the new description.
            mesh->ShaderDesc().colorKind = c.lighting;
            mesh->ShaderDesc().textureKind = c.matrix;
            mesh->ShaderDesc().fogKind = c.fog;
            ASSERT_EQ(mesh->CreateShader(), 1) << c.lighting;
            // Made anew for each case and after CreateShader, so constants recorded in an earlier
            // case cannot satisfy this one.
            d3d8_testing::CallRecorder recorder;
            EXPECT_EQ(mesh->Render(), 1) << c.lighting;
            const Registers r = Constants(recorder);
            for (DWORD reg : c.written)
                EXPECT_EQ(r.count(reg), 1u) << c.lighting << " c" << reg;
            for (DWORD reg : c.notWritten)
                EXPECT_EQ(r.count(reg), 0u) << c.lighting << " c" << reg;
            // at() throws when a register is absent, so c0, c1 and c12 are required in all three
            // modes, also where the case does not list them.
            EXPECT_EQ(r.at(0), (std::array<float, 4>{0.5f, -0.5f, 1.0f, 765.01f}));
            EXPECT_TRUE(std::isfinite(r.at(1)[2]) && std::isfinite(r.at(1)[3]));
            EXPECT_FLOAT_EQ(r.at(1)[0], 0.2f);
            EXPECT_FLOAT_EQ(r.at(12)[2], 0.7f);
            // Starts at 7, a value that neither expectation accepts, so a query that wrote nothing
            // would fail. Only the 0x10000000 case leaves fog off.
            DWORD fog = 7;
            GetDevice()->GetRenderState(D3DRS_FOGENABLE, &fog);
            EXPECT_EQ(fog, c.fog == 0x10000000 ? 0u : 1u);
            if (c.matrix == 0x80000) {
                // Transposed world: row 0 of c16-c19 is the world's first column; its
                // translation is x 0.5.
                EXPECT_FLOAT_EQ(r.at(16)[3], 0.5f);
            }
        }
        camera->Release();
        cube->Release();
    });
}

TEST(MeshTest, DrawsSkipsAndCounts) {
    InChild([] {
        StartedModels started;
        CModel* cube = CreateCube(1, 1, 1, nullptr);
        CCamera* camera = model_test::ApplyCamera(CVector3(0, 0, -5), CVector3(0, 0, 0));
        cube->Update(0);
        CMesh* mesh = cube->GetMeshAt(0);
        // A second material over the last two faces.
        mesh->GetMaterialAt(0)->SetRange(0, 10);
        auto* second = new CMaterial;
        second->SetRange(30, 2);
        mesh->GetMaterials()->InsertEnd(second);
        auto* broken = new CMaterial; // past the indices: not drawn
        // The range is a start index and a face count. 33 + 5 x 3 = 48 runs past the cube's 36
        // indices, so the whole material is skipped and not cut short.
        broken->SetRange(33, 5);
        mesh->GetMaterials()->InsertEnd(broken);
        {
            d3d8_testing::CallRecorder recorder;
            EXPECT_EQ(mesh->Render(), 1);
            const auto draws = recorder.CallsNamed("DrawIndexedPrimitive");
            ASSERT_EQ(draws.size(), 2u);
            EXPECT_EQ(draws[1].args[3], 30u); // start index
            EXPECT_EQ(draws[1].args[4], 2u);  // faces
        }
        mesh->SetVisible(0);
        {
            d3d8_testing::CallRecorder recorder;
            // A hidden mesh returns 0 before it makes a single device call, not merely without
            // drawing.
            EXPECT_EQ(mesh->Render(), 0);
            EXPECT_TRUE(recorder.Calls().empty());
        }
        mesh->SetVisible(1);
        cube->SetPosition(0, 0, -50); // behind the camera
        // Without this the world matrix would still hold the old position and the mesh would count
        // as in view.
        cube->Update(0);
        {
            d3d8_testing::CallRecorder recorder;
            EXPECT_EQ(mesh->Render(), 0);
            EXPECT_EQ(CountCalls(recorder, "DrawIndexedPrimitive"), 0);
            mesh->SetCulling(0);
            EXPECT_EQ(mesh->Render(), 1);
            // The recorder spans both renders. The count was 0 after the first, so both draws come
            // from the one with culling off.
            EXPECT_EQ(CountCalls(recorder, "DrawIndexedPrimitive"), 2);
        }
        // Indices outside their tables are ignored.
        EXPECT_EQ(mesh->SetMaterialState(256, 1, -1), nullptr);
        EXPECT_EQ(mesh->SetMaterialState(-1, 1, 0), nullptr);
        // Material index -1 reaches more than one material: the call returns the last in the list,
        // and second holds the value too.
        EXPECT_EQ(mesh->SetMaterialState(7, 3, -1), broken);
        EXPECT_EQ(second->RenderStates()[7], 3);
        mesh->SetUserConstant(96, 5, nullptr);
        mesh->SetUserConstant(-1, 5, nullptr);
        const float data[4] = {1, 2, 3, 4};
        // 95 is the last valid index. The value 5 was also passed with 96, yet that index still
        // reads back as 0.
        mesh->SetUserConstant(95, 5, data);
        EXPECT_EQ(mesh->GetUserConstant(95).value, 5);
        EXPECT_EQ(mesh->GetUserConstant(96).value, 0);
        // Slot 8 is outside the table: the data is dropped, and reading the slot back gives zeros
        // instead of memory past the end.
        mesh->SetUserTexture(8, nullptr, data);
        EXPECT_EQ(mesh->GetUserTexture(8).data[0], 0.0f);
        camera->Release();
        cube->Release();
    });
}

} // namespace
