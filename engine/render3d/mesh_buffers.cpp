// CMesh: device buffers and shader from the master copies, and master copies from D3DX.

#include <cstring>

#include "frame/log.h"
#include "graphics/device.h"
#include "render3d/mesh.h"
#include "render3d/model.h"

namespace {

// The vertex of a D3DX mesh in kMeshPlainFvf (36 bytes) ...
struct PlainFvfVertex {
    D3DXVECTOR3 position;
    D3DXVECTOR3 normal;
    D3DCOLOR diffuse;
    float u;
    float v;
};
// ReadVertices steps through the locked buffer by sizeof, so the struct must match the format byte
// for byte: 12 + 12 + 4 + 4 + 4 = 36.
static_assert(sizeof(PlainFvfVertex) == 36);

// ... and in kMeshBlendedFvf (48 bytes).
struct BlendedFvfVertex {
    D3DXVECTOR3 position;
    // Only two weights are stored as floats; the bone bytes take the place of the last one, and
    // WriteVertex works out the third.
    float weight0;
    float weight1;
    std::uint8_t bones[4];
    D3DXVECTOR3 normal;
    D3DCOLOR diffuse;
    float u;
    float v;
};
static_assert(sizeof(BlendedFvfVertex) == 48);

// Buffers in the default pool do not survive a device reset, which is why ReleaseBuffers and
// RestoreBuffers exist and why the master copies are kept.
D3DPOOL BufferPool() {
    return IsSoftwareVertexProcessing() != 0 ? D3DPOOL_SYSTEMMEM : D3DPOOL_DEFAULT;
}

void Step(ProgressCallback progress) {
    if (progress != nullptr) progress(0);
}

// Copies the raw bytes, so `out` needs no alignment, and returns the address just after them; the
// order of the calls is thus the order of the layout.
template <class T> std::uint8_t* Put(std::uint8_t* out, const T& value) {
    std::memcpy(out, &value, sizeof(T));
    return out + sizeof(T);
}

// One master vertex in a device layout.
std::uint8_t* WriteVertex(std::uint8_t* out, const MasterVertex& m, std::int32_t type) {
    out = Put(out, m.position);
    out = Put(out, m.normal);
    // Two more vectors add 24 bytes: 36 becomes 60, and a skinned 52 becomes 76.
    if (type == kMeshTypeMorph || type == kMeshTypeSkinnedMorph) {
        out = Put(out, m.position2);
        out = Put(out, m.normal2);
    }
    if (type == kMeshTypeSkinned || type == kMeshTypeSkinnedMorph) {
        out = Put(out, m.weight0);
        out = Put(out, m.weight1);
        // The master keeps two weights, and the third makes the sum 1: 0.5 and 0.3 give 0.2.
        out = Put(out, 1.0f - (m.weight0 + m.weight1));
        out = Put(out, m.bones);
    }
    out = Put(out, m.diffuse);
    out = Put(out, m.u);
    return Put(out, m.v);
}

} // namespace

void CMesh::ReleaseShader() {
    if (vertexShader_ != nullptr) vertexShader_->Release();
    vertexShader_ = nullptr;
    // The id is the handle of the shader just released, so it must not outlive it.
    stateId_ = 0;
}

// The pointers are cleared after the release, so a second call does nothing.
void CMesh::ReleaseDeviceBuffers() {
    if (indexBuffer_ != nullptr) indexBuffer_->Release();
    if (vertexBuffer_ != nullptr) vertexBuffer_->Release();
    indexBuffer_ = nullptr;
    vertexBuffer_ = nullptr;
}

void CMesh::ReleaseBuffers() {
    ReleaseDeviceBuffers();
}

void CMesh::RestoreBuffers() {
    // A proxy's mesh keeps its master copies only.
    if (stripped_ == 0) CreateBuffers(nullptr);
}

// Needs master vertices and room for vertexCount_ vertices of the current type at `out`;
// CreateBuffers checks the first and sizes the buffer for the second.
void CMesh::WriteDeviceVertices(std::uint8_t* out) const {
    for (std::int32_t i = 0; i < vertexCount_; ++i) {
        out = WriteVertex(out, masterVertices_[i], vertexType_);
    }
}

// If the device refuses the description, the shader object stays in vertexShader_ with state id 0
// until the next ReleaseShader.
int CMesh::CreateShader() {
    ReleaseShader();
    vertexShader_ = CreateVertexShader();
    if (vertexShader_ == nullptr || !vertexShader_->CreateBuiltIn(&shaderDesc_)) return 0;
    stateId_ = static_cast<std::int32_t>(vertexShader_->GetHandle());
    return 1;
}

int CMesh::CreateBuffers(ProgressCallback progress) {
    // The creation calls below overwrite both pointers, so old buffers must be released first or
    // they would leak.
    ReleaseDeviceBuffers();
    Step(progress);

    CreateShader();
    Step(progress);

    IDirect3DDevice8* device = GetDevice();
    const D3DPOOL pool = BufferPool();
    if (device == nullptr ||
        FAILED(device->CreateIndexBuffer(UINT(indexCount_) * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                         pool, &indexBuffer_))) {
        indexBuffer_ = nullptr;
        Log("ERROR : インデックスバッファの生成に失敗\n");
        return 0;
    }
    Step(progress);
    // The buffer is sized from stride_ but written according to vertexType_, and SetStride can set
    // them apart. With stride 36 on a morph mesh each vertex would write 60 bytes and run past the
    // end. The start stride of 0 is refused too.
    const bool layout = GetMeshVertexStride(vertexType_) == stride_ && stride_ > 0;
    if (!layout ||
        FAILED(device->CreateVertexBuffer(UINT(stride_) * UINT(vertexCount_), D3DUSAGE_WRITEONLY, 0,
                                          pool, &vertexBuffer_))) {
        vertexBuffer_ = nullptr;
        Log("ERROR :頂点バッファの生成に失敗\n");
        // The index buffer already exists here; dropping it leaves the mesh with both buffers or
        // neither.
        ReleaseDeviceBuffers();
        return 0;
    }
    Step(progress);

    BYTE* bytes = nullptr;
    if (masterIndices_ != nullptr && SUCCEEDED(indexBuffer_->Lock(0, 0, &bytes, 0))) {
        std::memcpy(bytes, masterIndices_, std::size_t(indexCount_) * 2);
        indexBuffer_->Unlock();
    }
    Step(progress);
    if (masterVertices_ != nullptr && SUCCEEDED(vertexBuffer_->Lock(0, 0, &bytes, 0))) {
        WriteDeviceVertices(bytes);
        vertexBuffer_->Unlock();
    }
    Step(progress);
    // Works from the master copies, as the device buffers are created write-only. A failed
    // creation returns earlier and leaves the old bounds.
    ComputeBounds();
    Step(progress);
    return 1;
}

// The counts and the vertex type must be set beforehand: the counts decide how much is read, and
// CreateBuffers at the end needs the type and its stride.
int CMesh::ReadVertices(ID3DXMesh* mesh, ProgressCallback progress) {
    if (mesh == nullptr) return 0;
    const DWORD fvf = mesh->GetFVF();
    const bool wide = (mesh->GetOptions() & D3DXMESH_32BIT) != 0;
    // The limit of 0xFFFF vertices lets each valid index fit in 16 bits, even from a 32-bit mesh.
    // The counts may be smaller than what the D3DX mesh holds, but not larger: 100 faces allow at
    // most 300 indices. This is checked before AllocateMaster, so a refusal keeps the old master
    // copies.
    if (vertexCount_ <= 0 || std::uint32_t(vertexCount_) > mesh->GetNumVertices() ||
        vertexCount_ > 0xFFFF || std::uint32_t(indexCount_) > mesh->GetNumFaces() * 3u) {
        return 0;
    }
    if (AllocateMaster(vertexCount_, indexCount_) == 0) return 0;
    Step(progress);

    BYTE* bytes = nullptr;
    if (SUCCEEDED(mesh->LockIndexBuffer(0, &bytes))) {
        for (std::int32_t i = 0; i < indexCount_; ++i) {
            std::uint32_t index = 0;
            if (wide) {
                std::memcpy(&index, bytes + std::size_t(i) * 4, 4);
            } else {
                std::uint16_t narrow = 0;
                std::memcpy(&narrow, bytes + std::size_t(i) * 2, 2);
                index = narrow;
            }
            // An index past the vertices would be read by every later pick and draw.
            masterIndices_[i] = index < std::uint32_t(vertexCount_) ? std::uint16_t(index) : 0;
        }
        mesh->UnlockIndexBuffer();
    }
    Step(progress);

    if ((fvf == kMeshPlainFvf || fvf == kMeshBlendedFvf) &&
        SUCCEEDED(mesh->LockVertexBuffer(0, &bytes))) {
        for (std::int32_t i = 0; i < vertexCount_; ++i) {
            MasterVertex& m = masterVertices_[i];
            if (fvf == kMeshPlainFvf) {
                PlainFvfVertex v;
                std::memcpy(&v, bytes + std::size_t(i) * sizeof(v), sizeof(v));
                // Both pairs start equal, so a blend between them gives the same shape until a
                // morph target is set.
                m.position = m.position2 = v.position;
                m.normal = m.normal2 = v.normal;
                m.diffuse = v.diffuse;
                m.u = v.u;
                m.v = v.v;
            } else {
                BlendedFvfVertex v;
                std::memcpy(&v, bytes + std::size_t(i) * sizeof(v), sizeof(v));
                m.position = m.position2 = v.position;
                m.normal = m.normal2 = v.normal;
                m.weight0 = v.weight0;
                m.weight1 = v.weight1;
                std::memcpy(m.bones, v.bones, 4);
                m.diffuse = v.diffuse;
                m.u = v.u;
                m.v = v.v;
            }
            if (progress != nullptr && ((i + 1) & 0x400) == 0) progress(0);
        }
        mesh->UnlockVertexBuffer();
    }
    Step(progress);
    return CreateBuffers(progress);
}
