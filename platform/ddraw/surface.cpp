// Surfaces in memory.

#include "objects.h"

namespace ddraw_internal {
namespace {

// Keeps a surface's pixels in one block of memory and lends them out through Lock. The locked flag
// outlasts the call that sets it: until Unlock, further locks and frame drawing are refused. The
// mutex is held only within each call.
int BytesPerPixel(dshow_media::PixelLayout layout) {
    return layout == dshow_media::PixelLayout::Bgrx32 ? 4 : 2;
}

} // namespace

// Rows are padded to a multiple of 4 bytes: 5 pixels of 2 bytes take 10, and (10 + 3) & ~3 gives
// 12. pitch_ is declared before bits_, whose size depends on it. The pixels start as zeros.
Surface::Surface(int width, int height, dshow_media::PixelLayout layout)
    : width_(width), height_(height), layout_(layout),
      pitch_((width * BytesPerPixel(layout) + 3) & ~3),
      bits_(static_cast<std::size_t>(pitch_) * static_cast<std::size_t>(height)) {}

HRESULT Surface::QueryInterface(REFIID interfaceId, LPVOID* result) {
    return Answer(interfaceId, result, IID_IDirectDrawSurface);
}

void Surface::Describe(DDSURFACEDESC& description) const {
    description = {};
    description.dwSize = sizeof(DDSURFACEDESC);
    description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    description.dwWidth = static_cast<DWORD>(width_);
    description.dwHeight = static_cast<DWORD>(height_);
    description.lPitch = pitch_;
    description.ddpfPixelFormat = PixelFormatOf(layout_);
    description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
}

HRESULT Surface::Lock(RECT* rect, DDSURFACEDESC* description, DWORD /*flags*/, HANDLE event) {
    if (description == nullptr || description->dwSize != sizeof(DDSURFACEDESC) ||
        event != nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    RECT area{0, 0, width_, height_};
    if (rect != nullptr) {
        // Right and bottom are exclusive, so they may equal the surface's size; empty rectangles
        // are refused.
        if (rect->left < 0 || rect->top < 0 || rect->right > width_ || rect->bottom > height_ ||
            rect->left >= rect->right || rect->top >= rect->bottom) {
            return DDERR_INVALIDRECT;
        }
        area = *rect;
    }
    std::lock_guard lock(lock_);
    if (locked_) {
        return DDERR_SURFACEBUSY;
    }
    locked_ = true;
    Describe(*description);
    description->dwFlags |= DDSD_LPSURFACE;
    // Replaces the full size from Describe. lPitch stays that of the whole surface, because the
    // rows of a rectangle lie that far apart.
    description->dwWidth = static_cast<DWORD>(area.right - area.left);
    description->dwHeight = static_cast<DWORD>(area.bottom - area.top);
    // With a pitch of 12 and 2 bytes per pixel, left 2 and top 3 give offset 3 * 12 + 2 * 2 = 40.
    description->lpSurface = bits_.data() + static_cast<std::ptrdiff_t>(area.top) * pitch_ +
                             static_cast<std::ptrdiff_t>(area.left) * BytesPerPixel(layout_);
    return DD_OK;
}

HRESULT Surface::Unlock(LPVOID /*bits*/) {
    std::lock_guard lock(lock_);
    if (!locked_) {
        return DDERR_NOTLOCKED;
    }
    locked_ = false;
    return DD_OK;
}

HRESULT Surface::GetSurfaceDesc(DDSURFACEDESC* description) {
    if (description == nullptr || description->dwSize != sizeof(DDSURFACEDESC)) {
        return DDERR_INVALIDPARAMS;
    }
    // Reads only constant members, so it needs no mutex and also works while the surface is
    // locked.
    Describe(*description);
    return DD_OK;
}

bool Surface::DrawFrame(dshow_media::VideoDecoder& video) {
    std::lock_guard lock(lock_);
    if (locked_) {
        return false;
    }
    // The mutex is held throughout the conversion, so a Lock from another thread waits for the
    // complete frame.
    video.Convert(bits_.data(), pitch_, width_, height_, layout_);
    return true;
}

} // namespace ddraw_internal
