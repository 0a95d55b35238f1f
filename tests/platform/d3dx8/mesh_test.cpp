// ID3DXMesh: clones to the formats the engine draws, the attribute sort and its table,
// face and vertex remaps, neighbours, the attribute buffer and DrawSubset.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx8/mesh_fixture.h"

namespace {

using mesh_test::ColourVertex;
using mesh_test::Held;
using mesh_test::Loaded;
using mesh_test::MeshTest;
using mesh_test::PlainVertex;
constexpr DWORD kNone = 0xFFFFFFFFu;
constexpr DWORD kPlainFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;                   // 0x112
constexpr DWORD kColourFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1; // 0x152

// A strip of four triangles over six vertices, facing -z, with materials 1, 0, 1, 2:
//   1---3---5
//   | \ | \ |
//   0---2---4
const char kStrip[] = R"(
Mesh Strip {
  6;
  0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 0.0;, 1.0; 1.0; 0.0;, 2.0; 0.0; 0.0;, 2.0; 1.0; 0.0;;
  4;
  3; 0, 1, 2;, 3; 2, 1, 3;, 3; 2, 3, 4;, 3; 4, 3, 5;;
  MeshNormals { 1; 0.0; 0.0; -1.0;; 4; 3; 0, 0, 0;, 3; 0, 0, 0;, 3; 0, 0, 0;, 3; 0, 0, 0;; }
  MeshTextureCoords { 6; 0.0; 1.0;, 0.0; 0.0;, 0.5; 1.0;, 0.5; 0.0;, 1.0; 1.0;, 1.0; 0.0;; }
  MeshMaterialList {
    3; 4; 1, 0, 1, 2;;
    Material { 1.0; 0.0; 0.0; 1.0;; 1.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
    Material { 0.0; 1.0; 0.0; 1.0;; 1.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
    Material { 0.0; 0.0; 1.0; 1.0;; 1.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
  }
}
)";

const std::vector<DWORD> kStripIndices = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
// Neighbours of the strip's faces in file order.
const std::vector<DWORD> kStripAdjacency = {kNone, 1, kNone, 0, kNone, 2,
                                            1,     3, kNone, 2, kNone, kNone};

class MeshOperationsTest : public MeshTest {
protected:
    void SetUp() override {
        MeshTest::SetUp();
        strip_ = Load(kStrip);
        ASSERT_EQ(strip_.result, D3D_OK);
        ASSERT_EQ(mesh_test::Indices(strip_.mesh.Get()), kStripIndices);
        ASSERT_EQ(strip_.Adjacency(), kStripAdjacency);
    }
    void TearDown() override {
        strip_ = Loaded();
        MeshTest::TearDown();
    }
    ID3DXMesh* Strip() const { return strip_.mesh.Get(); }

    Loaded strip_;
};

TEST_F(MeshOperationsTest, AttributeSortGroupsFacesAndMakesTheTable) {
    Held<ID3DXMesh> sorted;
    Held<ID3DXBuffer> vertexRemap;
    std::vector<DWORD> faceRemap(4, 77), adjacency(12, 77), adjacencyFound(12, 77);
    ASSERT_EQ(Strip()->Optimize(D3DXMESHOPT_ATTRSORT | D3DXMESH_SYSTEMMEM,
                                strip_.Adjacency().data(), adjacency.data(), faceRemap.data(),
                                vertexRemap.Out(), sorted.Out()),
              D3D_OK);
    // Stable: material 0 (face 1), material 1 (faces 0, 2), material 2 (face 3).
    EXPECT_EQ(faceRemap, (std::vector<DWORD>{1, 0, 2, 3}));
    EXPECT_EQ(mesh_test::Indices(sorted.Get()),
              (std::vector<DWORD>{2, 1, 3, 0, 1, 2, 2, 3, 4, 4, 3, 5}));
    EXPECT_EQ(mesh_test::Attributes(sorted.Get()), (std::vector<DWORD>{0, 1, 1, 2}));
    const std::vector<D3DXATTRIBUTERANGE> table = {
        {0, 0, 1, 1, 3}, {1, 1, 2, 0, 5}, {2, 3, 1, 3, 3}};
    EXPECT_EQ(mesh_test::AttributeTable(sorted.Get()), table);
    // The neighbours renumbered for the new order.
    const std::vector<DWORD> renumbered = {1, kNone, 2,     kNone, 0,     kNone,
                                           0, 3,     kNone, 2,     kNone, kNone};
    EXPECT_EQ(adjacency, renumbered);
    // Vertices keep their order and bytes; the new options are the low bits of the flags.
    ASSERT_TRUE(vertexRemap);
    ASSERT_EQ(vertexRemap->GetBufferSize(), 6u * 4);
    const auto* remap = static_cast<const DWORD*>(vertexRemap->GetBufferPointer());
    EXPECT_EQ(std::vector<DWORD>(remap, remap + 6), (std::vector<DWORD>{0, 1, 2, 3, 4, 5}));
    const auto before = mesh_test::Vertices<PlainVertex>(Strip());
    const auto after = mesh_test::Vertices<PlainVertex>(sorted.Get());
    EXPECT_EQ(std::memcmp(before.data(), after.data(), 6 * sizeof(PlainVertex)), 0);
    EXPECT_EQ(sorted->GetOptions(), D3DXMESH_SYSTEMMEM);
    EXPECT_EQ(sorted->GetFVF(), kPlainFvf);

    // Without neighbours in, they are found from the sorted faces' shared indices.
    ASSERT_EQ(Strip()->Optimize(D3DXMESHOPT_ATTRSORT, nullptr, adjacencyFound.data(), nullptr,
                                nullptr, sorted.Out()),
              D3D_OK);
    EXPECT_EQ(adjacencyFound, renumbered);
    // The source is untouched.
    EXPECT_EQ(mesh_test::Indices(Strip()), kStripIndices);
    EXPECT_TRUE(mesh_test::AttributeTable(Strip()).empty());
}

TEST_F(MeshOperationsTest, OptimizeRefusesWhatItCannotDo) {
    Held<ID3DXMesh> out;
    EXPECT_EQ(Strip()->Optimize(0x04000000 /* vertex cache */, nullptr, nullptr, nullptr, nullptr,
                                out.Out()),
              D3DERR_INVALIDCALL);
    EXPECT_FALSE(out);
    EXPECT_EQ(Strip()->Optimize(D3DXMESHOPT_ATTRSORT | 0x30, nullptr, nullptr, nullptr, nullptr,
                                out.Out()),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(Strip()->Optimize(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr, nullptr),
              D3DERR_INVALIDCALL);
    // Neighbours in that name no face.
    std::vector<DWORD> bad = kStripAdjacency, out4(12);
    bad[4] = 4;
    EXPECT_EQ(Strip()->Optimize(D3DXMESHOPT_ATTRSORT, bad.data(), out4.data(), nullptr, nullptr,
                                out.Out()),
              D3DERR_INVALIDCALL);
    EXPECT_FALSE(out);
    // No sort: the same faces in the same order, with no table.
    ASSERT_EQ(Strip()->Optimize(D3DXMESH_MANAGED, nullptr, nullptr, nullptr, nullptr, out.Out()),
              D3D_OK);
    EXPECT_EQ(mesh_test::Indices(out.Get()), kStripIndices);
    EXPECT_TRUE(mesh_test::AttributeTable(out.Get()).empty());
}

TEST_F(MeshOperationsTest, ClonesConvertTheVertexFormat) {
    Held<ID3DXMesh> sorted, coloured, back, wide, bare;
    ASSERT_EQ(
        Strip()->Optimize(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr, sorted.Out()),
        D3D_OK);
    // The engine's plain format: a white diffuse colour added, the rest kept, with the
    // attribute ids and the table.
    ASSERT_EQ(sorted->CloneMeshFVF(0, kColourFvf, device, coloured.Out()), D3D_OK);
    EXPECT_EQ(coloured->GetFVF(), kColourFvf);
    const auto plain = mesh_test::Vertices<PlainVertex>(sorted.Get());
    const auto colour = mesh_test::Vertices<ColourVertex>(coloured.Get());
    for (std::size_t v = 0; v < plain.size(); ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(std::memcmp(&colour[v], &plain[v], 24), 0); // position and normal
        EXPECT_EQ(colour[v].diffuse, 0xFFFFFFFFu);
        EXPECT_EQ(colour[v].u, plain[v].u);
        EXPECT_EQ(colour[v].v, plain[v].v);
    }
    EXPECT_EQ(mesh_test::Indices(coloured.Get()), mesh_test::Indices(sorted.Get()));
    EXPECT_EQ(mesh_test::Attributes(coloured.Get()), mesh_test::Attributes(sorted.Get()));
    EXPECT_EQ(mesh_test::AttributeTable(coloured.Get()), mesh_test::AttributeTable(sorted.Get()));

    // Back to the first format: the same bytes.
    ASSERT_EQ(coloured->CloneMeshFVF(D3DXMESH_MANAGED, kPlainFvf, device, back.Out()), D3D_OK);
    const auto round = mesh_test::Vertices<PlainVertex>(back.Get());
    EXPECT_EQ(std::memcmp(round.data(), plain.data(), plain.size() * sizeof(PlainVertex)), 0);

    // 32-bit indices; a format without normal or texture keeps the positions alone.
    ASSERT_EQ(Strip()->CloneMeshFVF(D3DXMESH_32BIT, kPlainFvf, device, wide.Out()), D3D_OK);
    EXPECT_EQ(mesh_test::Indices(wide.Get()), kStripIndices);
    ASSERT_EQ(Strip()->CloneMeshFVF(D3DXMESH_MANAGED, D3DFVF_XYZ, device, bare.Out()), D3D_OK);
    const auto positions = mesh_test::Vertices<D3DXVECTOR3>(bare.Get());
    EXPECT_EQ(positions[5].x, 2.0f);
    EXPECT_EQ(positions[5].y, 1.0f);

    // Formats a mesh cannot have, and no device.
    for (const DWORD fvf : {DWORD(D3DFVF_XYZRHW | D3DFVF_DIFFUSE),
                            DWORD(D3DFVF_XYZ | D3DFVF_LASTBETA_UBYTE4), DWORD(D3DFVF_NORMAL)}) {
        SCOPED_TRACE(fvf);
        Held<ID3DXMesh> refused;
        EXPECT_EQ(Strip()->CloneMeshFVF(0, fvf, device, refused.Out()), D3DERR_INVALIDCALL);
        EXPECT_FALSE(refused);
    }
    Held<ID3DXMesh> refused;
    EXPECT_EQ(Strip()->CloneMeshFVF(0, kColourFvf, nullptr, refused.Out()), D3DERR_INVALIDCALL);
}

TEST_F(MeshOperationsTest, TheAttributeTableIsCopiedUpToTheCallersCapacity) {
    Held<ID3DXMesh> sorted;
    ASSERT_EQ(
        Strip()->Optimize(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr, sorted.Out()),
        D3D_OK);
    D3DXATTRIBUTERANGE table[3];
    std::memset(table, 0xAB, sizeof table);
    DWORD size = 1;
    ASSERT_EQ(sorted->GetAttributeTable(table, &size), D3D_OK);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(table[0], (D3DXATTRIBUTERANGE{0, 0, 1, 1, 3}));
    EXPECT_EQ(table[1].AttribId, 0xABABABABu); // past the capacity: untouched
    EXPECT_EQ(sorted->GetAttributeTable(table, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(MeshOperationsTest, DrawSubsetDrawsTheFacesOfOneAttribute) {
    Held<ID3DXMesh> sorted;
    ASSERT_EQ(
        Strip()->Optimize(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr, sorted.Out()),
        D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    d3d8_testing::CallRecorder recorder;
    // By the table: one draw of faces 1-2 over vertices 0-4.
    ASSERT_EQ(sorted->DrawSubset(1), D3D_OK);
    const auto shader = recorder.CallsNamed("SetVertexShader");
    ASSERT_EQ(shader.size(), 1u);
    EXPECT_EQ(shader[0].args, (std::vector<std::uint64_t>{kPlainFvf}));
    const auto stream = recorder.CallsNamed("SetStreamSource");
    ASSERT_EQ(stream.size(), 1u);
    EXPECT_EQ(stream[0].args, (std::vector<std::uint64_t>{0, 1, sizeof(PlainVertex)}));
    EXPECT_EQ(recorder.CallsNamed("SetIndices").size(), 1u);
    auto draws = recorder.CallsNamed("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args, (std::vector<std::uint64_t>{D3DPT_TRIANGLELIST, 0, 5, 3, 2}));
    EXPECT_EQ(draws[0].result, D3D_OK);

    // Without a table: one draw a run of the attribute buffer (faces 0 and 2).
    recorder.Clear();
    ASSERT_EQ(Strip()->DrawSubset(1), D3D_OK);
    draws = recorder.CallsNamed("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args, (std::vector<std::uint64_t>{D3DPT_TRIANGLELIST, 0, 3, 0, 1}));
    EXPECT_EQ(draws[1].args, (std::vector<std::uint64_t>{D3DPT_TRIANGLELIST, 2, 3, 6, 1}));

    // Rewritten attribute ids change the runs; an id no face has draws nothing.
    DWORD* attributes = nullptr;
    ASSERT_EQ(Strip()->LockAttributeBuffer(0, &attributes), D3D_OK);
    attributes[1] = 1;
    ASSERT_EQ(Strip()->UnlockAttributeBuffer(), D3D_OK);
    EXPECT_EQ(Strip()->UnlockAttributeBuffer(), D3DERR_INVALIDCALL);
    recorder.Clear();
    ASSERT_EQ(Strip()->DrawSubset(1), D3D_OK);
    draws = recorder.CallsNamed("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args, (std::vector<std::uint64_t>{D3DPT_TRIANGLELIST, 0, 5, 0, 3}));
    recorder.Clear();
    ASSERT_EQ(Strip()->DrawSubset(9), D3D_OK);
    EXPECT_TRUE(recorder.CallsNamed("DrawIndexedPrimitive").empty());
    ASSERT_EQ(device->EndScene(), D3D_OK);
}

} // namespace
