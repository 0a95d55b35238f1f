// CSurface: one Direct3D surface of four kinds (an image surface loaded from a file, the
// image archive or a plug-in, a plain image surface, a depth buffer, a render target), with
// the surface module that lists them.
// Depth buffers and render targets live in video memory: they count in the video-memory
// counter and are released and recreated around a device reset (SurfaceOnLostDevice,
// SurfaceOnResetDevice). Creators always return the object; callers test IsValid.
#pragma once

#include <cstdint>

#include "d3d8/d3d8.h"
#include "frame/list_base.h"
#include "frame/module_steps.h"
#include "frame/progress.h"

// Format kinds of the creators.
enum SurfaceFormatKind : int {
    kSurfaceBackBufferFormat = 1, // GetBackBufferFormat
    kSurfaceNormalFormat = 2,     // GetTextureFormat
    kSurfaceAlphaFormat = 3,      // GetAlphaTextureFormat
    kSurfaceFullColorFormat = 4,  // A8R8G8B8
};

class CSurface : public CListBase {
public:
    // Links the object at the front of the surface list; all fields 0.
    CSurface();
    // Releases the surface, takes the video memory of a depth buffer or render target off
    // the counter, and makes the device layer forget it as the remembered depth stencil.
    ~CSurface() override;

    // Depth buffers and render targets give up their surface (the valid mark stays) ...
    virtual void OnLostDevice();
    // ... and make it again; a failure leaves no surface and clears the valid and kind
    // marks (and takes its bytes off the counter).
    virtual void OnResetDevice();
    virtual int GetWidth();
    virtual int GetHeight();
    virtual D3DFORMAT GetFormat();
    // A render target becomes the device's render target (with no depth surface): 1 on
    // success; 0 for other kinds, a lost surface or a device failure (logged).
    virtual int SetRenderTarget();
    // A depth buffer becomes the device's depth stencil, keeping the colour target, and is
    // remembered for restore: 1 on success; 0 for other kinds or a lost surface.
    virtual int SetDepthStencil();
    // Locks the whole surface: 1 with bits and pitch written; 0 when invalid, lost,
    // already locked (the lock stays as it was) or the lock failed.
    virtual int Lock(void** bits, int* pitch);
    virtual void Unlock(); // only when locked
    // Copies between this surface and the current render target or back buffer 0. The
    // rectangle (left, top)-(right, bottom) of the source goes to (dstX, dstY) of the
    // destination, clipped to both surfaces (ClipCopyRect); nothing happens when this
    // surface is invalid or lost, or when nothing is left to copy.
    virtual void CopyToRenderTarget(int dstX, int dstY, int left, int top, int right, int bottom);
    virtual void CopyFromRenderTarget(int dstX, int dstY, int left, int top, int right, int bottom);
    virtual void CopyFromBackBuffer(int dstX, int dstY, int left, int top, int right, int bottom);
    virtual int IsValid();

    // The Direct3D surface, without a reference added; null when creation failed or while
    // the device is lost.
    IDirect3DSurface8* GetD3DSurface() const { return surface_; }

private:
    friend CSurface* CreateSurfaceFromFile(const char*, int, D3DCOLOR, ProgressCallback);
    friend CSurface* CreateSurfaceFromArchive(const char*, const char*, int, ProgressCallback);
    friend CSurface* CreateSurfaceFromImageFile(const char*, const char*, int, ProgressCallback);
    friend struct SurfaceLoading;
    friend CSurface* CreatePlainSurface(int, int, int, ProgressCallback);
    friend CSurface* CreateDepthBuffer(int, int, ProgressCallback);
    friend CSurface* CreateRenderTargetSurface(int, int, ProgressCallback);

    // The bytes this surface counts in the video-memory counter.
    std::int32_t VideoBytes() const;
    // The last steps of a creator once the surface is made: its size and format, a progress
    // step, for a depth buffer or render target (`kind`: its mark) the video-memory bytes,
    // the completion line, and the valid mark.
    void Complete(int width, int height, D3DFORMAT format, std::int32_t CSurface::*kind,
                  ProgressCallback progress);

    std::int32_t renderTarget_ = 0;
    std::int32_t depth_ = 0;
    std::int32_t locked_ = 0;
    std::int32_t valid_ = 0;
    IDirect3DSurface8* surface_ = nullptr; // owned
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    D3DFORMAT format_ = D3DFMT_UNKNOWN;
};

// ---------------------------------------------------------------------------------------
// Creators. Each calls `progress` (when given) with 0 between its steps.

// An image surface of the file's size in the format of `kind`, loaded with no filter and
// the colour key (0: none). The file is looked up among the resources first (there are
// none on Linux), then on disk.
CSurface* CreateSurfaceFromFile(const char* name, int kind, D3DCOLOR colourKey,
                                ProgressCallback progress);
// An image surface of the picture's size in the format of `kind`, holding an entry of the
// image archive (a relative path is taken from the program's folder) ...
CSurface* CreateSurfaceFromArchive(const char* archive, const char* entry, int kind,
                                   ProgressCallback progress);
// ... or an image file decoded by the plug-ins of `pluginFolder` (null: the program's folder).
CSurface* CreateSurfaceFromImageFile(const char* file, const char* pluginFolder, int kind,
                                     ProgressCallback progress);
CSurface* CreatePlainSurface(int width, int height, int kind, ProgressCallback progress);
// D16; width x height x 2 bytes of video memory.
CSurface* CreateDepthBuffer(int width, int height, ProgressCallback progress);
// Lockable, in the back-buffer format; width x height x bytes per pixel of video memory.
CSurface* CreateRenderTargetSurface(int width, int height, ProgressCallback progress);

// ---------------------------------------------------------------------------------------
// The module.

CObjectList* GetSurfaceList();
int InitializeSurface(); // clears the list; returns 1
void DestroySurface();   // logs its banner and releases every surface
void SurfaceOnLostDevice();
void SurfaceOnResetDevice();

inline constexpr ModuleSteps kSurfaceModule = {.name = "surface",
                                               .start = &InitializeSurface,
                                               .stop = &DestroySurface,
                                               .onLostDevice = &SurfaceOnLostDevice,
                                               .onResetDevice = &SurfaceOnResetDevice};
