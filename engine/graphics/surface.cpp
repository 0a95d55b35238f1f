// CSurface and the surface module.

#include "graphics/surface.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "d3dx8/d3dx8.h"
#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/module_list.h"
#include "graphics/d3d_text.h"
#include "graphics/device.h"
#include "graphics/graphic_loader.h"
#include "graphics/pixel_copy.h"

namespace {

// Wraps Direct3D 8 surfaces in objects held by one module-wide list. A creator makes a CSurface,
// whose constructor links it and opens a log line, then asks the device for the surface, records
// size and format and sets the valid mark last, so a failure on the way hands back a listed object
// that is not valid. Pictures come through D3DX or through a CGraphicLoader and
// SurfaceLoading::Fill; the other kinds finish in Complete. Device loss and reset are passed along
// the list, where only depth buffers and render targets react; these two kinds also keep the
// shared video-memory counter in step.
CModuleList surfaces("\n============================================== Destroy Surface\n");

constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

// Dividing by a double keeps the fraction that the log prints with three decimals: 1572864 bytes
// give 1.5.
double VideoMegabytes() {
    return GetVideoMemoryUsage() / kBytesPerMegabyte;
}

// Keeps the low 32 bits of the address to match the %08X of the log lines. In a 64-bit process the
// ID is therefore a label for pairing create and release lines, not a usable pointer.
unsigned Address32(const void* object) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(object));
}

D3DFORMAT FormatOfKind(int kind) {
    switch (kind) {
    case kSurfaceBackBufferFormat:
        return GetBackBufferFormat();
    case kSurfaceNormalFormat:
        return GetTextureFormat();
    case kSurfaceAlphaFormat:
        return GetAlphaTextureFormat();
    case kSurfaceFullColorFormat:
        return D3DFMT_A8R8G8B8;
    // A kind outside 1 to 4 is not rejected here; the creators hand the unknown format on to the
    // device and depend on its result.
    default:
        return D3DFMT_UNKNOWN;
    }
}

// Takes a null callback, so creators can report between steps without testing it themselves.
void Step(ProgressCallback progress) {
    if (progress != nullptr) progress(0);
}

void LogComplete(int width, int height, D3DFORMAT format) {
    // The ByteUse figure is the size of the CSurface object, not of its pixels, so it is the same
    // number for a 16x16 and a 1024x1024 surface.
    Log("[%dx%d] / [%s] / %u ByteUse / Complete!\n", width, height, GetPixelFormat(format, nullptr),
        static_cast<unsigned>(sizeof(CSurface)));
}

void LogCompleteWithVideoMemory(int width, int height, D3DFORMAT format) {
    Log("[%dx%d] / [%s] / %u ByteUse / Complete! [VRAM %.3lfMB]\n", width, height,
        GetPixelFormat(format, nullptr), static_cast<unsigned>(sizeof(CSurface)), VideoMegabytes());
}

} // namespace

// The steps of the creators through CGraphicLoader once the picture is loaded.
struct SurfaceLoading {
    // An image surface of the loader's size in the format of `kind`, the loader's pixels
    // written into it; valid only once they are.
    static void Fill(CSurface* s, CGraphicLoader* loader, int kind, ProgressCallback progress) {
        int width = 0;
        int height = 0;
        // Both sizes start at 0, so a loader that leaves them untouched ends in the size test
        // below rather than in a creation call with random values.
        loader->GetSize(&width, &height);
        Log("(%d x %d) / ", width, height);
        Step(progress);
        IDirect3DDevice8* device = GetDevice();
        const D3DFORMAT format = FormatOfKind(kind);
        if (device == nullptr || width <= 0 || height <= 0 ||
            FAILED(device->CreateImageSurface(static_cast<UINT>(width), static_cast<UINT>(height),
                                              format, &s->surface_))) {
            // Clearing the pointer on failure matters because the destructor releases whatever
            // non-null value it finds.
            s->surface_ = nullptr;
            Log("Error Can't CreateSurface\n");
            return;
        }
        // Size and format are recorded once the surface exists; after a failed creation they stay
        // 0 and unknown.
        s->width_ = width;
        s->height_ = height;
        s->format_ = format;
        D3DLOCKED_RECT locked{};
        // The lock is given back within this function, so locked_ is left at 0. If locking fails,
        // the surface stays owned and the destructor releases it, while the missing valid mark
        // makes Lock and the copy methods refuse it.
        if (FAILED(s->surface_->LockRect(&locked, nullptr, 0))) {
            Log("Can't lock surface\n");
            return;
        }
        // Rows must be written with the pitch of the lock, which can be larger than width times
        // bytes per pixel.
        const int copied = loader->CopyToSurface(locked.pBits, locked.Pitch, format, progress);
        // Unlocked before the result is tested, so a failed copy does not leave the surface
        // locked.
        s->surface_->UnlockRect();
        if (copied == 0) {
            Log("Error Can't CopyToSurface\n");
            return;
        }
        Step(progress);
        LogComplete(width, height, format);
        s->valid_ = 1;
    }
};

// ---------------------------------------------------------------------------------------
// CSurface

CSurface::CSurface() {
    surfaces.GetList()->InsertTop(this);
    // The line is left without a line break: the creator that called new appends the name, size
    // and outcome, and its last message ends the line. A log call placed between the two would
    // split that entry.
    Log("○ CreateSurface / ID [0x%08X] / ", Address32(this));
}

CSurface::~CSurface() {
    // Done first, while the object is still whole, so the device layer no longer refers to it when
    // its surface goes.
    ForgetDepthStencil(this);
    if (surface_ != nullptr) {
        if (locked_ != 0) surface_->UnlockRect();
        surface_->Release();
        surface_ = nullptr;
    }
    // Independent of surface_: a surface given up in OnLostDevice still has its bytes counted, and
    // they must come off here too. Image surfaces carry neither mark and were never counted.
    if (renderTarget_ != 0 || depth_ != 0) AddVideoMemoryUsage(-VideoBytes());
    Log("● ReleaseSurface / ID [0x%08X] / [VRAM %.3lfMB]\n", Address32(this), VideoMegabytes());
}

std::int32_t CSurface::VideoBytes() const {
    // Widening the first factor makes the whole product 64-bit. A 640x480 buffer at 2 bytes per
    // pixel gives 614400; 32768x32768 at 4 bytes would be 4294967296 and is capped at 2147483647.
    // The cap also means the negated value used for subtraction cannot overflow. Adding and
    // subtracting both use this method, so width_, height_ and format_ must not change while the
    // bytes are counted.
    const std::int64_t bytes = std::int64_t(width_) * height_ * GetFormatBytes(format_);
    return static_cast<std::int32_t>(std::min<std::int64_t>(bytes, INT32_MAX));
}

// The member pointer selects which mark to set, renderTarget_ or depth_, and so lets one routine
// serve both; null stands for a plain image surface, which is not counted. The creator must
// already have stored surface_.
void CSurface::Complete(int width, int height, D3DFORMAT format, std::int32_t CSurface::*kind,
                        ProgressCallback progress) {
    width_ = width;
    height_ = height;
    format_ = format;
    Step(progress);
    if (kind != nullptr) {
        // Needs the size and format stored above, and runs before the log line so that the VRAM
        // figure includes this surface.
        AddVideoMemoryUsage(VideoBytes());
        LogCompleteWithVideoMemory(width, height, format);
        this->*kind = 1;
    } else {
        LogComplete(width, height, format);
    }
    valid_ = 1;
}

void CSurface::OnLostDevice() {
    // Image surfaces live in system memory and survive a reset, so they are skipped. Default-pool
    // surfaces must all be released before Direct3D 8 can reset the device.
    if ((renderTarget_ == 0 && depth_ == 0) || surface_ == nullptr) return;
    if (locked_ != 0) surface_->UnlockRect();
    // Clearing the mark makes a later Unlock by the holder of the lock do nothing instead of
    // unlocking the recreated surface. The pointer that holder got from Lock is dead from here on.
    locked_ = 0;
    surface_->Release();
    surface_ = nullptr;
}

void CSurface::OnResetDevice() {
    if (renderTarget_ == 0 && depth_ == 0) return;
    if (surface_ != nullptr) return; // never lost: it is still there
    IDirect3DDevice8* device = GetDevice();
    // Starts as a failure, so having no device takes the same clean-up path as a refused creation.
    HRESULT result = D3DERR_INVALIDCALL;
    if (device != nullptr) {
        // The arguments match those of the creators, so the surface comes back with the same size,
        // format and lockability. Its old contents do not come back, and it is not bound to the
        // device again here.
        result = renderTarget_ != 0
                     ? device->CreateRenderTarget(width_, height_, format_, D3DMULTISAMPLE_NONE,
                                                  TRUE, &surface_)
                     : device->CreateDepthStencilSurface(width_, height_, format_,
                                                         D3DMULTISAMPLE_NONE, &surface_);
    }
    if (FAILED(result)) {
        surface_ = nullptr;
        // Without its kind mark the destructor no longer counts the bytes: take them now.
        AddVideoMemoryUsage(-VideoBytes());
        // With both kind marks cleared, later device losses and resets pass over this object; it
        // stays listed and invalid until it is deleted.
        valid_ = 0;
        renderTarget_ = 0;
        depth_ = 0;
    }
}

int CSurface::GetWidth() {
    return width_;
}
int CSurface::GetHeight() {
    return height_;
}
D3DFORMAT CSurface::GetFormat() {
    return format_;
}
int CSurface::IsValid() {
    return valid_;
}

int CSurface::SetRenderTarget() {
    IDirect3DDevice8* device = GetDevice();
    // The surface test is separate from the kind test because a render target keeps its mark while
    // the device is lost and its surface is gone.
    if (renderTarget_ == 0 || surface_ == nullptr || device == nullptr) return 0;
    const HRESULT result = device->SetRenderTarget(surface_, nullptr);
    if (FAILED(result)) {
        Log("  ERROR Can't set RenderTarget [%s]\n", GetD3DErrorText(result, nullptr));
        return 0;
    }
    return 1;
}

int CSurface::SetDepthStencil() {
    IDirect3DDevice8* device = GetDevice();
    if (depth_ == 0 || surface_ == nullptr || device == nullptr) return 0;
    if (FAILED(device->SetRenderTarget(nullptr, surface_))) return 0;
    // Registered after the device accepted the buffer, so a refused one is not remembered. The
    // destructor undoes this through ForgetDepthStencil.
    SetRenderTargetObject(this);
    return 1;
}

int CSurface::Lock(void** bits, int* pitch) {
    // valid_ alone is not enough, since it stays 1 while the device is lost. Refusing a second
    // lock means one Unlock ends the one lock there is.
    if (valid_ == 0 || surface_ == nullptr || locked_ != 0) return 0;
    D3DLOCKED_RECT locked{};
    locked_ = SUCCEEDED(surface_->LockRect(&locked, nullptr, 0)) ? 1 : 0;
    if (locked_ != 0) {
        // Either output may be null when the caller does not need it; on failure neither is
        // written.
        if (bits != nullptr) *bits = locked.pBits;
        if (pitch != nullptr) *pitch = locked.Pitch;
    }
    return locked_;
}

void CSurface::Unlock() {
    // Makes an unmatched or repeated call harmless, also after OnLostDevice has already given the
    // lock up.
    if (locked_ == 0) return;
    if (surface_ != nullptr) surface_->UnlockRect();
    locked_ = 0;
}

void CSurface::CopyToRenderTarget(int dstX, int dstY, int left, int top, int right, int bottom) {
    IDirect3DDevice8* device = GetDevice();
    if (valid_ == 0 || surface_ == nullptr || device == nullptr) return;
    IDirect3DSurface8* target = nullptr;
    if (FAILED(device->GetRenderTarget(&target)) || target == nullptr) return;
    CopySurfaceRect(surface_, target, dstX, dstY, left, top, right, bottom);
    // GetRenderTarget adds a reference to the surface it returns. Without this release the old
    // target would stay alive and block the next device reset.
    target->Release();
}

void CSurface::CopyFromRenderTarget(int dstX, int dstY, int left, int top, int right, int bottom) {
    IDirect3DDevice8* device = GetDevice();
    if (valid_ == 0 || surface_ == nullptr || device == nullptr) return;
    IDirect3DSurface8* target = nullptr;
    if (FAILED(device->GetRenderTarget(&target)) || target == nullptr) return;
    // Source and destination are swapped against CopyToRenderTarget: the rectangle is now measured
    // on the render target and dstX, dstY on this surface.
    CopySurfaceRect(target, surface_, dstX, dstY, left, top, right, bottom);
    target->Release();
}

void CSurface::CopyFromBackBuffer(int dstX, int dstY, int left, int top, int right, int bottom) {
    if (valid_ == 0 || surface_ == nullptr) return;
    IDirect3DSurface8* backBuffer = nullptr;
    // Goes through the device layer's own helper, which reports failure as 0, so no device pointer
    // is needed here; the reference is given back after the copy.
    if (GetBackBuffer(&backBuffer) == 0 || backBuffer == nullptr) return;
    CopySurfaceRect(backBuffer, surface_, dstX, dstY, left, top, right, bottom);
    backBuffer->Release();
}

// ---------------------------------------------------------------------------------------
// Creators

CSurface* CreateSurfaceFromFile(const char* name, int kind, D3DCOLOR colourKey,
                                ProgressCallback progress) {
    auto* s = new CSurface();
    Log("%s / ", name != nullptr ? name : "");
    if (name == nullptr) {
        Log("Error Can't FoundFile\n");
        return s;
    }
    D3DXIMAGE_INFO info{};
    const HMODULE module = GetInstanceHandle();
    // The answer is kept because the load below must read from the same place the size came from.
    // The file is tried when no resource of that name yields image information.
    const bool fromResource = SUCCEEDED(D3DXGetImageInfoFromResourceA(module, name, &info));
    if (!fromResource && FAILED(D3DXGetImageInfoFromFileA(name, &info))) {
        Log("Error Can't FoundFile\n");
        return s;
    }
    Step(progress);
    IDirect3DDevice8* device = GetDevice();
    const D3DFORMAT format = FormatOfKind(kind);
    if (device == nullptr ||
        FAILED(device->CreateImageSurface(info.Width, info.Height, format, &s->surface_))) {
        s->surface_ = nullptr;
        Log("Error Can't CreateSurface\n");
        return s;
    }
    // Set before the pixels are loaded, so a failed load leaves an object that reports the
    // picture's size although IsValid is 0.
    s->width_ = static_cast<std::int32_t>(info.Width);
    s->height_ = static_cast<std::int32_t>(info.Height);
    s->format_ = format;
    Step(progress);
    // The null rectangles mean the whole picture into the whole surface. Both have the same size,
    // so no filter is needed; D3DX still converts the pixels to the surface's format and replaces
    // those matching the colour key.
    const HRESULT loaded =
        fromResource ? D3DXLoadSurfaceFromResourceA(s->surface_, nullptr, nullptr, module, name,
                                                    nullptr, D3DX_FILTER_NONE, colourKey, nullptr)
                     : D3DXLoadSurfaceFromFileA(s->surface_, nullptr, nullptr, name, nullptr,
                                                D3DX_FILTER_NONE, colourKey, nullptr);
    if (FAILED(loaded)) {
        Log("Error Not LoadFile\n");
        return s;
    }
    Step(progress);
    LogComplete(s->width_, s->height_, format);
    s->valid_ = 1;
    return s;
}

CSurface* CreateSurfaceFromArchive(const char* archive, const char* entry, int kind,
                                   ProgressCallback progress) {
    auto* s = new CSurface();
    Log("\"%s\" ( \"%s\" ) / ", entry != nullptr ? entry : "", archive != nullptr ? archive : "");
    CGraphicLoader* loader = CreateGraphicLoader();
    // The loader returns null on success and an error text otherwise, so entering this branch
    // means the load failed.
    if (const char* error = loader->LoadFromArchive(archive, entry, progress)) {
        Log("Error %s\n", error);
    } else {
        SurfaceLoading::Fill(s, loader, kind, progress);
    }
    // Reached on both paths. Fill has already copied the pixels into the surface, so nothing
    // depends on the loader afterwards.
    loader->Release();
    return s;
}

CSurface* CreateSurfaceFromImageFile(const char* file, const char* pluginFolder, int kind,
                                     ProgressCallback progress) {
    auto* s = new CSurface();
    Log("%s / ", file != nullptr ? file : "");
    // Changes the current directory of the whole process, and it is not put back here.
    SetCurrentDirectoryToExe();
    // A copy: the folder's static buffer is overwritten by the next call.
    const std::string folder = pluginFolder != nullptr ? pluginFolder : GetExeDirectory();
    CGraphicLoader* loader = CreateGraphicLoader();
    if (const char* error = loader->LoadFromFile(file, folder.c_str(), progress)) {
        Log("Error %s\n", error);
    } else {
        SurfaceLoading::Fill(s, loader, kind, progress);
    }
    loader->Release();
    return s;
}

CSurface* CreatePlainSurface(int width, int height, int kind, ProgressCallback progress) {
    auto* s = new CSurface();
    IDirect3DDevice8* device = GetDevice();
    const D3DFORMAT format = FormatOfKind(kind);
    // Sizes of 0 or below are refused before the call, where a negative int would turn into a huge
    // unsigned value.
    if (device == nullptr || width <= 0 || height <= 0 ||
        FAILED(device->CreateImageSurface(width, height, format, &s->surface_))) {
        s->surface_ = nullptr;
        Log("Error Can't CreateSurface\n");
        return s;
    }
    // No kind mark is passed: the surface stays out of the video-memory counter and is left alone
    // by device loss and reset. Its pixels are not cleared here.
    s->Complete(width, height, format, nullptr, progress);
    return s;
}

CSurface* CreateDepthBuffer(int width, int height, ProgressCallback progress) {
    auto* s = new CSurface();
    IDirect3DDevice8* device = GetDevice();
    if (device == nullptr || width <= 0 || height <= 0 ||
        FAILED(device->CreateDepthStencilSurface(width, height, D3DFMT_D16, D3DMULTISAMPLE_NONE,
                                                 &s->surface_))) {
        s->surface_ = nullptr;
        Log("Error Can't Create DepthBuffer\n");
        return s;
    }
    // Passing the depth mark makes Complete count the bytes and lets SetDepthStencil, the
    // destructor and the reset pair recognise the surface. A 800x600 buffer counts 960000 bytes.
    s->Complete(width, height, D3DFMT_D16, &CSurface::depth_, progress);
    return s;
}

CSurface* CreateRenderTargetSurface(int width, int height, ProgressCallback progress) {
    auto* s = new CSurface();
    IDirect3DDevice8* device = GetDevice();
    // Read once and stored by Complete in format_, so a reset recreates the surface in this format
    // even if the back buffer's format has changed since.
    const D3DFORMAT format = GetBackBufferFormat();
    if (device == nullptr || width <= 0 || height <= 0 ||
        FAILED(device->CreateRenderTarget(width, height, format, D3DMULTISAMPLE_NONE, TRUE,
                                          &s->surface_))) {
        s->surface_ = nullptr;
        Log("Error Can't Create RenderTarget\n");
        return s;
    }
    s->Complete(width, height, format, &CSurface::renderTarget_, progress);
    return s;
}

// ---------------------------------------------------------------------------------------
// The module

CObjectList* GetSurfaceList() {
    return surfaces.GetList();
}

int InitializeSurface() {
    return surfaces.Initialize();
}

void DestroySurface() {
    surfaces.Destroy();
}

void SurfaceOnLostDevice() {
    // Must run before the device is reset, with SurfaceOnResetDevice after it; the second
    // recreates just those surfaces whose pointer the first cleared.
    surfaces.ForEach(&CSurface::OnLostDevice);
}

void SurfaceOnResetDevice() {
    surfaces.ForEach(&CSurface::OnResetDevice);
}
