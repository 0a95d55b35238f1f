// DirectDraw as the multimedia streams use it: the DirectDraw object and the system-memory
// surfaces that movie frames are decoded into.
//
// There is no display behind the object: its display format is X8R8G8B8 (the desktop's),
// which is the default format of the surfaces a video stream makes. Surfaces live in
// memory and are read and written through Lock. The interfaces are plain C++ classes of
// COM's shape: created with one reference, gone at the last Release; every call is
// thread-safe.
#pragma once

#include <cstdint>

#include "win32/win32.h"

// ---------------------------------------------------------------------------------------
// Identifiers. Their values are this layer's own; only their identity matters.

namespace ddraw_detail {
inline constexpr GUID MakeGuid(DWORD kind) {
    return GUID{
        0x564C4B00u + kind, 0x4D49, 0x5245, {0x4C, 0x44, 0x44, 0x52, 0x41, 0x57, 0x00, 0x01}};
}
} // namespace ddraw_detail

inline constexpr GUID CLSID_DirectDraw = ddraw_detail::MakeGuid(0x01);
inline constexpr GUID IID_IDirectDraw = ddraw_detail::MakeGuid(0x02);
inline constexpr GUID IID_IDirectDrawSurface = ddraw_detail::MakeGuid(0x03);

// ---------------------------------------------------------------------------------------
// Results.

namespace ddraw_detail {
inline constexpr HRESULT MakeResult(std::uint32_t code) {
    return static_cast<HRESULT>(0x88760000u | code);
}
} // namespace ddraw_detail

inline constexpr HRESULT DD_OK = 0;
inline constexpr HRESULT DDERR_ALREADYINITIALIZED = ddraw_detail::MakeResult(5);
inline constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
inline constexpr HRESULT DDERR_INVALIDPIXELFORMAT = ddraw_detail::MakeResult(145);
inline constexpr HRESULT DDERR_INVALIDRECT = ddraw_detail::MakeResult(150);
inline constexpr HRESULT DDERR_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
inline constexpr HRESULT DDERR_NOTLOCKED = ddraw_detail::MakeResult(584);
inline constexpr HRESULT DDERR_SURFACEBUSY = ddraw_detail::MakeResult(430);
inline constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;

// ---------------------------------------------------------------------------------------
// Constants.

// Cooperative levels: a program without a window of its own asks for NORMAL.
inline constexpr DWORD DDSCL_FULLSCREEN = 0x00000001;
inline constexpr DWORD DDSCL_NORMAL = 0x00000008;
inline constexpr DWORD DDSCL_EXCLUSIVE = 0x00000010;

// Lock: the memory is always there at once, so waiting changes nothing.
inline constexpr DWORD DDLOCK_WAIT = 0x00000001;
inline constexpr DWORD DDLOCK_READONLY = 0x00000010;
inline constexpr DWORD DDLOCK_WRITEONLY = 0x00000020;

// DDSURFACEDESC::dwFlags: the members that hold values.
inline constexpr DWORD DDSD_CAPS = 0x00000001;
inline constexpr DWORD DDSD_HEIGHT = 0x00000002;
inline constexpr DWORD DDSD_WIDTH = 0x00000004;
inline constexpr DWORD DDSD_PITCH = 0x00000008;
inline constexpr DWORD DDSD_PIXELFORMAT = 0x00001000;
inline constexpr DWORD DDSD_LPSURFACE = 0x00000800;

inline constexpr DWORD DDPF_RGB = 0x00000040;
inline constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
inline constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x00000800;

// ---------------------------------------------------------------------------------------
// Descriptions.

struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};

struct DDPIXELFORMAT {
    DWORD dwSize; // sizeof(DDPIXELFORMAT), 32
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};
static_assert(sizeof(DDPIXELFORMAT) == 32);

struct DDSCAPS {
    DWORD dwCaps;
};

// The surface description (108 bytes where pointers have 32 bits).
struct DDSURFACEDESC {
    DWORD dwSize; // sizeof(DDSURFACEDESC)
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch; // bytes from one row to the next
    DWORD dwBackBufferCount;
    DWORD dwRefreshRate;
    DWORD dwAlphaBitDepth;
    DWORD dwReserved;
    LPVOID lpSurface; // the first row, while locked
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
};

// ---------------------------------------------------------------------------------------
// Interfaces.

class IDirectDrawSurface : public IUnknown {
public:
    // The whole surface (`rect` null) or a rectangle inside it: `description` (dwSize set)
    // gets the size, pitch, pixel format and lpSurface pointing at the rectangle's first
    // pixel. One lock at a time: DDERR_SURFACEBUSY while locked. `event` must be null.
    virtual HRESULT Lock(RECT* rect, DDSURFACEDESC* description, DWORD flags, HANDLE event) = 0;
    // Ends the lock (`bits` is not looked at); DDERR_NOTLOCKED without one.
    virtual HRESULT Unlock(LPVOID bits) = 0;
    virtual HRESULT GetSurfaceDesc(DDSURFACEDESC* description) = 0;

protected:
    ~IDirectDrawSurface() = default;
};

class IDirectDraw : public IUnknown {
public:
    // Null (the display driver) only; once (DDERR_ALREADYINITIALIZED after).
    virtual HRESULT Initialize(GUID* driver) = 0;
    // NORMAL with or without a window; FULLSCREEN | EXCLUSIVE needs a window. After
    // Initialize (DDERR_NOTINITIALIZED before).
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    // The display's mode: its size (the desktop's) and X8R8G8B8.
    virtual HRESULT GetDisplayMode(DDSURFACEDESC* description) = 0;

protected:
    ~IDirectDraw() = default;
};

using LPDIRECTDRAW = IDirectDraw*;
using LPDIRECTDRAWSURFACE = IDirectDrawSurface*;
