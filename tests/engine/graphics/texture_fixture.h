// What the texture tests share: the device layer started in a small window with the texture
// and effect modules, the drawn vertices read back from the call recorder, and pixels of the
// back buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/graphics/device_fixture.h"
#include "frame/app_settings.h"
#include "frame/math_table.h"
#include "graphics/device.h"
#include "graphics/effect_blend.h"
#include "graphics/texture.h"
#include "support/golden_picture.h"

namespace texture_test {

// The angle tables and the device layer in a window of width x height (X8R8G8B8 back
// buffer), with the texture, surface and effect modules started.
struct Started {
    graphics_test::DeviceFixture fixture; // first: the program folder and log
    explicit Started(int width = 64, int height = 64) {
        InitializeMathTable(); // the rotations read the sine table
        SetWindowMode(1);
        SetScreenSize(width, height);
        EXPECT_EQ(InitializeDirectXGraphics(), 1);
        EXPECT_EQ(InitializeTexture(), 1);
        EXPECT_EQ(InitializeSurface(), 1);
        EXPECT_EQ(InitializeEffect(), 1);
    }
    ~Started() {
        DestroyEffect();
        DestroySurface();
        DestroyTexture();
    }
};

// A valid texture of any format the device takes: the backup and (`video`) the video
// texture, as the creators make them, without a creator's format choice.
class FormatTexture : public CTexture {
public:
    FormatTexture(D3DFORMAT format, int width, int height, bool video = false) {
        width_ = requestWidth_ = width;
        height_ = requestHeight_ = height;
        format_ = format;
        invWidth_ = 1.0f / float(width);
        invHeight_ = 1.0f / float(height);
        valid_ = CreateBackup();
        if (video && FAILED(GetDevice()->CreateTexture(UINT(width), UINT(height), 1, 0, format,
                                                       D3DPOOL_DEFAULT, &texture_))) {
            valid_ = 0;
        }
    }
};

// The vertex of the texture draws (format 0x144).
struct DrawnVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(DrawnVertex) == 28);

// The vertices of every recorded DrawPrimitiveUP with stride `stride`, in order.
template <typename Vertex>
std::vector<std::vector<Vertex>> DrawnVertices(const d3d8_testing::CallRecorder& recorder) {
    std::vector<std::vector<Vertex>> draws;
    for (const d3d8_testing::RecordedCall& call : recorder.CallsNamed("DrawPrimitiveUP")) {
        if (call.args.size() < 4 || call.args[3] != sizeof(Vertex)) continue;
        std::vector<Vertex> vertices(call.data.size() / sizeof(Vertex));
        std::memcpy(vertices.data(), call.data.data(), vertices.size() * sizeof(Vertex));
        draws.push_back(vertices);
    }
    return draws;
}

// The back buffer's pixel (X8R8G8B8) as 0x00RRGGBB.
inline std::uint32_t BackBufferPixel(int x, int y) {
    void* bits = nullptr;
    int pitch = 0;
    std::uint32_t pixel = 0xDEADBEEF;
    if (LockBackBuffer(&bits, &pitch) == 1 && bits != nullptr) {
        std::memcpy(&pixel, static_cast<std::uint8_t*>(bits) + y * pitch + x * 4, 4);
        UnlockBackBuffer();
    }
    return pixel & 0x00FFFFFF;
}

// The back buffer (X8R8G8B8) as a picture.
inline test_support::RgbPicture BackBufferPicture() {
    const int width = GetBackBufferWidth(), height = GetBackBufferHeight();
    test_support::RgbPicture picture(width, height);
    void* bits = nullptr;
    int pitch = 0;
    if (LockBackBuffer(&bits, &pitch) != 1 || bits == nullptr) return picture;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, static_cast<std::uint8_t*>(bits) + y * pitch + x * 4, 4);
            picture.Set(x, y, pixel);
        }
    }
    UnlockBackBuffer();
    return picture;
}

// The texels of the texture's backup, row by row, as 32-bit values (16-bit formats widened).
inline std::vector<std::uint32_t> BackupTexels(CTexture* texture) {
    std::vector<std::uint32_t> texels;
    void* bits = nullptr;
    int pitch = 0;
    if (texture->Lock(&bits, &pitch) == 0) return texels;
    const int bytes =
        texture->GetFormat() == D3DFMT_A8R8G8B8 || texture->GetFormat() == D3DFMT_X8R8G8B8 ? 4 : 2;
    for (int y = 0; y < texture->GetHeight(); ++y) {
        for (int x = 0; x < texture->GetWidth(); ++x) {
            std::uint32_t texel = 0;
            std::memcpy(&texel, static_cast<std::uint8_t*>(bits) + y * pitch + x * bytes,
                        std::size_t(bytes));
            texels.push_back(texel);
        }
    }
    texture->Unlock();
    return texels;
}

// Writes the texels (row by row, 32-bit values cut to the format's width) into the backup
// and uploads them.
inline void SetTexels(CTexture* texture, const std::vector<std::uint32_t>& texels) {
    void* bits = nullptr;
    int pitch = 0;
    ASSERT_EQ(texture->Lock(&bits, &pitch), 1);
    const int bytes =
        texture->GetFormat() == D3DFMT_A8R8G8B8 || texture->GetFormat() == D3DFMT_X8R8G8B8 ? 4 : 2;
    for (int y = 0; y < texture->GetHeight(); ++y) {
        for (int x = 0; x < texture->GetWidth(); ++x) {
            const std::uint32_t texel = texels[std::size_t(y) * texture->GetWidth() + x];
            std::memcpy(static_cast<std::uint8_t*>(bits) + y * pitch + x * bytes, &texel,
                        std::size_t(bytes));
        }
    }
    texture->Unlock();
    texture->Update();
}

} // namespace texture_test
