// D3DXLoadSkinMeshFromXof on X files written by the tests: vertex layouts, faces, split
// vertices, materials, colours, neighbours, bones and their influences, every file form,
// index sizes and pools, and damaged data that fails cleanly.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx8/mesh_fixture.h"

namespace {

using mesh_test::Loaded;
using mesh_test::MeshTest;
using mesh_test::PlainVertex;
using test_support::XForm;
// Marks an edge without a neighbour in adjacency lists, which hold three entries per face, one for
// each edge in corner order.
constexpr DWORD kNone = 0xFFFFFFFFu;

// A unit quad in the xy plane as one four-corner face, facing -z, with uv.
const char kQuad[] = R"(
Mesh Quad {
  4;
  0.0; 0.0; 0.0;, 1.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 1.0; 0.0;;
  1;
  4; 0, 2, 3, 1;;
  MeshNormals { 1; 0.0; 0.0; -1.0;; 1; 4; 0, 0, 0, 0;; }
  MeshTextureCoords { 4; 0.0; 1.0;, 1.0; 1.0;, 0.0; 0.0;, 1.0; 0.0;; }
}
)";

// Two triangles folded along the x axis: face 0 in the xy plane (normal -z), face 1 in the
// xz plane (normal -y). Vertices 0 and 1 get a normal from each face; normal 2 equals
// normal 0 and splits nothing. Two bones with an offset each.
const char kFold[] = R"(
Mesh Fold {
  4;
  0.0; 0.0; 0.0;, 1.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 1.0;;
  2;
  3; 0, 2, 1;,
  3; 0, 1, 3;;
  MeshNormals {
    3; 0.0; 0.0; -1.0;, 0.0; -1.0; 0.0;, 0.0; 0.0; -1.0;;
    2; 3; 0, 2, 0;, 3; 1, 1, 1;;
  }
  MeshTextureCoords { 4; 0.0; 0.0;, 1.0; 0.0;, 0.0; 1.0;, 1.0; 1.0;; }
  XSkinMeshHeader { 2; 4; 2; }
  SkinWeights {
    "Hip";
    2; 0, 3; 0.5, 1.0;
    1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, -2.0, 0.0, 1.0;;
  }
  SkinWeights {
    "Knee";
    3; 0, 1, 2; 0.5, 1.0, 1.0;
    2.0, 0.0, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, 0.0, 1.0;;
  }
}
)";

// Returns a value, so it has to use EXPECT: gtest's ASSERT macros only work in functions returning
// void. If the buffer can't be fetched, the description stays zeroed and the caller's comparisons
// have harmless data to work on.
D3DVERTEXBUFFER_DESC VertexDesc(ID3DXBaseMesh* mesh) {
    mesh_test::Held<IDirect3DVertexBuffer8> buffer;
    D3DVERTEXBUFFER_DESC desc{};
    EXPECT_EQ(mesh->GetVertexBuffer(buffer.Out()), D3D_OK);
    if (buffer) buffer->GetDesc(&desc);
    return desc;
}

// Works as VertexDesc does, for the index buffer: a failed fetch is reported here and yields a
// zeroed description.
D3DINDEXBUFFER_DESC IndexDesc(ID3DXBaseMesh* mesh) {
    mesh_test::Held<IDirect3DIndexBuffer8> buffer;
    D3DINDEXBUFFER_DESC desc{};
    EXPECT_EQ(mesh->GetIndexBuffer(buffer.Out()), D3D_OK);
    if (buffer) buffer->GetDesc(&desc);
    return desc;
}

// Covers the plainest mesh, without materials or bones, so that both the derived layout and the
// outputs for absent data can be checked.
TEST_F(MeshTest, AQuadLoadsAsAFanWithItsLayoutAndNeighbours) {
    const Loaded loaded = Load(kQuad);
    ASSERT_EQ(loaded.result, D3D_OK);
    ID3DXMesh* mesh = loaded.mesh.Get();
    // The layout follows from what the file holds: MeshNormals adds the normal and
    // MeshTextureCoords the one uv set. Nothing adds a diffuse colour here.
    EXPECT_EQ(mesh->GetFVF(), DWORD(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1));
    EXPECT_EQ(mesh->GetNumVertices(), 4u);
    EXPECT_EQ(mesh->GetNumFaces(), 2u);
    EXPECT_EQ(mesh->GetOptions(), D3DXMESH_MANAGED);
    const std::vector<PlainVertex> vertices = mesh_test::Vertices<PlainVertex>(mesh);
    // Each row is position, normal, uv, in the order the vertex format lays them out. The
    // comparison is by bytes, so a -0.0 in place of 0.0 would fail although the two compare equal
    // as floats.
    const float expected[4][8] = {{0, 0, 0, 0, 0, -1, 0, 1},
                                  {1, 0, 0, 0, 0, -1, 1, 1},
                                  {0, 1, 0, 0, 0, -1, 0, 0},
                                  {1, 1, 0, 0, 0, -1, 1, 0}};
    for (std::size_t v = 0; v < 4; ++v)
        EXPECT_EQ(std::memcmp(&vertices[v], expected[v], sizeof expected[v]), 0) << "vertex " << v;
    // The four corners 0, 2, 3, 1 become a fan around the first one: (0, 2, 3) and then (0, 3, 1).
    // The winding of the file's face is kept in both triangles.
    EXPECT_EQ(mesh_test::Indices(mesh), (std::vector<DWORD>{0, 2, 3, 0, 3, 1}));
    // One entry per triangle, not per face of the file. Without a material list both get attribute
    // 0.
    EXPECT_EQ(mesh_test::Attributes(mesh), (std::vector<DWORD>{0, 0}));
    // Loading alone creates no attribute table, even though every face shares one attribute.
    EXPECT_TRUE(mesh_test::AttributeTable(mesh).empty());
    // Face 0's third edge (3 -> 0) is face 1's first (0 -> 3).
    EXPECT_EQ(loaded.Adjacency(), (std::vector<DWORD>{kNone, kNone, 1, 0, kNone, kNone}));
    // Absent materials and bones give null buffers, not empty ones, so callers have to test the
    // pointer or the count before reading. The skin object itself exists even with no bones.
    EXPECT_EQ(loaded.materialCount, 0u);
    EXPECT_FALSE(loaded.materials);
    EXPECT_EQ(loaded.skin->GetNumBones(), 0u);
    EXPECT_FALSE(loaded.boneNames);
    EXPECT_FALSE(loaded.boneTransforms);
}

// Loads the same quad with different options and checks the buffers that result. The geometry must
// not depend on the options.
TEST_F(MeshTest, OptionsChooseTheIndexSizeAndThePools) {
    struct Case {
        DWORD options;
        D3DPOOL vertexPool, indexPool;
        D3DFORMAT indexFormat;
    };
    // With no flags both buffers land in the default pool. The last case gives each buffer a
    // different pool, which shows that the vertex and index flags are read separately, and adds
    // 32-bit indices.
    const Case cases[] = {
        {D3DXMESH_MANAGED, D3DPOOL_MANAGED, D3DPOOL_MANAGED, D3DFMT_INDEX16},
        {D3DXMESH_SYSTEMMEM, D3DPOOL_SYSTEMMEM, D3DPOOL_SYSTEMMEM, D3DFMT_INDEX16},
        {0, D3DPOOL_DEFAULT, D3DPOOL_DEFAULT, D3DFMT_INDEX16},
        {D3DXMESH_VB_MANAGED | D3DXMESH_IB_SYSTEMMEM | D3DXMESH_32BIT, D3DPOOL_MANAGED,
         D3DPOOL_SYSTEMMEM, D3DFMT_INDEX32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const Loaded loaded = Load(kQuad, c.options);
        ASSERT_EQ(loaded.result, D3D_OK);
        const D3DVERTEXBUFFER_DESC vertexDesc = VertexDesc(loaded.mesh.Get());
        const D3DINDEXBUFFER_DESC indexDesc = IndexDesc(loaded.mesh.Get());
        EXPECT_EQ(vertexDesc.Pool, c.vertexPool);
        EXPECT_EQ(vertexDesc.Size, 4u * sizeof(PlainVertex));
        EXPECT_EQ(vertexDesc.FVF, loaded.mesh->GetFVF());
        EXPECT_EQ(indexDesc.Pool, c.indexPool);
        EXPECT_EQ(indexDesc.Format, c.indexFormat);
        // Two triangles have six indices: 12 bytes at 16 bits, 24 bytes at 32 bits.
        EXPECT_EQ(indexDesc.Size, 6u * (c.indexFormat == D3DFMT_INDEX32 ? 4 : 2));
        EXPECT_EQ(mesh_test::Indices(loaded.mesh.Get()), (std::vector<DWORD>{0, 2, 3, 0, 3, 1}));
    }
}

// The limit is on the vertex count, not on the highest index. 65536 vertices would need index
// 65535 at most, which still fits 16 bits, yet the load is refused; so 0xFFFF is never a vertex
// index in a 16-bit mesh.
TEST_F(MeshTest, SixteenBitIndicesHoldAtMost65535Vertices) {
    for (const DWORD vertices : {65535u, 65536u}) {
        std::string body = "Mesh Big {\n" + std::to_string(vertices) + ";\n";
        // Spaces the vertices along the x axis. A comma separates them, and the last one ends with
        // a semicolon that closes the array.
        for (DWORD v = 0; v < vertices; ++v)
            body += std::to_string(v) + ".0; 0.0; 0.0;" + (v + 1 < vertices ? "," : ";\n");
        // One triangle is enough, as it uses the last vertex: index 65534 or 65535. All points lie
        // on a line, so the loader also has to accept a face without area.
        body += "1; 3; 0, 1, " + std::to_string(vertices - 1) + ";;\n}\n";
        SCOPED_TRACE(vertices);
        const Loaded sixteen = Load(body, D3DXMESH_MANAGED, XForm::Binary);
        EXPECT_EQ(sixteen.result, vertices <= 65535 ? D3D_OK : D3DERR_INVALIDCALL);
        // The same body must load with 32-bit indices at both sizes, which shows that the refusal
        // above comes from the index size and not from the data.
        const Loaded wide = Load(body, D3DXMESH_MANAGED | D3DXMESH_32BIT, XForm::Binary);
        ASSERT_EQ(wide.result, D3D_OK);
        EXPECT_EQ(mesh_test::Indices(wide.mesh.Get()), (std::vector<DWORD>{0, 1, vertices - 1}));
    }
}

// Follows a split from the file to the vertices, indices, neighbours and bone weights. A copy has
// to carry the weights of its original, or the two sides of the fold would come apart when the
// bones move.
TEST_F(MeshTest, AVertexWithTwoNormalsIsSplitAndItsCopiesShareInfluences) {
    const Loaded loaded = Load(kFold);
    ASSERT_EQ(loaded.result, D3D_OK);
    ID3DXMesh* mesh = loaded.mesh.Get();
    // Vertices 0 and 1 get copies 4 and 5 with face 1's normal; equal normals split nothing.
    ASSERT_EQ(mesh->GetNumVertices(), 6u);
    const std::vector<PlainVertex> vertices = mesh_test::Vertices<PlainVertex>(mesh);
    // The first four rows keep the file's vertex numbers. Rows 4 and 5 repeat the position and uv
    // of vertices 0 and 1 with the normal (0, -1, 0). Vertex 3 belongs to face 1 alone, so it
    // takes that normal without a copy.
    const float expected[6][8] = {{0, 0, 0, 0, 0, -1, 0, 0}, {1, 0, 0, 0, 0, -1, 1, 0},
                                  {0, 1, 0, 0, 0, -1, 0, 1}, {1, 0, 1, 0, -1, 0, 1, 1},
                                  {0, 0, 0, 0, -1, 0, 0, 0}, {1, 0, 0, 0, -1, 0, 1, 0}};
    for (std::size_t v = 0; v < 6; ++v)
        EXPECT_EQ(std::memcmp(&vertices[v], expected[v], sizeof expected[v]), 0) << "vertex " << v;
    // Face 0 comes first and keeps 0, 2, 1. Face 1 is 0, 1, 3 in the file and becomes 4, 5, 3, so
    // the two triangles have no index in common.
    EXPECT_EQ(mesh_test::Indices(mesh), (std::vector<DWORD>{0, 2, 1, 4, 5, 3}));
    // The faces stay neighbours across the split edge: neighbours go by the file's points.
    EXPECT_EQ(loaded.Adjacency(), (std::vector<DWORD>{kNone, kNone, 1, 0, kNone, kNone}));

    // Bones: names, offsets and influences, the copies included.
    ID3DXSkinMesh* skin = loaded.skin.Get();
    ASSERT_EQ(skin->GetNumBones(), 2u);
    EXPECT_STREQ(skin->GetBoneName(0), "Hip");
    EXPECT_STREQ(skin->GetBoneName(1), "Knee");
    EXPECT_EQ(skin->GetBoneName(2), nullptr);
    ASSERT_TRUE(loaded.boneNames);
    // The buffer begins with one char pointer per bone, in bone order. The size is checked only
    // from below, so it may hold more than the pointers.
    ASSERT_EQ(loaded.boneNames->GetBufferSize() >= 2 * sizeof(char*), true);
    const auto* names = static_cast<char* const*>(loaded.boneNames->GetBufferPointer());
    EXPECT_STREQ(names[0], "Hip");
    EXPECT_STREQ(names[1], "Knee");
    ASSERT_TRUE(loaded.boneTransforms);
    ASSERT_EQ(loaded.boneTransforms->GetBufferSize(), 2 * sizeof(D3DXMATRIX));
    const auto* offsets = static_cast<const D3DXMATRIX*>(loaded.boneTransforms->GetBufferPointer());
    // _42 is row 4, column 2, the 14th number of the matrix in the file: the -2.0 of Hip. The
    // file's numbers therefore go into the matrix row by row, without a transpose.
    EXPECT_EQ(offsets[0]._42, -2.0f);
    EXPECT_EQ(offsets[1]._11, 2.0f);
    EXPECT_EQ(offsets[1]._44, 1.0f);

    // Pairs of vertex and weight. Hip lists vertices 0 and 3 in the file, but vertex 0 has copy 4,
    // so its two influences become three. The comparison is ordered: each copy comes directly
    // after its original, with the same weight.
    const std::vector<std::vector<std::pair<DWORD, float>>> influences = {
        {{0, 0.5f}, {4, 0.5f}, {3, 1.0f}}, {{0, 0.5f}, {4, 0.5f}, {1, 1.0f}, {5, 1.0f}, {2, 1.0f}}};
    for (DWORD bone = 0; bone < 2; ++bone) {
        // The count has to be fetched first, since GetBoneInfluence takes no array size and relies
        // on the caller for enough room.
        const DWORD count = skin->GetNumBoneInfluences(bone);
        std::vector<DWORD> vertexList(count);
        std::vector<float> weights(count);
        ASSERT_EQ(skin->GetBoneInfluence(bone, vertexList.data(), weights.data()), D3D_OK);
        std::vector<std::pair<DWORD, float>> got;
        for (DWORD i = 0; i < count; ++i)
            got.emplace_back(vertexList[i], weights[i]);
        EXPECT_EQ(got, influences[bone]) << "bone " << bone;
    }
    // For a bone index past the end the count is 0, which looks like a bone without influences.
    // Only GetBoneInfluence reports the error.
    EXPECT_EQ(skin->GetNumBoneInfluences(2), 0u);
    EXPECT_EQ(skin->GetBoneInfluence(2, nullptr, nullptr), D3DERR_INVALIDCALL);
    DWORD most = 0;
    ASSERT_EQ(skin->GetMaxVertexInfluences(&most), D3D_OK);
    EXPECT_EQ(most, 2u); // vertex 0 and its copy
    // A face counts distinct bones, not weights. The corners of face 0 carry 2 + 1 + 1 weights,
    // but only from Hip and Knee, so the answer is 2. The 4 in the file's header is not what is
    // returned.
    ASSERT_EQ(skin->GetMaxFaceInfluences(&most), D3D_OK);
    EXPECT_EQ(most, 2u);
}

// Dropping an unused bone would shift the numbers of those after it, so it keeps its index, its
// name and its matrix.
TEST_F(MeshTest, ABoneWithoutInfluencesIsKeptAndNeedsNoArrays) {
    const Loaded loaded = Load(R"(
Mesh Tri {
  3; 0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 0.0;;
  1; 3; 0, 1, 2;;
  XSkinMeshHeader { 1; 1; 2; }
  SkinWeights { "Unused"; 0;
    1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0;; }
  SkinWeights { "Used"; 1; 2; 1.0;
    1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0;; }
}
)");
    ASSERT_EQ(loaded.result, D3D_OK);
    ID3DXSkinMesh* skin = loaded.skin.Get();
    ASSERT_EQ(skin->GetNumBones(), 2u);
    EXPECT_STREQ(skin->GetBoneName(0), "Unused");
    EXPECT_EQ(skin->GetNumBoneInfluences(0), 0u);
    // Null arrays are accepted only where there is nothing to write: bone 0 has no influences,
    // while bone 1 has one and is refused.
    EXPECT_EQ(skin->GetBoneInfluence(0, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(skin->GetBoneInfluence(1, nullptr, nullptr), D3DERR_INVALIDCALL);
    ASSERT_EQ(loaded.boneTransforms->GetBufferSize(), 2 * sizeof(D3DXMATRIX));
}

// Uses the text form as the reference and compares the binary and compressed forms with it. The
// text result itself is checked by the split test, which loads the same mesh.
TEST_F(MeshTest, EveryFormOfTheFileLoadsTheSameMesh) {
    const Loaded text = Load(kFold);
    ASSERT_EQ(text.result, D3D_OK);
    const auto vertices = mesh_test::Vertices<PlainVertex>(text.mesh.Get());
    for (const XForm form : {XForm::Binary, XForm::TextZip, XForm::BinaryZip}) {
        SCOPED_TRACE(int(form));
        const Loaded other = Load(kFold, D3DXMESH_MANAGED, form);
        ASSERT_EQ(other.result, D3D_OK);
        const auto otherVertices = mesh_test::Vertices<PlainVertex>(other.mesh.Get());
        // The sizes must match before the byte comparison, which would otherwise read past the
        // shorter vector.
        ASSERT_EQ(otherVertices.size(), vertices.size());
        EXPECT_EQ(std::memcmp(otherVertices.data(), vertices.data(),
                              vertices.size() * sizeof(PlainVertex)),
                  0);
        EXPECT_EQ(mesh_test::Indices(other.mesh.Get()), mesh_test::Indices(text.mesh.Get()));
        EXPECT_EQ(other.skin->GetNumBones(), 2u);
        EXPECT_EQ(other.Adjacency(), text.Adjacency());
    }
}

TEST_F(MeshTest, MaterialsComeWithTheirTexturesAndFacesWithTheirMaterial) {
    // Three faces, a list of two entries (the last face keeps the last entry's material),
    // one material by reference with a texture, one inline without, vertex colours.
    const Loaded loaded = Load(R"(
Material Shared {
  0.0; 1.0; 0.0; 1.0;; 4.0; 0.1; 0.2; 0.3;; 0.4; 0.5; 0.6;;
  TextureFilename { "C:\tex\wall.bmp"; }
  TextureFilename { "second.bmp"; }
}
Mesh Strip {
  5;
  0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 0.0;, 1.0; 1.0; 0.0;, 2.0; 0.0; 0.0;;
  3;
  3; 0, 1, 2;, 3; 2, 1, 3;, 3; 2, 3, 4;;
  MeshMaterialList {
    2; 2; 1, 0;;
    {Shared}
    Material Own { 1.0; 0.0; 0.0; 0.5;; 8.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
  }
  MeshVertexColors { 2; 2; 1.0; 0.5; 0.0; 1.0;;, 4; 0.0; 0.0; 1.0; 0.25;;; }
}
)");
    ASSERT_EQ(loaded.result, D3D_OK);
    // Vertex colours add the diffuse component. The mesh has neither normals nor texture
    // coordinates, and the loader doesn't make any up.
    EXPECT_EQ(loaded.mesh->GetFVF(), DWORD(D3DFVF_XYZ | D3DFVF_DIFFUSE));
    // The list gives 1 and 0 for the first two faces; face 2 has no entry and repeats the last
    // one, 0.
    EXPECT_EQ(mesh_test::Attributes(loaded.mesh.Get()), (std::vector<DWORD>{1, 0, 0}));
    ASSERT_EQ(loaded.materialCount, 2u);
    ASSERT_EQ(loaded.materials->GetBufferSize() >= 2 * sizeof(D3DXMATERIAL), true);
    // Materials are numbered by their place in the list, whether referenced or inline, so {Shared}
    // is 0 and Own is 1.
    const D3DMATERIAL8& shared = loaded.Material(0).MatD3D;
    EXPECT_EQ(shared.Diffuse.r, 0.0f);
    EXPECT_EQ(shared.Diffuse.g, 1.0f);
    EXPECT_EQ(shared.Diffuse.a, 1.0f);
    EXPECT_EQ(shared.Power, 4.0f);
    EXPECT_EQ(shared.Specular.b, 0.3f);
    // The file gives specular as three numbers. Alpha is filled in as 1, while ambient, which the
    // file doesn't have at all, stays 0.
    EXPECT_EQ(shared.Specular.a, 1.0f);
    EXPECT_EQ(shared.Emissive.r, 0.4f);
    EXPECT_EQ(shared.Ambient.r, 0.0f);
    // The first of the two TextureFilename entries wins. The X text is in a raw string, so its
    // single backslashes match the escaped ones here.
    EXPECT_STREQ(loaded.Material(0).pTextureFilename, "C:\\tex\\wall.bmp");
    EXPECT_EQ(loaded.Material(1).MatD3D.Diffuse.a, 0.5f);
    EXPECT_EQ(loaded.Material(1).MatD3D.Power, 8.0f);
    // No texture means a null name, not an empty string.
    EXPECT_EQ(loaded.Material(1).pTextureFilename, nullptr);

    // Has to mirror the vertex format checked above, position then diffuse colour, because the
    // vertex buffer is read through it.
    struct ColourOnly {
        float x, y, z;
        D3DCOLOR diffuse;
    };
    const auto vertices = mesh_test::Vertices<ColourOnly>(loaded.mesh.Get());
    // Colours are packed as 0xAARRGGBB with rounding: 0.5 * 255 = 127.5 gives 0x80, and 0.25 * 255
    // = 63.75 gives 0x40. Vertices 0, 1 and 3 aren't in the file's list and become opaque white.
    const D3DCOLOR colours[5] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF8000, 0xFFFFFFFF, 0x400000FF};
    for (std::size_t v = 0; v < 5; ++v)
        EXPECT_EQ(vertices[v].diffuse, colours[v]) << "vertex " << v;
}

// A mesh of four vertices and two faces with `children`, or other faces.
std::string Mesh(const std::string& children,
                 const std::string& faces = "2; 3; 0, 2, 1;, 3; 0, 1, 3;;") {
    // The frame ahead of the mesh gives a test a first object of the wrong kind, and makes Load
    // pass over it to reach the mesh. The children come after the faces, inside the mesh.
    return "Frame NotAMesh { }\nMesh Damaged {\n 4; 0.0; 0.0; 0.0;, 1.0; 0.0; 0.0;, "
           "0.0; 1.0; 0.0;, 1.0; 0.0; 1.0;;\n " +
           faces + "\n" + children + "\n}\n";
}

// Ends with the separators that close the matrix, so a SkinWeights block can be closed right after
// it.
const char kIdentity[] =
    "1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0;;";

// Each case breaks one rule of a small mesh that loads when intact. Bad content has to give
// D3DXERR_INVALIDDATA and leave every output empty.
TEST_F(MeshTest, DamagedMeshDataFailsCleanly) {
    const std::string material = "Material { 1.0; 1.0; 1.0; 1.0;; 1.0; 0.0; 0.0; 0.0;; "
                                 "0.0; 0.0; 0.0;; }";
    struct Case {
        const char* what;
        std::string body;
    };
    // Indices sit just past the end where possible: the mesh has vertices 0 to 3, so 4 is the
    // first bad one. Counts must agree with the mesh or with the list they describe. In the last
    // case there are two originals, 0 and 1, so the index 2 refers to none; with three originals
    // the same list loads, as the check after the loop shows.
    const Case cases[] = {
        {"a face index past the vertices", Mesh("", "1; 3; 0, 1, 4;;")},
        {"a face of two corners", Mesh("", "1; 2; 0, 1;;")},
        {"no faces", Mesh("", "0;;")},
        {"face normals for another face count",
         Mesh("MeshNormals { 1; 0.0; 0.0; 1.0;; 1; 3; 0, 0, 0;; }")},
        {"face normals with another corner count",
         Mesh("MeshNormals { 1; 0.0; 0.0; 1.0;; 2; 3; 0, 0, 0;, 4; 0, 0, 0, 0;; }")},
        {"a normal index past the normals",
         Mesh("MeshNormals { 1; 0.0; 0.0; 1.0;; 2; 3; 0, 0, 0;, 3; 0, 1, 0;; }")},
        {"texture coordinates for three vertices",
         Mesh("MeshTextureCoords { 3; 0.0; 0.0;, 1.0; 0.0;, 0.0; 1.0;; }")},
        {"a vertex colour past the vertices",
         Mesh("MeshVertexColors { 1; 4; 1.0; 1.0; 1.0; 1.0;;; }")},
        {"a material index past the materials",
         Mesh("MeshMaterialList { 1; 2; 0, 1;; " + material + " }")},
        {"fewer materials than the list counts",
         Mesh("MeshMaterialList { 2; 2; 0, 1;; " + material + " }")},
        {"more materials than the list counts",
         Mesh("MeshMaterialList { 1; 2; 0, 0;; " + material + material + " }")},
        {"a material reference that names nothing",
         Mesh("MeshMaterialList { 1; 1; 0;; {Missing} }")},
        {"a bone influence past the vertices",
         Mesh("SkinWeights { \"B\"; 1; 4; 1.0; " + std::string(kIdentity) + " }")},
        {"a header counting other bones",
         Mesh("XSkinMeshHeader { 1; 1; 2; } SkinWeights { \"B\"; 1; 0; 1.0; " +
              std::string(kIdentity) + " }")},
        {"duplication indices for other vertices",
         Mesh("VertexDuplicationIndices { 3; 3; 0, 1, 2; }")},
        {"a duplicate of no original", Mesh("VertexDuplicationIndices { 4; 2; 0, 1, 2, 0; }")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Loaded loaded = Load(c.body);
        EXPECT_EQ(loaded.result, D3DXERR_INVALIDDATA);
        // Checked for every case, since the fault may be found only after other parts of the mesh
        // were read. A caller must not be left with some of the outputs.
        EXPECT_FALSE(loaded.skin);
        EXPECT_FALSE(loaded.adjacency);
        EXPECT_FALSE(loaded.materials);
        EXPECT_FALSE(loaded.boneNames);
        EXPECT_FALSE(loaded.boneTransforms);
        EXPECT_EQ(loaded.materialCount, 0u);
    }
    // The same mesh without damage loads.
    EXPECT_EQ(Load(Mesh("VertexDuplicationIndices { 4; 3; 0, 1, 2, 0; }")).result, D3D_OK);
}

// Calls the loader directly, as the cases need null arguments and an object that isn't a mesh. A
// wrong object counts as bad data, a wrong argument as an invalid call.
TEST_F(MeshTest, BadArgumentsAndDataOfAnotherKindAreRefused) {
    const std::string bytes = test_support::WriteXFile(Mesh(""), XForm::Text);
    win32_testing::AddResource("MESH", "XFILE", bytes.data(), bytes.size());
    // The null module stands for the running program. Name and type must match those registered in
    // the line above.
    DXFILELOADRESOURCE resource{nullptr, "MESH", "XFILE"};
    mesh_test::Held<IDirectXFileEnumObject> enumerator;
    ASSERT_EQ(file_->CreateEnumObject(&resource, DXFILELOAD_FROMRESOURCE, enumerator.Out()),
              DXFILE_OK);
    mesh_test::Held<IDirectXFileData> frame, mesh;
    // Objects come out in file order, so the first is the frame and the second the mesh.
    ASSERT_EQ(enumerator->GetNextDataObject(frame.Out()), DXFILE_OK);
    ASSERT_EQ(enumerator->GetNextDataObject(mesh.Out()), DXFILE_OK);

    // Start values that are neither null nor zero, so the checks below prove that a failing call
    // clears its outputs itself. The pointers are never followed.
    ID3DXSkinMesh* skin = reinterpret_cast<ID3DXSkinMesh*>(1);
    ID3DXBuffer* materials = reinterpret_cast<ID3DXBuffer*>(1);
    DWORD count = 7;
    EXPECT_EQ(D3DXLoadSkinMeshFromXof(frame.Get(), D3DXMESH_MANAGED, device, nullptr, &materials,
                                      &count, nullptr, nullptr, &skin),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(skin, nullptr);
    EXPECT_EQ(materials, nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(D3DXLoadSkinMeshFromXof(mesh.Get(), D3DXMESH_MANAGED, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, &skin),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXLoadSkinMeshFromXof(mesh.Get(), D3DXMESH_MANAGED, device, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr),
              D3DERR_INVALIDCALL);
    // The first value asks for two pools at once for the vertex buffer. The second is refused as
    // well, so an option isn't silently ignored.
    for (const DWORD options : {DWORD(D3DXMESH_VB_MANAGED | D3DXMESH_VB_SYSTEMMEM), 0x1000u}) {
        EXPECT_EQ(D3DXLoadSkinMeshFromXof(mesh.Get(), options, device, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, &skin),
                  D3DERR_INVALIDCALL);
    }
    // Only the mesh is required.
    ASSERT_EQ(D3DXLoadSkinMeshFromXof(mesh.Get(), D3DXMESH_MANAGED, device, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, &skin),
              D3D_OK);
    EXPECT_EQ(skin->GetNumBones(), 0u);
    // A raw pointer holds this mesh, so its reference has to be given back by hand.
    skin->Release();
}

} // namespace
