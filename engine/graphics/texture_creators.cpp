// The texture creators that need no image loader (files through D3DX, blank textures, movie
// textures, render targets) and the steps every creator shares.

#include <algorithm>
#include <cstdint>

#include "d3dx8/d3dx8.h"
#include "frame/app_settings.h"
#include "frame/log.h"
#include "graphics/d3d_text.h"
#include "graphics/device.h"
#include "graphics/texture.h"
#include "graphics/texture_creation.h"

namespace {

constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;
constexpr std::uint64_t kBytesPerFreeUnit = 1048576; // GetAvailableVideoMemory counts MB
// The estimate's factor: 1.1 in single precision, widened.
constexpr double kEstimateFactor = static_cast<double>(1.1f);
// Loads into the temporary surface: no scaling, with the dither flag.
constexpr DWORD kLoadFilter = D3DX_FILTER_NONE | D3DX_FILTER_DITHER;

// Callers may pass a null callback to go without progress reports.
void Step(ProgressCallback progress) {
    if (progress != nullptr) progress(0);
}

D3DFORMAT FormatOf(int alpha) {
    return alpha != 0 ? GetAlphaTextureFormat() : GetTextureFormat();
}

// D3DXCreateTexture for a positive size; a size of 0 or less is refused here, since the
// utility library would fit it to the device's largest texture.
HRESULT MakeTexture(int width, int height, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                    IDirect3DTexture8** out) {
    *out = nullptr;
    // This check also lets Finish divide by the requested size, as no creator gets that far
    // without a texture made here.
    if (width <= 0 || height <= 0) return D3DERR_INVALIDCALL;
    // The texture gets a single mip level, which is why the rest of the class deals with level 0
    // alone.
    return D3DXCreateTexture(GetDevice(), static_cast<UINT>(width), static_cast<UINT>(height), 1,
                             usage, format, pool, out);
}

void LogCreateFailure(HRESULT result) {
    Log("エラー : テクスチャ生成に失敗 [%s]\n", GetD3DErrorText(result, nullptr));
}

} // namespace

// Bytes for one level plus a margin of about a tenth: 1024x512 in a 4-byte format is 2097152 bytes
// and gives 2306867. A negative side counts as 0, and a format outside the list gives 0, which
// Negotiate accepts as soon as any memory is free.
std::uint64_t EstimateTextureBytes(int width, int height, D3DFORMAT format) {
    std::uint64_t bytesPerTexel = 0;
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        bytesPerTexel = 4;
        break;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
        bytesPerTexel = 2;
        break;
    default:
        return 0;
    }
    // In 64 bits, so no size wraps round to a small estimate.
    const std::uint64_t bytes =
        std::uint64_t(std::max(width, 0)) * bytesPerTexel * std::uint64_t(std::max(height, 0));
    return static_cast<std::uint64_t>(static_cast<double>(bytes) * kEstimateFactor);
}

// ---------------------------------------------------------------------------------------
// The shared steps

void TextureCreation::Begin(CTexture* texture, int width, int height, D3DFORMAT format) {
    // The actual size starts out equal to the requested one and changes when ReadLevelDesc runs.
    // The requested size stays as set here, because texture coordinates and the source picture are
    // measured in it.
    texture->requestWidth_ = texture->width_ = width;
    texture->requestHeight_ = texture->height_ = height;
    texture->format_ = format;
}

// Tries, measures and halves until the estimate fits. With a 4-byte format and 4 MB free after
// each creation, 1024x1024 is estimated at 4613734 bytes, more than 4194304, so it is released;
// 512x512 at 1153433 fits and is kept. A creation that fails ends the search at once, since only a
// lack of memory leads to a smaller try.
int TextureCreation::Negotiate(CTexture* texture, ProgressCallback progress,
                               bool progressAfterCreate) {
    int width = texture->requestWidth_;
    int height = texture->requestHeight_;
    // A side that is halved from 1 becomes 0 and ends the loop, so 256x1 gets a single attempt.
    while (width != 0 && height != 0) {
        const HRESULT result =
            MakeTexture(width, height, 0, texture->format_, D3DPOOL_DEFAULT, &texture->texture_);
        if (FAILED(result)) {
            texture->texture_ = nullptr;
            LogCreateFailure(result);
            return 0;
        }
        if (progressAfterCreate) Step(progress);
        // D3DX may adjust the size or format to what the device supports, so the estimate and the
        // next halving start from the texture really made.
        ReadLevelDesc(texture);
        width = texture->width_;
        height = texture->height_;
        // The free memory is read with this texture made: what stays free afterwards. Both
        // sides unsigned and 64 bits wide, so no budget reads as negative.
        const std::uint64_t free =
            static_cast<std::uint64_t>(std::max(GetAvailableVideoMemory(), 0)) * kBytesPerFreeUnit;
        // The comparison is strict: an estimate equal to the free memory is halved again, and with
        // nothing free no size passes.
        if (EstimateTextureBytes(width, height, texture->format_) < free) return 1;
        width >>= 1;
        height >>= 1;
        // The rejected texture goes before the next is made, so its memory is available again;
        // clearing the pointer leaves none behind when the loop runs out.
        texture->texture_->Release();
        texture->texture_ = nullptr;
        Step(progress);
    }
    Log("エラー : ビデオメモリが足りないようです\n");
    return 0;
}

// For textures that are wanted at their requested size or not at all. The caller reads the real
// size afterwards with ReadLevelDesc.
int TextureCreation::CreateOnce(CTexture* texture, DWORD usage) {
    const HRESULT result = MakeTexture(texture->requestWidth_, texture->requestHeight_, usage,
                                       texture->format_, D3DPOOL_DEFAULT, &texture->texture_);
    if (FAILED(result)) {
        texture->texture_ = nullptr;
        LogCreateFailure(result);
        return 0;
    }
    return 1;
}

void TextureCreation::ReadLevelDesc(CTexture* texture) {
    D3DSURFACE_DESC desc{};
    // On failure the values from Begin remain in place.
    if (texture->texture_ == nullptr || FAILED(texture->texture_->GetLevelDesc(0, &desc))) return;
    texture->width_ = static_cast<std::int32_t>(desc.Width);
    texture->height_ = static_cast<std::int32_t>(desc.Height);
    texture->format_ = desc.Format;
}

int TextureCreation::Backup(CTexture* texture) {
    if (texture->CreateBackup() != 0) return 1;
    Log("エラー : バックアップ用テクスチャの生成に失敗\n");
    return 0;
}

int TextureCreation::ContentFrom(CTexture* texture, IDirect3DSurface8* surface) {
    const char* error = texture->CopyFromD3DSurface(surface);
    if (error == nullptr) return 1;
    Log("エラー : %s\n", error);
    return 0;
}

// Comes last in a creation, when size and format are final, because the byte count and the log
// line are taken from them. Setting `valid_` is what opens the texture to the draws and copies.
void TextureCreation::Finish(CTexture* texture) {
    texture->valid_ = 1;
    const std::int64_t bytes =
        std::int64_t(texture->width_) * texture->height_ * GetFormatBytes(texture->format_);
    // The product is formed in 64 bits and capped, so a huge texture cannot turn the 32-bit count
    // negative.
    texture->countedBytes_ = static_cast<std::int32_t>(std::min<std::int64_t>(bytes, INT32_MAX));
    AddVideoMemoryUsage(texture->countedBytes_);
    // The inverse uses the requested size, so source rectangles keep their meaning after a
    // halving: with 1024 requested and 512 made, x = 512 still maps to 0.5, the middle of the
    // picture.
    texture->invWidth_ = 1.0f / static_cast<float>(texture->requestWidth_);
    texture->invHeight_ = 1.0f / static_cast<float>(texture->requestHeight_);
    const unsigned kilobytes =
        (static_cast<unsigned>(texture->GetMemorySize()) + unsigned{sizeof(CTexture)}) / 1024;
    Log("[%s] / [%dx%d] / %u KByteUse / Complete! [VRAM %.3lfMB]\n",
        GetPixelFormat(texture->format_, nullptr), texture->width_, texture->height_, kilobytes,
        GetVideoMemoryUsage() / kBytesPerMegabyte);
}

void TextureCreation::Fail(CTexture* texture) {
    texture->ReleaseTextures();
}

// ---------------------------------------------------------------------------------------
// Creators

CTexture* CreateTextureFromFile(const char* name, D3DCOLOR colourKey, int alpha,
                                ProgressCallback progress) {
    // An object is returned in every case, not null on failure; the caller owns it and learns of
    // success from its validity, which Finish sets at the very end.
    auto* texture = new CTexture();
    Log("%s / ", name != nullptr ? name : "");
    SetCurrentDirectoryToExe();
    D3DXIMAGE_INFO info{};
    const HMODULE module = GetInstanceHandle();
    // A resource of that name in the module wins over a file. Whichever query succeeds fills
    // `info`, and the same choice selects the loader below.
    const bool fromResource =
        name != nullptr && SUCCEEDED(D3DXGetImageInfoFromResourceA(module, name, &info));
    if (!fromResource && (name == nullptr || FAILED(D3DXGetImageInfoFromFileA(name, &info)))) {
        Log("エラー : ファイルが見つかりません\n");
        return texture;
    }
    TextureCreation::Begin(texture, static_cast<int>(info.Width), static_cast<int>(info.Height),
                           FormatOf(alpha));
    Step(progress);

    IDirect3DDevice8* device = GetDevice();
    IDirect3DSurface8* surface = nullptr;
    // The temporary surface has the exact size of the picture and the texture's format, as
    // CopyFromD3DSurface requires of its source.
    if (device == nullptr || FAILED(device->CreateImageSurface(info.Width, info.Height,
                                                               texture->GetFormat(), &surface))) {
        Log("エラー : テンポラリサーフェイスの生成に失敗\n");
        return texture;
    }
    Step(progress);
    const HRESULT loaded =
        fromResource ? D3DXLoadSurfaceFromResourceA(surface, nullptr, nullptr, module, name,
                                                    nullptr, kLoadFilter, colourKey, nullptr)
                     : D3DXLoadSurfaceFromFileA(surface, nullptr, nullptr, name, nullptr,
                                                kLoadFilter, colourKey, nullptr);
    if (FAILED(loaded)) {
        Log("エラー : ファイル読み込みに失敗\n");
    } else {
        Step(progress);
        // A failed negotiation has already released its texture, so Fail is needed just for the
        // steps after it.
        if (TextureCreation::Negotiate(texture, progress, false) != 0) {
            if (TextureCreation::Backup(texture) != 0 &&
                TextureCreation::ContentFrom(texture, surface) != 0) {
                TextureCreation::Finish(texture);
            } else {
                TextureCreation::Fail(texture);
            }
        }
    }
    // Reached on success and on every failure after the surface was made, so it is released once
    // on each path.
    surface->Release();
    return texture;
}

// Like the file creator but without a picture: the backup is made and nothing is copied into it or
// uploaded. The callback also runs after each creation, because `progressAfterCreate` is set.
CTexture* CreateTexture(int width, int height, int alpha, ProgressCallback progress) {
    auto* texture = new CTexture();
    TextureCreation::Begin(texture, width, height, FormatOf(alpha));
    if (TextureCreation::Negotiate(texture, progress, true) == 0) return texture;
    TextureCreation::ReadLevelDesc(texture);
    if (TextureCreation::Backup(texture) == 0) {
        TextureCreation::Fail(texture);
        return texture;
    }
    Step(progress);
    TextureCreation::Finish(texture);
    return texture;
}

// Takes the back buffer's format and a single attempt, so a shortage of memory ends in failure
// instead of a smaller texture.
CTexture* CreateMediaTexture(int width, int height, ProgressCallback progress) {
    auto* texture = new CTexture();
    TextureCreation::Begin(texture, width, height, GetBackBufferFormat());
    if (TextureCreation::CreateOnce(texture, 0) == 0) return texture;
    Step(progress);
    TextureCreation::ReadLevelDesc(texture);
    if (TextureCreation::Backup(texture) == 0) {
        TextureCreation::Fail(texture);
        return texture;
    }
    Step(progress);
    TextureCreation::Finish(texture);
    return texture;
}

CTexture* CreateRenderTarget(int width, int height, int fullColor, ProgressCallback progress) {
    auto* texture = new CTexture();
    TextureCreation::Begin(texture, width, height,
                           fullColor != 0 ? D3DFMT_A8R8G8B8 : GetBackBufferFormat());
    if (TextureCreation::CreateOnce(texture, D3DUSAGE_RENDERTARGET) == 0) return texture;
    Step(progress);
    TextureCreation::ReadLevelDesc(texture);
    if (TextureCreation::Backup(texture) == 0) {
        TextureCreation::Fail(texture);
        return texture;
    }
    Step(progress);
    // SetRenderTarget refuses textures without this flag; it is set after the last step that can
    // fail.
    texture->renderTarget_ = 1;
    TextureCreation::Finish(texture);
    return texture;
}
