// CMaterial.

#include "render3d/material.h"

#include "graphics/texture.h"

namespace {

// Holds what one draw range needs: the Direct3D material, the index range and counted references
// to its textures. Stage numbers are checked here before SetTexture or GetTexture touches a slot.
bool ValidStage(int stage) {
    return static_cast<unsigned>(stage) < unsigned(kMaterialTextureStages);
}

} // namespace

CMaterial::CMaterial() {
    renderStates_.fill(kStateNotSet);
    stageStates_.fill(kStateNotSet);
    // The member initialiser has already zeroed the record, so only these two colours need values.
    material_.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    material_.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
}

CMaterial::~CMaterial() {
    for (CTexture*& texture : textures_) {
        if (texture != nullptr) texture->Release();
        texture = nullptr;
    }
}

void CMaterial::SetRange(std::int32_t startIndex, std::int32_t faceCount) {
    startIndex_ = startIndex;
    faceCount_ = faceCount;
}

void CMaterial::SetMaterial(const D3DMATERIAL8* material) {
    if (material != nullptr) material_ = *material;
}

D3DMATERIAL8* CMaterial::GetMaterial() {
    // Writes through this pointer change the material directly, whereas CopyMaterial gives a
    // separate copy.
    return &material_;
}

void CMaterial::CopyMaterial(D3DMATERIAL8* out) {
    if (out != nullptr) *out = material_;
}

void CMaterial::SetTexture(CTexture* texture, int stage) {
    if (!ValidStage(stage)) return;
    CTexture*& slot = textures_[std::size_t(stage)];
    // Without this order, setting the same texture again could release its last reference before
    // taking the new one.
    if (texture != nullptr) texture->AddRef();
    if (slot != nullptr) slot->Release();
    slot = texture;
}

CTexture* CMaterial::GetTexture(int stage) {
    return ValidStage(stage) ? textures_[std::size_t(stage)] : nullptr;
}

std::int32_t CMaterial::GetStartIndex() {
    return startIndex_;
}

std::int32_t CMaterial::GetFaceCount() {
    return faceCount_;
}
