// CSkinMesh: a mesh drawn by bone palettes. The loader hands it the bone names and offset
// matrices; FindBones ties each bone to the combined matrix of the frame of its name; each
// bone combination of the indexed blended mesh is one draw with up to paletteSize bone
// matrices (offset x frame matrix) in the constants from c26, three registers a bone.
// A bone whose frame was not found draws in its rest pose (the identity).
#pragma once

#include <cstdint>
#include <vector>

#include "render3d/mesh.h"

class CSkinMesh : public CMesh {
public:
    // Shader kind 4 (skinned); everything else as CMesh.
    CSkinMesh();
    // Frees the bone tables and releases the name and combination buffers.
    ~CSkinMesh() override;

    // The indexed blended mesh in kMeshBlendedFvf for a palette of min(GetMaxSkinBones(),
    // bones): 1, or 0 (not logged) when the conversion failed. Normals are computed when the
    // converted mesh has none.
    int LoadMesh(ID3DXSkinMesh* skin, ID3DXMesh** out, ProgressCallback progress) override;
    // Logs the search and each bone's frame matrix (null for a name no frame has).
    void FindBones(CObjectList* frames) override;
    int Render() override;
    void DrawBoundingBox(D3DCOLOR colour) override;
    // A skinned mesh's world is the model's matrix alone: the bones carry the frames.
    void SetWorldMatrix(CMatrix* out, const CMatrix& frameMatrix,
                        const CMatrix& modelMatrix) override;
    // The combined matrix of the first frame of the list whose name is `name`, or null.
    virtual const CMatrix* FindBoneMatrix(const char* name, CObjectList* frames);

    // From the loader: the bone names (a buffer of char pointers into itself, one reference
    // taken) and one offset matrix a bone (16 floats each, `count` of them).
    void SetBones(ID3DXBuffer* names, const D3DXMATRIX* offsets, std::int32_t count);
    std::int32_t GetBoneCount() const { return boneCount_; }
    std::int32_t GetPaletteSize() const { return paletteSize_; }
    std::int32_t GetCombinationCount() const { return combinationCount_; }
    const char* GetBoneName(std::int32_t bone) const; // null outside the bones
    const CMatrix* GetBoneMatrix(std::int32_t bone) const;
    const CMatrix* GetBoneOffset(std::int32_t bone) const;
    // The combination records (null before LoadMesh).
    const D3DXBONECOMBINATION* GetCombinations() const;

private:
    ID3DXBuffer* boneNames_ = nullptr;
    std::int32_t paletteSize_ = 0;
    std::int32_t boneCount_ = 0;
    std::int32_t combinationCount_ = 0;
    std::vector<const CMatrix*> boneMatrices_; // frames' combined matrices, not owned
    std::vector<CMatrix> boneOffsets_;
    ID3DXBuffer* combinations_ = nullptr;
};
