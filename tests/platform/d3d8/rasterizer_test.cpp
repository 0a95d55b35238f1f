// Pixel-exact drawing rules of the software device: coverage, sampling, tests, blending.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "device_fixture.h"
#include "rasterizer.h"

namespace {

using d3d8_test::DeviceTest;
using d3d8_test::TexturedVertex;

class RasterTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // Additive drawing counts how often each pixel is written.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        Clear(0);
    }
    void Fan(const std::vector<TexturedVertex>& vertices) {
        device->SetVertexShader(d3d8_test::kTexturedFvf);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, UINT(vertices.size() - 2),
                                          vertices.data(), sizeof(TexturedVertex)),
                  D3D_OK);
    }
};

// Triangles around a shared centre, with edges through pixel centres in every direction:
// each pixel of the 12 x 12 square is drawn exactly once, nothing outside it.
TEST_F(RasterTest, SharedEdgesDrawEveryPixelExactlyOnce) {
    const D3DCOLOR one = 0x00010101;
    std::vector<TexturedVertex> fan = {{6, 6, 0, 1, one, 0, 0}};
    const float rim[][2] = {{0, 0},  {4, 0},  {12, 0},   {12, 5}, {12, 12},
                            {7, 12}, {0, 12}, {0, 3.5f}, {0, 0}};
    for (const auto& p : rim)
        fan.push_back({p[0], p[1], 0, 1, one, 0, 0});
    Fan(fan);
    // The same square again, split along the other diagonal, shifted by half a pixel.
    DrawQuad(2.5f, 13.5f, 6.5f, 15.5f, 0, one);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inSquare = x < 12 && y < 12;
            const bool inStrip = x >= 3 && x <= 6 && y >= 14 && y <= 15;
            const D3DCOLOR expected = (inSquare || inStrip) ? 0xFF010101u : 0xFF000000u;
            ASSERT_EQ(d3d8_test::DeviceTest::Pixel(x, y), expected) << x << "," << y;
        }
    }
}

// Triangles with corners on a half-pixel grid, so that their edges run through many pixel
// centres: the rows walked down the edges light exactly the pixels whose centres the
// top-left rule puts inside, each pixel tested on its own against the three edge functions
// (1/256 pixel fixed point, as vertices snap). On one raster thread and in bands.
TEST_F(RasterTest, EdgeWalkLightsThePixelsTheFillRuleTakes) {
    constexpr int kSize = 16; // the back buffer's; corners reach a little beyond it
    std::uint32_t seed = 2027;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    struct Corner {
        float x, y;
    };
    std::vector<std::array<Corner, 3>> triangles(150);
    for (auto& t : triangles) {
        for (Corner& c : t)
            c = {float(next() % (2 * kSize + 8)) / 2 - 2, float(next() % (2 * kSize + 8)) / 2 - 2};
    }
    // How many triangles cover pixel (x, y): its centre (x, y) against each edge.
    std::vector<int> expected(kSize * kSize, 0);
    for (const auto& t : triangles) {
        std::int64_t fx[3], fy[3];
        for (int i = 0; i < 3; ++i) {
            fx[i] = std::int64_t(std::floor(t[i].x * 256.0 + 0.5));
            fy[i] = std::int64_t(std::floor(t[i].y * 256.0 + 0.5));
        }
        std::int64_t area = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fx[2] - fx[0]) * (fy[1] - fy[0]);
        if (area == 0) continue;
        if (area < 0) std::swap(fx[1], fx[2]), std::swap(fy[1], fy[2]);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                bool inside = true;
                for (int i = 0; i < 3; ++i) {
                    const int j = (i + 1) % 3;
                    const std::int64_t dx = fx[j] - fx[i], dy = fy[j] - fy[i];
                    const std::int64_t e = dx * (y * 256 - fy[i]) - dy * (x * 256 - fx[i]);
                    const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
                    inside = inside && e >= (topLeft ? 0 : 1);
                }
                expected[std::size_t(y) * kSize + x] += inside;
            }
        }
    }
    for (int threads : {1, 3}) {
        d3d8_testing::SetRasterThreads(device, threads);
        Clear(0);
        device->SetVertexShader(d3d8_test::kTexturedFvf);
        for (const auto& t : triangles) {
            TexturedVertex v[3];
            for (int i = 0; i < 3; ++i)
                v[i] = {t[i].x, t[i].y, 0, 1, 0x00010101, 0, 0};
            ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(TexturedVertex)),
                      D3D_OK);
        }
        int lit = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const int count = int(Pixel(x, y) & 0xFF);
                lit += count > 0;
                ASSERT_EQ(count, expected[std::size_t(y) * kSize + x])
                    << x << "," << y << " threads " << threads;
            }
        }
        EXPECT_GT(lit, kSize * kSize / 2);
    }
    d3d8_testing::SetRasterThreads(device, 0);
}

// The column bound stepped down an edge row by row is the floor of the numerator over the
// divisor, as a division gives it: also where the numerator lands exactly on a multiple of
// the divisor (the remainder then carries), for negative numerators and steps, and for
// steps of whole divisors.
TEST(FloorStepperTest, StepsAsDivisionGives) {
    auto floorDiv = [](std::int64_t n, std::int64_t m) {
        const std::int64_t q = n / m;
        return (n % m != 0 && n < 0) ? q - 1 : q;
    };
    const std::int64_t cases[][3] = {
        // numerator, step, divisor
        {0, 1, 1},
        {5, 3, 3},
        {-7, 2, 4},
        {-1, -1, 2},
        {255, 1, 256},
        {-256, 256, 256},
        {802815, 1310720, 229376},
        {1, -5, 5},
        {100, -33, 7},
        {-5160959, 1146880, 1146880},
        {12, 24, 6},
        {7, 6, 6},
        {-3, 5, 3},
    };
    for (const auto& c : cases) {
        d3d8_internal::FloorStepper stepper(c[0], c[1], c[2]);
        for (int k = 0; k < 40; ++k) {
            ASSERT_EQ(stepper.q, floorDiv(c[0] + c[1] * k, c[2]))
                << c[0] << " + " << c[1] << " * " << k << " over " << c[2];
            stepper.Next();
        }
    }
}

TEST_F(RasterTest, CullingFollowsWindingOnScreen) {
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW); // the default
    const TexturedVertex clockwise[3] = {{0, 0, 0, 1, 0x00010101, 0, 0},
                                         {8, 0, 0, 1, 0x00010101, 0, 0},
                                         {0, 8, 0, 1, 0x00010101, 0, 0}};
    const TexturedVertex counter[3] = {clockwise[0], clockwise[2], clockwise[1]};
    device->SetVertexShader(d3d8_test::kTexturedFvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(TexturedVertex));
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counter, sizeof(TexturedVertex));
    EXPECT_EQ(Pixel(1, 1), 0xFF010101u);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(TexturedVertex));
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counter, sizeof(TexturedVertex));
    EXPECT_EQ(Pixel(1, 1), 0xFF020202u);
}

TEST_F(RasterTest, PointsAndLinesLightThePixelsTheyCover) {
    const TexturedVertex points[2] = {{2.0f, 3.0f, 0, 1, 0x00010101, 0, 0},
                                      {5.5f, 5.49f, 0, 1, 0x00010101, 0, 0}};
    device->SetVertexShader(d3d8_test::kTexturedFvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 2, points, sizeof(TexturedVertex)), D3D_OK);
    EXPECT_EQ(Pixel(2, 3), 0xFF010101u);
    EXPECT_EQ(Pixel(5, 5), 0xFF010101u); // [x - 0.5, x + 0.5) holds centre 5
    EXPECT_EQ(Pixel(6, 5), 0xFF000000u);
    const TexturedVertex line[2] = {{1, 10, 0, 1, 0x00010101, 0, 0},
                                    {8, 10, 0, 1, 0x00010101, 0, 0}};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(TexturedVertex)), D3D_OK);
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(Pixel(x, 10), (x >= 1 && x <= 8) ? 0xFF010101u : 0xFF000000u) << x;
    }
}

// Indexed drawing from user pointers; indices count from the start of the vertex data.
TEST_F(RasterTest, IndexedUserPointerDrawsAndChecksIndices) {
    const TexturedVertex vertices[6] = {
        {99, 99, 0, 1, 0, 0, 0}, // below minIndex, unused
        {99, 99, 0, 1, 0, 0, 0},        {0, 0, 0, 1, 0x00010101, 0, 0},
        {4, 0, 0, 1, 0x00010101, 0, 0}, {0, 4, 0, 1, 0x00010101, 0, 0},
        {4, 4, 0, 1, 0x00010101, 0, 0}};
    const std::uint16_t indices[6] = {2, 3, 4, 4, 3, 5};
    device->SetVertexShader(d3d8_test::kTexturedFvf);
    ASSERT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 2, 4, 2, indices, D3DFMT_INDEX16,
                                             vertices, sizeof(TexturedVertex)),
              D3D_OK);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(Pixel(x, y), (x < 4 && y < 4) ? 0xFF010101u : 0xFF000000u) << x << "," << y;
        }
    }
    const std::uint32_t beyond[3] = {2, 3, 6};
    EXPECT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 2, 4, 1, beyond, D3DFMT_INDEX32,
                                             vertices, sizeof(TexturedVertex)),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 2, 4, 1, indices, D3DFMT_INDEX16,
                                             vertices, 8),
              D3DERR_INVALIDCALL); // stride shorter than the vertex format
    device->SetVertexShader(D3DFVF_DIFFUSE);
    EXPECT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 2, 4, 1, indices, D3DFMT_INDEX16,
                                             vertices, sizeof(TexturedVertex)),
              D3DERR_INVALIDCALL); // a vertex format without a position
}

TEST_F(RasterTest, FillModesDrawPointsAndEdges) {
    const TexturedVertex tri[3] = {{1, 1, 0, 1, 0x00010101, 0, 0},
                                   {9, 1, 0, 1, 0x00010101, 0, 0},
                                   {1, 9, 0, 1, 0x00010101, 0, 0}};
    device->SetVertexShader(d3d8_test::kTexturedFvf);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_POINT);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(TexturedVertex)), D3D_OK);
    EXPECT_EQ(Pixel(1, 1), 0xFF010101u);
    EXPECT_EQ(Pixel(9, 1), 0xFF010101u);
    EXPECT_EQ(Pixel(2, 2), 0xFF000000u);
    Clear(0);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(TexturedVertex)), D3D_OK);
    EXPECT_EQ(Pixel(5, 1), 0xFF010101u); // top edge
    EXPECT_EQ(Pixel(1, 5), 0xFF010101u); // left edge
    EXPECT_EQ(Pixel(5, 5), 0xFF010101u); // the diagonal
    EXPECT_EQ(Pixel(3, 3), 0xFF000000u); // inside stays empty
}

// A 4 x 4 texture drawn 1:1 (vertices on pixel edges, at -0.5) shows each texel at its
// pixel, with point filtering and with linear filtering (texel centres at (i + 0.5) / size).
TEST_F(DeviceTest, TexelCentresMapOneToOne) {
    std::vector<std::uint32_t> texels(16);
    for (int i = 0; i < 16; ++i)
        texels[i] = 0xFF000000u | std::uint32_t(i * 16) << 16 | i;
    IDirect3DTexture8* texture = MakeTexture(4, 4, D3DFMT_A8R8G8B8, texels);
    device->SetTexture(0, texture);
    for (DWORD filter : {D3DTEXF_POINT, D3DTEXF_LINEAR}) {
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
        Clear(0);
        DrawQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0, 0xFFFFFFFF);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(Pixel(x, y), texels[y * 4 + x]) << filter << ": " << x << "," << y;
            }
        }
        EXPECT_EQ(Pixel(4, 0), 0xFF000000u);
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(DeviceTest, LinearFilteringBlendsNeighbouringTexels) {
    IDirect3DTexture8* texture =
        MakeTexture(2, 1, D3DFMT_A8R8G8B8, std::vector<std::uint32_t>{0xFF000000u, 0xFF0000FFu});
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    // Four pixels over two texels: centres at texel coordinates 0.25, 0.75, 1.25, 1.75.
    DrawQuad(-0.5f, -0.5f, 3.5f, 0.5f, 0, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u); // clamped below the first centre
    EXPECT_EQ(Pixel(1, 0), 0xFF000040u); // a quarter of the way: 255 * 64 / 256 rounded
    EXPECT_EQ(Pixel(2, 0), 0xFF0000BFu);
    EXPECT_EQ(Pixel(3, 0), 0xFF0000FFu);
    texture->Release();

    // Well inside a texture (no addressing): 4 x 2 texels, both rows alike, v on the seam.
    std::vector<std::uint32_t> row = {0xFF000000u, 0xFF100064u, 0xFF2000C8u, 0xFF3000FAu};
    row.insert(row.end(), row.begin(), row.end());
    texture = MakeTexture(4, 2, D3DFMT_A8R8G8B8, row);
    device->SetTexture(0, texture);
    // u from 0.25 to 0.75 over four pixels: texel coordinates 0.5, 1, 1.5, 2 after -0.5.
    DrawQuad(0, 0, 4, 1, 0, 0xFFFFFFFF, 0.25f, 0.5f, 0.75f, 0.5f);
    EXPECT_EQ(Pixel(0, 0), 0xFF080032u); // (0 + 100) / 2 rounded down: 12928 >> 8 = 50
    EXPECT_EQ(Pixel(1, 0), 0xFF100064u);
    EXPECT_EQ(Pixel(2, 0), 0xFF180096u);
    EXPECT_EQ(Pixel(3, 0), 0xFF2000C8u);
    texture->Release();

    // 1:1 over the middle of a larger texture: exactly the texels.
    std::vector<std::uint32_t> texels(64);
    for (int i = 0; i < 64; ++i)
        texels[i] = 0xFF000000u | std::uint32_t(i * 0x010305);
    texture = MakeTexture(8, 8, D3DFMT_A8R8G8B8, texels);
    device->SetTexture(0, texture);
    DrawQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0, 0xFFFFFFFF, 0.25f, 0.25f, 0.75f, 0.75f);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Pixel(x, y), texels[(y + 2) * 8 + x + 2]) << x << "," << y;
    }
    texture->Release();
}

// The filter follows the scale: a quad drawing two texels a pixel takes MINFILTER, one
// drawing half a texel a pixel MAGFILTER, whatever the other filter is; on the one-pass
// path and in the general pipeline (specular adding on, with no specular colour).
TEST_F(DeviceTest, MinifiedQuadsTakeTheMinFilterAndMagnifiedOnesTheMagFilter) {
    std::vector<std::uint32_t> texels(64);
    for (int i = 0; i < 64; ++i)
        texels[i] = 0xFF000000u | std::uint32_t((i * 0x2F1B37u) ^ (i % 3 == 0 ? 0xFFFFFFu : 0u));
    IDirect3DTexture8* texture = MakeTexture(8, 8, D3DFMT_A8R8G8B8, texels);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    auto picture = [&](DWORD mag, DWORD min, int size) {
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, mag);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, min);
        Clear(0);
        DrawQuad(-0.5f, -0.5f, float(size) - 0.5f, float(size) - 0.5f, 0, 0xFFFFFFFF);
        std::vector<D3DCOLOR> pixels;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x)
                pixels.push_back(Pixel(x, y));
        }
        return pixels;
    };
    for (bool general : {false, true}) {
        device->SetRenderState(D3DRS_SPECULARENABLE, general);
        for (int size : {4, 16}) { // 8 texels over 4 and over 16 pixels
            const auto point = picture(D3DTEXF_POINT, D3DTEXF_POINT, size);
            const auto linear = picture(D3DTEXF_LINEAR, D3DTEXF_LINEAR, size);
            ASSERT_NE(point, linear) << size;
            const bool minified = size < 8;
            EXPECT_EQ(picture(D3DTEXF_POINT, D3DTEXF_LINEAR, size), minified ? linear : point)
                << "general " << general << " size " << size;
            EXPECT_EQ(picture(D3DTEXF_LINEAR, D3DTEXF_POINT, size), minified ? point : linear)
                << "general " << general << " size " << size;
        }
    }
    device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    device->SetTexture(0, nullptr);
    texture->Release();
}

// A vertex that is not a finite number, or lies beyond the guard band (16384 pixels), keeps
// its triangle, line or point from being drawn, on one raster thread and on three.
TEST_F(DeviceTest, VerticesNotFiniteOrBeyondTheGuardBandDrawNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Bad {
        int field; // 0 x, 1 y, 2 z, 3 rhw
        float value;
    };
    const Bad cases[] = {{0, nan}, {0, inf},  {0, -inf}, {0, 1e30f}, {0, -20000.0f},
                         {1, nan}, {1, -inf}, {1, inf},  {1, 1e30f}, {1, 16400.0f},
                         {2, nan}, {2, inf},  {3, nan},  {3, -inf}};
    ASSERT_EQ(device->SetVertexShader(d3d8_test::kTexturedFvf), D3D_OK);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    for (int threads : {1, 3}) {
        d3d8_testing::SetRasterThreads(device, threads);
        for (const Bad& bad : cases) {
            // A triangle over the whole (16 x 16) target, a line and a point, each with the
            // bad vertex.
            TexturedVertex v[3] = {{-1, -1, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                   {80, -1, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                                   {-1, 80, 0.5f, 1, 0xFFFFFFFF, 0, 1}};
            float* fields[4] = {&v[1].x, &v[1].y, &v[1].z, &v[1].rhw};
            *fields[bad.field] = bad.value;
            Clear(0xFF000000);
            EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(TexturedVertex)),
                      D3D_OK);
            EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_LINELIST, 1, v, sizeof(TexturedVertex)),
                      D3D_OK);
            EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, v + 1, sizeof(TexturedVertex)),
                      D3D_OK);
            int lit = 0;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x)
                    lit += Pixel(x, y) != 0xFF000000u;
            }
            EXPECT_EQ(lit, 0) << "field " << bad.field << " value " << bad.value << " threads "
                              << threads;
        }
        // The same triangle with its vertices all good covers the target.
        const TexturedVertex good[3] = {{-1, -1, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                        {80, -1, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                                        {-1, 80, 0.5f, 1, 0xFFFFFFFF, 0, 1}};
        Clear(0xFF000000);
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, good, sizeof(TexturedVertex)),
                  D3D_OK);
        EXPECT_EQ(Pixel(8, 8), 0xFFFFFFFFu) << threads;
    }
    d3d8_testing::SetRasterThreads(device, 0);
}

struct AddressCase {
    DWORD mode;
    const char* expected; // per pixel: R red, G green, B border
};

// A red-green texture of 2 x 1 over six pixels with u from -1 to 2 (texels -2 .. 3).
TEST_F(DeviceTest, AddressModesPickTexelsOutsideTheTexture) {
    const AddressCase cases[] = {{D3DTADDRESS_WRAP, "RGRGRG"},
                                 {D3DTADDRESS_CLAMP, "RRRGGG"},
                                 {D3DTADDRESS_MIRROR, "GRRGGR"},
                                 {D3DTADDRESS_BORDER, "BBRGBB"},
                                 {D3DTADDRESS_MIRRORONCE, "GRRGGG"}};
    IDirect3DTexture8* texture =
        MakeTexture(2, 1, D3DFMT_A8R8G8B8, std::vector<std::uint32_t>{0xFFFF0000u, 0xFF00FF00u});
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_BORDERCOLOR, 0xFF0000FFu);
    for (const AddressCase& c : cases) {
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, c.mode);
        Clear(0);
        DrawQuad(-0.5f, 0, 5.5f, 1, 0, 0xFFFFFFFF, -1.0f, 0, 2.0f, 1);
        for (int x = 0; x < 6; ++x) {
            const D3DCOLOR expected = c.expected[x] == 'R'   ? 0xFFFF0000u
                                      : c.expected[x] == 'G' ? 0xFF00FF00u
                                                             : 0xFF0000FFu;
            EXPECT_EQ(Pixel(x, 0), expected) << "mode " << c.mode << " pixel " << x;
        }
    }
    texture->Release();
}

// With rhw differing, u follows the perspective: at the middle of a span from w = 1 to
// w = 4, u = (0.5 * 0 + 0.5 * 0.25) / (0.5 + 0.5 * 0.25) = 0.2, not 0.5.
TEST_F(DeviceTest, PerspectiveCorrectWhenRhwDiffers) {
    std::vector<std::uint32_t> texels(8);
    for (int i = 0; i < 8; ++i)
        texels[i] = 0xFF000000u | std::uint32_t(i);
    IDirect3DTexture8* texture = MakeTexture(8, 1, D3DFMT_A8R8G8B8, texels);
    device->SetTexture(0, texture);
    const TexturedVertex quad[4] = {{0, 0, 0, 1.0f, 0xFFFFFFFF, 0, 0},
                                    {16, 0, 0, 0.25f, 0xFFFFFFFF, 1, 0},
                                    {0, 2, 0, 1.0f, 0xFFFFFFFF, 0, 1},
                                    {16, 2, 0, 0.25f, 0xFFFFFFFF, 1, 1}};
    device->SetVertexShader(d3d8_test::kTexturedFvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TexturedVertex)),
              D3D_OK);
    // Pixel 8 has its centre at 8 of 16: u = 0.2 (texel 1); affine would give texel 4.
    EXPECT_EQ(Pixel(8, 0), 0xFF000001u);
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(Pixel(15, 0), 0xFF000006u); // u = 0.234375 / 0.296875 = 0.79
    texture->Release();
}

// Texture alpha 0 fails the alpha test: the pixel keeps its colour and its depth.
TEST_F(DeviceTest, AlphaTestDiscardsAndWritesNoDepth) {
    IDirect3DSurface8* depth = nullptr;
    ASSERT_EQ(device->CreateDepthStencilSurface(16, 16, D3DFMT_D16, D3DMULTISAMPLE_NONE, &depth),
              D3D_OK);
    ASSERT_EQ(device->SetRenderTarget(nullptr, depth), D3D_OK);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    device->SetRenderState(D3DRS_ALPHAREF, 0);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF101010, 1.0f, 0),
              D3D_OK);
    // Left texel transparent, right opaque blue.
    IDirect3DTexture8* texture =
        MakeTexture(2, 1, D3DFMT_A1R5G5B5, std::vector<std::uint16_t>{0x7FFF, 0x801F});
    device->SetTexture(0, texture);
    DrawQuad(0, 0, 8, 4, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(1, 1), 0xFF101010u);
    EXPECT_EQ(Pixel(6, 1), 0xFF0000FFu);
    // A quad behind (z 0.7) shows only where the first left the depth at 1.0.
    device->SetTexture(0, nullptr);
    DrawQuad(0, 0, 8, 4, 0.7f, 0xFF00FF00);
    EXPECT_EQ(Pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(Pixel(6, 1), 0xFF0000FFu);
    device->SetRenderTarget(nullptr, nullptr);
    depth->Release();
    texture->Release();
}

// At equal z the second quad wins under the default LESSEQUAL; under LESS the first stays.
TEST_F(DeviceTest, EqualDepthSecondWinsUnderLessEqual) {
    Create(d3d8_internal::DefaultAdapterProfile(), [] {
        auto p = d3d8_test::WindowedParameters(16, 16);
        p.EnableAutoDepthStencil = TRUE;
        return p;
    }());
    DWORD zfunc = 0, zenable = 0;
    device->GetRenderState(D3DRS_ZFUNC, &zfunc);
    device->GetRenderState(D3DRS_ZENABLE, &zenable);
    EXPECT_EQ(zfunc, D3DCMP_LESSEQUAL);
    EXPECT_EQ(zenable, D3DZB_TRUE);
    for (DWORD func : {D3DCMP_LESSEQUAL, D3DCMP_LESS}) {
        device->SetRenderState(D3DRS_ZFUNC, func);
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0),
                  D3D_OK);
        DrawQuad(0, 0, 4, 4, 0.0f, 0xFFFF0000);
        DrawQuad(0, 0, 4, 4, 0.0f, 0xFF0000FF);
        EXPECT_EQ(Pixel(2, 2), func == D3DCMP_LESSEQUAL ? 0xFF0000FFu : 0xFFFF0000u);
    }
}

struct BlendCase {
    DWORD src, dest;
    D3DCOLOR expected;
};

// Source 0x80C08040 (alpha 128) over background 0x604020, computed by hand per channel.
TEST_F(DeviceTest, BlendFactorPairsOverAKnownBackground) {
    const BlendCase cases[] = {
        {D3DBLEND_ONE, D3DBLEND_ZERO, 0xFFC08040u},
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFF906030u},
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0xFFC08040u},
        {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 0xFF482008u},
        {D3DBLEND_ONE, D3DBLEND_ONE, 0xFFFFC060u},
        {D3DBLEND_DESTCOLOR, D3DBLEND_ONE, 0xFFA86028u},
        {D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO, 0xFF786038u},
        {D3DBLEND_INVSRCCOLOR, D3DBLEND_SRCALPHA, 0xFF606040u},
        {D3DBLEND_BOTHSRCALPHA, D3DBLEND_ZERO, 0xFF906030u},
    };
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    for (const BlendCase& c : cases) {
        device->SetRenderState(D3DRS_SRCBLEND, c.src);
        device->SetRenderState(D3DRS_DESTBLEND, c.dest);
        Clear(0xFF604020);
        DrawQuad(0, 0, 4, 4, 0, 0x80C08040); // no texture: reads opaque white
        EXPECT_EQ(Pixel(1, 1), c.expected) << c.src << "/" << c.dest;
    }
    // The same pair on a 16-bit target: R5G6B5 of 0x906030 after reading the background.
    IDirect3DSurface8* target = nullptr;
    ASSERT_EQ(device->CreateRenderTarget(4, 4, D3DFMT_R5G6B5, D3DMULTISAMPLE_NONE, TRUE, &target),
              D3D_OK);
    ASSERT_EQ(device->SetRenderTarget(target, nullptr), D3D_OK);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Clear(0xFF604020); // stored as 12, 16, 4; read back as 99, 65, 33
    DrawQuad(0, 0, 4, 4, 0, 0x80C08040);
    // R (192*128 + 99*127) / 255 = 145.7 -> 146 -> 18; G (128*128 + 65*127) / 255 = 96.6
    // -> 97 -> 24; B (64*128 + 33*127) / 255 = 48.6 -> 49 -> 6.
    EXPECT_EQ(Pixel(1, 1), D3DCOLOR(18 << 11 | 24 << 5 | 6));
    target->Release();
}

struct StageCase {
    DWORD op, arg1, arg2;
    D3DCOLOR expected;
};

// Diffuse 0x80604020 and texture factor 0x40204080 through one stage (colour and alpha).
TEST_F(DeviceTest, TextureStageOperations) {
    const StageCase cases[] = {
        {D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TFACTOR, 0x80604020u},
        {D3DTOP_SELECTARG2, D3DTA_DIFFUSE, D3DTA_TFACTOR, 0x40204080u},
        {D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TFACTOR, 0x200C1010u},
        {D3DTOP_MODULATE2X, D3DTA_DIFFUSE, D3DTA_TFACTOR, 0x40182020u},
        {D3DTOP_MODULATE4X, D3DTA_DIFFUSE, D3DTA_TFACTOR, 0x80304040u},
        {D3DTOP_ADD, D3DTA_DIFFUSE, D3DTA_TFACTOR, 0xC08080A0u},
        {D3DTOP_ADDSIGNED, D3DTA_DIFFUSE, D3DTA_TFACTOR, 0x40000020u},
        {D3DTOP_SUBTRACT, D3DTA_DIFFUSE, D3DTA_TFACTOR, 0x40400000u},
        {D3DTOP_BLENDDIFFUSEALPHA, D3DTA_DIFFUSE, D3DTA_TFACTOR, 0x60404050u},
        {D3DTOP_SELECTARG1, D3DTA_DIFFUSE | D3DTA_COMPLEMENT, D3DTA_TFACTOR, 0x7F9FBFDFu},
        {D3DTOP_SELECTARG1, D3DTA_TFACTOR | D3DTA_ALPHAREPLICATE, D3DTA_DIFFUSE, 0x40404040u},
        {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFFFFFFFFu}, // no texture: white
    };
    IDirect3DSurface8* target = nullptr;
    ASSERT_EQ(device->CreateRenderTarget(4, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, TRUE, &target),
              D3D_OK);
    ASSERT_EQ(device->SetRenderTarget(target, nullptr), D3D_OK);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x40204080);
    for (const StageCase& c : cases) {
        device->SetTextureStageState(0, D3DTSS_COLOROP, c.op);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, c.op);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.arg1 & ~D3DTA_ALPHAREPLICATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, c.arg2);
        Clear(0);
        DrawQuad(0, 0, 4, 4, 0, 0x80604020);
        EXPECT_EQ(Pixel(1, 1), c.expected) << "op " << c.op;
    }
    target->Release();
}

TEST_F(DeviceTest, SecondStageModulatesTheFirst) {
    IDirect3DTexture8* texture =
        MakeTexture(1, 1, D3DFMT_A8R8G8B8, std::vector<std::uint32_t>{0xFF8080FFu});
    device->SetTexture(1, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    DrawQuad(0, 0, 4, 4, 0, 0xFF40FF80);
    EXPECT_EQ(Pixel(1, 1), 0xFF208080u);
    texture->Release();
}

struct FormatCase {
    D3DFORMAT format;
    std::uint16_t raw;
    D3DCOLOR argb;
};

// 16-bit textures widen by bit replication when sampled; 16-bit targets store truncated.
TEST_F(DeviceTest, SixteenBitFormatsReadAndWrite) {
    const FormatCase reads[] = {
        {D3DFMT_R5G6B5, 0x07E0, 0xFF00FF00u},   {D3DFMT_R5G6B5, 0x8410, 0xFF848284u},
        {D3DFMT_X1R5G5B5, 0x4210, 0xFF848484u}, {D3DFMT_A1R5G5B5, 0x801F, 0xFF0000FFu},
        {D3DFMT_A1R5G5B5, 0x7C00, 0x00FF0000u}, {D3DFMT_A4R4G4B4, 0xF12F, 0xFF1122FFu},
        {D3DFMT_A4R4G4B4, 0x7ABC, 0x77AABBCCu},
    };
    IDirect3DSurface8* target = nullptr;
    ASSERT_EQ(device->CreateRenderTarget(4, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, TRUE, &target),
              D3D_OK);
    ASSERT_EQ(device->SetRenderTarget(target, nullptr), D3D_OK);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    for (const FormatCase& c : reads) {
        IDirect3DTexture8* texture = MakeTexture(1, 1, c.format, std::vector<std::uint16_t>{c.raw});
        device->SetTexture(0, texture);
        DrawQuad(0, 0, 2, 2, 0, 0xFFFFFFFF);
        EXPECT_EQ(Pixel(0, 0), c.argb) << "format " << c.format << " raw " << c.raw;
        device->SetTexture(0, nullptr);
        texture->Release();
    }
    target->Release();

    const FormatCase writes[] = {
        {D3DFMT_R5G6B5, 0x841F, 0xFF8080FFu},   {D3DFMT_X1R5G5B5, 0xC21F, 0xFF8080FFu},
        {D3DFMT_A1R5G5B5, 0x421F, 0x7F8080FFu}, {D3DFMT_A4R4G4B4, 0x788F, 0x7F8080FFu},
        {D3DFMT_X4R4G4B4, 0xF88F, 0x7F8080FFu},
    };
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    for (const FormatCase& c : writes) {
        ASSERT_EQ(device->CreateRenderTarget(4, 4, c.format, D3DMULTISAMPLE_NONE, TRUE, &target),
                  D3D_OK);
        ASSERT_EQ(device->SetRenderTarget(target, nullptr), D3D_OK);
        DrawQuad(0, 0, 2, 2, 0, c.argb);
        EXPECT_EQ(Pixel(1, 1), c.raw) << "format " << c.format;
        Clear(c.argb);
        EXPECT_EQ(Pixel(3, 3), c.raw) << "clear, format " << c.format;
        target->Release();
    }
}

TEST_F(DeviceTest, ClearRectanglesStayInsideTheViewport) {
    Clear(0xFF111111);
    const D3DVIEWPORT8 viewport{2, 2, 10, 10, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
    const D3DRECT rects[2] = {{0, 0, 4, 4}, {10, 10, 40, 40}};
    ASSERT_EQ(device->Clear(2, rects, D3DCLEAR_TARGET, 0xFF222222, 1.0f, 0), D3D_OK);
    EXPECT_EQ(Pixel(1, 1), 0xFF111111u);
    EXPECT_EQ(Pixel(3, 3), 0xFF222222u);
    EXPECT_EQ(Pixel(4, 4), 0xFF111111u);
    EXPECT_EQ(Pixel(11, 11), 0xFF222222u);
    EXPECT_EQ(Pixel(12, 12), 0xFF111111u);
    // Drawing is clipped to the viewport too.
    DrawQuad(0, 0, 16, 16, 0, 0xFF333333);
    EXPECT_EQ(Pixel(1, 5), 0xFF111111u);
    EXPECT_EQ(Pixel(2, 5), 0xFF333333u);
    EXPECT_EQ(Pixel(11, 5), 0xFF333333u);
    EXPECT_EQ(Pixel(12, 5), 0xFF111111u);
    EXPECT_EQ(device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
}

// On one raster thread (whose rasteriser lives from draw to draw) and on several: a flat
// triangle after a Gouraud one takes nothing from it.
TEST_F(DeviceTest, GouraudAndFlatShading) {
    const TexturedVertex tri[3] = {{0, 0, 0, 1, 0xFF0000FF, 0, 0},
                                   {16, 0, 0, 1, 0xFF0000FF, 0, 0},
                                   {0, 16, 0, 1, 0xFFFF00FF, 0, 0}};
    for (int threads : {1, 0}) {
        d3d8_testing::SetRasterThreads(device, threads);
        device->SetVertexShader(d3d8_test::kTexturedFvf);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(TexturedVertex)),
                  D3D_OK);
        // Row 8 is half-way: red 255 * 8 / 16 = 127.5 -> 128.
        EXPECT_EQ(Pixel(0, 8), 0xFF8000FFu) << "threads " << threads;
        device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(TexturedVertex)),
                  D3D_OK);
        EXPECT_EQ(Pixel(0, 8), 0xFF0000FFu) << "threads " << threads;
    }
}

} // namespace

namespace {

// The one-pass 2D path and the general pipeline must agree to the bit. Specular adding
// with vertices that have no specular colour adds nothing but takes the general path.
class PathAgreementTest : public DeviceTest {
protected:
    struct Lcg {
        std::uint32_t state = 12345;
        std::uint32_t Next() { return state = state * 1103515245u + 12345u, state >> 8; }
        float Unit() { return float(Next() & 0xFFFF) / 65536.0f; }
    };

    std::vector<std::uint8_t> Render(D3DFORMAT targetFormat, bool general) {
        IDirect3DSurface8* target = nullptr;
        EXPECT_EQ(
            device->CreateRenderTarget(64, 48, targetFormat, D3DMULTISAMPLE_NONE, TRUE, &target),
            D3D_OK);
        device->SetRenderTarget(target, nullptr);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_SPECULARENABLE, general ? TRUE : FALSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF406080, 1.0f, 0);
        Lcg rng;
        const DWORD blends[3][3] = {{FALSE, D3DBLEND_ONE, D3DBLEND_ZERO},
                                    {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                    {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_ONE}};
        for (int i = 0; i < 60; ++i) {
            IDirect3DTexture8* texture = textures_[i % 3];
            device->SetTexture(0, texture);
            const DWORD* blend = blends[rng.Next() % 3];
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend[0]);
            device->SetRenderState(D3DRS_SRCBLEND, blend[1]);
            device->SetRenderState(D3DRS_DESTBLEND, blend[2]);
            device->SetRenderState(D3DRS_ALPHATESTENABLE, rng.Next() % 2);
            device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
            device->SetRenderState(D3DRS_ALPHAREF, rng.Next() % 128);
            const DWORD filter = rng.Next() % 2 ? D3DTEXF_LINEAR : D3DTEXF_POINT;
            device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
            device->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
            device->SetTextureStageState(0, D3DTSS_ADDRESSU,
                                         rng.Next() % 2 ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
            const D3DCOLOR colour = rng.Next() % 2 ? 0xFFFFFFFF : (rng.Next() | 0x40000000u);
            const float cx = rng.Unit() * 64, cy = rng.Unit() * 48, size = 4 + rng.Unit() * 30;
            const float angle = rng.Next() % 3 == 0 ? rng.Unit() * 6.3f : 0.0f;
            const float c = std::cos(angle) * size / 2, s = std::sin(angle) * size / 2;
            const float u0 = rng.Unit() * 0.3f, u1 = 0.6f + rng.Unit() * 0.6f;
            const TexturedVertex quad[4] = {
                {cx - c + s - 0.5f, cy - s - c - 0.5f, 0, 1, colour, u0, 0.05f},
                {cx + c + s - 0.5f, cy + s - c - 0.5f, 0, 1, colour, u1, 0.05f},
                {cx - c - s - 0.5f, cy - s + c - 0.5f, 0, 1, colour, u0, 0.95f},
                {cx + c - s - 0.5f, cy + s + c - 0.5f, 0, 1, colour, u1, 0.95f}};
            device->SetVertexShader(d3d8_test::kTexturedFvf);
            EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TexturedVertex)),
                      D3D_OK);
        }
        D3DLOCKED_RECT locked;
        EXPECT_EQ(target->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const auto* bits = static_cast<const std::uint8_t*>(locked.pBits);
        std::vector<std::uint8_t> pixels(bits, bits + locked.Pitch * 48);
        target->UnlockRect();
        device->SetRenderTarget(backBuffer_, nullptr);
        target->Release();
        return pixels;
    }

    void SetUp() override {
        DeviceTest::SetUp();
        device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer_);
        backBuffer_->Release(); // the device keeps it; we only need the pointer
        Lcg rng;
        const D3DFORMAT formats[3] = {D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8};
        for (int t = 0; t < 3; ++t) {
            if (formats[t] == D3DFMT_A8R8G8B8) {
                std::vector<std::uint32_t> texels(32 * 16);
                for (auto& v : texels)
                    v = rng.Next() * 2654435761u;
                textures_[t] = MakeTexture(32, 16, formats[t], texels);
            } else {
                std::vector<std::uint16_t> texels(16 * 16);
                for (auto& v : texels)
                    v = std::uint16_t(rng.Next());
                textures_[t] = MakeTexture(16, 16, formats[t], texels);
            }
        }
    }
    void TearDown() override {
        device->SetTexture(0, nullptr);
        for (IDirect3DTexture8* texture : textures_)
            texture->Release();
        DeviceTest::TearDown();
    }

    IDirect3DTexture8* textures_[3] = {};
    IDirect3DSurface8* backBuffer_ = nullptr;
};

TEST_F(PathAgreementTest, OnePassAndGeneralPathsDrawTheSame) {
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5}) {
        const std::vector<std::uint8_t> fast = Render(format, false);
        const std::vector<std::uint8_t> general = Render(format, true);
        ASSERT_EQ(fast.size(), general.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < fast.size(); ++i)
            differing += fast[i] != general[i];
        EXPECT_EQ(differing, 0u) << "format " << format;
        // The scene draws something: not just the background.
        std::size_t changed = 0;
        for (std::size_t i = 0; i + 1 < fast.size(); i += 2)
            changed += fast[i] != fast[0];
        EXPECT_GT(changed, fast.size() / 8) << "format " << format;
    }
}

} // namespace
