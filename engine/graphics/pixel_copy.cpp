// Pixel copies between locked buffers: plain rectangles and nearest-pixel stretching.

#include "graphics/pixel_copy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics/d3d_text.h"
#include "graphics/device.h"

namespace {

// Bytes a pixel for the formats the copies handle (21 to 26); 0 for the others.
int CopyBytes(D3DFORMAT format) {
    // The range test relies on these six formats having consecutive values. X4R4G4B4 lies outside
    // them and gives 0, even though it also has 2 bytes a pixel.
    return format >= D3DFMT_A8R8G8B8 && format <= D3DFMT_A4R4G4B4 ? GetFormatBytes(format) : 0;
}

// Checks pointers only; sizes are left to ClipCopyRect or to the caller's own test.
bool Usable(const PixelBuffer* b) {
    return b != nullptr && b->bits != nullptr;
}

// The size of a surface from its description; false when there is none.
bool SurfaceSize(IDirect3DSurface8* surface, int* width, int* height) {
    D3DSURFACE_DESC desc{};
    if (surface == nullptr || FAILED(surface->GetDesc(&desc))) return false;
    *width = static_cast<int>(desc.Width);
    *height = static_cast<int>(desc.Height);
    return true;
}

} // namespace

bool ClipCopyRect(int dstX, int dstY, const RECT& source, int sourceWidth, int sourceHeight,
                  int destWidth, int destHeight, RECT* clippedSource, POINT* clippedDest) {
    // 64-bit arithmetic keeps the sums and differences below from overflowing when the coordinates
    // are near the limits of int.
    std::int64_t left = source.left, top = source.top, right = source.right, bottom = source.bottom;
    std::int64_t x = dstX, y = dstY;
    // Inside the source: a rectangle starting before it moves the destination point along.
    if (left < 0) {
        // Example: left -3 copied to x 10 becomes left 0 at x 13, so the remaining pixels land
        // where they would have landed anyway.
        x -= left;
        left = 0;
    }
    if (top < 0) {
        y -= top;
        top = 0;
    }
    right = std::min<std::int64_t>(right, sourceWidth);
    bottom = std::min<std::int64_t>(bottom, sourceHeight);
    // Inside the destination: the overhang on the right and bottom is cut, and a point
    // before the left or top edge moves the source rectangle's start.
    if (right + x - left > destWidth) right = left + destWidth - x;
    // Example: rows 0 to 20 copied to y 90 of a destination 100 high reach 110, so bottom becomes
    // 0 + 100 - 90 = 10.
    if (bottom + y - top > destHeight) bottom = top + destHeight - y;
    if (x < 0) {
        // Example: x -5 with left 0 becomes x 0 with left 5. Both move by the same amount, so
        // right + x - left is unchanged and the cut made above still holds.
        left -= x;
        x = 0;
    }
    if (y < 0) {
        top -= y;
        y = 0;
    }
    // Catches empty and reversed rectangles as well as full misses: a point past the right edge
    // has pulled right below left by now. The outputs stay unwritten on false. On true all values
    // lie within the two sizes, so the casts to LONG lose nothing.
    if (left >= right || top >= bottom) return false;
    *clippedSource = RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                          static_cast<LONG>(bottom)};
    *clippedDest = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
    return true;
}

void CopySurfaceRect(IDirect3DSurface8* source, IDirect3DSurface8* dest, int dstX, int dstY,
                     int left, int top, int right, int bottom) {
    IDirect3DDevice8* device = GetDevice();
    int sourceWidth = 0, sourceHeight = 0, destWidth = 0, destHeight = 0;
    if (device == nullptr || !SurfaceSize(source, &sourceWidth, &sourceHeight) ||
        !SurfaceSize(dest, &destWidth, &destHeight)) {
        return;
    }
    RECT rect;
    POINT point;
    if (!ClipCopyRect(dstX, dstY, RECT{left, top, right, bottom}, sourceWidth, sourceHeight,
                      destWidth, destHeight, &rect, &point)) {
        return;
    }
    // The result is dropped, so a copy the device refuses is not reported to the caller.
    device->CopyRects(source, &rect, 1, dest, &point);
}

int CopyPixels(const PixelBuffer* dst, const POINT* dstPoint, const PixelBuffer* src,
               const RECT* srcRect, D3DFORMAT format, ProgressCallback progress) {
    if (!Usable(dst) || !Usable(src) || dstPoint == nullptr || srcRect == nullptr) return 0;
    const int bytes = CopyBytes(format);
    // Tested after the pointers, so a null buffer gives 0 even for a format that is not handled.
    if (bytes == 0) return 1;
    RECT r;
    POINT p;
    if (!ClipCopyRect(dstPoint->x, dstPoint->y, *srcRect, src->width, src->height, dst->width,
                      dst->height, &r, &p)) {
        return 1;
    }
    // Rows are found by pitch and pixels by size: top 2 and left 3 with pitch 256 and 4 bytes a
    // pixel start at byte 2 * 256 + 3 * 4 = 524.
    const auto* from = static_cast<const std::uint8_t*>(src->bits) +
                       std::ptrdiff_t(r.top) * src->pitch + std::ptrdiff_t(r.left) * bytes;
    auto* to = static_cast<std::uint8_t*>(dst->bits) + std::ptrdiff_t(p.y) * dst->pitch +
               std::ptrdiff_t(p.x) * bytes;
    // Only the visible part of a row is copied, so padding between rows in the destination is left
    // alone.
    const std::size_t rowBytes = std::size_t(r.right - r.left) * bytes;
    std::uint32_t rows = 0;
    for (LONG y = r.top; y < r.bottom; ++y) {
        std::memmove(to, from, rowBytes);
        from += src->pitch;
        to += dst->pitch;
        if ((++rows & 0xFFFF) == 0 && progress != nullptr) progress(0);
    }
    return 1;
}

namespace {

// Needs positive sizes in both buffers, since the steps divide by the destination's, and a Pixel
// as wide as the format. StretchCopyPixels ensures both.
template <typename Pixel>
void Stretch(const PixelBuffer& dst, const PixelBuffer& src, ProgressCallback progress) {
    // 16.16 steps in 64 bits: no overflow for any int size, and the last source index
    // (dst - 1) * step >> 16 stays below the source size.
    const std::uint64_t stepX = (std::uint64_t(src.width) << 16) / std::uint64_t(dst.width);
    const std::uint64_t stepY = (std::uint64_t(src.height) << 16) / std::uint64_t(dst.height);
    std::uint16_t counter = 0;
    // Starting at 0 and dropping the fraction takes the pixel at or before each position: 2 rows
    // stretched to 4 give a step of 32768 and source rows 0, 0, 1, 1.
    std::uint64_t sy = 0;
    for (int j = 0; j < dst.height; ++j, sy += stepY) {
        const auto* from =
            reinterpret_cast<const std::uint8_t*>(src.bits) + std::ptrdiff_t(sy >> 16) * src.pitch;
        auto* to = static_cast<std::uint8_t*>(dst.bits) + std::ptrdiff_t(j) * dst.pitch;
        std::uint64_t sx = 0;
        for (int k = 0; k < dst.width; ++k, sx += stepX) {
            std::memcpy(to + std::size_t(k) * sizeof(Pixel), from + (sx >> 16) * sizeof(Pixel),
                        sizeof(Pixel));
            // The counter starts at 0 and wraps to 0xFFFF at the first pixel, so progress is
            // called there and then again after each further 65536 pixels.
            counter = static_cast<std::uint16_t>(counter - 1);
            if (counter == 0xFFFF && progress != nullptr) progress(0);
        }
    }
}

} // namespace

int StretchCopyPixels(const PixelBuffer* dst, const PixelBuffer* src, D3DFORMAT format,
                      ProgressCallback progress) {
    if (!Usable(dst) || !Usable(src)) return 0;
    // A zero destination size would divide by zero in Stretch.
    if (dst->width <= 0 || dst->height <= 0 || src->width <= 0 || src->height <= 0) return 0;
    // The block copy takes whole rows with their padding, which is why the pitches must match too.
    // The pitch must be positive because it is turned into an unsigned byte count.
    if (dst->pitch == src->pitch && dst->width == src->width && dst->height == src->height &&
        dst->pitch > 0) {
        std::memmove(dst->bits, src->bits, std::size_t(dst->pitch) * std::size_t(dst->height));
        return 1;
    }
    // Only the pixel width matters, as pixels are moved without being converted; both buffers must
    // therefore share the format.
    switch (CopyBytes(format)) {
    case 4:
        Stretch<std::uint32_t>(*dst, *src, progress);
        break;
    case 2:
        Stretch<std::uint16_t>(*dst, *src, progress);
        break;
    default:
        break;
    }
    return 1;
}
