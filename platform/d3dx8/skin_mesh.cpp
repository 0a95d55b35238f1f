// ID3DXSkinMesh: bones, their influences and the original mesh.
#include "skin_mesh.h"

#include <algorithm>
#include <new>

namespace d3dx8_internal {

// Takes over the caller's reference to the mesh: none is added here, yet the destructor releases
// one.
SkinMesh::SkinMesh(Mesh* mesh, std::vector<BoneInfluences> bones)
    : mesh_(mesh), bones_(std::move(bones)) {}

SkinMesh::~SkinMesh() {
    mesh_->Release();
}

ULONG SkinMesh::Release() {
    // The count is copied to a local because refs_ no longer exists after the delete.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

// The returned text belongs to this object and must not be used after its last release.
LPCSTR SkinMesh::GetBoneName(DWORD bone) {
    return bone < bones_.size() ? bones_[bone].name.c_str() : nullptr;
}

// Gives the length both arrays need in GetBoneInfluence. An unknown bone also reports 0.
DWORD SkinMesh::GetNumBoneInfluences(DWORD bone) {
    return bone < bones_.size() ? DWORD(bones_[bone].vertices.size()) : 0;
}

HRESULT SkinMesh::GetBoneInfluence(DWORD bone, DWORD* vertices, float* weights) {
    if (bone >= bones_.size()) return D3DERR_INVALIDCALL;
    // A bone of no influences fills nothing, so it needs no arrays.
    if (!bones_[bone].vertices.empty() && (vertices == nullptr || weights == nullptr)) {
        return D3DERR_INVALIDCALL;
    }
    // With no influences the ranges are empty, so null destinations are not touched.
    std::copy(bones_[bone].vertices.begin(), bones_[bone].vertices.end(), vertices);
    std::copy(bones_[bone].weights.begin(), bones_[bone].weights.end(), weights);
    return D3D_OK;
}

// Lists the bones of each vertex in rising order. Influences count whatever their weight, and
// without the three-bone limit of the blended mesh.
std::vector<std::vector<DWORD>> SkinMesh::BonesOfVertices() const {
    std::vector<std::vector<DWORD>> bonesOf(mesh_->GetNumVertices());
    for (DWORD bone = 0; bone < bones_.size(); ++bone) {
        for (const DWORD vertex : bones_[bone].vertices) {
            std::vector<DWORD>& list = bonesOf[vertex];
            // Bones come in rising order, so comparing with the last entry is enough to avoid
            // listing one twice.
            if (list.empty() || list.back() != bone) list.push_back(bone);
        }
    }
    return bonesOf;
}

HRESULT SkinMesh::GetMaxVertexInfluences(DWORD* influences) {
    if (influences == nullptr) return D3DERR_INVALIDCALL;
    try {
        std::size_t most = 0;
        for (const std::vector<DWORD>& list : BonesOfVertices())
            most = std::max(most, list.size());
        *influences = DWORD(most);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

// Counts the distinct bones over the three corners of each face and returns the largest count, 0
// for a mesh without faces.
HRESULT SkinMesh::GetMaxFaceInfluences(DWORD* influences) {
    if (influences == nullptr) return D3DERR_INVALIDCALL;
    try {
        std::vector<DWORD> indices;
        const HRESULT result = ReadIndices(mesh_, &indices);
        if (FAILED(result)) return result;
        const std::vector<std::vector<DWORD>> bonesOf = BonesOfVertices();
        std::size_t most = 0;
        std::vector<DWORD> faceBones;
        for (std::size_t face = 0; face < indices.size() / 3; ++face) {
            faceBones.clear();
            for (std::size_t k = 0; k < 3; ++k) {
                const DWORD vertex = indices[face * 3 + k];
                // Checked before the lookup, since an index from the buffer may lie outside the
                // vertices.
                if (vertex >= bonesOf.size()) return D3DXERR_INVALIDMESH;
                faceBones.insert(faceBones.end(), bonesOf[vertex].begin(), bonesOf[vertex].end());
            }
            std::sort(faceBones.begin(), faceBones.end());
            // unique moves the distinct bones to the front, and their count is all that is needed,
            // so nothing is erased. Corners with bones {0, 1}, {1, 2} and {2} sort to 0, 1, 1, 2,
            // 2 and count 3.
            most = std::max(most, std::size_t(std::unique(faceBones.begin(), faceBones.end()) -
                                              faceBones.begin()));
        }
        *influences = DWORD(most);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

HRESULT SkinMesh::GetOriginalMesh(ID3DXMesh** mesh) {
    if (mesh == nullptr) return D3DERR_INVALIDCALL;
    // The caller receives its own reference and must release it; the mesh itself is shared, not
    // copied.
    mesh_->AddRef();
    *mesh = mesh_;
    return D3D_OK;
}

} // namespace d3dx8_internal
