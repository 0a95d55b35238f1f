// ID3DXMesh::Optimize: faces sorted by attribute id, with the attribute table of the sort.
#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>

#include "buffer.h"
#include "com_held.h"
#include "mesh.h"

namespace d3dx8_internal {

// Makes a new mesh whose faces are, on request, sorted by attribute id, and reports how the faces
// moved. The permutation oldOfNew drives the work: indices, attributes, adjacency and the face
// remap all follow it. Vertices keep their order, so their bytes are copied as one block and the
// vertex remap is the identity.
HRESULT Mesh::Optimize(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                       ID3DXBuffer** vertexRemap, ID3DXMesh** optimised) {
    if (vertexRemap != nullptr) *vertexRemap = nullptr;
    if (optimised == nullptr) return D3DERR_INVALIDCALL;
    *optimised = nullptr;
    constexpr DWORD kOptionBits = 0x00FFFFFFu;
    // The low 24 bits go to Create as mesh options; above them only the sort flag is accepted.
    if ((flags & ~kOptionBits & ~D3DXMESHOPT_ATTRSORT) != 0) return D3DERR_INVALIDCALL;
    const bool sort = (flags & D3DXMESHOPT_ATTRSORT) != 0;

    Mesh* made = nullptr;
    HRESULT result = Create(device_, flags & kOptionBits, fvf_, faces_, vertices_, &made);
    if (FAILED(result)) return result;
    // Releases the new mesh on an early return, until Detach hands it to the caller.
    Held<Mesh> held(made);
    Held<ID3DXBuffer> remap;
    std::vector<DWORD> oldOfNew(faces_);
    try {
        std::iota(oldOfNew.begin(), oldOfNew.end(), 0u);
        if (sort) {
            // Stable, so faces of one id keep their order: attributes 2, 0, 2, 0 give oldOfNew 1,
            // 3, 0, 2.
            std::stable_sort(oldOfNew.begin(), oldOfNew.end(),
                             [&](DWORD a, DWORD b) { return attributes_[a] < attributes_[b]; });
        }
        std::vector<DWORD> indices;
        result = ReadIndices(this, &indices);
        if (FAILED(result)) return result;
        std::vector<DWORD> sorted(indices.size());
        for (DWORD face = 0; face < faces_; ++face) {
            std::copy_n(&indices[std::size_t(oldOfNew[face]) * 3], 3,
                        &sorted[std::size_t(face) * 3]);
            made->attributes_[face] = attributes_[oldOfNew[face]];
        }
        result = WriteIndices(made, sorted);
        if (FAILED(result)) return result;
        // Sorting leaves a single run for each id. An unsorted copy has its faces in the old
        // order, so the present table, which may be empty, is carried over.
        made->table_ = sort ? AttributeRuns(made->attributes_, sorted) : table_;
        if (adjacencyOut != nullptr) {
            if (adjacencyIn != nullptr) {
                if (!RemapAdjacency(adjacencyIn, oldOfNew, adjacencyOut)) return D3DERR_INVALIDCALL;
            } else {
                const std::vector<DWORD> adjacency = ComputeAdjacency(sorted);
                std::copy(adjacency.begin(), adjacency.end(), adjacencyOut);
            }
        }
        if (vertexRemap != nullptr) {
            remap.Reset(CreateBuffer(nullptr, std::size_t(vertices_) * sizeof(DWORD)));
            if (!remap) return E_OUTOFMEMORY;
            auto* entries = static_cast<DWORD*>(remap->GetBufferPointer());
            std::iota(entries, entries + vertices_, 0u);
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    {
        const VertexLock from(this, D3DLOCK_READONLY);
        const VertexLock to(made, 0);
        result = FAILED(from.result()) ? from.result() : to.result();
        if (FAILED(result)) return result;
        std::memcpy(to.data(), from.data(), std::size_t(vertices_) * format_.size);
    }
    // Entry i names the old face that now stands at place i.
    if (faceRemap != nullptr) std::copy(oldOfNew.begin(), oldOfNew.end(), faceRemap);
    if (vertexRemap != nullptr) *vertexRemap = remap.Detach();
    *optimised = held.Detach();
    return D3D_OK;
}

} // namespace d3dx8_internal
