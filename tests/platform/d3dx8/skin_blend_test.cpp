// ConvertToIndexedBlendedMesh: bone combinations cut to the palette, their faces, vertices
// and bone ids, each vertex's weights and palette entries, material groups, vertices with
// too many or no influences, and what the conversion refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "platform/d3dx8/mesh_fixture.h"

namespace {

using mesh_test::BlendVertex;
using mesh_test::Held;
using mesh_test::Loaded;
using mesh_test::MeshTest;
// Loads small skinned meshes from X file text, converts them with ConvertToIndexedBlendedMesh and
// checks how faces, vertices and bones are divided among the combinations. Strip and Bone build
// the text, and Convert runs the conversion and keeps its outputs in a Converted. The tests
// compare chosen palette sizes with results worked out by hand. Several then call
// ExpectBlendsMatch, which derives the expected weights anew from the bone influences of the
// source skin and follows each converted vertex through its palette back to the bones.
constexpr DWORD kNone = 0xFFFFFFFFu;
// XYZB3 leaves room for three values after the position, and LASTBETA_UBYTE4 turns the last of
// them into four palette indices of a byte each. Two weights are therefore stored, and the third
// is what they leave of 1.
constexpr DWORD kBlendFvf = D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr DWORD kEngineFvf = kBlendFvf | D3DFVF_DIFFUSE; // 0x115A

// The offset matrix that ends a SkinWeights block. No test here reads a bone's matrix, so one
// identity serves for all of them.
const char kIdentity[] =
    "1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0;;";

// `vertices` and `weights` are comma-separated lists without a closing separator, which is added
// here. `count` must equal the length of both lists; nothing here checks it.
std::string Bone(const std::string& name, const std::string& vertices, const std::string& weights,
                 int count) {
    return "SkinWeights { \"" + name + "\"; " + std::to_string(count) + "; " + vertices + "; " +
           weights + "; " + kIdentity + " }\n";
}

// The strip of four triangles over six vertices with materials `materials` and bones
// B0-B3: vertex 0 B0; 1 B0 and B1 by halves; 2 B1; 3 B1 0.25 and B2 0.75; 4 B2; 5 B3. Face
// bones: 0 {B0, B1}, 1 {B0, B1, B2}, 2 {B1, B2}, 3 {B1, B2, B3}.
std::string Strip(const std::string& materials = "2; 1; 0;;") {
    // `materials` is the start of the list: material count, number of face entries, then the
    // entries. The default gives a single entry, 0, for four faces, and all of them end up with
    // material 0. XSkinMeshHeader repeats facts of the bones below it (two bones a vertex, three a
    // face, four in all), so a change to the bones has to be made there too.
    return R"(
Mesh Strip {
  6;
  0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 0.0;, 1.0; 1.0; 0.0;, 2.0; 0.0; 0.0;, 2.0; 1.0; 0.0;;
  4;
  3; 0, 1, 2;, 3; 2, 1, 3;, 3; 2, 3, 4;, 3; 4, 3, 5;;
  MeshNormals { 1; 0.0; 0.0; -1.0;; 4; 3; 0, 0, 0;, 3; 0, 0, 0;, 3; 0, 0, 0;, 3; 0, 0, 0;; }
  MeshTextureCoords { 6; 0.0; 1.0;, 0.0; 0.0;, 0.5; 1.0;, 0.5; 0.0;, 1.0; 1.0;, 1.0; 0.0;; }
  MeshMaterialList {
    )" + materials +
           R"(
    Material { 1.0; 0.0; 0.0; 1.0;; 1.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
    Material { 0.0; 1.0; 0.0; 1.0;; 1.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
  }
  XSkinMeshHeader { 2; 3; 4; }
)" + Bone("B0", "0, 1", "1.0, 0.5", 2) +
           Bone("B1", "1, 2, 3", "0.5, 1.0, 0.25", 3) + Bone("B2", "3, 4", "0.75, 1.0", 2) +
           Bone("B3", "5", "1.0", 1) + "}\n";
}

// Owns what one conversion returned. The accessors read from the held buffers without a null
// check, so they are for use only after a successful result, and a reference from Combination
// lasts no longer than `combinations`.
struct Converted {
    HRESULT result = E_FAIL;
    Held<ID3DXMesh> mesh;
    Held<ID3DXBuffer> combinations, vertexRemap;
    DWORD count = 0;
    std::vector<DWORD> faceRemap, adjacency;

    const D3DXBONECOMBINATION& Combination(DWORD i) const {
        return static_cast<const D3DXBONECOMBINATION*>(combinations->GetBufferPointer())[i];
    }
    // BoneId is a bare pointer with no length, so `palette` must be the size that was passed to
    // Convert. Unused entries are included and read as kNone.
    std::vector<DWORD> BoneIds(DWORD i, DWORD palette) const {
        return {Combination(i).BoneId, Combination(i).BoneId + palette};
    }
    // One entry for each converted vertex, naming the original vertex it was copied from. The
    // braces pick the iterator-pair constructor, since pointers do not convert to DWORD.
    std::vector<DWORD> VertexRemap() const {
        const auto* first = static_cast<const DWORD*>(vertexRemap->GetBufferPointer());
        return {first, first + vertexRemap->GetBufferSize() / 4};
    }
};

// The result is not checked here, because the tests of refused conversions use this helper too. No
// neighbours are passed in, so those that come out are found by the conversion.
Converted Convert(ID3DXSkinMesh* skin, DWORD palette, DWORD options = D3DXMESH_SYSTEMMEM) {
    Converted out;
    Held<ID3DXMesh> original;
    // The fatal ASSERT form is available only in functions returning void, so this one records a
    // failure and goes on.
    EXPECT_EQ(skin->GetOriginalMesh(original.Out()), D3D_OK);
    // The original mesh is fetched for its face count, which sets the size of both arrays. 77 is
    // no face of these small meshes, so an entry the conversion failed to write shows up in a
    // comparison.
    out.faceRemap.assign(original->GetNumFaces(), 77);
    out.adjacency.assign(original->GetNumFaces() * 3, 77);
    out.result = skin->ConvertToIndexedBlendedMesh(
        options, nullptr, palette, out.adjacency.data(), out.faceRemap.data(),
        out.vertexRemap.Out(), &out.count, out.combinations.Out(), out.mesh.Out());
    return out;
}

// The weights of each bone on a vertex as the skin mesh gives them.
std::map<DWORD, double> InfluencesOf(ID3DXSkinMesh* skin, DWORD vertex) {
    // The skin mesh lists vertices by bone, so finding the bones of one vertex means searching
    // every bone's list. A bone that names the vertex more than once has its weights added up.
    std::map<DWORD, double> weights;
    for (DWORD bone = 0; bone < skin->GetNumBones(); ++bone) {
        std::vector<DWORD> vertices(skin->GetNumBoneInfluences(bone));
        std::vector<float> values(vertices.size());
        EXPECT_EQ(skin->GetBoneInfluence(bone, vertices.data(), values.data()), D3D_OK);
        for (std::size_t i = 0; i < vertices.size(); ++i)
            if (vertices[i] == vertex) weights[bone] += values[i];
    }
    return weights;
}

// Every converted vertex blends, through its combination's palette, the bones of the
// original vertex with the same weights (three at most, scaled to a sum of 1), and copies
// its position; faces use only their combination's vertices.
void ExpectBlendsMatch(ID3DXSkinMesh* skin, const Converted& c, DWORD palette) {
    const auto vertices = mesh_test::Vertices<BlendVertex>(c.mesh.Get());
    const std::vector<DWORD> remap = c.VertexRemap();
    const std::vector<DWORD> indices = mesh_test::Indices(c.mesh.Get());
    Held<ID3DXMesh> original;
    ASSERT_EQ(skin->GetOriginalMesh(original.Out()), D3D_OK);
    const auto source = mesh_test::Vertices<mesh_test::PlainVertex>(original.Get());
    for (DWORD i = 0; i < c.count; ++i) {
        const D3DXBONECOMBINATION& combination = c.Combination(i);
        for (DWORD f = combination.FaceStart; f < combination.FaceStart + combination.FaceCount;
             ++f) {
            for (int k = 0; k < 3; ++k) {
                const DWORD v = indices[f * 3 + k];
                // A face that used a vertex outside this range would be blended through a palette
                // its indices were not made for.
                EXPECT_GE(v, combination.VertexStart);
                EXPECT_LT(v, combination.VertexStart + combination.VertexCount);
            }
        }
        for (DWORD v = combination.VertexStart;
             v < combination.VertexStart + combination.VertexCount; ++v) {
            SCOPED_TRACE("combination " + std::to_string(i) + " vertex " + std::to_string(v));
            const BlendVertex& vertex = vertices[v];
            EXPECT_EQ(vertex.x, source[remap[v]].x);
            EXPECT_EQ(vertex.y, source[remap[v]].y);
            // The third weight is not stored: 0.75 and 0.25 leave 0 for it.
            const float weights[3] = {vertex.w0, vertex.w1, 1 - vertex.w0 - vertex.w1};
            std::map<DWORD, double> blended;
            for (int k = 0; k < 3; ++k) {
                // Skips slots that take no part, whose index carries no meaning. The tolerance is
                // needed because 1 - w0 - w1 can leave a tiny remainder instead of 0.
                if (weights[k] <= 1e-6f) continue;
                // Must hold before the index is used, since BoneId has only `palette` entries.
                ASSERT_LT(vertex.bones[k], palette);
                const DWORD bone = combination.BoneId[vertex.bones[k]];
                ASSERT_NE(bone, kNone);
                blended[bone] += weights[k];
            }
            std::map<DWORD, double> expected = InfluencesOf(skin, remap[v]);
            // Keep the three heaviest and scale them to 1, as the conversion does.
            std::vector<std::pair<double, DWORD>> heaviest;
            // Weights are negated so that an ascending sort puts the heaviest first and, among
            // equal weights, the lower bone number. Vertex 3 gives (-0.75, B2), (-0.25, B1).
            for (const auto& [bone, weight] : expected)
                heaviest.emplace_back(-weight, bone);
            std::sort(heaviest.begin(), heaviest.end());
            heaviest.resize(std::min<std::size_t>(heaviest.size(), 3));
            double sum = 0;
            // Subtracting the negated weights gives a positive sum of the bones that were kept.
            for (const auto& entry : heaviest)
                sum -= entry.first;
            expected.clear();
            for (const auto& [weight, bone] : heaviest)
                expected[bone] = -weight / sum;
            // With nothing listed the sum is 0, but the loop above has then not run, so nothing is
            // divided by it.
            if (expected.empty()) expected[0] = 1; // no influence: bone 0 alone
            // Equal sizes rule out a bone too many, which the loop over the expected bones would
            // not notice.
            ASSERT_EQ(blended.size(), expected.size());
            for (const auto& [bone, weight] : expected)
                EXPECT_NEAR(blended[bone], weight, 1e-6) << "bone " << bone;
        }
    }
}

TEST_F(MeshTest, APaletteOfAllTheBonesGivesOneCombination) {
    const Loaded loaded = Load(Strip());
    ASSERT_EQ(loaded.result, D3D_OK);
    DWORD most = 0;
    ASSERT_EQ(loaded.skin->GetMaxVertexInfluences(&most), D3D_OK);
    // Vertices 1 and 3 have two bones each; faces 1 and 3 reach three through their corners.
    EXPECT_EQ(most, 2u);
    ASSERT_EQ(loaded.skin->GetMaxFaceInfluences(&most), D3D_OK);
    EXPECT_EQ(most, 3u);

    const Converted c = Convert(loaded.skin.Get(), 23);
    ASSERT_EQ(c.result, D3D_OK);
    EXPECT_EQ(c.mesh->GetFVF(), kBlendFvf);
    EXPECT_EQ(c.mesh->GetOptions(), D3DXMESH_SYSTEMMEM);
    ASSERT_EQ(c.count, 1u);
    const D3DXBONECOMBINATION& only = c.Combination(0);
    EXPECT_EQ(only.AttribId, 0u);
    EXPECT_EQ(only.FaceStart, 0u);
    EXPECT_EQ(only.FaceCount, 4u);
    EXPECT_EQ(only.VertexStart, 0u);
    EXPECT_EQ(only.VertexCount, 6u);
    // The palette is larger than the skeleton: four bones are followed by 19 unused entries.
    std::vector<DWORD> ids(23, kNone);
    std::iota(ids.begin(), ids.begin() + 4, 0u);
    EXPECT_EQ(c.BoneIds(0, 23), ids);
    // With a single combination no vertex has to be copied, and so vertices, faces and neighbours
    // keep their order.
    EXPECT_EQ(c.VertexRemap(), (std::vector<DWORD>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(c.faceRemap, (std::vector<DWORD>{0, 1, 2, 3}));
    EXPECT_EQ(c.adjacency, loaded.Adjacency());
    EXPECT_EQ(mesh_test::AttributeTable(c.mesh.Get()),
              (std::vector<D3DXATTRIBUTERANGE>{{0, 0, 4, 0, 6}}));

    // Vertex 3 by hand: B2 (entry 2) 0.75 first, then B1 (entry 1) 0.25.
    const auto vertices = mesh_test::Vertices<BlendVertex>(c.mesh.Get());
    EXPECT_EQ(vertices[3].w0, 0.75f);
    EXPECT_EQ(vertices[3].w1, 0.25f);
    EXPECT_EQ(vertices[3].bones[0], 2);
    EXPECT_EQ(vertices[3].bones[1], 1);
    EXPECT_EQ(vertices[0].w0, 1.0f);
    EXPECT_EQ(vertices[0].w1, 0.0f);
    EXPECT_EQ(vertices[0].bones[0], 0);
    EXPECT_EQ(vertices[3].nz, -1.0f);
    EXPECT_EQ(vertices[3].u, 0.5f);
    ExpectBlendsMatch(loaded.skin.Get(), c, 23);

    // Cloned to the engine's skinned format, the blend survives and white is added.
    Held<ID3DXMesh> engine;
    // The clone goes from two stored weights and a block of index bytes to the same layout with a
    // colour, so the indices must be carried over as bytes and not as a float value.
    ASSERT_EQ(c.mesh->CloneMeshFVF(c.mesh->GetOptions(), kEngineFvf, device, engine.Out()), D3D_OK);
    const auto cloned = mesh_test::Vertices<mesh_test::SkinVertex>(engine.Get());
    EXPECT_EQ(cloned[3].w0, 0.75f);
    EXPECT_EQ(cloned[3].bones[0], 2);
    EXPECT_EQ(cloned[3].diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(cloned[3].u, 0.5f);
    EXPECT_EQ(mesh_test::AttributeTable(engine.Get()), mesh_test::AttributeTable(c.mesh.Get()));
}

TEST_F(MeshTest, ASmallPaletteCutsTheFacesIntoCombinationsWithVerticesOfTheirOwn) {
    const Loaded loaded = Load(Strip());
    ASSERT_EQ(loaded.result, D3D_OK);
    // Faces 0-2 need B0-B2; face 3 adds B3 and starts a combination of B1-B3.
    const Converted c = Convert(loaded.skin.Get(), 3);
    ASSERT_EQ(c.result, D3D_OK);
    ASSERT_EQ(c.count, 2u);
    EXPECT_EQ(c.BoneIds(0, 3), (std::vector<DWORD>{0, 1, 2}));
    EXPECT_EQ(c.BoneIds(1, 3), (std::vector<DWORD>{1, 2, 3}));
    // The attribute ids number the combinations, not the materials: all four faces have material
    // 0, yet the second range has id 1.
    EXPECT_EQ(mesh_test::AttributeTable(c.mesh.Get()),
              (std::vector<D3DXATTRIBUTERANGE>{{0, 0, 3, 0, 5}, {1, 3, 1, 5, 3}}));
    EXPECT_EQ(c.Combination(1).FaceStart, 3u);
    EXPECT_EQ(c.Combination(1).VertexStart, 5u);
    EXPECT_EQ(c.Combination(1).VertexCount, 3u);
    // Vertices 3 and 4 are used on both sides of the cut and so appear twice, which makes 5 + 3 =
    // 8 vertices from six.
    EXPECT_EQ(c.VertexRemap(), (std::vector<DWORD>{0, 1, 2, 3, 4, 3, 4, 5}));
    // The last face was 4, 3, 5. Its copies follow the first five vertices in ascending order of
    // the originals, 3, 4, 5 as 5, 6, 7, so it becomes 6, 5, 7.
    EXPECT_EQ(mesh_test::Indices(c.mesh.Get()),
              (std::vector<DWORD>{0, 1, 2, 2, 1, 3, 2, 3, 4, 6, 5, 7}));
    EXPECT_EQ(mesh_test::Attributes(c.mesh.Get()), (std::vector<DWORD>{0, 0, 0, 1}));
    // Vertex 3's copy in the second combination: B2 is entry 1 there, B1 entry 0.
    const auto vertices = mesh_test::Vertices<BlendVertex>(c.mesh.Get());
    EXPECT_EQ(vertices[5].bones[0], 1);
    EXPECT_EQ(vertices[5].bones[1], 0);
    ExpectBlendsMatch(loaded.skin.Get(), c, 3);

    // A face of three bones cannot be drawn with two.
    const Converted refused = Convert(loaded.skin.Get(), 2);
    EXPECT_EQ(refused.result, D3DXERR_TOOMANYINFLUENCES);
    EXPECT_FALSE(refused.mesh);
    EXPECT_FALSE(refused.combinations);
    EXPECT_EQ(refused.count, 0u);
}

TEST_F(MeshTest, CombinationsNeverMixMaterials) {
    // Four entries, one a face: faces 1 and 3 have material 0, faces 0 and 2 material 1.
    const Loaded loaded = Load(Strip("2; 4; 1, 0, 1, 0;;"));
    ASSERT_EQ(loaded.result, D3D_OK);
    const Converted c = Convert(loaded.skin.Get(), 4);
    ASSERT_EQ(c.result, D3D_OK);
    ASSERT_EQ(c.count, 2u);
    // The index is the new face and the value the old one. Faces are grouped by material and keep
    // their order inside a group.
    EXPECT_EQ(c.faceRemap, (std::vector<DWORD>{1, 3, 0, 2}));
    EXPECT_EQ(c.Combination(0).AttribId, 0u);
    EXPECT_EQ(c.Combination(1).AttribId, 1u);
    EXPECT_EQ(c.BoneIds(0, 4), (std::vector<DWORD>{0, 1, 2, 3}));
    // The palette of 4 could hold the whole skeleton, so it is the material alone that cuts here.
    // Faces 0 and 2 use only B0-B2, which leaves one entry unused.
    EXPECT_EQ(c.BoneIds(1, 4), (std::vector<DWORD>{0, 1, 2, kNone}));
    EXPECT_EQ(mesh_test::AttributeTable(c.mesh.Get()),
              (std::vector<D3DXATTRIBUTERANGE>{{0, 0, 2, 0, 5}, {1, 2, 2, 5, 5}}));
    // The neighbours follow the faces: old face 1 (new 0) touched old faces 0 and 2.
    EXPECT_EQ(std::vector<DWORD>(c.adjacency.begin(), c.adjacency.begin() + 3),
              (std::vector<DWORD>{2, kNone, 3}));
    ExpectBlendsMatch(loaded.skin.Get(), c, 4);
}

TEST_F(MeshTest, AVertexKeepsItsThreeHeaviestBonesAndAnUnweightedOneFollowsBoneZero) {
    // Vertex 0: four bones; vertex 1: a zero and a negative weight only; vertex 2: none.
    const std::string body = R"(
Mesh Tri {
  3; 0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 0.0;;
  1; 3; 0, 1, 2;;
  MeshNormals { 1; 0.0; 0.0; -1.0;; 1; 3; 0, 0, 0;; }
  MeshTextureCoords { 3; 0.0; 0.0;, 0.0; 0.0;, 0.0; 0.0;; }
)" + Bone("A", "0, 1", "0.1, 0.0", 2) +
                             Bone("B", "0, 1", "0.2, -1.0", 2) + Bone("C", "0", "0.3", 1) +
                             Bone("D", "0", "0.4", 1) + "}\n";
    const Loaded loaded = Load(body);
    ASSERT_EQ(loaded.result, D3D_OK);
    DWORD most = 0;
    ASSERT_EQ(loaded.skin->GetMaxVertexInfluences(&most), D3D_OK);
    // The count is taken before any cut to three, so all four bones of vertex 0 are in it.
    EXPECT_EQ(most, 4u);
    const Converted c = Convert(loaded.skin.Get(), 4);
    ASSERT_EQ(c.result, D3D_OK);
    ASSERT_EQ(c.count, 1u);
    // A stays in the palette although vertex 0 drops it; as bone 0 it is also the one that
    // vertices 1 and 2 fall back to.
    EXPECT_EQ(c.BoneIds(0, 4), (std::vector<DWORD>{0, 1, 2, 3}));
    const auto vertices = mesh_test::Vertices<BlendVertex>(c.mesh.Get());
    // D 0.4, C 0.3, B 0.2 of 0.9; A is dropped.
    EXPECT_FLOAT_EQ(vertices[0].w0, 0.4f / 0.9f);
    // The two stored weights are about 0.444 and 0.333, leaving 0.222 for the third slot, which is
    // B's 0.2 of 0.9.
    EXPECT_FLOAT_EQ(vertices[0].w1, 0.3f / 0.9f);
    EXPECT_EQ((std::vector<int>{vertices[0].bones[0], vertices[0].bones[1], vertices[0].bones[2]}),
              (std::vector<int>{3, 2, 1}));
    // Weights of zero or below count as no influence, so vertex 1 ends up like vertex 2, which no
    // bone lists.
    for (const int v : {1, 2}) {
        EXPECT_EQ(vertices[v].w0, 1.0f);
        EXPECT_EQ(vertices[v].w1, 0.0f);
        EXPECT_EQ(vertices[v].bones[0], 0);
    }
}

TEST_F(MeshTest, TheConversionRefusesBadPalettesAndMeshesWithoutBones) {
    const Loaded loaded = Load(Strip());
    ASSERT_EQ(loaded.result, D3D_OK);
    // An empty palette can hold no bone, and 257 entries are one more than a byte index can
    // address.
    for (const DWORD palette : {0u, 257u}) {
        const Converted c = Convert(loaded.skin.Get(), palette);
        EXPECT_EQ(c.result, D3DERR_INVALIDCALL) << palette;
        EXPECT_FALSE(c.mesh);
    }
    // The two flags ask for the vertex buffer in two memory pools at once.
    EXPECT_EQ(Convert(loaded.skin.Get(), 4, D3DXMESH_VB_MANAGED | D3DXMESH_VB_SYSTEMMEM).result,
              D3DERR_INVALIDCALL);
    // Everything but the output mesh may be null, as the next call shows; here the mesh is null
    // too.
    EXPECT_EQ(loaded.skin->ConvertToIndexedBlendedMesh(D3DXMESH_SYSTEMMEM, nullptr, 4, nullptr,
                                                       nullptr, nullptr, nullptr, nullptr, nullptr),
              D3DERR_INVALIDCALL);
    // Only the mesh is required.
    Held<ID3DXMesh> bare;
    ASSERT_EQ(loaded.skin->ConvertToIndexedBlendedMesh(D3DXMESH_SYSTEMMEM, nullptr, 4, nullptr,
                                                       nullptr, nullptr, nullptr, nullptr,
                                                       bare.Out()),
              D3D_OK);
    EXPECT_EQ(bare->GetNumFaces(), 4u);

    // Without SkinWeights the file still loads and gives a skin mesh whose original can be
    // fetched, so it is the conversion itself that refuses.
    const Loaded plain = Load(R"(
Mesh Tri { 3; 0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 0.0;; 1; 3; 0, 1, 2;; }
)");
    ASSERT_EQ(plain.result, D3D_OK);
    EXPECT_EQ(Convert(plain.skin.Get(), 4).result, D3DERR_INVALIDCALL);
}

} // namespace
