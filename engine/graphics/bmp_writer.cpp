/*
 * Turns rows of 16-bit or 32-bit Direct3D pixels into a 24-bit BMP on an open file. WriteBmp24
 * takes the pixel size from BmpSourceBytes, writes the headers, then has PutPixel convert one row
 * at a time into a buffer it reuses. No state outlives a call, and the file is left open for the
 * caller.
 */
#include "graphics/bmp_writer.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kHeadersBytes = 54;
constexpr std::uint32_t kInfoHeaderBytes = 40;

// Little-endian fields, written byte by byte: the file header is 14 bytes, which no
// struct layout gives.
void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

// Blue, green, red of one pixel.
void PutPixel(std::uint8_t* out, const std::uint8_t* in, D3DFORMAT format) {
    std::uint32_t b = 0, g = 0, r = 0;
    if (BmpSourceBytes(format) == 4) {
        b = in[0];
        g = in[1];
        r = in[2];
    } else {
        // Copied out with memcpy because `in` need not be aligned for a 16-bit read.
        std::uint16_t p;
        std::memcpy(&p, in, 2);
        switch (format) {
        case D3DFMT_R5G6B5:
            // The division drops the fraction: a 5-bit 16 gives 4080 / 31 = 131, while 0 and 31
            // give exactly 0 and 255.
            b = (p & 0x1Fu) * 255 / 31;
            g = ((p >> 5) & 0x3Fu) * 255 / 63;
            r = (p >> 11) * 255u / 31;
            break;
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
            b = (p & 0x1Fu) * 255 / 31;
            g = ((p >> 5) & 0x1Fu) * 255 / 31;
            r = ((p >> 10) & 0x1Fu) * 255 / 31;
            break;
        default: // A4R4G4B4, X4R4G4B4
            b = (p & 0xFu) * 255 / 15;
            g = ((p >> 4) & 0xFu) * 255 / 15;
            r = ((p >> 8) & 0xFu) * 255 / 15;
            break;
        }
    }
    out[0] = std::uint8_t(b);
    out[1] = std::uint8_t(g);
    out[2] = std::uint8_t(r);
}

} // namespace

// WriteBmp24 takes 0 as a refusal, and PutPixel's default case reads any other 2-byte format as
// 4-bit fields, so a new 2-byte format needs its own case there.
int BmpSourceBytes(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
        return 2;
    default:
        return 0;
    }
}

bool WriteBmp24(std::FILE* file, const std::uint8_t* bits, int pitch, int width, int height,
                D3DFORMAT format) {
    const int bytes = BmpSourceBytes(format);
    if (file == nullptr || bits == nullptr || bytes == 0 || width < 0 || height < 0) return false;
    // Rounds up to a multiple of 4: width 5 gives (15 + 3) & ~3 = 16, one byte of padding.
    const std::uint32_t rowBytes = (std::uint32_t(width) * 3 + 3) & ~3u;
    std::array<std::uint8_t, kHeadersBytes> headers{};
    headers[0] = 'B';
    headers[1] = 'M';
    Put32(&headers[2], kHeadersBytes + rowBytes * std::uint32_t(height));
    Put32(&headers[10], kHeadersBytes);
    Put32(&headers[14], kInfoHeaderBytes);
    Put32(&headers[18], std::uint32_t(width));
    // A positive height marks the rows as bottom-up, so it must agree with the loop below, which
    // starts at the last row.
    Put32(&headers[22], std::uint32_t(height));
    Put16(&headers[26], 1);
    Put16(&headers[28], 24);
    if (std::fwrite(headers.data(), 1, headers.size(), file) != headers.size()) return false;
    // Zeroed once: PutPixel touches only the first width * 3 bytes, so the padding stays 0 in
    // every row.
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* in = bits + std::ptrdiff_t(y) * pitch;
        for (int x = 0; x < width; ++x)
            PutPixel(&row[std::size_t(x) * 3], in + std::ptrdiff_t(x) * bytes, format);
        if (std::fwrite(row.data(), 1, row.size(), file) != row.size()) return false;
    }
    return true;
}
