// ID3DXMesh: a triangle list in the device's vertex and index buffers, with attribute ids.
#include "mesh.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace d3dx8_internal {

// Builds an indexed triangle mesh on two device buffers, keeps one attribute id per face in
// ordinary memory, and draws the faces of a chosen id. Create checks options and sizes and hands
// out a mesh only once both buffers exist, so the other methods use the buffers without null
// checks. DrawSubset binds the buffers and turns attribute ranges into Draw calls. ReadIndices and
// WriteIndices hide the 16-bit or 32-bit index width behind a vector of DWORD, and VertexLock
// pairs a vertex lock with its unlock.
bool DecodeMeshOptions(DWORD options, MeshOptions* decoded) {
    constexpr DWORD kKnown = D3DXMESH_32BIT | D3DXMESH_SYSTEMMEM | D3DXMESH_MANAGED;
    if ((options & ~kKnown) != 0) return false;
    const auto pool = [](bool system, bool managed) {
        return system ? D3DPOOL_SYSTEMMEM : managed ? D3DPOOL_MANAGED : D3DPOOL_DEFAULT;
    };
    const bool vertexSystem = (options & D3DXMESH_VB_SYSTEMMEM) != 0;
    const bool vertexManaged = (options & D3DXMESH_VB_MANAGED) != 0;
    const bool indexSystem = (options & D3DXMESH_IB_SYSTEMMEM) != 0;
    const bool indexManaged = (options & D3DXMESH_IB_MANAGED) != 0;
    // System memory and managed memory exclude each other for one buffer, yet the two buffers may
    // use different pools. With neither bit set a buffer goes to the default pool.
    if ((vertexSystem && vertexManaged) || (indexSystem && indexManaged)) return false;
    decoded->vertexPool = pool(vertexSystem, vertexManaged);
    decoded->indexPool = pool(indexSystem, indexManaged);
    decoded->index32 = (options & D3DXMESH_32BIT) != 0;
    return true;
}

Mesh::Mesh(IDirect3DDevice8* device, DWORD options, DWORD fvf, const VertexFormat& format,
           DWORD faces, DWORD vertices)
    : device_(device), options_(options), fvf_(fvf), format_(format), faces_(faces),
      vertices_(vertices), attributes_(faces, 0) {}

Mesh::~Mesh() {
    // Either buffer can still be null here, because Create destroys a mesh whose buffer creation
    // failed.
    if (vertexBuffer_ != nullptr) vertexBuffer_->Release();
    if (indexBuffer_ != nullptr) indexBuffer_->Release();
}

HRESULT Mesh::Create(IDirect3DDevice8* device, DWORD options, DWORD fvf, DWORD faces,
                     DWORD vertices, Mesh** mesh) {
    if (mesh == nullptr) return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    MeshOptions decoded;
    const VertexFormat format = VertexFormatOf(fvf);
    if (device == nullptr || !DecodeMeshOptions(options, &decoded) || !format.valid || faces == 0 ||
        vertices == 0) {
        return D3DERR_INVALIDCALL;
    }
    // 16-bit indices are limited to 65535 vertices, so the highest index needed is 0xFFFE.
    if (!decoded.index32 && vertices > 0xFFFFu) return D3DERR_INVALIDCALL;
    // Sizes are worked out in 64 bits because the product can pass the 32-bit size the device
    // takes: 0x30000000 faces with 32-bit indices need 0x240000000 bytes, which would wrap to
    // 0x40000000.
    const std::uint64_t vertexBytes = std::uint64_t(vertices) * format.size;
    const std::uint64_t indexBytes = std::uint64_t(faces) * 3 * (decoded.index32 ? 4 : 2);
    if (vertexBytes > 0xFFFFFFFFu || indexBytes > 0xFFFFFFFFu) return D3DERR_INVALIDCALL;

    // Owns the mesh through the two buffer creations, so an early return destroys it along with a
    // vertex buffer already made.
    std::unique_ptr<Mesh> made;
    try {
        made.reset(new Mesh(device, options, fvf, format, faces, vertices));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    HRESULT result = device->CreateVertexBuffer(UINT(vertexBytes), 0, fvf, decoded.vertexPool,
                                                &made->vertexBuffer_);
    if (FAILED(result)) return result;
    result = device->CreateIndexBuffer(UINT(indexBytes), 0,
                                       decoded.index32 ? D3DFMT_INDEX32 : D3DFMT_INDEX16,
                                       decoded.indexPool, &made->indexBuffer_);
    if (FAILED(result)) return result;
    *mesh = made.release();
    return D3D_OK;
}

ULONG Mesh::Release() {
    // The count is copied first, since refs_ is gone once the object deletes itself.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Mesh::GetVertexBuffer(IDirect3DVertexBuffer8** buffer) {
    if (buffer == nullptr) return D3DERR_INVALIDCALL;
    // The caller gets a reference of its own and must release it; the mesh keeps the one it holds.
    vertexBuffer_->AddRef();
    *buffer = vertexBuffer_;
    return D3D_OK;
}

HRESULT Mesh::GetIndexBuffer(IDirect3DIndexBuffer8** buffer) {
    if (buffer == nullptr) return D3DERR_INVALIDCALL;
    indexBuffer_->AddRef();
    *buffer = indexBuffer_;
    return D3D_OK;
}

HRESULT Mesh::LockVertexBuffer(DWORD flags, BYTE** data) {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    return vertexBuffer_->Lock(0, 0, data, flags);
}

HRESULT Mesh::UnlockVertexBuffer() {
    return vertexBuffer_->Unlock();
}

HRESULT Mesh::LockIndexBuffer(DWORD flags, BYTE** data) {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    return indexBuffer_->Lock(0, 0, data, flags);
}

HRESULT Mesh::UnlockIndexBuffer() {
    return indexBuffer_->Unlock();
}

HRESULT Mesh::LockAttributeBuffer(DWORD, DWORD** data) {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    // Locks are counted, so nested locks need as many unlocks. The pointer leads straight into
    // attributes_, and writes through it take effect without waiting for the unlock.
    ++attributeLocks_;
    *data = attributes_.data();
    return D3D_OK;
}

HRESULT Mesh::UnlockAttributeBuffer() {
    if (attributeLocks_ == 0) return D3DERR_INVALIDCALL;
    --attributeLocks_;
    return D3D_OK;
}

// On entry *size is the room in table, on return the full number of ranges. With room for 2 and 5
// ranges, 2 are copied and *size becomes 5; a null table just asks for the count.
HRESULT Mesh::GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) {
    if (size == nullptr) return D3DERR_INVALIDCALL;
    if (table != nullptr) {
        const std::size_t copied = std::min<std::size_t>(*size, table_.size());
        std::copy_n(table_.begin(), copied, table);
    }
    *size = DWORD(table_.size());
    return D3D_OK;
}

HRESULT Mesh::Draw(DWORD faceStart, DWORD faceCount, DWORD vertexStart, DWORD vertexCount) {
    return device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, vertexStart, vertexCount,
                                         faceStart * 3, faceCount);
}

HRESULT Mesh::DrawSubset(DWORD attribId) {
    HRESULT result = device_->SetVertexShader(fvf_);
    if (SUCCEEDED(result)) result = device_->SetStreamSource(0, vertexBuffer_, format_.size);
    if (SUCCEEDED(result)) result = device_->SetIndices(indexBuffer_, 0);
    if (FAILED(result)) return result;
    std::vector<D3DXATTRIBUTERANGE> ranges = table_;
    // A mesh without an attribute table gets its ranges from the current attributes and indices on
    // each call. Unsorted faces can give several runs with the same id, so the loop below does not
    // stop at the first match.
    if (ranges.empty()) {
        std::vector<DWORD> indices;
        try {
            result = ReadIndices(this, &indices);
            if (FAILED(result)) return result;
            ranges = AttributeRuns(attributes_, indices);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    for (const D3DXATTRIBUTERANGE& range : ranges) {
        if (range.AttribId != attribId || range.FaceCount == 0) continue;
        result = Draw(range.FaceStart, range.FaceCount, range.VertexStart, range.VertexCount);
        if (FAILED(result)) return result;
    }
    return D3D_OK;
}

HRESULT ReadIndices(ID3DXBaseMesh* mesh, std::vector<DWORD>* indices) {
    BYTE* data = nullptr;
    const HRESULT result = mesh->LockIndexBuffer(D3DLOCK_READONLY, &data);
    if (FAILED(result)) return result;
    const std::size_t count = std::size_t(mesh->GetNumFaces()) * 3;
    indices->resize(count);
    if ((mesh->GetOptions() & D3DXMESH_32BIT) != 0) {
        std::memcpy(indices->data(), data, count * 4);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            std::uint16_t value;
            std::memcpy(&value, data + i * 2, 2);
            (*indices)[i] = value;
        }
    }
    mesh->UnlockIndexBuffer();
    return D3D_OK;
}

HRESULT WriteIndices(ID3DXBaseMesh* mesh, const std::vector<DWORD>& indices) {
    BYTE* data = nullptr;
    const HRESULT result = mesh->LockIndexBuffer(0, &data);
    if (FAILED(result)) return result;
    // The shorter of the two lengths wins, so a long vector can't run past the buffer, and a short
    // one leaves the remaining indices as they were.
    const std::size_t count = std::min(indices.size(), std::size_t(mesh->GetNumFaces()) * 3);
    if ((mesh->GetOptions() & D3DXMESH_32BIT) != 0) {
        std::memcpy(data, indices.data(), count * 4);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            const auto value = std::uint16_t(indices[i]);
            std::memcpy(data + i * 2, &value, 2);
        }
    }
    mesh->UnlockIndexBuffer();
    return D3D_OK;
}

VertexLock::VertexLock(ID3DXBaseMesh* mesh, DWORD flags)
    : mesh_(mesh), result_(mesh->LockVertexBuffer(flags, &data_)) {
    // A null pointer marks the failed lock for the destructor, which then skips the unlock. Users
    // must check result() before touching data().
    if (FAILED(result_)) data_ = nullptr;
}

VertexLock::~VertexLock() {
    if (data_ != nullptr) mesh_->UnlockVertexBuffer();
}

} // namespace d3dx8_internal
