// The skinned mesh behind ID3DXSkinMesh: the original mesh and its bones' influences.
#pragma once

#include <string>
#include <vector>

#include "d3dx8/d3dx8.h"
#include "mesh.h"

namespace d3dx8_internal {

struct BoneInfluences {
    std::string name;
    std::vector<DWORD> vertices; // vertices of the original mesh
    std::vector<float> weights;  // one a vertex
};

class SkinMesh final : public ID3DXSkinMesh {
public:
    // Takes over the caller's reference to `mesh`; every influence names one of its vertices.
    SkinMesh(Mesh* mesh, std::vector<BoneInfluences> bones);
    ~SkinMesh();

    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;
    DWORD GetNumBones() override { return DWORD(bones_.size()); }
    LPCSTR GetBoneName(DWORD bone) override;
    DWORD GetNumBoneInfluences(DWORD bone) override;
    HRESULT GetBoneInfluence(DWORD bone, DWORD* vertices, float* weights) override;
    HRESULT GetMaxVertexInfluences(DWORD* influences) override;
    HRESULT GetMaxFaceInfluences(DWORD* influences) override;
    HRESULT GetOriginalMesh(ID3DXMesh** mesh) override;
    HRESULT ConvertToIndexedBlendedMesh(DWORD options, const DWORD* adjacencyIn, DWORD paletteSize,
                                        DWORD* adjacencyOut, DWORD* faceRemap,
                                        ID3DXBuffer** vertexRemap, DWORD* combinationCount,
                                        ID3DXBuffer** combinations, ID3DXMesh** mesh) override;

private:
    // The distinct bones of each vertex, in bone order.
    std::vector<std::vector<DWORD>> BonesOfVertices() const;

    Mesh* mesh_;
    std::vector<BoneInfluences> bones_;
    ULONG refs_ = 1;
};

} // namespace d3dx8_internal
