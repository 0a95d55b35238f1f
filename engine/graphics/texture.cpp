#include "graphics/texture.h"

#include "graphics/device.h"

namespace {

float texelOffset = 0.0f;
float screenOffset = -0.5f;

} // namespace

CTexture::~CTexture() {
    ForgetStageTexture(this);
    if (texture_ != nullptr) {
        texture_->Release();
        texture_ = nullptr;
    }
}

IDirect3DTexture8* CTexture::GetTexture() {
    return texture_;
}

int CTexture::IsValid() {
    return valid_;
}

void SetTexelOffset(float offset) {
    texelOffset = offset;
}
float GetTexelOffset() {
    return texelOffset;
}
void SetScreenOffset(float offset) {
    screenOffset = offset;
}
float GetScreenOffset() {
    return screenOffset;
}
