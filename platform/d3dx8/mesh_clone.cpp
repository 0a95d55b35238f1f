// ID3DXMesh::CloneMeshFVF: the same faces in another vertex format and other buffers.
#include <new>

#include "mesh.h"

namespace d3dx8_internal {

// Builds a second mesh with the same face and vertex counts through Create, copies the attributes,
// table and indices, and then converts the vertices one by one between the two formats. A failure
// along the way releases the half-filled mesh and leaves *clone null.
HRESULT Mesh::CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice8* device, ID3DXMesh** clone) {
    if (clone == nullptr) return D3DERR_INVALIDCALL;
    *clone = nullptr;
    Mesh* made = nullptr;
    HRESULT result = Create(device, options, fvf, faces_, vertices_, &made);
    if (FAILED(result)) return result;
    try {
        made->attributes_ = attributes_;
        made->table_ = table_;
        std::vector<DWORD> indices;
        result = ReadIndices(this, &indices);
        // Going through 32-bit values lets the clone use another index width than this mesh.
        if (SUCCEEDED(result)) result = WriteIndices(made, indices);
    } catch (const std::bad_alloc&) {
        result = E_OUTOFMEMORY;
    }
    if (SUCCEEDED(result)) {
        // The inner scope unlocks both buffers before the mesh may be released below.
        const VertexLock from(this, D3DLOCK_READONLY);
        const VertexLock to(made, 0);
        result = FAILED(from.result()) ? from.result() : to.result();
        if (SUCCEEDED(result)) {
            for (DWORD vertex = 0; vertex < vertices_; ++vertex) {
                ConvertVertex(format_, from.data() + std::size_t(vertex) * format_.size,
                              made->format_, to.data() + std::size_t(vertex) * made->format_.size);
            }
        }
    }
    if (FAILED(result)) {
        made->Release();
        return result;
    }
    *clone = made;
    return D3D_OK;
}

} // namespace d3dx8_internal
