// The raster threads: how many a device gets, and the deferred drawing they bring. A device
// with several threads draws its queued calls when their pixels are needed: every lock,
// copy and Present sees what was drawn before it, resources released meanwhile still draw,
// a texture drawn into and then sampled shows what was drawn, and clears keep their order
// with the draws. Scenes are compared with the same calls on one thread, to the bit.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "device_fixture.h"

namespace {

using d3d8_test::DeviceTest;
using d3d8_test::TexturedVertex;

// The environment variable set for the scope (or removed with null), then restored.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (had_) {
            setenv(name_.c_str(), old_.c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_, old_;
    bool had_ = false;
};

TEST(RasterThreadCount, DefaultComesFromTheEnvironmentOrTheProcessor) {
    int machine = 0;
    {
        ScopedEnvironment unset("VELKAN_RASTER_THREADS", nullptr);
        machine = d3d8_internal::DefaultRasterThreads();
        EXPECT_GE(machine, 1);
        EXPECT_LE(machine, 16);
        EXPECT_EQ(d3d8_internal::DefaultAdapterProfile().rasterThreads, machine);
    }
    struct Case {
        const char* text;
        int threads; // 0: the machine's number
    };
    for (const Case& c : {Case{"3", 3}, Case{"1", 1}, Case{"64", 64}, Case{"0", 0}, Case{"65", 0},
                          Case{"-2", 0}, Case{"4x", 0}, Case{"", 0}}) {
        ScopedEnvironment set("VELKAN_RASTER_THREADS", c.text);
        EXPECT_EQ(d3d8_internal::DefaultRasterThreads(), c.threads != 0 ? c.threads : machine)
            << "\"" << c.text << "\"";
    }
}

class RasterThreadsTest : public DeviceTest {
protected:
    void SetUp() override { UseThreads(4); }

    // A new device whose adapter profile asks for `threads` raster threads.
    void UseThreads(int threads) {
        d3d8_internal::AdapterProfile profile = d3d8_internal::DefaultAdapterProfile();
        profile.rasterThreads = threads;
        D3DPRESENT_PARAMETERS p = d3d8_test::WindowedParameters(64, 48);
        p.EnableAutoDepthStencil = TRUE;
        p.AutoDepthStencilFormat = D3DFMT_D24S8;
        Create(profile, p);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
    }

    // A 4 x 4 texture of one colour; in the default pool through a system-memory copy.
    IDirect3DTexture8* Plain(D3DCOLOR colour, D3DPOOL pool = D3DPOOL_MANAGED) {
        const std::vector<std::uint32_t> texels(16, colour);
        if (pool != D3DPOOL_DEFAULT) return MakeTexture(4, 4, D3DFMT_A8R8G8B8, texels, pool);
        IDirect3DTexture8* system = MakeTexture(4, 4, D3DFMT_A8R8G8B8, texels, D3DPOOL_SYSTEMMEM);
        IDirect3DTexture8* video = nullptr;
        EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &video),
                  D3D_OK);
        EXPECT_EQ(device->UpdateTexture(system, video), D3D_OK);
        system->Release();
        return video;
    }

    void Textured(IDirect3DBaseTexture8* texture) {
        device->SetTexture(0, texture);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    }

    // The whole back buffer.
    std::vector<std::uint32_t> Pixels() {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x)
                out.push_back(Pixel(x, y));
        }
        return out;
    }
};

TEST_F(RasterThreadsTest, DevicesTakeTheProfilesThreadsAndTestsCanChangeThem) {
    EXPECT_EQ(d3d8_testing::RasterThreads(device), 4);
    d3d8_testing::SetRasterThreads(device, 1);
    EXPECT_EQ(d3d8_testing::RasterThreads(device), 1);
    d3d8_testing::SetRasterThreads(device, 0); // back to the profile's
    EXPECT_EQ(d3d8_testing::RasterThreads(device), 4);
    UseThreads(1);
    EXPECT_EQ(d3d8_testing::RasterThreads(device), 1);
}

TEST_F(RasterThreadsTest, LocksCopiesAndPresentSeeTheDrawsBeforeThem) {
    Clear(0xFF000000);
    DrawQuad(0, 0, 64, 24, 0, 0xFF00FF00);
    EXPECT_EQ(Pixel(10, 10), 0xFF00FF00u); // a lock of the back buffer
    EXPECT_EQ(Pixel(10, 30), 0xFF000000u);
    DrawQuad(0, 24, 64, 48, 0, 0xFF0000FF);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const d3d8_testing::PresentedFrame frame = d3d8_testing::LastPresentedFrame(device);
    EXPECT_EQ(frame.Pixel(10, 10), 0xFF00FF00u);
    EXPECT_EQ(frame.Pixel(10, 40), 0xFF0000FFu);
    // A copy out of the back buffer.
    DrawQuad(0, 0, 64, 48, 0, 0xFFFF0000);
    IDirect3DSurface8* back = nullptr;
    IDirect3DSurface8* image = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    ASSERT_EQ(device->CreateImageSurface(64, 48, D3DFMT_X8R8G8B8, &image), D3D_OK);
    ASSERT_EQ(device->CopyRects(back, nullptr, 0, image, nullptr), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(image->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<const std::uint32_t*>(locked.pBits)[5 * 64 + 5] & 0xFFFFFF, 0xFF0000u);
    image->UnlockRect();
    image->Release();
    back->Release();
}

TEST_F(RasterThreadsTest, TexturesReleasedAfterTheirDrawsStillDraw) {
    Clear(0xFF000000);
    IDirect3DTexture8* texture = Plain(0xFF336699, D3DPOOL_DEFAULT);
    const UINT before = device->GetAvailableTextureMem();
    Textured(texture);
    DrawQuad(0, 0, 32, 48, 0, 0xFFFFFFFF);
    device->SetTexture(0, nullptr);
    EXPECT_EQ(texture->Release(), 0u); // the queue still holds it
    // Counted free once the draws that used it are done.
    EXPECT_EQ(device->GetAvailableTextureMem(), before + 4 * 4 * 4);
    EXPECT_EQ(Pixel(5, 5), 0xFF336699u);
    EXPECT_EQ(Pixel(40, 5), 0xFF000000u);
}

TEST_F(RasterThreadsTest, ATextureDrawnIntoAndThenSampledShowsWhatWasDrawn) {
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                    D3DPOOL_DEFAULT, &texture),
              D3D_OK);
    IDirect3DSurface8* level = nullptr;
    IDirect3DSurface8* back = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    for (D3DCOLOR colour : {0xFFFF0000u, 0xFF00FF00u}) {
        ASSERT_EQ(device->SetRenderTarget(level, nullptr), D3D_OK);
        device->SetTexture(0, nullptr);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
        DrawQuad(0, 0, 8, 8, 0, colour);
        ASSERT_EQ(device->SetRenderTarget(back, nullptr), D3D_OK);
        Textured(texture);
        DrawQuad(0, 0, 64, 48, 0, 0xFFFFFFFF);
        EXPECT_EQ(Pixel(30, 20), colour);
    }
    device->SetTexture(0, nullptr);
    level->Release();
    back->Release();
    texture->Release();
}

// Clears of colour, depth and stencil between depth-tested draws, on one thread and on
// several: the same pixels.
TEST_F(RasterThreadsTest, ClearsKeepTheirOrderWithTheDraws) {
    auto scene = [&] {
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
        EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                                0xFF202020, 1.0f, 5),
                  D3D_OK);
        DrawQuad(4, 4, 60, 44, 0.5f, 0xFF800000);
        const D3DRECT hole{16, 8, 40, 30};
        EXPECT_EQ(device->Clear(1, &hole, D3DCLEAR_ZBUFFER, 0, 0.25f, 0), D3D_OK);
        DrawQuad(0, 0, 64, 48, 0.375f, 0xFF008000); // shows outside the hole only
        const D3DRECT rows[2] = {{0, 20, 64, 22}, {30, 0, 31, 48}};
        EXPECT_EQ(device->Clear(2, rows, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0xFF0000FF, 0.0f, 1),
                  D3D_OK);
        EXPECT_EQ(device->Clear(1, &hole, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 2), D3D_OK);
        DrawQuad(8, 0, 56, 48, 0.75f, 0xFF000080); // inside the hole only
        return Pixels();
    };
    const std::vector<std::uint32_t> banded = scene();
    UseThreads(1);
    const std::vector<std::uint32_t> reference = scene();
    EXPECT_EQ(banded, reference);
    EXPECT_EQ(reference[10 * 64 + 20], 0xFF000080u); // in the hole
    EXPECT_EQ(reference[5 * 64 + 5], 0xFF008000u);   // outside it
    EXPECT_EQ(reference[21 * 64 + 2], 0xFF0000FFu);  // a cleared row
    EXPECT_EQ(reference[2 * 64 + 2], 0xFF008000u);   // the frame's corner
}

// A device with queued draws goes, and its surfaces with it, without a leak or a stale
// read (the sanitizers watch).
TEST_F(RasterThreadsTest, ADeviceReleasedWithQueuedDrawsDrawsThemFirst) {
    IDirect3DTexture8* texture = Plain(0xFF808080);
    Textured(texture);
    for (int i = 0; i < 100; ++i)
        DrawQuad(float(i % 50), float(i % 40), 64, 48, 0, 0xFFFFFFFF);
    IDirect3DSurface8* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    device->SetTexture(0, nullptr);
    texture->Release();
    Destroy(); // the back buffer lives on through our reference
    D3DLOCKED_RECT locked;
    ASSERT_EQ(back->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<const std::uint32_t*>(locked.pBits)[47 * 64 + 63] & 0xFFFFFF, 0x808080u);
    back->UnlockRect();
    back->Release();
}

// Frames long enough that the raster threads draw while the device still queues: several
// blocks of queued items and of vertices (one draw larger than a block), blended so that
// an item lost, drawn twice or out of order shows; the second frame reuses the blocks.
// Every pixel as on one thread.
TEST_F(RasterThreadsTest, LongFramesDrawAsOnOneThread) {
    auto frames = [&] {
        std::vector<std::uint32_t> pixels;
        std::uint32_t seed = 12345;
        auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        for (int frame = 0; frame < 2; ++frame) {
            Clear(0xFF102030);
            for (int i = 0; i < 600; ++i) {
                const float x = float(next() % 60), y = float(next() % 44);
                DrawQuad(x, y, x + 1 + float(next() % 20), y + 1 + float(next() % 16), 0,
                         next() | 0x20000000u);
                if (i == 300) {
                    // 6,000 vertices at once: small triangles all over the target.
                    std::vector<TexturedVertex> list;
                    for (int t = 0; t < 2000; ++t) {
                        const float a = float(t * 7 % 62), b = float(t * 5 % 46);
                        const D3DCOLOR c = next() | 0x10000000u;
                        list.push_back({a, b, 0, 1, c, 0, 0});
                        list.push_back({a + 2, b, 0, 1, c, 0, 0});
                        list.push_back({a, b + 2, 0, 1, c, 0, 0});
                    }
                    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2000, list.data(),
                                                      sizeof(TexturedVertex)),
                              D3D_OK);
                }
                if (i == 450) {
                    // A batch of 601 quads down the target row by row, as a sprite batch of
                    // a map comes (its pieces each reach a few rows), ending in a lone
                    // triangle.
                    std::vector<TexturedVertex> list;
                    for (int q = 0; q < 601; ++q) {
                        const float a = float(q * 13 % 61), b = float(q * 46 / 601);
                        const D3DCOLOR c = next() | 0x30000000u;
                        const TexturedVertex tl{a, b, 0, 1, c, 0, 0}, tr{a + 3, b, 0, 1, c, 0, 0},
                            bl{a, b + 2, 0, 1, c, 0, 0}, br{a + 3, b + 2, 0, 1, c, 0, 0};
                        for (const TexturedVertex& v : {tl, tr, br, tl, br, bl})
                            list.push_back(v);
                    }
                    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1201, list.data(),
                                                      sizeof(TexturedVertex)),
                              D3D_OK);
                }
            }
            const std::vector<std::uint32_t> picture = Pixels();
            pixels.insert(pixels.end(), picture.begin(), picture.end());
        }
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        return pixels;
    };
    UseThreads(1);
    const std::vector<std::uint32_t> reference = frames();
    for (int threads : {2, 3, 8}) {
        UseThreads(threads);
        EXPECT_EQ(frames(), reference) << threads << " threads";
    }
    // The scene draws something.
    EXPECT_NE(std::vector<std::uint32_t>(reference.begin(), reference.begin() + 64 * 48),
              std::vector<std::uint32_t>(64 * 48, 0xFF102030u));
}

// The rows are cut into bands by what the first draws of a frame reach; later draws below
// those rows (here: after many draws in the top half of the viewport) are drawn too.
TEST_F(RasterThreadsTest, DrawsBelowTheRowsOfTheFirstDrawsAreDrawn) {
    auto scene = [&] {
        D3DVIEWPORT8 top{0, 0, 64, 16, 0.0f, 1.0f};
        D3DVIEWPORT8 whole{0, 0, 64, 48, 0.0f, 1.0f};
        Clear(0xFF000000);
        EXPECT_EQ(Pixel(0, 0), 0xFF000000u); // the frame after this starts in the top rows
        EXPECT_EQ(device->SetViewport(&top), D3D_OK);
        for (int i = 0; i < 200; ++i)
            DrawQuad(float(i % 60), 0, float(i % 60 + 4), 48, 0, 0xFF000000u | (i * 0x010203u));
        EXPECT_EQ(device->SetViewport(&whole), D3D_OK);
        for (int i = 0; i < 100; ++i)
            DrawQuad(float(i % 56), float(i % 40), float(i % 56 + 8), 48, 0, 0xFF400000u + i);
        return Pixels();
    };
    const std::vector<std::uint32_t> banded = scene();
    UseThreads(1);
    const std::vector<std::uint32_t> reference = scene();
    EXPECT_EQ(banded, reference);
    EXPECT_EQ(reference[47 * 64 + 45], 0xFF400000u + 99); // the last draw, at the bottom
}

} // namespace
