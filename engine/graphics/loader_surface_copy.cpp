// Writing the loader's 32-bit buffer into a locked surface, with ordered dithers for the
// 16-bit formats.

#include <cstdint>
#include <cstring>

#include "graphics/graphic_loader.h"

namespace {

constexpr std::uint8_t kMatrix5[4][4] = {{0, 4, 1, 5}, {6, 2, 7, 3}, {1, 5, 0, 4}, {7, 3, 6, 2}};
constexpr std::uint8_t kMatrix4[4][4] = {
    {0, 8, 2, 10}, {12, 4, 14, 6}, {2, 10, 0, 8}, {14, 6, 12, 4}};

constexpr unsigned kProgressTexels = 65536;

// A channel cut to 5 bits: the scale leaves room for the matrix (255 x 249 >> 8 = 248, plus
// at most 7).
inline int Dither5Value(int value, int x, int y) {
    return (value * 249 >> 8) + kMatrix5[y & 3][x & 3];
}

// A channel cut to 4 bits: 255 x 242 >> 8 = 241, plus at most 14.
inline int Dither4Value(int value, int x, int y) {
    return (value * 242 >> 8) + kMatrix4[y & 3][x & 3];
}

// The 6-bit green of R5G6B5 has steps of 4, so its dither spreads over 0 to 3 (half the
// 5-bit matrix) with the matching scale (255 x 253 >> 8 = 252, plus at most 3): black
// stays 0 and white 63 at every position.
inline int Dither6Value(int value, int x, int y) {
    return (value * 253 >> 8) + (kMatrix5[y & 3][x & 3] >> 1);
}

} // namespace

int CGraphicLoader::Dither5(int value, int x, int y) {
    return Dither5Value(value, x, y);
}

int CGraphicLoader::Dither4(int value, int x, int y) {
    return Dither4Value(value, x, y);
}

int CGraphicLoader::CopyToSurface(void* bits, int pitch, D3DFORMAT format,
                                  ProgressCallback progress) {
    int texelBytes = 0;
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        texelBytes = 4;
        break;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
        texelBytes = 2;
        break;
    default:
        return 0;
    }
    if (bits == nullptr) return 0;
    // The destination advances by whole texels.
    const std::size_t dstPitch = static_cast<std::size_t>(pitch < 0 ? 0 : pitch) /
                                 static_cast<std::size_t>(texelBytes) *
                                 static_cast<std::size_t>(texelBytes);
    unsigned counted = 0;
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* src = buffer_ + static_cast<std::size_t>(y) * pitch_;
        auto* row = static_cast<std::uint8_t*>(bits) + static_cast<std::size_t>(y) * dstPitch;
        if (texelBytes == 4) {
            std::memcpy(row, src, static_cast<std::size_t>(width_) * 4);
        } else {
            auto* dst = reinterpret_cast<std::uint16_t*>(row);
            for (int x = 0; x < width_; ++x) {
                const int b = src[4 * x];
                const int g = src[4 * x + 1];
                const int r = src[4 * x + 2];
                const int a = src[4 * x + 3];
                std::uint32_t texel = 0;
                if (format == D3DFMT_R5G6B5) {
                    texel = (Dither5Value(r, x, y) >> 3) << 11 | (Dither6Value(g, x, y) >> 2) << 5 |
                            (Dither5Value(b, x, y) >> 3);
                } else if (format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5) {
                    texel = (a >> 7) << 15 | (Dither5Value(r, x, y) >> 3) << 10 |
                            (Dither5Value(g, x, y) >> 3) << 5 | (Dither5Value(b, x, y) >> 3);
                } else {
                    texel = (Dither4Value(a, x, y) >> 4) << 12 | (Dither4Value(r, x, y) >> 4) << 8 |
                            (Dither4Value(g, x, y) & 0xF0) | (Dither4Value(b, x, y) >> 4);
                }
                dst[x] = static_cast<std::uint16_t>(texel);
            }
        }
        if (progress != nullptr) {
            // Once every 65536 texels.
            counted += static_cast<unsigned>(width_);
            while (counted >= kProgressTexels) {
                counted -= kProgressTexels;
                progress(0);
            }
        }
    }
    return 1;
}
