// The back buffer as a 24-bit BMP file.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/app_settings.h"
#include "graphics/device.h"
#include "graphics/graphics_helpers.h"

namespace {

constexpr std::uint32_t kHeadersBytes = 54;

void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

// Blue, green, red of one back-buffer pixel.
void PutPixel(std::uint8_t* out, const std::uint8_t* in, D3DFORMAT format) {
    std::uint32_t b = 0, g = 0, r = 0;
    if (format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5) {
        std::uint16_t p;
        std::memcpy(&p, in, 2);
        b = (p & 0x1Fu) * 255 / 31;
        if (format == D3DFMT_R5G6B5) {
            g = ((p >> 5) & 0x3Fu) * 255 / 63;
            r = (p >> 11) * 255u / 31;
        } else {
            g = ((p >> 5) & 0x1Fu) * 255 / 31;
            r = ((p >> 10) & 0x1Fu) * 255 / 31;
        }
    } else {
        b = in[0];
        g = in[1];
        r = in[2];
    }
    out[0] = std::uint8_t(b);
    out[1] = std::uint8_t(g);
    out[2] = std::uint8_t(r);
}

int PixelBytes(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
        return 2;
    default:
        return 0;
    }
}

bool WriteBmp(std::FILE* file, const std::uint8_t* bits, int pitch, int width, int height,
              D3DFORMAT format) {
    const std::uint32_t rowBytes = (std::uint32_t(width) * 3 + 3) & ~3u;
    std::array<std::uint8_t, kHeadersBytes> headers{};
    headers[0] = 'B';
    headers[1] = 'M';
    Put32(&headers[2], kHeadersBytes + rowBytes * std::uint32_t(height));
    Put32(&headers[10], kHeadersBytes);
    Put32(&headers[14], 40);
    Put32(&headers[18], std::uint32_t(width));
    Put32(&headers[22], std::uint32_t(height));
    Put16(&headers[26], 1);
    Put16(&headers[28], 24);
    if (std::fwrite(headers.data(), 1, headers.size(), file) != headers.size()) return false;
    const int bytes = PixelBytes(format);
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* in = bits + std::ptrdiff_t(y) * pitch;
        for (int x = 0; x < width; ++x)
            PutPixel(&row[std::size_t(x) * 3], in + x * bytes, format);
        if (std::fwrite(row.data(), 1, row.size(), file) != row.size()) return false;
    }
    return true;
}

} // namespace

int SaveScreenShot(const char* fileName) {
    int width = 0, height = 0;
    GetScreenSize(&width, &height);
    // Never read beyond the back buffer, whatever the screen size says.
    width = std::min(width, GetBackBufferWidth());
    height = std::min(height, GetBackBufferHeight());
    const D3DFORMAT format = GetBackBufferFormat();
    if (fileName == nullptr || width <= 0 || height <= 0 || PixelBytes(format) == 0) return 0;

    void* bits = nullptr;
    int pitch = 0;
    if (LockBackBuffer(&bits, &pitch) == 0) return 0;
    // Someone else holds the lock (LockBackBuffer then writes no bits): leave it to them.
    if (bits == nullptr) return 0;
    int written = 0;
    if (std::FILE* file = crt_fopen(fileName, "wb")) {
        const bool rows =
            WriteBmp(file, static_cast<const std::uint8_t*>(bits), pitch, width, height, format);
        const bool closed = std::fclose(file) == 0;
        written = rows && closed ? 1 : 0;
    }
    UnlockBackBuffer();
    return written;
}
