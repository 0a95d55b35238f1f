// CTexture's access to its pixels: locks of the backup, the upload, fills, saving as a
// bitmap, and the copies to and from render targets, the back buffer and surfaces.

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frame/log.h"
#include "graphics/bmp_writer.h"
#include "graphics/d3d_text.h"
#include "graphics/device.h"
#include "graphics/pixel_copy.h"
#include "graphics/surface.h"
#include "graphics/texture.h"

namespace {

// The error text of the last failed CopyFromD3DSurface.
char copyErrorText[256];

// The returned pointer leads to the one shared buffer, so a message holds until the next failure
// overwrites it; a caller that wants to keep it must copy it first. Text beyond 255 bytes is cut
// and still ends in a null.
const char* CopyError(const char* text) {
    std::snprintf(copyErrorText, sizeof copyErrorText, "%s", text);
    return copyErrorText;
}

// Writes `value` (`bytes` wide) into each of `width` texels of every row.
void FillTexels(std::uint8_t* bits, int pitch, int width, int height, std::uint32_t value,
                int bytes) {
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bits + std::ptrdiff_t(y) * pitch;
        for (int x = 0; x < width; ++x) {
            // Copies the low `bytes` bytes of the value, which relies on the little-endian order
            // of the platform: 0xFC08 with 2 bytes is stored as 08 FC.
            std::memcpy(row + std::ptrdiff_t(x) * bytes, &value, std::size_t(bytes));
        }
    }
}

// The opaque texel of an RGB colour in each texture format; bytes 0 for the others.
struct Texel {
    std::uint32_t value;
    int bytes;
};

// Keeps the top bits of each channel and forces the alpha or unused bits to one. For 0x00FF8040 (r
// 255, g 128, b 64), R5G6B5 gives 31, 32 and 8, so 0xFC08; the 1-5-5-5 formats give 31, 16 and 8
// under the top bit, so 0xFE08; the 4-4-4-4 formats give 0xFF84.
Texel OpaqueTexel(D3DFORMAT format, D3DCOLOR colour) {
    const std::uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return {colour | 0xFF000000u, 4};
    case D3DFMT_R5G6B5:
        return {(r >> 3) << 11 | (g >> 2) << 5 | (b >> 3), 2};
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        return {0x8000u | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3), 2};
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
        // Green needs no shift: its upper four bits already stand at bits 4 to 7, where this
        // layout wants them.
        return {0xF000u | (r >> 4) << 8 | (g & 0xF0) | (b >> 4), 2};
    default:
        return {0, 0};
    }
}

} // namespace

// Works for a texture whose `renderTarget_` is set, which CreateRenderTarget does. The null second
// argument means that drawing into it has no depth buffer attached.
int CTexture::SetRenderTarget() {
    IDirect3DDevice8* device = GetDevice();
    if (valid_ == 0 || renderTarget_ == 0 || texture_ == nullptr || device == nullptr) return 0;
    IDirect3DSurface8* surface = nullptr;
    HRESULT result = texture_->GetSurfaceLevel(0, &surface);
    if (SUCCEEDED(result)) {
        result = device->SetRenderTarget(surface, nullptr);
        // GetSurfaceLevel added a reference that must be given back whether or not the device took
        // the surface; the device holds its own reference to the current target.
        surface->Release();
    }
    if (FAILED(result)) {
        Log("  エラー : レンダリングターゲットに設定できませんでした [%s]\n",
            GetD3DErrorText(result, nullptr));
        return 0;
    }
    return 1;
}

// Hands out the pixels of the backup, not of the video texture, so what is written there shows on
// screen after Update. Either output pointer may be null. On 0 the outputs are left untouched.
int CTexture::Lock(void** bits, int* pitch) {
    // A second lock would fail on the device and lose track of the first: the first stays.
    if (valid_ == 0 || backup_ == nullptr || lockResult_ != 0) return 0;
    D3DLOCKED_RECT locked{};
    lockResult_ = SUCCEEDED(backup_->LockRect(0, &locked, nullptr, 0)) ? 1 : 0;
    if (lockResult_ != 0) {
        if (bits != nullptr) *bits = locked.pBits;
        if (pitch != nullptr) *pitch = locked.Pitch;
    }
    return lockResult_;
}

// Harmless without a lock held through Lock: `lockResult_` is 1 exactly while one is open, and
// clearing it lets the next Lock through.
void CTexture::Unlock() {
    if (lockResult_ == 0) return;
    if (backup_ != nullptr) backup_->UnlockRect(0);
    lockResult_ = 0;
}

// Uploads the backup to the video texture. The backup has to be unlocked by then, which is why the
// copies below unlock first and call this last.
void CTexture::Update() {
    IDirect3DDevice8* device = GetDevice();
    if (backup_ == nullptr || texture_ == nullptr || device == nullptr) return;
    // UpdateTexture transfers the regions marked dirty, so the whole level is marked to make the
    // upload complete whatever was locked before.
    backup_->AddDirtyRect(nullptr);
    texture_->AddDirtyRect(nullptr);
    const HRESULT result = device->UpdateTexture(backup_, texture_);
    if (FAILED(result)) Log("テクスチャの更新に失敗 [%s]\n", GetD3DErrorText(result, nullptr));
}

// Fills the backup and does not upload it; the caller follows with Update when the colour is to
// reach the video texture. Does nothing while another lock is open, since Lock then returns 0.
void CTexture::FillColor(D3DCOLOR colour) {
    void* bits = nullptr;
    int pitch = 0;
    if (Lock(&bits, &pitch) == 0) return;
    auto* texels = static_cast<std::uint8_t*>(bits);
    const std::uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    const Texel texel = OpaqueTexel(format_, colour);
    if (r == g && g == b) {
        std::memset(texels, static_cast<int>(r), std::size_t(pitch) * std::size_t(height_));
    } else if (texel.bytes == 0) {
        std::memset(texels, 0, std::size_t(pitch) * std::size_t(height_));
    } else {
        // Texel by texel: rows of an odd number of 16-bit texels are not whole 32-bit words.
        FillTexels(texels, pitch, width_, height_, texel.value, texel.bytes);
    }
    Unlock();
}

int CTexture::SaveToBMP(const char* fileName) {
    // The format is checked before the file is opened, so a format the writer cannot read neither
    // creates a file nor empties an existing one.
    if (valid_ == 0 || fileName == nullptr || BmpSourceBytes(format_) == 0) return 0;
    void* bits = nullptr;
    int pitch = 0;
    if (Lock(&bits, &pitch) == 0) return 0;
    int written = 0;
    if (std::FILE* file = crt_fopen(fileName, "wb")) {
        const bool rows = WriteBmp24(file, static_cast<const std::uint8_t*>(bits), pitch, width_,
                                     height_, format_);
        // The C library buffers writes, so a full disk may first show when the file is closed;
        // success therefore needs both the rows and the close.
        const bool closed = std::fclose(file) == 0;
        written = rows && closed ? 1 : 0;
    }
    Unlock();
    return written;
}

// The rectangle is the source area in this texture and the point is its place in the current
// render target. CopyFromRenderTarget runs the same steps with the two surfaces swapped. Both work
// on the video texture and leave the backup as it was, so a later Update replaces what was copied
// in.
void CTexture::CopyToRenderTarget(int dstX, int dstY, int left, int top, int right, int bottom) {
    IDirect3DDevice8* device = GetDevice();
    if (valid_ == 0 || texture_ == nullptr || device == nullptr) return;
    IDirect3DSurface8* target = nullptr;
    IDirect3DSurface8* level = nullptr;
    if (SUCCEEDED(device->GetRenderTarget(&target)) &&
        SUCCEEDED(texture_->GetSurfaceLevel(0, &level))) {
        CopySurfaceRect(level, target, dstX, dstY, left, top, right, bottom);
    }
    // Either call above may have failed, so each surface is released on its own; both getters hand
    // out a reference that the caller must give back.
    if (level != nullptr) level->Release();
    if (target != nullptr) target->Release();
}

void CTexture::CopyFromRenderTarget(int dstX, int dstY, int left, int top, int right, int bottom) {
    IDirect3DDevice8* device = GetDevice();
    if (valid_ == 0 || texture_ == nullptr || device == nullptr) return;
    IDirect3DSurface8* target = nullptr;
    IDirect3DSurface8* level = nullptr;
    if (SUCCEEDED(device->GetRenderTarget(&target)) &&
        SUCCEEDED(texture_->GetSurfaceLevel(0, &level))) {
        CopySurfaceRect(target, level, dstX, dstY, left, top, right, bottom);
    }
    if (level != nullptr) level->Release();
    if (target != nullptr) target->Release();
}

void CTexture::CopyFromBackBuffer(int dstX, int dstY, int left, int top, int right, int bottom) {
    if (valid_ == 0 || texture_ == nullptr) return;
    IDirect3DSurface8* backBuffer = nullptr;
    IDirect3DSurface8* level = nullptr;
    if (GetBackBuffer(&backBuffer) != 0 && SUCCEEDED(texture_->GetSurfaceLevel(0, &level))) {
        CopySurfaceRect(backBuffer, level, dstX, dstY, left, top, right, bottom);
    }
    if (level != nullptr) level->Release();
    if (backBuffer != nullptr) backBuffer->Release();
}

void CTexture::CopyFromSurface(int dstX, int dstY, int left, int top, int right, int bottom,
                               CSurface* surface) {
    // CopyPixels is given a single format for both sides, so a surface in another format is turned
    // away here instead of being converted.
    if (valid_ == 0 || surface == nullptr || surface->IsValid() == 0 ||
        surface->GetFormat() != format_) {
        return;
    }
    void* bits = nullptr;
    int pitch = 0;
    // The locks are nested and each is undone just where it was obtained, so a surface that fails
    // to lock still leaves this texture unlocked for the upload.
    if (Lock(&bits, &pitch) != 0) {
        void* sourceBits = nullptr;
        int sourcePitch = 0;
        if (surface->Lock(&sourceBits, &sourcePitch) != 0) {
            // Both rectangles are clipped: the source to the surface, the destination to
            // this texture.
            const PixelBuffer dest{bits, pitch, width_, height_};
            const PixelBuffer source{sourceBits, sourcePitch, surface->GetWidth(),
                                     surface->GetHeight()};
            const POINT point{dstX, dstY};
            const RECT rect{left, top, right, bottom};
            CopyPixels(&dest, &point, &source, &rect, format_, nullptr);
            surface->Unlock();
        }
        Unlock();
    }
    Update();
}

// Returns null on success and otherwise a message in the shared buffer, which
// TextureCreation::ContentFrom logs at once. It needs no `valid_`, because the creators call it
// before Finish sets that flag.
const char* CTexture::CopyFromD3DSurface(IDirect3DSurface8* surface) {
    const char* error = nullptr;
    if (backup_ == nullptr) {
        error = CopyError("テクスチャが不正です");
    } else if (surface == nullptr) {
        error = CopyError("サーフェイスが不正です");
    } else {
        D3DLOCKED_RECT dest{};
        D3DLOCKED_RECT source{};
        D3DSURFACE_DESC desc{};
        if (FAILED(backup_->LockRect(0, &dest, nullptr, 0))) {
            error = CopyError("テクスチャサーフェイスのロックに失敗");
        } else {
            if (FAILED(surface->LockRect(&source, nullptr, 0))) {
                error = CopyError("サーフェイスのロックに失敗");
            } else {
                // The surface holds the requested size in this texture's format; a smaller
                // one or another format would be read beyond its end.
                const PixelBuffer to{dest.pBits, dest.Pitch, width_, height_};
                // The source has the requested size and the destination the actual one, so a
                // picture of 1024x512 is scaled down when negotiation ended at 512x256.
                const PixelBuffer from{source.pBits, source.Pitch, requestWidth_, requestHeight_};
                // The casts turn a negative requested size into a huge unsigned one, which no
                // surface reaches, so it is refused too.
                const bool fits = SUCCEEDED(surface->GetDesc(&desc)) && desc.Format == format_ &&
                                  desc.Width >= static_cast<UINT>(requestWidth_) &&
                                  desc.Height >= static_cast<UINT>(requestHeight_);
                if (!fits || StretchCopyPixels(&to, &from, format_, nullptr) == 0) {
                    error = CopyError("サーフェイスの転送に失敗");
                }
                surface->UnlockRect();
            }
            backup_->UnlockRect(0);
        }
    }
    Update();
    return error;
}
