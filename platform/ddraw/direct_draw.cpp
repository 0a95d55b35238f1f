// The DirectDraw object: a display without a screen of its own, and its pixel formats.

#include "objects.h"
#include "test_failures.h"

namespace ddraw_internal {

// Translates between pixel layouts and DirectDraw pixel formats, and implements the DirectDraw
// object. Surface descriptions and the display mode take their masks from the same function, and
// the reverse lookup tests against its results, so both directions agree. The object itself is a
// small state machine: Initialize must succeed once before the cooperative level can be set or the
// display mode read. Its mutex guards that state.
DDPIXELFORMAT PixelFormatOf(dshow_media::PixelLayout layout) {
    DDPIXELFORMAT format{};
    format.dwSize = sizeof(DDPIXELFORMAT);
    format.dwFlags = DDPF_RGB;
    switch (layout) {
    case dshow_media::PixelLayout::Bgrx32:
        format.dwRGBBitCount = 32;
        format.dwRBitMask = 0x00FF0000;
        format.dwGBitMask = 0x0000FF00;
        format.dwBBitMask = 0x000000FF;
        break;
    case dshow_media::PixelLayout::Rgb565:
        format.dwRGBBitCount = 16;
        format.dwRBitMask = 0xF800;
        format.dwGBitMask = 0x07E0;
        format.dwBBitMask = 0x001F;
        break;
    case dshow_media::PixelLayout::Rgb555:
        format.dwRGBBitCount = 16;
        format.dwRBitMask = 0x7C00;
        format.dwGBitMask = 0x03E0;
        format.dwBBitMask = 0x001F;
        break;
    }
    return format;
}

// Rebuilds each known format and compares bit count and masks, so a layout added to PixelFormatOf
// must also join this list. Flag bits other than DDPF_RGB are ignored, while any alpha mask rules
// a format out. For example, 16 bits with masks 0x7C00, 0x03E0 and 0x001F passes over Rgb565 and
// gives Rgb555. On false, `*layout` is left untouched.
bool LayoutOf(const DDPIXELFORMAT& format, dshow_media::PixelLayout* layout) {
    for (const dshow_media::PixelLayout candidate :
         {dshow_media::PixelLayout::Bgrx32, dshow_media::PixelLayout::Rgb565,
          dshow_media::PixelLayout::Rgb555}) {
        const DDPIXELFORMAT known = PixelFormatOf(candidate);
        if ((format.dwFlags & DDPF_RGB) != 0 && format.dwRGBBitCount == known.dwRGBBitCount &&
            format.dwRBitMask == known.dwRBitMask && format.dwGBitMask == known.dwGBitMask &&
            format.dwBBitMask == known.dwBBitMask && format.dwRGBAlphaBitMask == 0) {
            *layout = candidate;
            return true;
        }
    }
    return false;
}

// Gives null for a null pointer as well as for another implementation's object. No reference is
// added.
DirectDraw* FindDirectDraw(IUnknown* object) {
    return dynamic_cast<DirectDraw*>(object);
}

HRESULT DirectDraw::QueryInterface(REFIID interfaceId, LPVOID* result) {
    return Answer(interfaceId, result, IID_IDirectDraw);
}

HRESULT DirectDraw::Initialize(GUID* driver) {
    if (driver != nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    std::lock_guard lock(lock_);
    if (initialized_) {
        return DDERR_ALREADYINITIALIZED;
    }
    // Comes before the flag is set, so a failed call leaves the object uninitialized and
    // Initialize can be called again.
    if (ShouldFail(ddraw_testing::Call::Initialize)) {
        return E_FAIL;
    }
    initialized_ = true;
    return DD_OK;
}

HRESULT DirectDraw::SetCooperativeLevel(HWND window, DWORD flags) {
    std::lock_guard lock(lock_);
    if (!initialized_) {
        return DDERR_NOTINITIALIZED;
    }
    if (ShouldFail(ddraw_testing::Call::SetCooperativeLevel)) {
        return E_FAIL;
    }
    const bool normal = flags == DDSCL_NORMAL;
    // The flags must match exactly: 0x11 with a window passes, but 0x01 or 0x10 alone, or either
    // combined with DDSCL_NORMAL, is refused.
    const bool exclusive = flags == (DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE) && window != nullptr;
    if (!normal && !exclusive) {
        return DDERR_INVALIDPARAMS;
    }
    level_ = flags;
    return DD_OK;
}

HRESULT DirectDraw::GetDisplayMode(DDSURFACEDESC* description) {
    // The size is checked before anything is written, because the whole structure is overwritten
    // below.
    if (description == nullptr || description->dwSize != sizeof(DDSURFACEDESC)) {
        return DDERR_INVALIDPARAMS;
    }
    {
        std::lock_guard lock(lock_);
        if (!initialized_) {
            return DDERR_NOTINITIALIZED;
        }
    }
    const auto width = static_cast<DWORD>(GetSystemMetrics(SM_CXSCREEN));
    const auto height = static_cast<DWORD>(GetSystemMetrics(SM_CYSCREEN));
    *description = {};
    description->dwSize = sizeof(DDSURFACEDESC);
    description->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    description->dwWidth = width;
    description->dwHeight = height;
    // Four bytes per pixel without padding: a width of 1920 gives 7680.
    description->lPitch = static_cast<LONG>(width * 4);
    description->ddpfPixelFormat = PixelFormatOf(dshow_media::PixelLayout::Bgrx32);
    return DD_OK;
}

bool DirectDraw::Initialized() {
    std::lock_guard lock(lock_);
    return initialized_;
}

} // namespace ddraw_internal
