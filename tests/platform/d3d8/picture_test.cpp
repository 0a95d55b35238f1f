// Small reference scenes rendered headless and compared exactly with the golden PNGs in
// tests/golden/. Each test also writes its picture into the build folder (tests/pictures/),
// so a person can look at it. After a deliberate change of the device's output, look at the
// new pictures and then rewrite the goldens:
//   VELKAN_UPDATE_GOLDEN=1 build/<folder>/tests/test_platform_d3d8_picture

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "d3d8/d3d8.h"
#include "d3d8/d3d8_testing.h"
#include "device_fixture.h"

namespace d3d8_test {
namespace {

constexpr UINT kWidth = 128;
constexpr UINT kHeight = 96;

// Pre-transformed vertex with a diffuse colour only (FVF 0x44).
struct ColourVertex {
    float x, y, z, rhw;
    D3DCOLOR diffuse;
};
constexpr DWORD kColourFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// An RGB picture, 3 bytes a pixel, rows top first.
struct Picture {
    UINT width = 0;
    UINT height = 0;
    std::vector<std::uint8_t> rgb;
};

bool WritePng(const std::filesystem::path& path, const Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(),
                                   static_cast<png_int_32>(picture.width * 3), nullptr) != 0;
}

bool ReadPng(const std::filesystem::path& path, Picture* picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
    image.format = PNG_FORMAT_RGB;
    picture->width = image.width;
    picture->height = image.height;
    picture->rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// Texel values in each texture format, from 0xAARRGGBB by truncation.
std::uint32_t Encode(D3DFORMAT format, D3DCOLOR c) {
    const std::uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    switch (format) {
    case D3DFMT_A8R8G8B8:
        return c;
    case D3DFMT_X8R8G8B8:
        return c & 0x00FFFFFF;
    case D3DFMT_R5G6B5:
        return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case D3DFMT_X1R5G5B5:
        return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case D3DFMT_A1R5G5B5:
        return (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case D3DFMT_A4R4G4B4:
        return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
    case D3DFMT_X4R4G4B4:
        return (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
    default:
        return 0;
    }
}

class PictureTest : public DeviceTest {
protected:
    void SetUp() override {
        D3DPRESENT_PARAMETERS p = WindowedParameters(kWidth, kHeight);
        p.EnableAutoDepthStencil = TRUE;
        // X4R4G4B4 textures too, beside the default profile's six texture formats.
        d3d8_internal::AdapterProfile profile = d3d8_internal::DefaultAdapterProfile();
        profile.textureFormats.push_back(D3DFMT_X4R4G4B4);
        Create(profile, p);
        // The states of the engine's 2D drawing; depth only where a scene asks for it.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        ASSERT_EQ(device->BeginScene(), D3D_OK);
    }

    void TearDown() override {
        for (IDirect3DTexture8* texture : textures_)
            texture->Release();
        textures_.clear();
        DeviceTest::TearDown();
    }

    void Blend(DWORD source, DWORD dest, DWORD op = D3DBLENDOP_ADD) {
        device->SetRenderState(D3DRS_SRCBLEND, source);
        device->SetRenderState(D3DRS_DESTBLEND, dest);
        device->SetRenderState(D3DRS_BLENDOP, op);
    }

    // A texture of the pattern `texel(x, y)` (0xAARRGGBB) stored in `format`; it stays
    // alive until the test ends.
    template <typename Texel>
    IDirect3DTexture8* Texture(UINT width, UINT height, D3DFORMAT format, Texel texel) {
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture),
                  D3D_OK);
        if (texture == nullptr) return nullptr;
        D3DLOCKED_RECT locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        const bool wide = format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
        for (UINT y = 0; y < height; ++y) {
            auto* row = static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch;
            for (UINT x = 0; x < width; ++x) {
                const std::uint32_t value = Encode(format, texel(x, y));
                if (wide) {
                    std::memcpy(row + x * 4, &value, 4);
                } else {
                    const auto narrow = static_cast<std::uint16_t>(value);
                    std::memcpy(row + x * 2, &narrow, 2);
                }
            }
        }
        texture->UnlockRect(0);
        textures_.push_back(texture);
        return texture;
    }

    // A quad turned by `degrees` clockwise about its centre, uv corners given (top-left,
    // top-right, bottom-left, bottom-right, before turning).
    void TurnedQuad(float cx, float cy, float w, float h, float degrees, float z, D3DCOLOR colour,
                    float u0, float v0, float u1, float v1) {
        const float radians = degrees * 3.14159265f / 180.0f;
        const float c = std::cos(radians), s = std::sin(radians);
        const float dx[4] = {-w / 2, w / 2, -w / 2, w / 2};
        const float dy[4] = {-h / 2, -h / 2, h / 2, h / 2};
        const float us[4] = {u0, u1, u0, u1};
        const float vs[4] = {v0, v0, v1, v1};
        TexturedVertex quad[4];
        for (int i = 0; i < 4; ++i) {
            quad[i] = {
                cx + dx[i] * c - dy[i] * s, cy + dx[i] * s + dy[i] * c, z, 1, colour, us[i], vs[i]};
        }
        ASSERT_EQ(device->SetVertexShader(kTexturedFvf), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TexturedVertex)),
                  D3D_OK);
    }

    void Draw(D3DPRIMITIVETYPE type, UINT count, const std::vector<ColourVertex>& vertices) {
        ASSERT_EQ(device->SetVertexShader(kColourFvf), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(type, count, vertices.data(), sizeof(ColourVertex)),
                  D3D_OK);
    }

    // Writes straight into the back buffer: a background that every blend reads.
    template <typename Colour> void PaintBackground(Colour colour) {
        IDirect3DSurface8* back = nullptr;
        ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(back->LockRect(&locked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                                         y * locked.Pitch);
            for (UINT x = 0; x < kWidth; ++x)
                row[x] = colour(x, y);
        }
        back->UnlockRect();
        back->Release();
    }

    // Ends the scene, presents, and compares the presented frame with tests/golden/<name>.png
    // (or writes it there under VELKAN_UPDATE_GOLDEN=1). The picture always goes to
    // <build>/tests/pictures/<name>.png.
    void ExpectGolden(const std::string& name) {
        ASSERT_EQ(device->EndScene(), D3D_OK);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        const d3d8_testing::PresentedFrame frame = d3d8_testing::LastPresentedFrame(device);
        ASSERT_EQ(frame.width, kWidth);
        ASSERT_EQ(frame.height, kHeight);
        Picture actual{kWidth, kHeight, std::vector<std::uint8_t>(kWidth * kHeight * 3)};
        for (UINT y = 0; y < kHeight; ++y) {
            for (UINT x = 0; x < kWidth; ++x) {
                const D3DCOLOR c = frame.Pixel(x, y);
                std::uint8_t* out = &actual.rgb[(y * kWidth + x) * 3];
                out[0] = static_cast<std::uint8_t>(c >> 16);
                out[1] = static_cast<std::uint8_t>(c >> 8);
                out[2] = static_cast<std::uint8_t>(c);
            }
        }
        const std::filesystem::path pictures = VELKAN_PICTURE_DIR;
        std::filesystem::create_directories(pictures);
        EXPECT_TRUE(WritePng(pictures / (name + ".png"), actual));

        const std::filesystem::path golden =
            std::filesystem::path(VELKAN_GOLDEN_DIR) / (name + ".png");
        const char* update = std::getenv("VELKAN_UPDATE_GOLDEN");
        if (update != nullptr && std::string(update) == "1") {
            ASSERT_TRUE(WritePng(golden, actual)) << golden;
            return;
        }
        Picture expected;
        ASSERT_TRUE(ReadPng(golden, &expected))
            << golden << " is missing or unreadable; VELKAN_UPDATE_GOLDEN=1 writes it";
        ASSERT_EQ(expected.width, kWidth);
        ASSERT_EQ(expected.height, kHeight);
        int differing = 0;
        std::string first;
        for (UINT i = 0; i < kWidth * kHeight; ++i) {
            if (std::memcmp(&expected.rgb[i * 3], &actual.rgb[i * 3], 3) == 0) continue;
            if (differing++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text,
                              "first at (%u, %u): %02X%02X%02X, golden %02X%02X%02X", i % kWidth,
                              i / kWidth, actual.rgb[i * 3], actual.rgb[i * 3 + 1],
                              actual.rgb[i * 3 + 2], expected.rgb[i * 3], expected.rgb[i * 3 + 1],
                              expected.rgb[i * 3 + 2]);
                first = text;
            }
        }
        EXPECT_EQ(differing, 0) << name << ": " << differing << " pixels differ, " << first
                                << "; see " << (pictures / (name + ".png"));
    }

    std::vector<IDirect3DTexture8*> textures_;
};

// The eight blend presets, one column each, over a coloured ramp. The texture's alpha
// grows downwards (0 at the top, 255 at the bottom); its red is full and its green grows to
// the right. Sub (3) keeps Add's factors and subtracts the source from the target.
TEST_F(PictureTest, BlendPresetsOverAKnownBackground) {
    PaintBackground([](UINT x, UINT y) {
        return 0xFF000000u | (x * 2) << 16 | (0x30 + y * 2) << 8 | (0xE0 - x);
    });
    IDirect3DTexture8* ramp = Texture(16, 16, D3DFMT_A8R8G8B8, [](UINT x, UINT y) {
        return (y * 17) << 24 | 0xFF0000u | (x * 16) << 8 | 0x60u;
    });
    device->SetTexture(0, ramp);
    struct Preset {
        DWORD source, dest, op;
    };
    constexpr Preset kPresets[8] = {
        {D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_ADD},
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD},
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD},
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT}, // Sub after Add
        {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, D3DBLENDOP_ADD},
        {D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_ADD},
        {D3DBLEND_DESTCOLOR, D3DBLEND_ONE, D3DBLENDOP_ADD},
        {D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO, D3DBLENDOP_ADD},
    };
    for (int i = 0; i < 8; ++i) {
        Blend(kPresets[i].source, kPresets[i].dest, kPresets[i].op);
        DrawQuad(i * 16.0f + 2, 8, i * 16.0f + 14, 88, 0, 0xFFFFFFFF);
    }
    // Spot checks that do not depend on the golden: Normal at alpha 0 leaves the
    // background, Sub clamps at zero, Add saturates.
    EXPECT_EQ(Pixel(16 + 4, 8), 0xFF000000u | (20 * 2) << 16 | (0x30 + 8 * 2) << 8 | (0xE0 - 20));
    EXPECT_EQ((Pixel(48 + 4, 87) >> 16) & 0xFF, 0u);    // Sub: red 0x68 - 0xFF clamps to 0
    EXPECT_EQ((Pixel(80 + 4, 87) >> 16) & 0xFF, 0xFFu); // ONE/ONE: red saturates
    ExpectGolden("blend_presets");
}

// Alpha test at a reference of 0x80 (left), and depth (right): two quads at equal z (the
// later one wins under LESSEQUAL), one behind them (hidden), and an alpha-tested quad with
// holes whose discarded texels write no depth, so a later quad behind it shows through.
TEST_F(PictureTest, AlphaTestAndDepthAtEqualZ) {
    Clear(0xFF202040);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
    IDirect3DTexture8* ramp = Texture(16, 16, D3DFMT_A8R8G8B8, [](UINT x, UINT y) {
        return (x * 17) << 24 | (y * 16) << 16 | 0xC000u | 0x40u;
    });
    device->SetTexture(0, ramp);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetRenderState(D3DRS_ALPHAREF, 0x80);
    DrawQuad(4, 4, 60, 44, 0, 0xFFFFFFFF);
    device->SetRenderState(D3DRS_ALPHAREF, 0x01);
    Blend(D3DBLEND_ONE, D3DBLEND_ZERO);
    DrawQuad(4, 52, 60, 92, 0, 0xFFFFFFFF);

    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetTexture(0, nullptr); // reads opaque white: the diffuse colour shows
    DrawQuad(68, 4, 108, 40, 0.5f, 0xFFFF0000);
    DrawQuad(84, 20, 124, 44, 0.5f, 0xFF00FF00); // equal z: drawn over the red
    DrawQuad(64, 28, 96, 48, 0.75f, 0xFF0000FF); // behind both: only its free part shows
    IDirect3DTexture8* holes = Texture(8, 8, D3DFMT_A1R5G5B5, [](UINT x, UINT y) {
        return ((x / 2 + y / 2) % 2 == 0) ? 0xFFFFFF00u : 0x00000000u;
    });
    device->SetTexture(0, holes);
    DrawQuad(68, 52, 124, 92, 0.25f, 0xFFFFFFFF); // alpha 0 in the holes: no depth there
    device->SetTexture(0, nullptr);
    DrawQuad(76, 60, 116, 84, 0.5f, 0xFFFF00FF); // behind: seen through the holes only
    EXPECT_EQ(Pixel(100, 30), 0xFF00FF00u);
    EXPECT_EQ(Pixel(70, 46), 0xFF0000FFu);
    ExpectGolden("alpha_test_depth");
}

// One 8 x 8 pattern in every 16- and 32-bit texture format, blended (SRCALPHA /
// INVSRCALPHA) over a checkerboard: point sampling doubled (top row), linear sampling
// (middle row), and wrap, mirror and clamp addressing over two repeats (bottom row).
TEST_F(PictureTest, TexturesInEveryFormat) {
    PaintBackground(
        [](UINT x, UINT y) { return ((x / 4 + y / 4) % 2 == 0) ? 0xFF404040u : 0xFFA0A0A0u; });
    auto pattern = [](UINT x, UINT y) -> D3DCOLOR {
        const std::uint32_t a = ((x ^ y) & 1) ? 0xFFu : x * 32 + 16;
        return a << 24 | (x * 36) << 16 | (y * 36) << 8 | (0xFF - x * 16 - y * 12);
    };
    constexpr D3DFORMAT kFormats[7] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                       D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,
                                       D3DFMT_X4R4G4B4};
    for (int i = 0; i < 7; ++i) {
        device->SetTexture(0, Texture(8, 8, kFormats[i], pattern));
        const float x = 2.0f + i * 18.0f;
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
        DrawQuad(x, 2, x + 16, 18, 0, 0xFFFFFFFF);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        DrawQuad(x, 22, x + 16, 54, 0, 0xFFFFFFFF);
    }
    device->SetTexture(0, Texture(8, 8, D3DFMT_A8R8G8B8, pattern));
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    constexpr DWORD kModes[3] = {D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP};
    for (int i = 0; i < 3; ++i) {
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, kModes[i]);
        device->SetTextureStageState(0, D3DTSS_ADDRESSV, kModes[i]);
        const float x = 4.0f + i * 42.0f;
        DrawQuad(x, 58, x + 32, 90, 0, 0xFFFFFFFF, -0.5f, -0.5f, 1.5f, 1.5f);
    }
    ExpectGolden("texture_formats");
}

// Turned and mirrored quads, shared edges under the top-left rule (additive, so a pixel
// drawn twice would show brighter and a gap dark), lines and points.
TEST_F(PictureTest, TurnedQuadsSharedEdgesLinesAndPoints) {
    Clear(0xFF000000);
    // An asymmetric 8 x 8 picture: a red top-left corner and a green bottom edge.
    IDirect3DTexture8* marked = Texture(8, 8, D3DFMT_A1R5G5B5, [](UINT x, UINT y) {
        if (x < 3 && y < 3) return 0xFFFF0000u;
        if (y == 7) return 0xFF00FF00u;
        return (x + y) % 2 == 0 ? 0xFFFFFFFFu : 0xFF3050C0u;
    });
    device->SetTexture(0, marked);
    TurnedQuad(14, 14, 20, 20, 0, 0, 0xFFFFFFFF, 0, 0, 1, 1);
    TurnedQuad(42, 14, 20, 20, 30, 0, 0xFFFFFFFF, 0, 0, 1, 1);
    TurnedQuad(70, 14, 20, 20, 45, 0, 0xFFFFFFFF, 0, 0, 1, 1);
    TurnedQuad(98, 14, 20, 20, 0, 0, 0xFFFFFFFF, 1, 0, 0, 1);  // mirrored left-right
    TurnedQuad(118, 14, 16, 20, 0, 0, 0xFFFFFFFF, 0, 1, 1, 0); // mirrored top-bottom

    // A fan of eight triangles around a centre off the pixel grid, then two quads meeting
    // on a fractional vertical edge and a strip meeting on a diagonal, all added on black.
    device->SetTexture(0, nullptr);
    Blend(D3DBLEND_ONE, D3DBLEND_ONE);
    std::vector<ColourVertex> fan{{30.3f, 50.6f, 0, 1, 0xFF606060}};
    for (int i = 0; i <= 8; ++i) {
        const float angle = i * 3.14159265f / 4 + 0.2f;
        fan.push_back(
            {30.3f + 18 * std::cos(angle), 50.6f + 18 * std::sin(angle), 0, 1, 0xFF606060});
    }
    Draw(D3DPT_TRIANGLEFAN, 8, fan);
    DrawQuad(56, 34, 70.5f, 66, 0, 0xFF806000);
    DrawQuad(70.5f, 34, 84, 66, 0, 0xFF006080);
    Draw(D3DPT_TRIANGLESTRIP, 2,
         {{90, 34, 0, 1, 0xFF700070},
          {124, 34, 0, 1, 0xFF700070},
          {90, 66, 0, 1, 0xFF700070},
          {124, 66, 0, 1, 0xFF700070}});

    // Lines in every direction, a strip, and points at whole and fractional positions.
    Blend(D3DBLEND_ONE, D3DBLEND_ZERO);
    Draw(D3DPT_LINELIST, 4,
         {{4, 72, 0, 1, 0xFFFF0000},
          {60, 72, 0, 1, 0xFFFF0000},
          {4, 74, 0, 1, 0xFF00FF00},
          {4, 94, 0, 1, 0xFF00FF00},
          {8, 76, 0, 1, 0xFF0080FF},
          {28, 94, 0, 1, 0xFF0080FF},
          {12, 76, 0, 1, 0xFFFFFF00},
          {60, 92, 0, 1, 0xFFFFFF00}});
    Draw(D3DPT_LINESTRIP, 3,
         {{66, 76, 0, 1, 0xFFFFFFFF},
          {90, 92, 0, 1, 0xFFFF8000},
          {100, 74, 0, 1, 0xFF00FFFF},
          {66, 90, 0, 1, 0xFFFF00FF}});
    Draw(D3DPT_POINTLIST, 6,
         {{106, 76, 0, 1, 0xFFFFFFFF},
          {110.4f, 76.4f, 0, 1, 0xFFFF0000},
          {114.6f, 76.6f, 0, 1, 0xFF00FF00},
          {118.5f, 76.5f, 0, 1, 0xFF0000FF},
          {106, 86, 0, 1, 0xFFFFFF00},
          {124, 92, 0, 1, 0xFF00FFFF}});

    // Every pixel well inside the fan, the two quads and the strip is covered exactly once.
    EXPECT_EQ(Pixel(30, 50), 0xFF606060u);
    EXPECT_EQ(Pixel(70, 50), 0xFF806000u); // centre 70 lies left of the edge at 70.5
    EXPECT_EQ(Pixel(71, 50), 0xFF006080u);
    EXPECT_EQ(Pixel(107, 50), 0xFF700070u);
    ExpectGolden("turned_quads_edges_lines_points");
}

} // namespace
} // namespace d3d8_test
