// Clearing by rows: the first row of a rectangle is filled with its pixel pattern, the
// others are copies of it.

#include "target_clear.h"

#include <algorithm>
#include <cstring>

#include "formats.h"

namespace d3d8_internal {
namespace {

// Fills `count` pixels of `bytes` bytes each at `out` with `pixel`.
void FillPixels(std::uint8_t* out, std::size_t count, const std::uint8_t* pixel, UINT bytes) {
    // The wide fills need an aligned start; a misaligned one breaks out of the switch to the
    // byte-copy loop below, which also serves other sizes such as 3 bytes.
    switch (bytes) {
    case 4: {
        std::uint32_t v;
        std::memcpy(&v, pixel, 4);
        auto* p = reinterpret_cast<std::uint32_t*>(out);
        if (reinterpret_cast<std::uintptr_t>(out) % alignof(std::uint32_t) == 0) {
            std::fill_n(p, count, v);
            return;
        }
        break;
    }
    case 2: {
        std::uint16_t v;
        std::memcpy(&v, pixel, 2);
        if (reinterpret_cast<std::uintptr_t>(out) % alignof(std::uint16_t) == 0) {
            std::fill_n(reinterpret_cast<std::uint16_t*>(out), count, v);
            return;
        }
        break;
    }
    default:
        break;
    }
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(out + i * bytes, pixel, bytes);
}

// Fills rows [y0, y1) of the rectangle's columns [x0, x1) of `surface` with `pixel`.
void FillRows(Surface& surface, const std::uint8_t* pixel, UINT bytes, LONG x0, LONG x1, LONG y0,
              LONG y1) {
    // An empty range must stop here: rows 0 to 100 against a band of 128 to 256 arrive as y0 = 128
    // and y1 = 100, and a negative width would turn into a huge size_t.
    if (x0 >= x1 || y0 >= y1) return;
    const std::size_t rowBytes = std::size_t(x1 - x0) * bytes;
    std::uint8_t* first =
        surface.Bits() + std::size_t(y0) * surface.Pitch() + std::size_t(x0) * bytes;
    FillPixels(first, std::size_t(x1 - x0), pixel, bytes);
    // Rows are found by pitch while only rowBytes are copied, so bytes outside the columns stay as
    // they are.
    for (LONG y = y0 + 1; y < y1; ++y)
        std::memcpy(first + std::size_t(y - y0) * surface.Pitch(), first, rowBytes);
}

} // namespace

// Writes only rows in [rowBegin, rowEnd), so one job can be split into calls with disjoint row
// ranges. The target's columns are used as given and must already fit it; the depth surface is
// clipped to its own size below.
void RunClear(const ClearJob& job, int rowBegin, int rowEnd) {
    Surface* target = job.target;
    Surface* depth = job.depth;
    std::uint8_t encoded[4] = {};
    // Stays 0 when no colour is to be written, which switches off the target fill in the loop.
    UINT bpp = 0;
    if ((job.flags & D3DCLEAR_TARGET) && target != nullptr) {
        bpp = BytesPerPixel(target->Format());
        EncodePixel(target->Format(), encoded, job.colour);
    }
    const DepthLayout layout = depth != nullptr ? DepthLayoutOf(depth->Format()) : DepthLayout{};
    // Done in double because a float can't hold a 24-bit maximum plus a half: z = 1 with 24 bits
    // gives 16777215.5, cut to 16777215, and z = 0.5 with 16 bits gives 32768.
    const double maxDepth = double((std::uint64_t(1) << layout.bits) - 1);
    const std::uint64_t depthValue =
        std::uint64_t(std::clamp(double(job.z), 0.0, 1.0) * maxDepth + 0.5) << layout.shift;
    // The bits below the depth value hold the stencil: a shift of 8 gives 0xFF, a shift of 0 gives
    // no stencil bits at all.
    const std::uint64_t stencilMask = (std::uint64_t(1) << layout.shift) - 1;
    const bool clearDepth = (job.flags & D3DCLEAR_ZBUFFER) != 0;
    const bool clearStencil = (job.flags & D3DCLEAR_STENCIL) != 0;
    // Depth and stencil together, or depth of a format without stencil, are one value.
    const bool wholeDepthWord = clearDepth && (clearStencil || layout.shift == 0);
    for (const D3DRECT& rect : job.rects) {
        const LONG y0 = std::max<LONG>(rect.y1, rowBegin);
        const LONG y1 = std::min<LONG>(rect.y2, rowEnd);
        if (bpp != 0) FillRows(*target, encoded, bpp, rect.x1, rect.x2, y0, y1);
        if (depth == nullptr || !(clearDepth || clearStencil)) continue;
        const LONG x2 = std::min<LONG>(rect.x2, LONG(depth->Width()));
        const LONG dy1 = std::min<LONG>(y1, LONG(depth->Height()));
        if (wholeDepthWord) {
            const std::uint32_t value =
                std::uint32_t(depthValue | (clearStencil ? (job.stencil & stencilMask) : 0));
            std::uint8_t word[4];
            std::memcpy(word, &value, 4); // little-endian: the low bytes first
            FillRows(*depth, word, layout.bytes, rect.x1, x2, y0, dy1);
            continue;
        }
        // One part of each word: read, change, write.
        for (LONG y = y0; y < dy1; ++y) {
            std::uint8_t* row = depth->Bits() + std::size_t(y) * depth->Pitch();
            for (LONG x = rect.x1; x < x2; ++x) {
                std::uint8_t* p = row + std::size_t(x) * layout.bytes;
                std::uint32_t v = 0;
                std::memcpy(&v, p, layout.bytes);
                std::uint64_t value = v;
                // Exactly one of these two changes is made here, since clearing both parts takes
                // the whole-word path. With a shift of 8, stencil 0xAB turns 0x12345678 into
                // 0x123456AB.
                if (clearDepth) value = (value & stencilMask) | depthValue;
                if (clearStencil) value = (value & ~stencilMask) | (job.stencil & stencilMask);
                v = std::uint32_t(value);
                std::memcpy(p, &v, layout.bytes);
            }
        }
    }
}

} // namespace d3d8_internal
