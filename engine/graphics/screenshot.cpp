// The back buffer as a 24-bit BMP file.

#include "graphics/screenshot.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "frame/app_settings.h"
#include "graphics/bmp_writer.h"
#include "graphics/device.h"

namespace {

// The back-buffer formats a screenshot converts.
bool ScreenFormat(D3DFORMAT format) {
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 ||
           format == D3DFMT_X1R5G5B5;
}

} // namespace

int SaveScreenShot(const char* fileName) {
    int width = 0, height = 0;
    GetScreenSize(&width, &height);
    // Never read beyond the back buffer, whatever the screen size says.
    width = std::min(width, GetBackBufferWidth());
    height = std::min(height, GetBackBufferHeight());
    const D3DFORMAT format = GetBackBufferFormat();
    if (fileName == nullptr || width <= 0 || height <= 0 || !ScreenFormat(format)) return 0;

    void* bits = nullptr;
    int pitch = 0;
    if (LockBackBuffer(&bits, &pitch) == 0) return 0;
    // Someone else holds the lock (LockBackBuffer then writes no bits): leave it to them.
    if (bits == nullptr) return 0;
    int written = 0;
    if (std::FILE* file = crt_fopen(fileName, "wb")) {
        const bool rows =
            WriteBmp24(file, static_cast<const std::uint8_t*>(bits), pitch, width, height, format);
        const bool closed = std::fclose(file) == 0;
        written = rows && closed ? 1 : 0;
    }
    UnlockBackBuffer();
    return written;
}
