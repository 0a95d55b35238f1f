// What our plug-ins share: the size limits and the two local-memory handles a picture is
// handed back in (a BITMAPINFOHEADER without palette, and the rows).
#pragma once

#include <cstring>

#include "susie/susie.h"

namespace susie_plugin {

inline constexpr unsigned kMaxSide = 16384;
inline constexpr unsigned long long kMaxTexels = 32ull * 1024 * 1024;

inline bool SizeFits(unsigned width, unsigned height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           static_cast<unsigned long long>(width) * height <= kMaxTexels;
}

// A picture being handed back: the rows go bottom-up, `rowBytes` apart, from `rows`.
struct DibOutput {
    HLOCAL info = nullptr;
    HLOCAL bits = nullptr;
    BYTE* rows = nullptr;
    DWORD rowBytes = 0;

    // Both handles for width x height at `bitCount` (24 or 32): true, or false with none.
    bool Allocate(unsigned width, unsigned height, int bitCount) {
        rowBytes = DibRowBytes(static_cast<LONG>(width), bitCount);
        info = LocalAlloc(LHND, sizeof(BITMAPINFOHEADER));
        bits = LocalAlloc(LHND, static_cast<SIZE_T>(rowBytes) * height);
        auto* header = static_cast<BITMAPINFOHEADER*>(info != nullptr ? LocalLock(info) : nullptr);
        rows = static_cast<BYTE*>(bits != nullptr ? LocalLock(bits) : nullptr);
        if (header == nullptr || rows == nullptr) {
            Discard();
            return false;
        }
        std::memset(header, 0, sizeof(*header));
        header->biSize = sizeof(BITMAPINFOHEADER);
        header->biWidth = static_cast<LONG>(width);
        header->biHeight = static_cast<LONG>(height);
        header->biPlanes = 1;
        header->biBitCount = static_cast<WORD>(bitCount);
        header->biCompression = BI_RGB;
        header->biSizeImage = rowBytes * height;
        LocalUnlock(info);
        return true;
    }

    // Unlocks the rows and gives both handles to the caller.
    void HandOver(HLOCAL* infoOut, HLOCAL* bitsOut) {
        LocalUnlock(bits);
        *infoOut = info;
        *bitsOut = bits;
        info = bits = nullptr;
        rows = nullptr;
    }

    void Discard() {
        if (info != nullptr) LocalFree(info);
        if (bits != nullptr) LocalFree(bits);
        info = bits = nullptr;
        rows = nullptr;
    }
};

// Checks of the GetPicture call itself; SPI_SUCCESS when it can go on.
inline int CheckCall(LPCSTR buffer, LONG_PTR length, UINT flags, HLOCAL* info, HLOCAL* bits) {
    if ((flags & SPI_INPUT_MASK) != SPI_INPUT_MEMORY) return SPI_NO_FUNCTION;
    if (buffer == nullptr || length <= 0 || info == nullptr || bits == nullptr) {
        return SPI_OTHER_ERROR;
    }
    *info = nullptr;
    *bits = nullptr;
    return SPI_SUCCESS;
}

// The progress callback (when given) at `done` of `total`: false when it asks to stop.
inline bool GoOn(SusieProgress progress, int done, int total, LONG_PTR data) {
    return progress == nullptr || progress(done, total, data) == 0;
}

} // namespace susie_plugin
