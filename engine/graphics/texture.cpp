// CTexture's life: construction, release, device loss and reset, the backup and the getters;
// the texture module and the two drawing offsets.

#include "graphics/texture.h"

#include <algorithm>
#include <cstdint>

#include "d3dx8/d3dx8.h"
#include "frame/log.h"
#include "frame/module_list.h"
#include "graphics/d3d_text.h"
#include "graphics/device.h"

namespace {

// Keeps textures alive from construction to release and carries them across a device reset. The
// constructor links each one into a shared list, which the module functions walk to pass on loss
// and reset. Loss drops the video texture but leaves the system-memory backup and the valid mark;
// reset uses that mark to decide what to recreate and refills it through Update. Bytes counted in
// video memory leave the shared counter once, either in a failed reset or in the destructor.
CModuleList textures("\n============================================== Destroy Texture\n");

float texelOffset = 0.0f;
float screenOffset = -0.5f;

constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

unsigned Address32(const void* object) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(object));
}

} // namespace

// ---------------------------------------------------------------------------------------
// CTexture

CTexture::CTexture() {
    textures.GetList()->InsertTop(this);
    Log("○ CreateTexture / ID [0x%08X] / ", Address32(this));
}

CTexture::~CTexture() {
    // Stage slots are cleared before the textures are released, so none of them keeps pointing at
    // this object.
    ForgetStageTexture(this);
    ReleaseTextures();
    // Uses the amount remembered from creation rather than computing it anew; it is 0 after a
    // failed reset, so nothing is taken off twice. The log line below then shows the lowered
    // total.
    AddVideoMemoryUsage(-countedBytes_);
    countedBytes_ = 0;
    Log("● ReleaseTexture / ID [0x%08X] / [VRAM %.3lfMB]\n", Address32(this),
        GetVideoMemoryUsage() / kBytesPerMegabyte);
}

void CTexture::ReleaseTextures() {
    if (texture_ != nullptr) {
        texture_->Release();
        texture_ = nullptr;
    }
    ReleaseBackup();
}

void CTexture::ReleaseBackup() {
    if (backup_ == nullptr) return;
    // A lock still held through Lock is ended before the release, and its mark is cleared so a
    // later Unlock does not touch a backup that is gone.
    if (lockResult_ != 0) backup_->UnlockRect(0);
    lockResult_ = 0;
    backup_->Release();
    backup_ = nullptr;
}

void CTexture::OnLostDevice() {
    // valid_ and countedBytes_ stay as they are, since the texture is expected back after the
    // reset.
    if (texture_ == nullptr) return;
    texture_->Release();
    texture_ = nullptr;
}

void CTexture::OnResetDevice() {
    // A texture whose creator failed, or whose earlier reset failed, has nothing to restore.
    if (valid_ == 0 || texture_ != nullptr) return;
    const DWORD usage = renderTarget_ != 0 ? D3DUSAGE_RENDERTARGET : 0;
    // One level in the default pool, at the actual size rather than the requested one, so it
    // matches the backup that Update copies from.
    const HRESULT result =
        D3DXCreateTexture(GetDevice(), static_cast<UINT>(width_), static_cast<UINT>(height_), 1,
                          usage, format_, D3DPOOL_DEFAULT, &texture_);
    if (FAILED(result)) {
        if (texture_ != nullptr) texture_->Release();
        texture_ = nullptr;
        valid_ = 0;
        renderTarget_ = 0;
        // Nothing of it is in video memory any more.
        AddVideoMemoryUsage(-countedBytes_);
        // Zeroed so the destructor does not subtract the same bytes again. The backup is kept
        // until then.
        countedBytes_ = 0;
        Log("テクスチャの復帰に失敗 [%s]\n", GetD3DErrorText(result, nullptr));
        return;
    }
    // The contents of a render target are not kept in the backup, so uploading is left out for it.
    if (renderTarget_ == 0) Update();
}

int CTexture::CreateBackup() {
    // Any earlier backup goes first, along with its pixels and a lock held on it; if creation then
    // fails, the texture has no backup at all. The new one is not filled here.
    ReleaseBackup();
    if (FAILED(D3DXCreateTexture(GetDevice(), static_cast<UINT>(width_), static_cast<UINT>(height_),
                                 1, 0, format_, D3DPOOL_SYSTEMMEM, &backup_))) {
        if (backup_ != nullptr) backup_->Release();
        backup_ = nullptr;
        return 0;
    }
    return 1;
}

int CTexture::GetWidth() {
    return width_;
}
int CTexture::GetHeight() {
    return height_;
}
int CTexture::GetRequestWidth() {
    return requestWidth_;
}
int CTexture::GetRequestHeight() {
    return requestHeight_;
}
float CTexture::GetInvWidth() {
    return invWidth_;
}
float CTexture::GetInvHeight() {
    return invHeight_;
}
D3DFORMAT CTexture::GetFormat() {
    return format_;
}
IDirect3DTexture8* CTexture::GetTexture() {
    return texture_;
}
int CTexture::IsValid() {
    return valid_;
}

int CTexture::GetMemorySize() {
    int bytesPerTexel = 2;
    switch (format_) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        // Four bytes per texel, doubled because video texture and backup are both counted: 256x256
        // gives 524288. The 16-bit formats below use 2 doubled to 4.
        bytesPerTexel = 8;
        break;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
        bytesPerTexel = 4;
        break;
    default:
        break;
    }
    // Computed in 64 bits and capped at the largest int, so a huge texture cannot turn into a
    // negative size. This figure is separate from countedBytes_.
    const std::int64_t bytes = std::int64_t(width_) * height_ * bytesPerTexel;
    return static_cast<int>(std::min<std::int64_t>(bytes, INT32_MAX));
}

// ---------------------------------------------------------------------------------------
// The module

CObjectList* GetTextureList() {
    return textures.GetList();
}

int InitializeTexture() {
    return textures.Initialize();
}

void DestroyTexture() {
    textures.Destroy();
}

void TextureOnLostDevice() {
    textures.ForEach(&CTexture::OnLostDevice);
}

void TextureOnResetDevice() {
    // Has to follow the device reset, as each lost texture is created on the device and, unless it
    // is a render target, uploaded at once.
    textures.ForEach(&CTexture::OnResetDevice);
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
