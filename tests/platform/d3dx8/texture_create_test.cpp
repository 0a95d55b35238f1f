// D3DXCreateTexture: the request fitted to the device's caps, one level.

#include <gtest/gtest.h>

#include "d3dx8/d3dx8.h"
#include "platform/d3d8/device_fixture.h"

namespace {

using d3d8_test::DeviceTest;
using d3d8_test::WindowedParameters;

// Checks the size D3DXCreateTexture settles on when the device's caps don't allow the requested
// one. The rows of the first test go through Made, which builds a device with the row's caps and
// limits of 1024 x 512, creates a managed texture and returns the size read back from level 0. The
// second test covers null arguments and a refused format, then a render target that must succeed.
class TextureCreateTest : public DeviceTest {
protected:
    // The size made for a request on a device with these texture caps; 0 x 0 on failure.
    std::pair<UINT, UINT> Made(DWORD textureCaps, UINT width, UINT height, UINT levels = 1) {
        d3d8_internal::AdapterProfile profile = d3d8_internal::DefaultAdapterProfile();
        // The flags are added to the default profile's own, so a row with caps 0 changes nothing
        // but the two size limits.
        profile.caps.TextureCaps |= textureCaps;
        profile.caps.MaxTextureWidth = 1024;
        profile.caps.MaxTextureHeight = 512;
        Create(profile, WindowedParameters(16, 16));
        IDirect3DTexture8* texture = nullptr;
        if (FAILED(D3DXCreateTexture(device, width, height, levels, 0, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, &texture))) {
            // A failed call must leave the pointer null, so there is nothing to release on this
            // path.
            EXPECT_EQ(texture, nullptr);
            return {0, 0};
        }
        EXPECT_EQ(texture->GetLevelCount(), 1u);
        D3DSURFACE_DESC desc{};
        EXPECT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        texture->Release();
        return {desc.Width, desc.Height};
    }
};

TEST_F(TextureCreateTest, FitsTheRequestToTheCaps) {
    struct Case {
        const char* name;
        DWORD caps;
        UINT width, height, levels;
        std::pair<UINT, UINT> made;
    };
    // 1900 x 3 first rounds up to 2048 x 4, then the width is cut to 1024. The square of 800 has
    // to fit the smaller limit, 512, on both sides.
    const Case cases[] = {
        {"any size", 0, 48, 20, 1, {48, 20}},
        {"powers of two", D3DPTEXTURECAPS_POW2, 48, 20, 1, {64, 32}},
        {"cut to the largest size", 0, 5000, 600, 1, {1024, 512}},
        {"powers of two, then cut to the largest size",
         D3DPTEXTURECAPS_POW2,
         1900,
         3,
         1,
         {1024, 4}},
        {"square", D3DPTEXTURECAPS_SQUAREONLY, 40, 20, 1, {40, 40}},
        {"square within the smaller largest side",
         D3DPTEXTURECAPS_SQUAREONLY,
         800,
         20,
         1,
         {512, 512}},
        {"every level is one level", 0, 8, 8, 0, {8, 8}},
        {"more levels", 0, 8, 8, 2, {0, 0}},
        {"no width", 0, 0, 8, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Made(c.caps, c.width, c.height, c.levels), c.made) << c.name;
    }
}

TEST_F(TextureCreateTest, NullArgumentsAndDeviceRefusalsFail) {
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(D3DXCreateTexture(nullptr, 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTexture(device, 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTexture(device, 8, 8, 1, 0, D3DFMT_P8, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    // None of the refusals above may have written a texture.
    EXPECT_EQ(texture, nullptr);
    ASSERT_EQ(D3DXCreateTexture(device, 8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                D3DPOOL_DEFAULT, &texture),
              D3D_OK);
    texture->Release();
}

} // namespace
