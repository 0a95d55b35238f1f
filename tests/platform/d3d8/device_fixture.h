// A Direct3D 8 device on the default adapter profile, with helpers to draw and read pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "d3d8/d3d8.h"
#include "d3d8/d3d8_testing.h"

namespace d3d8_test {

// Pre-transformed vertex with diffuse and one texture set (FVF 0x144).
struct TexturedVertex {
    // The members must stay in the order the vertex format prescribes: position with rhw, then
    // diffuse, then the texture pair. With no padding a vertex takes 28 bytes, and draws pass that
    // size as the stride.
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v;
};
inline constexpr DWORD kTexturedFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The fields not set here stay zero, so no automatic depth buffer is made although a depth format
// is given. The back buffer has to be lockable because Pixel locks it to read the picture.
inline D3DPRESENT_PARAMETERS WindowedParameters(UINT width, UINT height) {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = width;
    p.BackBufferHeight = height;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_COPY;
    p.Windowed = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D16;
    p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    return p;
}

// Owns one Direct3D object and one device per test. A test that needs another profile or other
// parameters calls Create again, which replaces both.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Create(d3d8_internal::DefaultAdapterProfile(), WindowedParameters(16, 16));
    }
    void TearDown() override { Destroy(); }

    void Create(const d3d8_internal::AdapterProfile& profile, D3DPRESENT_PARAMETERS parameters,
                const d3d8_testing::AdapterFaults& faults = {}) {
        // The old device goes first, and the profile is set before Direct3DCreate8 so that the new
        // object starts out with it.
        Destroy();
        d3d8_testing::SetAdapterProfile(profile, faults);
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        // Kept as a member so that a test can pass the same parameters to Reset later.
        params = parameters;
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                    &params, &device),
                  D3D_OK);
    }
    void Destroy() {
        // The device holds a reference to the Direct3D object, so it is released first. Clearing
        // the pointers lets this run again, or after a Create that failed halfway, without a
        // second release.
        if (device != nullptr) device->Release();
        if (d3d != nullptr) d3d->Release();
        device = nullptr;
        d3d = nullptr;
        d3d8_testing::ResetAdapterProfile();
    }

    // A texture of `width` x `height` in `format` holding the given raw pixels (row-major).
    template <typename Pixel>
    IDirect3DTexture8* MakeTexture(UINT width, UINT height, D3DFORMAT format,
                                   const std::vector<Pixel>& pixels,
                                   D3DPOOL pool = D3DPOOL_MANAGED) {
        // The caller gets the only reference and must release it. The pool must allow locking: a
        // plain D3DPOOL_DEFAULT texture refuses LockRect. `pixels` must hold width * height
        // entries.
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(width, height, 1, 0, format, pool, &texture), D3D_OK);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Rows are copied one at a time because Pitch may be larger than the bytes of a row.
        for (UINT y = 0; y < height; ++y) {
            std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch,
                        pixels.data() + y * width, width * sizeof(Pixel));
        }
        EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
        return texture;
    }

    // An axis-aligned quad [x0, x1) x [y0, y1) in pixels with uv 0..1, as two triangles.
    void DrawQuad(float x0, float y0, float x1, float y1, float z, D3DCOLOR colour, float u0 = 0,
                  float v0 = 0, float u1 = 1, float v1 = 1) {
        // Strip order: top left, top right, bottom left, bottom right. The two triangles share the
        // middle two vertices.
        const TexturedVertex quad[4] = {{x0, y0, z, 1, colour, u0, v0},
                                        {x1, y0, z, 1, colour, u1, v0},
                                        {x0, y1, z, 1, colour, u0, v1},
                                        {x1, y1, z, 1, colour, u1, v1}};
        ASSERT_EQ(device->SetVertexShader(kTexturedFvf), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TexturedVertex)),
                  D3D_OK);
    }

    // The render target's pixel as 0xAARRGGBB (X8R8G8B8 back buffer: alpha reads 0xFF).
    D3DCOLOR Pixel(int x, int y) {
        // GetRenderTarget adds a reference. Without the Release below, a later Reset would fail on
        // a back buffer that still counts as held.
        IDirect3DSurface8* target = nullptr;
        EXPECT_EQ(device->GetRenderTarget(&target), D3D_OK);
        D3DSURFACE_DESC desc;
        target->GetDesc(&desc);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(target->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const auto* row = static_cast<const std::uint8_t*>(locked.pBits) + y * locked.Pitch;
        D3DCOLOR value = 0;
        if (desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8) {
            std::memcpy(&value, row + x * 4, 4);
            // The top byte of an X8 format carries no meaning, so it is forced to 0xFF and tests
            // can compare whole values.
            if (desc.Format == D3DFMT_X8R8G8B8) value |= 0xFF000000u;
        } else {
            std::uint16_t raw;
            std::memcpy(&raw, row + x * 2, 2);
            value = raw; // 16-bit targets: the raw value
        }
        target->UnlockRect();
        target->Release();
        return value;
    }

    // Touches the colour target only, so the depth value has no effect. Tests that clear depth or
    // stencil call the device directly.
    void Clear(D3DCOLOR colour) {
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0), D3D_OK);
    }

    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    D3DPRESENT_PARAMETERS params{};
};

} // namespace d3d8_test
