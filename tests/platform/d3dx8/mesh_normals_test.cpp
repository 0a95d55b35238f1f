// D3DXComputeNormals against normals worked out by hand: angle weights, degenerate faces,
// unused vertices, split vertices joined by neighbours, and meshes it cannot work on.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/d3dx8/mesh_fixture.h"

namespace {

using mesh_test::ColourVertex;
using mesh_test::Held;
using mesh_test::Loaded;
using mesh_test::MeshTest;
constexpr DWORD kColourFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Two faces meeting at vertex 0 along the x axis: face 0 in the xy plane with 90 degrees at
// vertex 0 and 45 at vertex 1, face 1 in the xz plane with 45 at vertex 0 and 90 at vertex
// 1; face 2 repeats a corner and has no area. Vertex 4 is in no face. No normals in the file.
const char kCorner[] = R"(
Mesh Corner {
  5;
  0.0; 0.0; 0.0;, 1.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 1.0;, 5.0; 5.0; 5.0;;
  3;
  3; 0, 2, 1;, 3; 0, 1, 3;, 3; 0, 2, 2;;
}
)";

// The same two faces with a hard normal each, so that the loader splits vertices 0 and 1.
const char kFold[] = R"(
Mesh Fold {
  4;
  0.0; 0.0; 0.0;, 1.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 1.0;;
  2;
  3; 0, 2, 1;, 3; 0, 1, 3;;
  MeshNormals { 2; 0.0; 0.0; -1.0;, 0.0; -1.0; 0.0;; 2; 3; 0, 0, 0;, 3; 1, 1, 1;; }
}
)";

void ExpectNormal(const ColourVertex& vertex, float x, float y, float z) {
    EXPECT_NEAR(vertex.nx, x, 1e-6f);
    EXPECT_NEAR(vertex.ny, y, 1e-6f);
    EXPECT_NEAR(vertex.nz, z, 1e-6f);
}

TEST_F(MeshTest, NormalsAreAngleWeightedSumsOfFaceNormals) {
    const Loaded loaded = Load(kCorner);
    ASSERT_EQ(loaded.result, D3D_OK);
    // As the engine does it: clone to its format, then compute.
    Held<ID3DXMesh> mesh;
    ASSERT_EQ(loaded.mesh->CloneMeshFVF(0, kColourFvf, device, mesh.Out()), D3D_OK);
    ASSERT_EQ(D3DXComputeNormals(mesh.Get(), nullptr), D3D_OK);
    const auto vertices = mesh_test::Vertices<ColourVertex>(mesh.Get());
    // Face 0 faces -z, face 1 faces -y. Vertex 0: 90 x (0,0,-1) + 45 x (0,-1,0).
    const float a = 1 / std::sqrt(5.0f), b = 2 / std::sqrt(5.0f);
    ExpectNormal(vertices[0], 0, -a, -b);
    ExpectNormal(vertices[1], 0, -b, -a);
    ExpectNormal(vertices[2], 0, 0, -1);
    ExpectNormal(vertices[3], 0, -1, 0);
    ExpectNormal(vertices[4], 0, 0, 0);
    // Nothing but the normals changes.
    EXPECT_EQ(vertices[3].x, 1.0f);
    EXPECT_EQ(vertices[3].diffuse, 0xFFFFFFFFu);
}

TEST_F(MeshTest, NeighboursJoinSplitVerticesIntoOnePoint) {
    const Loaded loaded = Load(kFold);
    ASSERT_EQ(loaded.result, D3D_OK);
    ASSERT_EQ(loaded.mesh->GetNumVertices(), 6u); // copies 4 and 5 of vertices 0 and 1
    Held<ID3DXMesh> alone, joined;
    ASSERT_EQ(loaded.mesh->CloneMeshFVF(0, kColourFvf, device, alone.Out()), D3D_OK);
    ASSERT_EQ(loaded.mesh->CloneMeshFVF(0, kColourFvf, device, joined.Out()), D3D_OK);

    // Without neighbours each copy has its own face's normal.
    ASSERT_EQ(D3DXComputeNormals(alone.Get(), nullptr), D3D_OK);
    auto vertices = mesh_test::Vertices<ColourVertex>(alone.Get());
    ExpectNormal(vertices[0], 0, 0, -1);
    ExpectNormal(vertices[4], 0, -1, 0);

    // With them, a vertex and its copy are one point with one normal.
    ASSERT_EQ(D3DXComputeNormals(joined.Get(), loaded.Adjacency().data()), D3D_OK);
    vertices = mesh_test::Vertices<ColourVertex>(joined.Get());
    const float a = 1 / std::sqrt(5.0f), b = 2 / std::sqrt(5.0f);
    ExpectNormal(vertices[0], 0, -a, -b);
    ExpectNormal(vertices[4], 0, -a, -b);
    ExpectNormal(vertices[1], 0, -b, -a);
    ExpectNormal(vertices[5], 0, -b, -a);
    ExpectNormal(vertices[2], 0, 0, -1);
    ExpectNormal(vertices[3], 0, -1, 0);
}

TEST_F(MeshTest, NormalsNeedANormalInTheFormatAndIndicesInRange) {
    const Loaded loaded = Load(kCorner);
    ASSERT_EQ(loaded.result, D3D_OK);
    EXPECT_EQ(D3DXComputeNormals(loaded.mesh.Get(), nullptr), D3DERR_INVALIDCALL); // XYZ only
    EXPECT_EQ(D3DXComputeNormals(nullptr, nullptr), D3DERR_INVALIDCALL);

    Held<ID3DXMesh> mesh;
    ASSERT_EQ(loaded.mesh->CloneMeshFVF(0, kColourFvf, device, mesh.Out()), D3D_OK);
    BYTE* indices = nullptr;
    ASSERT_EQ(mesh->LockIndexBuffer(0, &indices), D3D_OK);
    const std::uint16_t past = 5;
    std::memcpy(indices + 2, &past, 2);
    ASSERT_EQ(mesh->UnlockIndexBuffer(), D3D_OK);
    const auto before = mesh_test::Vertices<ColourVertex>(mesh.Get());
    EXPECT_EQ(D3DXComputeNormals(mesh.Get(), nullptr), D3DXERR_INVALIDMESH);
    const auto after = mesh_test::Vertices<ColourVertex>(mesh.Get());
    EXPECT_EQ(std::memcmp(before.data(), after.data(), before.size() * sizeof(ColourVertex)), 0);
}

} // namespace
