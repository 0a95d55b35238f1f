// The image file readers behind D3DXGetImageInfoFromFileA and D3DXLoadSurfaceFromFileA.
// Each reads a whole file held in memory; image files are outside input, so every size is
// checked before it is used, a damaged file ends in `false`, never in a crash, and no
// reader allocates for pixels its file cannot hold: raw pixels are checked against the
// file first, packed ones are stored row by row as their data arrives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "d3dx8/d3dx8.h"

namespace d3dx8_internal {

struct DecodedImage {
    UINT width = 0;
    UINT height = 0;
    D3DFORMAT fileFormat = D3DFMT_UNKNOWN; // as D3DXIMAGE_INFO::Format
    D3DXIMAGE_FILEFORMAT fileKind = D3DXIFF_BMP;
    // 0xAARRGGBB, top row first; empty for info only. A row holds the pixels as far as its
    // data reached: what a row lacks (or a row that is missing) is transparent black, as the
    // pixels a packed file skips are.
    std::vector<std::vector<std::uint32_t>> rows;

    std::uint32_t Pixel(std::size_t x, std::size_t y) const {
        return y < rows.size() && x < rows[y].size() ? rows[y][x] : 0;
    }
};

// Whether a picture of width x height may be decoded (not empty, within the limits).
bool ImageSizeAllowed(std::uint64_t width, std::uint64_t height);

// With `infoOnly` the readers fill the size and formats and leave the pixels empty.
bool DecodePng(const std::uint8_t* data, std::size_t size, bool infoOnly, DecodedImage* out);
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, bool infoOnly, DecodedImage* out);
bool DecodeBmp(const std::uint8_t* data, std::size_t size, bool infoOnly, DecodedImage* out);
bool DecodeTga(const std::uint8_t* data, std::size_t size, bool infoOnly, DecodedImage* out);

// Chooses the reader by the file's signature: PNG, JPEG (FF D8), BMP ("BM"), else TGA, which
// has none.
bool DecodeImage(const std::uint8_t* data, std::size_t size, bool infoOnly, DecodedImage* out);

} // namespace d3dx8_internal

namespace d3dx8_internal {

// Little-endian fields of file headers; the caller has checked that the bytes exist.
inline std::uint32_t ReadU16(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
inline std::uint32_t ReadU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
// Whether `count` bytes from `offset` lie inside a buffer of `size` bytes.
inline bool HasBytes(std::size_t size, std::uint64_t offset, std::uint64_t count) {
    return offset <= size && count <= size - offset;
}
inline std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}
// A 5-bit channel widened to 8 bits by repeating its top bits.
inline std::uint32_t Widen5(std::uint32_t v) {
    return v << 3 | v >> 2;
}

} // namespace d3dx8_internal
