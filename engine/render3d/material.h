// CMaterial: one draw range of a mesh. A Direct3D material, up to two textures (each held
// with a reference of the material's), the range of the mesh's index list it draws, and two
// tables of state values that drawing does not apply. Meshes and the shape builders make
// and list their own materials; no module list holds them. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "d3d8/d3d8.h"
#include "frame/list_base.h"

class CTexture;

inline constexpr int kMaterialTextureStages = 2;
inline constexpr int kMaterialRenderStates = 256;
inline constexpr int kMaterialStageStates = 512;
inline constexpr std::int32_t kStateNotSet = -1;

class CMaterial : public CListBase {
public:
    // No textures, every state value kStateNotSet, diffuse and ambient (1, 1, 1, 1),
    // specular and emissive 0, power 0, an empty range.
    CMaterial();
    ~CMaterial() override; // releases both textures

    virtual void SetRange(std::int32_t startIndex, std::int32_t faceCount);
    virtual void SetMaterial(const D3DMATERIAL8* material); // null is ignored
    // The material itself; its first four floats are the diffuse colour.
    virtual D3DMATERIAL8* GetMaterial();
    virtual void CopyMaterial(D3DMATERIAL8* out);
    // The texture of stage 0 or 1 (another stage is ignored): the material takes its own
    // reference to the new one first and then releases the old, so the same texture set
    // again survives. Null empties the stage.
    virtual void SetTexture(CTexture* texture, int stage);
    virtual CTexture* GetTexture(int stage); // no reference taken; null for another stage
    virtual std::int32_t GetStartIndex();
    virtual std::int32_t GetFaceCount();

    // The state tables: render states by number, texture-stage states (stage x 256 + type).
    std::array<std::int32_t, kMaterialRenderStates>& RenderStates() { return renderStates_; }
    std::array<std::int32_t, kMaterialStageStates>& StageStates() { return stageStates_; }

private:
    std::array<CTexture*, kMaterialTextureStages> textures_{};
    std::array<std::int32_t, kMaterialRenderStates> renderStates_;
    std::array<std::int32_t, kMaterialStageStates> stageStates_;
    D3DMATERIAL8 material_{};
    std::int32_t startIndex_ = 0;
    std::int32_t faceCount_ = 0;
};
