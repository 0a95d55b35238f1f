// D3DXLoadSkinMeshFromXof: a skin mesh, its materials, bones and face neighbours from an
// X-file Mesh data object.
#include <array>
#include <cstring>
#include <map>
#include <new>

#include "buffer.h"
#include "com_held.h"
#include "mesh.h"
#include "skin_mesh.h"
#include "xof_mesh.h"

namespace d3dx8_internal {
namespace {

// Marks a mesh vertex without a normal. It can't be a real index: the reader checks each corner's
// normal index against a count read as a DWORD, so the highest possible one is 0xFFFFFFFE.
constexpr DWORD kNone = 0xFFFFFFFFu;

// The mesh's vertices: the file's, then a copy of a file vertex for each further normal
// its corners give it.
struct VertexSplit {
    std::vector<DWORD> fileVertex; // of each mesh vertex
    std::vector<DWORD> normal;     // of each mesh vertex, kNone without one
    // The mesh vertex each corner uses, parallel to the file's corners. fileVertex and normal have
    // one entry per mesh vertex and must grow together, as their common length is the mesh's
    // vertex count.
    std::vector<DWORD> cornerVertex;
};

// The first normal met at a file vertex stays with that vertex; a corner with a different one is
// moved to a copy appended after the file's vertices. With 4 vertices, if the corners at vertex 2
// have normals A, B, B, the first keeps vertex 2, the second makes vertex 4 (fileVertex 0, 1, 2,
// 3, 2) and the third reuses 4.
VertexSplit SplitVertices(const XofMesh& file) {
    VertexSplit split;
    const auto vertices = DWORD(file.positions.size());
    split.fileVertex.resize(vertices);
    for (DWORD v = 0; v < vertices; ++v)
        split.fileVertex[v] = v;
    split.normal.assign(vertices, kNone);
    split.cornerVertex = file.corners;
    // Without normals nothing is split: mesh vertices equal file vertices and the normals stay
    // kNone.
    if (!file.hasNormals) return split;
    using Bits = std::array<std::uint32_t, 3>;
    const auto bitsOf = [&](DWORD normal) {
        Bits bits;
        std::memcpy(bits.data(), &file.normals[normal], sizeof bits);
        return bits;
    };
    std::map<std::pair<DWORD, Bits>, DWORD> copies;
    for (std::size_t corner = 0; corner < file.corners.size(); ++corner) {
        const DWORD vertex = file.corners[corner];
        const DWORD normal = file.cornerNormals[corner];
        if (split.normal[vertex] == kNone) {
            split.normal[vertex] = normal;
            continue;
        }
        // Normals are compared by their bits, not by index or as floats. Equal vectors listed
        // twice in the file cause no split, and the map keeps a strict order even for a NaN.
        const Bits bits = bitsOf(normal);
        if (bitsOf(split.normal[vertex]) == bits) continue;
        // The copy's number is the current length, taken before the two push_back calls below add
        // its entry. For a pair already in the map the number is ignored and the earlier copy is
        // used.
        const auto [copy, added] = copies.try_emplace({vertex, bits}, DWORD(split.normal.size()));
        if (added) {
            split.fileVertex.push_back(vertex);
            split.normal.push_back(normal);
        }
        split.cornerVertex[corner] = copy->second;
    }
    return split;
}

// Sets the flags from the same has-fields that tell which of the file's arrays are filled, so
// FillMesh can read an array whenever the format has a place for it.
DWORD FormatOf(const XofMesh& file) {
    DWORD fvf = D3DFVF_XYZ;
    if (file.hasNormals) fvf |= D3DFVF_NORMAL;
    if (file.hasColours) fvf |= D3DFVF_DIFFUSE;
    if (file.hasTexCoords) fvf |= D3DFVF_TEX1;
    return fvf;
}

// Expects a mesh created with FormatOf(file), with one vertex per entry of split.fileVertex and
// one face per attribute.
HRESULT FillMesh(const XofMesh& file, const VertexSplit& split, const std::vector<DWORD>& indices,
                 const std::vector<DWORD>& attributes, Mesh* mesh) {
    const HRESULT result = WriteIndices(mesh, indices);
    if (FAILED(result)) return result;
    mesh->Attributes() = attributes;
    const VertexLock lock(mesh, 0);
    if (FAILED(lock.result())) return lock.result();
    const VertexFormat& format = mesh->Format();
    for (std::size_t v = 0; v < split.fileVertex.size(); ++v) {
        // Position, colour and texture coordinates come from the file vertex, so copies repeat
        // them; the normal is looked up by mesh vertex, as it is what sets copies apart.
        const DWORD from = split.fileVertex[v];
        BYTE* out = lock.data() + v * format.size;
        std::memcpy(out, &file.positions[from], 12);
        // A vertex that no face uses has no normal even in a file with normals, and gets a zero
        // vector.
        if (format.normal >= 0) {
            const D3DXVECTOR3 zero{0, 0, 0};
            const D3DXVECTOR3& normal =
                split.normal[v] == kNone ? zero : file.normals[split.normal[v]];
            std::memcpy(out + format.normal, &normal, 12);
        }
        if (format.diffuse >= 0) std::memcpy(out + format.diffuse, &file.colours[from], 4);
        if (format.texCount > 0) std::memcpy(out + format.tex[0], &file.texCoords[from * 2], 8);
    }
    return D3D_OK;
}

// One buffer holds the records first and the texture names behind them. The records point into the
// same buffer, so the names last as long as it does. Null means the buffer could not be made.
ID3DXBuffer* MaterialBuffer(const std::vector<XofMaterial>& materials) {
    std::size_t size = materials.size() * sizeof(D3DXMATERIAL);
    for (const XofMaterial& material : materials)
        if (material.hasTexture) size += material.texture.size() + 1;
    ID3DXBuffer* buffer = CreateBuffer(nullptr, size);
    if (buffer == nullptr) return nullptr;
    auto* bytes = static_cast<BYTE*>(buffer->GetBufferPointer());
    // Names start after the last record and are packed with their terminators: "a.bmp" advances
    // this by 6. A material without a texture takes no room here and keeps a null pointer.
    std::size_t text = materials.size() * sizeof(D3DXMATERIAL);
    for (std::size_t i = 0; i < materials.size(); ++i) {
        D3DXMATERIAL record{materials[i].material, nullptr};
        if (materials[i].hasTexture) {
            record.pTextureFilename = reinterpret_cast<char*>(bytes + text);
            std::memcpy(bytes + text, materials[i].texture.c_str(),
                        materials[i].texture.size() + 1);
            text += materials[i].texture.size() + 1;
        }
        std::memcpy(bytes + i * sizeof record, &record, sizeof record);
    }
    return buffer;
}

// Laid out like the materials: a table of pointers, then the names. With 8-byte pointers, "hip"
// and "knee" need 16 + 4 + 5 = 25 bytes, and the names start at 16 and 20.
ID3DXBuffer* BoneNameBuffer(const std::vector<XofBone>& bones) {
    std::size_t size = bones.size() * sizeof(char*);
    for (const XofBone& bone : bones)
        size += bone.name.size() + 1;
    ID3DXBuffer* buffer = CreateBuffer(nullptr, size);
    if (buffer == nullptr) return nullptr;
    auto* bytes = static_cast<BYTE*>(buffer->GetBufferPointer());
    std::size_t text = bones.size() * sizeof(char*);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        char* name = reinterpret_cast<char*>(bytes + text);
        std::memcpy(name, bones[i].name.c_str(), bones[i].name.size() + 1);
        // Stores the address of the name in the table, not its characters.
        std::memcpy(bytes + i * sizeof name, &name, sizeof name);
        text += bones[i].name.size() + 1;
    }
    return buffer;
}

ID3DXBuffer* BoneMatrixBuffer(const std::vector<XofBone>& bones) {
    ID3DXBuffer* buffer = CreateBuffer(nullptr, bones.size() * sizeof(D3DXMATRIX));
    if (buffer == nullptr) return nullptr;
    auto* bytes = static_cast<BYTE*>(buffer->GetBufferPointer());
    for (std::size_t i = 0; i < bones.size(); ++i)
        std::memcpy(bytes + i * sizeof(D3DXMATRIX), &bones[i].offset, sizeof(D3DXMATRIX));
    return buffer;
}

// The influences of the file's bones on the mesh's vertices: a split vertex shares those
// of the file vertex it copies.
std::vector<BoneInfluences> MeshBones(const XofMesh& file, const VertexSplit& split) {
    // SplitVertices puts its copies after the file's vertices, so the search starts there. If
    // vertex 4 copies vertex 2, copiesOf[2] is {4}, and a bone with weight 0.5 on vertex 2 gets
    // 0.5 on both 2 and 4. Without this the mesh would tear at the seam when the bone moves.
    std::vector<std::vector<DWORD>> copiesOf(file.positions.size());
    for (std::size_t v = file.positions.size(); v < split.fileVertex.size(); ++v)
        copiesOf[split.fileVertex[v]].push_back(DWORD(v));
    std::vector<BoneInfluences> bones(file.bones.size());
    for (std::size_t b = 0; b < file.bones.size(); ++b) {
        const XofBone& bone = file.bones[b];
        bones[b].name = bone.name;
        for (std::size_t i = 0; i < bone.vertices.size(); ++i) {
            const DWORD vertex = bone.vertices[i];
            bones[b].vertices.push_back(vertex);
            bones[b].weights.push_back(bone.weights[i]);
            for (const DWORD copy : copiesOf[vertex]) {
                bones[b].vertices.push_back(copy);
                bones[b].weights.push_back(bone.weights[i]);
            }
        }
    }
    return bones;
}

} // namespace
} // namespace d3dx8_internal

HRESULT D3DXLoadSkinMeshFromXof(IDirectXFileData* meshData, DWORD options, IDirect3DDevice8* device,
                                ID3DXBuffer** adjacency, ID3DXBuffer** materials,
                                DWORD* materialCount, ID3DXBuffer** boneNames,
                                ID3DXBuffer** boneTransforms, ID3DXSkinMesh** mesh) {
    using namespace d3dx8_internal;
    // Outputs are cleared before any check, so each failure below leaves them null or zero. Apart
    // from the mesh, they are optional.
    for (ID3DXBuffer** out : {adjacency, materials, boneNames, boneTransforms})
        if (out != nullptr) *out = nullptr;
    if (materialCount != nullptr) *materialCount = 0;
    if (mesh != nullptr) *mesh = nullptr;
    MeshOptions decoded;
    if (meshData == nullptr || device == nullptr || mesh == nullptr ||
        !DecodeMeshOptions(options, &decoded)) {
        return D3DERR_INVALIDCALL;
    }

    // Results gather here and reach the caller only after the try block, when nothing more can
    // fail.
    Held<Mesh> made;
    Held<ID3DXSkinMesh> skin;
    Held<ID3DXBuffer> neighbours, materialRecords, names, offsets;
    std::size_t materialTotal = 0;
    try {
        XofMesh file;
        HRESULT result = ReadXofMesh(meshData, &file);
        if (FAILED(result)) return result;
        const VertexSplit split = SplitVertices(file);

        // Faces of more than three corners become fans around their first corner.
        std::vector<DWORD> indices, attributes, pointOf;
        // faceStarts has one entry more than there are faces, the last being the end of the final
        // face.
        const std::size_t faces = file.faceStarts.size() - 1;
        for (std::size_t face = 0; face < faces; ++face) {
            const DWORD first = file.faceStarts[face];
            // A quad with corners 0 to 3 gives 0, 1, 2 and 0, 2, 3. The reader demands three
            // corners a face, so each face yields at least one triangle, and the winding is kept.
            for (DWORD corner = first + 1; corner + 1 < file.faceStarts[face + 1]; ++corner) {
                indices.insert(indices.end(),
                               {split.cornerVertex[first], split.cornerVertex[corner],
                                split.cornerVertex[corner + 1]});
                attributes.push_back(file.faceMaterials[face]);
            }
        }
        // Keeps three indices a triangle within a DWORD.
        if (attributes.size() > 0xFFFFFFFFu / 3) return D3DXERR_INVALIDDATA;

        Mesh* created = nullptr;
        result = Mesh::Create(device, options, FormatOf(file), DWORD(attributes.size()),
                              DWORD(split.fileVertex.size()), &created);
        if (FAILED(result)) return result;
        made.Reset(created);
        result = FillMesh(file, split, indices, attributes, created);
        if (FAILED(result)) return result;

        if (adjacency != nullptr) {
            // Gives each mesh vertex the point number of its file vertex. Split copies thus share
            // a point, and faces on both sides of a normal seam can still be found as neighbours.
            pointOf.resize(split.fileVertex.size());
            for (std::size_t v = 0; v < pointOf.size(); ++v)
                pointOf[v] = file.pointOf[split.fileVertex[v]];
            const std::vector<DWORD> found = ComputeAdjacency(indices, &pointOf);
            neighbours.Reset(CreateBuffer(found.data(), found.size() * sizeof(DWORD)));
            if (!neighbours) return E_OUTOFMEMORY;
        }
        // Counted even when the caller wants no material buffer.
        materialTotal = file.materials.size();
        if (materials != nullptr && materialTotal > 0) {
            materialRecords.Reset(MaterialBuffer(file.materials));
            if (!materialRecords) return E_OUTOFMEMORY;
        }
        if (!file.bones.empty()) {
            if (boneNames != nullptr) {
                names.Reset(BoneNameBuffer(file.bones));
                if (!names) return E_OUTOFMEMORY;
            }
            if (boneTransforms != nullptr) {
                offsets.Reset(BoneMatrixBuffer(file.bones));
                if (!offsets) return E_OUTOFMEMORY;
            }
        }
        std::vector<BoneInfluences> bones = MeshBones(file, split);
        // The mesh is detached only after this succeeds; if the allocation throws, `made` still
        // holds it.
        skin.Reset(new SkinMesh(made.Get(), std::move(bones)));
        made.Detach(); // now the skin mesh's
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (adjacency != nullptr) *adjacency = neighbours.Detach();
    if (materials != nullptr) *materials = materialRecords.Detach();
    if (materialCount != nullptr) *materialCount = DWORD(materialTotal);
    if (boneNames != nullptr) *boneNames = names.Detach();
    if (boneTransforms != nullptr) *boneTransforms = offsets.Detach();
    *mesh = skin.Detach();
    return D3D_OK;
}
