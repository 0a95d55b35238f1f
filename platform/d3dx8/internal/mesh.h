// The mesh object behind ID3DXMesh, and access to any mesh's buffers for the library's own
// operations.
#pragma once

#include <vector>

#include "d3dx8/d3dx8.h"
#include "vertex_format.h"

namespace d3dx8_internal {

inline constexpr DWORD kNoNeighbour = 0xFFFFFFFFu;

// The pools and index size that mesh options name; false for options that cannot be.
struct MeshOptions {
    D3DPOOL vertexPool = D3DPOOL_DEFAULT;
    D3DPOOL indexPool = D3DPOOL_DEFAULT;
    bool index32 = false;
};
bool DecodeMeshOptions(DWORD options, MeshOptions* decoded);

class Mesh final : public ID3DXMesh {
public:
    // A mesh of `faces` triangles and `vertices` vertices in `fvf` with attribute ids 0
    // and no attribute table; the buffers' contents are left to the caller. Results:
    // D3DERR_INVALIDCALL for a null device, bad options or format, no faces or vertices, or
    // sizes that do not fit (16-bit indices: 65535 vertices at most); the device's errors.
    static HRESULT Create(IDirect3DDevice8* device, DWORD options, DWORD fvf, DWORD faces,
                          DWORD vertices, Mesh** mesh);
    ~Mesh();

    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;
    DWORD GetNumFaces() override { return faces_; }
    DWORD GetNumVertices() override { return vertices_; }
    DWORD GetFVF() override { return fvf_; }
    DWORD GetOptions() override { return options_; }
    HRESULT GetVertexBuffer(IDirect3DVertexBuffer8** buffer) override;
    HRESULT GetIndexBuffer(IDirect3DIndexBuffer8** buffer) override;
    HRESULT LockVertexBuffer(DWORD flags, BYTE** data) override;
    HRESULT UnlockVertexBuffer() override;
    HRESULT LockIndexBuffer(DWORD flags, BYTE** data) override;
    HRESULT UnlockIndexBuffer() override;
    HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) override;
    HRESULT CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice8* device,
                         ID3DXMesh** clone) override;
    HRESULT DrawSubset(DWORD attribId) override;
    HRESULT LockAttributeBuffer(DWORD flags, DWORD** data) override;
    HRESULT UnlockAttributeBuffer() override;
    HRESULT Optimize(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                     ID3DXBuffer** vertexRemap, ID3DXMesh** optimised) override;

    const VertexFormat& Format() const { return format_; }
    IDirect3DDevice8* Device() const { return device_; }
    std::vector<DWORD>& Attributes() { return attributes_; }
    std::vector<D3DXATTRIBUTERANGE>& AttributeTable() { return table_; }

private:
    Mesh(IDirect3DDevice8* device, DWORD options, DWORD fvf, const VertexFormat& format,
         DWORD faces, DWORD vertices);
    HRESULT Draw(DWORD faceStart, DWORD faceCount, DWORD vertexStart, DWORD vertexCount);

    IDirect3DDevice8* device_; // not owned: resources keep no reference to their device
    DWORD options_;
    DWORD fvf_;
    VertexFormat format_;
    DWORD faces_;
    DWORD vertices_;
    IDirect3DVertexBuffer8* vertexBuffer_ = nullptr;
    IDirect3DIndexBuffer8* indexBuffer_ = nullptr;
    std::vector<DWORD> attributes_;
    std::vector<D3DXATTRIBUTERANGE> table_;
    int attributeLocks_ = 0;
    ULONG refs_ = 1;
};

// All indices of a mesh as 32-bit values, and back; the index buffer's lock result.
HRESULT ReadIndices(ID3DXBaseMesh* mesh, std::vector<DWORD>* indices);
HRESULT WriteIndices(ID3DXBaseMesh* mesh, const std::vector<DWORD>& indices);

// A vertex buffer lock for one scope; data() is null when the lock failed.
class VertexLock {
public:
    VertexLock(ID3DXBaseMesh* mesh, DWORD flags);
    ~VertexLock();
    VertexLock(const VertexLock&) = delete;
    VertexLock& operator=(const VertexLock&) = delete;
    BYTE* data() const { return data_; }
    HRESULT result() const { return result_; }

private:
    ID3DXBaseMesh* mesh_;
    BYTE* data_ = nullptr;
    HRESULT result_;
};

// The ranges of runs of equal attribute ids (in face order), each with the span of the
// vertices its faces use.
std::vector<D3DXATTRIBUTERANGE> AttributeRuns(const std::vector<DWORD>& attributes,
                                              const std::vector<DWORD>& indices);

// The neighbour across each edge of each triangle (edge k runs from corner k to corner
// k + 1): the face that has the same edge the other way round, by the point each index
// stands for (`pointOf`, or the index itself when null); kNoNeighbour for none.
std::vector<DWORD> ComputeAdjacency(const std::vector<DWORD>& indices,
                                    const std::vector<DWORD>* pointOf = nullptr);
// `adjacency` of the old faces renumbered for the new face order (oldOfNew[new] = old), into
// `out` (3 a face). False, writing nothing, when an entry names no face.
bool RemapAdjacency(const DWORD* adjacency, const std::vector<DWORD>& oldOfNew, DWORD* out);

} // namespace d3dx8_internal
