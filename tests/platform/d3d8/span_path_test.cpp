// The one-pass 2D span path against the general pipeline, to the bit, over the shapes and
// states of 2D drawing: one-to-one sprites at any sub-pixel position, on the texel grid and
// with their edges on pixel centres, mirrored, scaled and rotated quads, every address mode,
// filter and alpha function, tints and the texture factor, each preset blend, 32- and
// 16-bit targets, with clears and lines between them, with depth buffers of every layout
// under every depth function; with and without the eight-pixel loops; and the same scenes
// on 2, 3 and 8 raster threads against one.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "device_fixture.h"

namespace {

using d3d8_test::DeviceTest;
using d3d8_test::TexturedVertex;

constexpr int kWidth = 128;
constexpr int kHeight = 96;

struct Lcg {
    std::uint32_t state;
    explicit Lcg(std::uint32_t seed) : state(seed) {}
    std::uint32_t Next() { return state = state * 1103515245u + 12345u, state >> 8; }
    float Unit() { return float(Next() & 0xFFFF) / 65536.0f; }
    std::uint32_t Below(std::uint32_t n) { return Next() % n; }
};

struct TextureInfo {
    IDirect3DTexture8* texture = nullptr;
    int width = 0, height = 0;
};

class SpanPathTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer_);
        backBuffer_->Release(); // the device keeps it; we only need the pointer
        Lcg rng(777);
        // Alpha of every kind: 0, 255 and in between, in runs as sprites have them.
        auto alphaOf = [&](int x, int y) -> std::uint32_t {
            switch ((x / 3 + y / 2 + rng.Below(2)) % 4) {
            case 0:
                return 0;
            case 1:
                return 255;
            default:
                return rng.Below(256);
            }
        };
        std::vector<std::uint16_t> a1(16 * 16), a4(32 * 16);
        for (int i = 0; i < 16 * 16; ++i)
            a1[i] = std::uint16_t((rng.Next() & 0x7FFF) | (alphaOf(i % 16, i / 16) ? 0x8000 : 0));
        for (int i = 0; i < 32 * 16; ++i)
            a4[i] = std::uint16_t((rng.Next() & 0x0FFF) | (alphaOf(i % 32, i / 32) >> 4) << 12);
        std::vector<std::uint32_t> a8(32 * 32), odd(24 * 20);
        for (int i = 0; i < 32 * 32; ++i)
            a8[i] = (rng.Next() & 0xFFFFFF) | alphaOf(i % 32, i / 32) << 24;
        for (int i = 0; i < 24 * 20; ++i)
            odd[i] = (rng.Next() & 0xFFFFFF) | alphaOf(i % 24, i / 24) << 24;
        textures_[0] = {MakeTexture(16, 16, D3DFMT_A1R5G5B5, a1), 16, 16};
        textures_[1] = {MakeTexture(32, 16, D3DFMT_A4R4G4B4, a4), 32, 16};
        textures_[2] = {MakeTexture(32, 32, D3DFMT_A8R8G8B8, a8), 32, 32};
        textures_[3] = {MakeTexture(24, 20, D3DFMT_A8R8G8B8, odd), 24, 20}; // not powers of 2
    }
    void TearDown() override {
        device->SetTexture(0, nullptr);
        for (TextureInfo& info : textures_) {
            if (info.texture != nullptr) info.texture->Release();
        }
        d3d8_testing::SetWideSpanLoops(true);
        DeviceTest::TearDown();
    }

    // One random quad with random states. Spans stay below 64 pixels, where both paths
    // step the texel coordinates from the span's first pixel.
    void DrawRandomQuad(Lcg& rng) {
        // Rotated quads inside the texture take the 32-bit textures (their texel pairs).
        const TextureInfo& tex = textures_[rotatedInside_ ? 2 + rng.Below(2) : rng.Below(4)];
        device->SetTexture(0, tex.texture);
        static constexpr DWORD kBlends[4][3] = {{FALSE, D3DBLEND_ONE, D3DBLEND_ZERO},
                                                {TRUE, D3DBLEND_ONE, D3DBLEND_ZERO},
                                                {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                                {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_ONE}};
        // Sprite scenes blend Normal or Add, the blends of their quickest loops.
        const DWORD* blend = kBlends[spriteScene_ ? 2 + rng.Below(2) : rng.Below(4)];
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend[0]);
        device->SetRenderState(D3DRS_SRCBLEND, blend[1]);
        device->SetRenderState(D3DRS_DESTBLEND, blend[2]);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, rng.Below(3) != 0);
        // Sprite scenes mostly test as 2D drawing does (GREATER 0, every alpha but 0 passing).
        const bool spriteTest = spriteScene_ && rng.Below(4) != 0;
        device->SetRenderState(D3DRS_ALPHAFUNC,
                               spriteTest ? D3DCMP_GREATER : D3DCMP_NEVER + rng.Below(8));
        device->SetRenderState(D3DRS_ALPHAREF, spriteTest          ? 0
                                               : rng.Below(3) == 0 ? 1
                                                                   : rng.Below(256));
        static constexpr DWORD kFilters[3][2] = {{D3DTEXF_POINT, D3DTEXF_POINT},
                                                 {D3DTEXF_LINEAR, D3DTEXF_LINEAR},
                                                 {D3DTEXF_POINT, D3DTEXF_LINEAR}};
        const DWORD* filter = rotatedInside_ ? kFilters[rotatedFilter_]
                              : spriteScene_ ? kFilters[0]
                                             : kFilters[rng.Below(3)];
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter[0]);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, filter[1]);
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP + rng.Below(5));
        device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP + rng.Below(5));
        device->SetTextureStageState(0, D3DTSS_BORDERCOLOR, rng.Next() << 8 | rng.Below(256));
        // Texture times diffuse, the texture alone, or texture times the texture factor.
        const DWORD op = rng.Below(3);
        const DWORD other = op == 2 ? D3DTA_TFACTOR : D3DTA_DIFFUSE;
        for (DWORD state : {D3DTSS_COLOROP, D3DTSS_ALPHAOP}) {
            device->SetTextureStageState(0, state, op == 1 ? D3DTOP_SELECTARG1 : D3DTOP_MODULATE);
        }
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, other);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, other);
        device->SetRenderState(D3DRS_TEXTUREFACTOR, rng.Next() << 8 | rng.Below(256));
        const D3DCOLOR colour = rng.Below(2) ? 0xFFFFFFFF : (rng.Next() << 8 | rng.Below(256));

        // Shapes: 0 one texel a pixel anywhere, 1 on the texel grid, 2 mirrored, 3 scaled,
        // 4 rotated, 5 a hair off one texel a pixel (the weights drift along a row),
        // 6 twisted (its two triangles overlap, so their order shows), 7 one texel a pixel
        // inside the texture (a sprite), 8 the same with its edges on pixel centres (where
        // the rounding of the texel coordinates decides the texel).
        const int shape = rotatedInside_ ? 4
                          : spriteScene_ ? 7 + int(rng.Below(2))
                                         : int(rng.Below(9));
        float w = 2 + std::floor(rng.Unit() * 58), h = 1 + std::floor(rng.Unit() * 40);
        float x = rng.Unit() * (kWidth + 20) - 20 - 0.5f,
              y = rng.Unit() * (kHeight + 20) - 20 - 0.5f;
        if (shape == 1) x = std::floor(x) - 0.5f, y = std::floor(y) - 0.5f;
        if (shape == 8) x = std::floor(x), y = std::floor(y);
        // The texture region in texels: anywhere, also beyond the texture's edges.
        float su = std::floor(rng.Unit() * 3 * tex.width) - tex.width;
        float sv = std::floor(rng.Unit() * 3 * tex.height) - tex.height;
        if (shape == 0 || shape == 5) su += rng.Unit(), sv += rng.Unit();
        if (shape == 7 || shape == 8) {
            w = 1 + std::floor(rng.Unit() * float(tex.width));
            h = 1 + std::floor(rng.Unit() * float(tex.height));
            su = std::floor(rng.Unit() * (float(tex.width) - w + 1));
            sv = std::floor(rng.Unit() * (float(tex.height) - h + 1));
            if (shape == 7) su += rng.Unit() * 0.9f, sv += rng.Unit() * 0.9f;
        }
        float tw = w, th = h;
        if (rotatedInside_) {
            // Any size and scale, the texels (bilinear pairs included) inside the texture.
            tw = 1 + rng.Unit() * float(tex.width - 3);
            th = 1 + rng.Unit() * float(tex.height - 3);
            su = 1 + rng.Unit() * (float(tex.width) - 2 - tw);
            sv = 1 + rng.Unit() * (float(tex.height) - 2 - th);
        }
        if (shape == 2) tw = -w;
        if (shape == 3) tw = w * (0.25f + rng.Unit() * 2.5f), th = h * (0.25f + rng.Unit() * 2.5f);
        if (shape == 5) tw = w * (1 + (rng.Unit() - 0.5f) * 0.004f);
        float u0 = su / tex.width, u1 = (su + tw) / tex.width;
        float v0 = sv / tex.height, v1 = (sv + th) / tex.height;
        TexturedVertex quad[4] = {{x, y, 0, 1, colour, u0, v0},
                                  {x + w, y, 0, 1, colour, u1, v0},
                                  {x, y + h, 0, 1, colour, u0, v1},
                                  {x + w, y + h, 0, 1, colour, u1, v1}};
        if (shape == 4) {
            const float angle = rng.Unit() * 6.2832f, c = std::cos(angle), s = std::sin(angle);
            const float cx = x + w / 2, cy = y + h / 2;
            for (TexturedVertex& v : quad) {
                const float dx = v.x - cx, dy = v.y - cy;
                v.x = cx + dx * c - dy * s;
                v.y = cy + dx * s + dy * c;
            }
        }
        if (shape == 6) std::swap(quad[2].x, quad[3].x);
        if (depthScene_) {
            // Mostly one depth a quad, as sprites have; now and then depth across it, and
            // depths beyond 0..1 (clamped); every function, writes mostly on.
            const int kind = int(rng.Below(6));
            const float flat = kind == 0 ? -0.5f : kind == 1 ? 1.5f : rng.Unit();
            for (TexturedVertex& v : quad)
                v.z = kind == 2 ? rng.Unit() * 1.2f - 0.1f : flat;
            const DWORD func = D3DCMP_NEVER + rng.Below(8);
            device->SetRenderState(D3DRS_ZFUNC, depthAlways_ ? D3DCMP_ALWAYS : func);
            device->SetRenderState(D3DRS_ZWRITEENABLE, rng.Below(4) != 0);
        }
        // Flat shading gives each triangle its first vertex's colour: one colour per
        // triangle, different between the two.
        const bool flat = rng.Below(4) == 0;
        device->SetRenderState(D3DRS_SHADEMODE, flat ? D3DSHADE_FLAT : D3DSHADE_GOURAUD);
        if (flat) {
            for (TexturedVertex& v : quad)
                v.diffuse = rng.Next() << 8 | rng.Below(256);
        }
        device->SetVertexShader(d3d8_test::kTexturedFvf);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TexturedVertex)),
                  D3D_OK);
        // Now and then a cleared rectangle or the quad's outline: ordered with the quads.
        if (rng.Below(12) == 0) {
            const LONG cx = LONG(rng.Below(kWidth)), cy = LONG(rng.Below(kHeight));
            const D3DRECT rect{cx, cy, cx + LONG(rng.Below(40)), cy + LONG(rng.Below(30))};
            ASSERT_EQ(device->Clear(1, &rect, D3DCLEAR_TARGET, rng.Next(), 1.0f, 0), D3D_OK);
        } else if (rng.Below(12) == 0) {
            const TexturedVertex outline[5] = {quad[0], quad[1], quad[3], quad[2], quad[0]};
            ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_LINESTRIP, 4, outline, sizeof(TexturedVertex)),
                      D3D_OK);
        }
    }

    // The target's bytes after the same random scene, drawn by `threads` raster threads;
    // `general` forces every draw through the general pipeline (specular adding, with no
    // specular colour, adds nothing).
    std::vector<std::uint8_t> Render(D3DFORMAT format, bool general, std::uint32_t seed,
                                     int quads = 150, int threads = 1,
                                     D3DFORMAT depthFormat = D3DFMT_UNKNOWN,
                                     std::vector<std::uint8_t>* depthBytes = nullptr) {
        d3d8_testing::SetRasterThreads(device, threads);
        EXPECT_EQ(d3d8_testing::RasterThreads(device), threads);
        IDirect3DSurface8* target = nullptr;
        EXPECT_EQ(
            device->CreateRenderTarget(kWidth, kHeight, format, D3DMULTISAMPLE_NONE, TRUE, &target),
            D3D_OK);
        IDirect3DSurface8* depth = nullptr;
        if (depthFormat != D3DFMT_UNKNOWN) {
            EXPECT_EQ(device->CreateDepthStencilSurface(kWidth, kHeight, depthFormat,
                                                        D3DMULTISAMPLE_NONE, &depth),
                      D3D_OK);
        }
        device->SetRenderTarget(target, depth);
        depthScene_ = depth != nullptr;
        device->SetRenderState(D3DRS_ZENABLE, depthScene_ ? D3DZB_TRUE : D3DZB_FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_SPECULARENABLE, general ? TRUE : FALSE);
        device->Clear(0, nullptr,
                      depthScene_ ? D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER : D3DCLEAR_TARGET,
                      0x80406080, 0.75f, 0);
        Lcg rng(seed);
        if (scene_ && quads > 0) {
            scene_(rng);
        } else {
            for (int i = 0; i < quads; ++i)
                DrawRandomQuad(rng);
        }
        D3DLOCKED_RECT locked;
        EXPECT_EQ(target->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const auto* bits = static_cast<const std::uint8_t*>(locked.pBits);
        std::vector<std::uint8_t> pixels(bits, bits + locked.Pitch * kHeight);
        target->UnlockRect();
        if (depthBytes != nullptr && depthFormat == D3DFMT_D16_LOCKABLE) { // the one lockable
            EXPECT_EQ(depth->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
            const auto* stored = static_cast<const std::uint8_t*>(locked.pBits);
            depthBytes->assign(stored, stored + locked.Pitch * kHeight);
            depth->UnlockRect();
        }
        device->SetRenderTarget(backBuffer_, nullptr);
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        depthScene_ = false;
        if (depth != nullptr) depth->Release();
        target->Release();
        d3d8_testing::SetRasterThreads(device, 0);
        return pixels;
    }

    // The bytes that differ, with the first of them in `first`.
    static std::size_t Differing(const std::vector<std::uint8_t>& a,
                                 const std::vector<std::uint8_t>& b, std::size_t& first) {
        std::size_t differing = 0;
        first = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            if (a[i] != b[i] && differing++ == 0) first = i;
        }
        return differing + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
    }

    // The one-pass picture of a scene against the general pipeline's and against the same
    // drawn in bands on three threads (where groups may be stored whole only up to a band's
    // end); the scene must change more than a quarter of the bytes. `what` names the case.
    void ExpectPathsAgree(D3DFORMAT format, std::uint32_t seed, int quads, const std::string& what,
                          D3DFORMAT depthFormat = D3DFMT_UNKNOWN) {
        const std::vector<std::uint8_t> fast = Render(format, false, seed, quads, 1, depthFormat);
        const std::vector<std::uint8_t> general = Render(format, true, seed, quads, 1, depthFormat);
        const std::vector<std::uint8_t> banded = Render(format, false, seed, quads, 3, depthFormat);
        const std::vector<std::uint8_t> background = Render(format, false, seed, 0);
        std::size_t first = 0;
        EXPECT_EQ(Differing(fast, general, first), 0u) << what << ", first at byte " << first;
        EXPECT_EQ(Differing(banded, fast, first), 0u)
            << what << ", three threads, first at byte " << first;
        EXPECT_GT(Differing(fast, background, first), fast.size() / 4) << what;
    }

    // The name of a case in failures.
    static std::string CaseName(D3DFORMAT format, std::uint32_t seed, bool wide,
                                D3DFORMAT depthFormat = D3DFMT_UNKNOWN) {
        return "format " + std::to_string(format) + " depth " + std::to_string(depthFormat) +
               " seed " + std::to_string(seed) + " wide " + std::to_string(wide);
    }

    TextureInfo textures_[4];
    IDirect3DSurface8* backBuffer_ = nullptr;
    bool depthScene_ = false;    // the quads get depths and depth states
    bool depthAlways_ = false;   // ... with every depth test passing
    bool rotatedInside_ = false; // only rotated quads inside their textures
    bool spriteScene_ = false;   // only point-sampled sprites, one texel a pixel, Normal or Add
    int rotatedFilter_ = 1;      // ... bilinear (1) or point-sampled (0)
    std::function<void(Lcg&)> scene_; // where set, Render draws this scene instead
};

TEST_F(SpanPathTest, OnePassPathMatchesTheGeneralPipeline) {
    // Both pipelines share the samplers: the eight-pixel loops' pictures must also be those
    // of the narrow loops.
    std::vector<std::vector<std::uint8_t>> widePictures;
    std::size_t picture = 0;
    for (bool wide : {true, false}) {
        d3d8_testing::SetWideSpanLoops(wide);
        for (D3DFORMAT format :
             {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4}) {
            for (std::uint32_t seed : {1u, 2u, 3u}) {
                const std::vector<std::uint8_t> fast = Render(format, false, seed);
                const std::vector<std::uint8_t> general = Render(format, true, seed);
                ASSERT_EQ(fast.size(), general.size());
                std::size_t firstDifference = 0;
                EXPECT_EQ(Differing(fast, general, firstDifference), 0u)
                    << "format " << format << " seed " << seed << " wide " << wide
                    << " first at byte " << firstDifference;
                if (wide) {
                    widePictures.push_back(fast);
                } else {
                    ASSERT_LT(picture, widePictures.size());
                    EXPECT_EQ(Differing(fast, widePictures[picture++], firstDifference), 0u)
                        << "wide and narrow loops, format " << format << " seed " << seed
                        << " first at byte " << firstDifference;
                }
                // The scene draws something: not just the background.
                const std::vector<std::uint8_t> background = Render(format, false, seed, 0);
                std::size_t changed = 0;
                for (std::size_t i = 0; i < fast.size(); ++i)
                    changed += fast[i] != background[i];
                EXPECT_GT(changed, fast.size() / 4) << "format " << format << " seed " << seed;
            }
        }
    }
}

// With a depth buffer the one-pass path tests and writes depth as the general pipeline
// does: the pictures (which later quads' depth tests shape) and the depth values (of the
// lockable layout) agree to the bit, for each layout, on one thread and on several.
TEST_F(SpanPathTest, OnePassPathTestsAndWritesDepthAsTheGeneralPipeline) {
    for (bool wide : {true, false}) {
        d3d8_testing::SetWideSpanLoops(wide);
        for (D3DFORMAT depthFormat :
             {D3DFMT_D16_LOCKABLE, D3DFMT_D16, D3DFMT_D15S1, D3DFMT_D24S8, D3DFMT_D32}) {
            for (std::uint32_t seed : {11u, 12u}) {
                std::vector<std::uint8_t> fastDepth, generalDepth, bandedDepth;
                const std::vector<std::uint8_t> fast =
                    Render(D3DFMT_X8R8G8B8, false, seed, 150, 1, depthFormat, &fastDepth);
                const std::vector<std::uint8_t> general =
                    Render(D3DFMT_X8R8G8B8, true, seed, 150, 1, depthFormat, &generalDepth);
                const std::vector<std::uint8_t> banded =
                    Render(D3DFMT_X8R8G8B8, false, seed, 150, 3, depthFormat, &bandedDepth);
                std::size_t first = 0;
                EXPECT_EQ(Differing(fast, general, first), 0u)
                    << "depth " << depthFormat << " seed " << seed << " wide " << wide
                    << " first at byte " << first;
                EXPECT_EQ(Differing(banded, fast, first), 0u)
                    << "depth " << depthFormat << " seed " << seed << " first at byte " << first;
                EXPECT_EQ(fastDepth, generalDepth) << "depth " << depthFormat << " seed " << seed;
                EXPECT_EQ(bandedDepth, fastDepth) << "depth " << depthFormat << " seed " << seed;
                if (depthFormat == D3DFMT_D16_LOCKABLE) {
                    // The depth buffer holds more than the clear: the quads wrote to it.
                    ASSERT_FALSE(fastDepth.empty());
                    std::size_t cleared = 0; // 0.75 is 49151
                    for (std::size_t i = 0; i + 1 < fastDepth.size(); i += 2)
                        cleared += (fastDepth[i] | fastDepth[i + 1] << 8) == 49151;
                    EXPECT_LT(cleared, fastDepth.size() / 2 * 3 / 4);
                }
                // The depth tests decide something: passing them all gives another picture.
                depthAlways_ = true;
                const std::vector<std::uint8_t> passing =
                    Render(D3DFMT_X8R8G8B8, false, seed, 150, 1, depthFormat);
                depthAlways_ = false;
                EXPECT_GT(Differing(fast, passing, first), fast.size() / 20)
                    << "depth " << depthFormat << " seed " << seed;
            }
        }
    }
}

// Upright bilinear rows stretched 3 to 40 times (a few texel columns over many pixels, as a
// tiled background has them), at sub-texel positions that meet every rounding of the
// weights: the eight-pixel loops' pictures are the narrow loops'.
TEST_F(SpanPathTest, StretchedRowsOnTheWideLoopsMatchTheNarrowLoops) {
    const TextureInfo& tex = textures_[2];
    auto render = [&](bool wide) {
        d3d8_testing::SetWideSpanLoops(wide);
        IDirect3DSurface8* target = nullptr;
        EXPECT_EQ(device->CreateRenderTarget(kWidth, kHeight, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE,
                                             TRUE, &target),
                  D3D_OK);
        device->SetRenderTarget(target, nullptr);
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        device->SetTexture(0, tex.texture);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
        device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x80406080, 1.0f, 0);
        device->SetVertexShader(d3d8_test::kTexturedFvf);
        Lcg rng(99);
        for (int i = 0; i < 200; ++i) {
            const float y = std::floor(rng.Unit() * kHeight) - 0.5f;
            const float h = 1 + std::floor(rng.Unit() * 6);
            const float x = rng.Unit() * 8 - 4.5f, w = kWidth - x + rng.Unit() * 8;
            // The texel span: 1/40 to 1/3 of the pixels, mirrored now and then.
            float su = rng.Unit() * (tex.width - 1), tw = w * (0.025f + rng.Unit() * 0.31f);
            if (rng.Below(4) == 0) su += tw, tw = -tw;
            const float sv = rng.Unit() * (tex.height - 1), th = h * (0.1f + rng.Unit());
            const float u0 = su / tex.width, u1 = (su + tw) / tex.width;
            const float v0 = sv / tex.height, v1 = (sv + th) / tex.height;
            const TexturedVertex quad[4] = {{x, y, 0, 1, 0xFFFFFFFF, u0, v0},
                                            {x + w, y, 0, 1, 0xFFFFFFFF, u1, v0},
                                            {x, y + h, 0, 1, 0xFFFFFFFF, u0, v1},
                                            {x + w, y + h, 0, 1, 0xFFFFFFFF, u1, v1}};
            EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TexturedVertex)),
                      D3D_OK);
        }
        D3DLOCKED_RECT locked;
        EXPECT_EQ(target->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const auto* bits = static_cast<const std::uint8_t*>(locked.pBits);
        std::vector<std::uint8_t> pixels(bits, bits + locked.Pitch * kHeight);
        target->UnlockRect();
        device->SetRenderTarget(backBuffer_, nullptr);
        target->Release();
        return pixels;
    };
    const std::vector<std::uint8_t> wide = render(true);
    const std::vector<std::uint8_t> narrow = render(false);
    std::size_t first = 0;
    EXPECT_EQ(Differing(wide, narrow, first), 0u) << "first at byte " << first;
    // The quads cover the target: hardly a pixel keeps the clear colour.
    std::size_t cleared = 0;
    for (std::size_t i = 0; i + 3 < narrow.size(); i += 4) {
        cleared += narrow[i] == 0x80 && narrow[i + 1] == 0x60 && narrow[i + 2] == 0x40;
    }
    EXPECT_LT(cleared, narrow.size() / 4 / 20);
}

// Rotated bilinear quads inside their textures (tiles turned on a corner, turning shots)
// at every size, from one pixel a span to several dozen, with and without 16-bit
// depth buffers, flat and sloped depths: their spans sample, test, write depth and blend in
// one pass on the wide loops, and give the general pipeline's pixels and depths and the
// narrow loops' (which alone would catch a wrong filter, the pipelines sharing it), on one
// thread and on three.
TEST_F(SpanPathTest, RotatedBilinearSpansInOnePassMatchTheGeneralPipeline) {
    rotatedInside_ = true;
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8}) {
        for (D3DFORMAT depthFormat : {D3DFMT_UNKNOWN, D3DFMT_D16_LOCKABLE, D3DFMT_D15S1}) {
            for (std::uint32_t seed : {21u, 22u}) {
                std::vector<std::uint8_t> fastDepth, generalDepth, narrowDepth;
                d3d8_testing::SetWideSpanLoops(true);
                const std::vector<std::uint8_t> fast =
                    Render(format, false, seed, 150, 1, depthFormat, &fastDepth);
                const std::vector<std::uint8_t> general =
                    Render(format, true, seed, 150, 1, depthFormat, &generalDepth);
                const std::vector<std::uint8_t> banded =
                    Render(format, false, seed, 150, 3, depthFormat);
                d3d8_testing::SetWideSpanLoops(false);
                const std::vector<std::uint8_t> narrow =
                    Render(format, false, seed, 150, 1, depthFormat, &narrowDepth);
                d3d8_testing::SetWideSpanLoops(true);
                const std::vector<std::uint8_t> background = Render(format, false, seed, 0);
                std::size_t first = 0;
                EXPECT_EQ(Differing(fast, general, first), 0u)
                    << "format " << format << " depth " << depthFormat << " seed " << seed
                    << " first at byte " << first;
                EXPECT_EQ(Differing(fast, narrow, first), 0u)
                    << "format " << format << " depth " << depthFormat << " seed " << seed
                    << " wide and narrow loops, first at byte " << first;
                EXPECT_EQ(Differing(banded, fast, first), 0u)
                    << "format " << format << " depth " << depthFormat << " seed " << seed
                    << " three threads, first at byte " << first;
                EXPECT_EQ(fastDepth, generalDepth) << "depth " << depthFormat << " seed " << seed;
                EXPECT_EQ(fastDepth, narrowDepth) << "depth " << depthFormat << " seed " << seed;
                // The quads cover much of the target.
                EXPECT_GT(Differing(fast, background, first), fast.size() / 4)
                    << "format " << format << " depth " << depthFormat << " seed " << seed;
            }
        }
    }
    rotatedInside_ = false;
}

// Rows of turned point-sampled quads inside their textures, whose two halves are sampled
// side by side and combined in one call where the triangles share a combine and no depth:
// the general pipeline's pixels, on the wide and the narrow loops, into 32- and 16-bit
// targets, with a depth buffer (which keeps the halves apart), and in bands on three
// threads (where the combine may store whole groups only up to the band's end).
TEST_F(SpanPathTest, RotatedPointSpansOfAQuadMatchTheGeneralPipeline) {
    rotatedInside_ = true;
    rotatedFilter_ = 0;
    for (bool wide : {true, false}) {
        d3d8_testing::SetWideSpanLoops(wide);
        for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5}) {
            for (D3DFORMAT depthFormat : {D3DFMT_UNKNOWN, D3DFMT_D16_LOCKABLE}) {
                for (std::uint32_t seed : {31u, 32u}) {
                    ExpectPathsAgree(format, seed, 150, CaseName(format, seed, wide, depthFormat),
                                     depthFormat);
                }
            }
        }
    }
    d3d8_testing::SetWideSpanLoops(true);
    rotatedFilter_ = 1;
    rotatedInside_ = false;
}

// Sprites drawn one texel a pixel (the upright quads combined row after row from the texture,
// without sampling): Normal and Add blends, tinted and not, alpha-tested as 2D drawing does,
// of every width (tails of each length), clipped at the target's edges; from 16- and 32-bit
// textures into 32- and 16-bit targets. The general pipeline's pixels, on the wide and the
// narrow loops and in bands on three threads (where groups may be stored whole only up to
// the band's end).
TEST_F(SpanPathTest, SpritesOneTexelAPixelMatchTheGeneralPipeline) {
    spriteScene_ = true;
    for (bool wide : {true, false}) {
        d3d8_testing::SetWideSpanLoops(wide);
        for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5}) {
            for (std::uint32_t seed : {41u, 42u, 43u})
                ExpectPathsAgree(format, seed, 200, CaseName(format, seed, wide));
        }
    }
    d3d8_testing::SetWideSpanLoops(true);
    spriteScene_ = false;
}

// Runs of quads under one unchanged state, as sprites and effects come: each quad its own
// colour (the modulating factor changes while the state does not), upright ones one texel
// a pixel, scaled and turned ones among them (for turned bilinear quads the filter follows
// each triangle's scale), and quads drawn as two triangles whose texels lie whole texels
// apart (each maps one to one, but not to the same texels), pairs of triangles on corners of
// a rectangle that do not split it, and turned triangles alone.
// Between runs the blend, alpha test, filters, stage operation, texture factor and texture
// change.
TEST_F(SpanPathTest, RunsUnderOneStateMatchTheGeneralPipeline) {
    scene_ = [&](Lcg& rng) {
        device->SetVertexShader(d3d8_test::kTexturedFvf);
        device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
        for (int run = 0; run < 30; ++run) {
            const TextureInfo& tex = textures_[rng.Below(4)];
            device->SetTexture(0, tex.texture);
            static constexpr DWORD kBlends[3][2] = {{D3DBLEND_ONE, D3DBLEND_ZERO},
                                                    {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                                    {D3DBLEND_SRCALPHA, D3DBLEND_ONE}};
            const DWORD* blend = kBlends[rng.Below(3)];
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            device->SetRenderState(D3DRS_SRCBLEND, blend[0]);
            device->SetRenderState(D3DRS_DESTBLEND, blend[1]);
            const bool sprites = rng.Below(3) != 0; // GREATER 0, as 2D drawing tests
            device->SetRenderState(D3DRS_ALPHATESTENABLE, sprites || rng.Below(2) != 0);
            device->SetRenderState(D3DRS_ALPHAFUNC,
                                   sprites ? D3DCMP_GREATER : D3DCMP_NEVER + rng.Below(8));
            device->SetRenderState(D3DRS_ALPHAREF, sprites ? 0 : rng.Below(256));
            const int kind = int(rng.Below(4)); // 0, 1 upright, 2 scaled, 3 turned
            const bool linear = kind == 3 && rng.Below(2) != 0;
            device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
            device->SetTextureStageState(0, D3DTSS_MINFILTER,
                                         linear ? D3DTEXF_LINEAR : D3DTEXF_POINT);
            device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
            device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
            const DWORD op = rng.Below(3); // times diffuse, the texture alone, times the factor
            for (DWORD state : {D3DTSS_COLOROP, D3DTSS_ALPHAOP}) {
                device->SetTextureStageState(0, state,
                                             op == 1 ? D3DTOP_SELECTARG1 : D3DTOP_MODULATE);
            }
            device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
            device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
            const DWORD other = op == 2 ? D3DTA_TFACTOR : D3DTA_DIFFUSE;
            device->SetTextureStageState(0, D3DTSS_COLORARG2, other);
            device->SetTextureStageState(0, D3DTSS_ALPHAARG2, other);
            device->SetRenderState(D3DRS_TEXTUREFACTOR, rng.Next() << 8 | rng.Below(256));
            for (int q = 0; q < 12; ++q) {
                const D3DCOLOR colour =
                    rng.Below(2) ? 0xFFFFFFFF : rng.Next() << 8 | rng.Below(256);
                const float w = 1 + std::floor(rng.Unit() * float(tex.width - 1));
                const float h = 1 + std::floor(rng.Unit() * float(tex.height - 1));
                const float su = std::floor(rng.Unit() * (float(tex.width) - w));
                const float sv = std::floor(rng.Unit() * (float(tex.height) - h));
                // Turned quads alternate between shrinking (minified: bilinear) and growing.
                const float scale = kind == 2   ? 0.5f + rng.Unit() * 2
                                    : kind == 3 ? (q % 2 == 0 ? 0.4f : 1.6f)
                                                : 1.0f;
                const float x = std::floor(rng.Unit() * kWidth) - 8.5f;
                const float y = std::floor(rng.Unit() * kHeight) - 8.5f;
                TexturedVertex c[4] = {
                    {x, y, 0, 1, colour, su / tex.width, sv / tex.height},
                    {x + w * scale, y, 0, 1, colour, (su + w) / tex.width, sv / tex.height},
                    {x + w * scale, y + h * scale, 0, 1, colour, (su + w) / tex.width,
                     (sv + h) / tex.height},
                    {x, y + h * scale, 0, 1, colour, su / tex.width, (sv + h) / tex.height}};
                if (kind == 3) {
                    const float angle = 0.2f + rng.Unit() * 1.2f, cs = std::cos(angle),
                                sn = std::sin(angle);
                    const float cx = x + w * scale / 2, cy = y + h * scale / 2;
                    for (TexturedVertex& v : c) {
                        const float dx = v.x - cx, dy = v.y - cy;
                        v.x = cx + dx * cs - dy * sn;
                        v.y = cy + dx * sn + dy * cs;
                    }
                }
                if (kind == 1 && q % 3 == 0) {
                    // The second triangle's texels whole texels away from the first's.
                    TexturedVertex list[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
                    // Apart in u, in v or in both.
                    const int apart = 1 + int(rng.Below(3));
                    const float du = float(apart & 1) / tex.width * (rng.Below(2) ? 1 : -1);
                    const float dv = float(apart >> 1) / tex.height * (rng.Below(2) ? 1 : -1);
                    for (int i = 3; i < 6; ++i)
                        list[i].u += du, list[i].v += dv;
                    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, list,
                                                      sizeof(TexturedVertex)),
                              D3D_OK);
                } else if (kind == 1 && q % 3 == 1) {
                    // Two triangles on corners of the rectangle that do not split it: the
                    // second leaves out the corner the first does (bottom left), the bottom
                    // right or the top left one.
                    static constexpr int kSecond[3][3] = {{2, 0, 1}, {0, 3, 1}, {1, 2, 3}};
                    const int* second = kSecond[rng.Below(3)];
                    TexturedVertex list[6] = {c[0],         c[1],         c[2],
                                              c[second[0]], c[second[1]], c[second[2]]};
                    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, list,
                                                      sizeof(TexturedVertex)),
                              D3D_OK);
                } else {
                    // Now and then a turned quad's first triangle alone: drawn span by span.
                    const UINT triangles = kind == 3 && q % 4 > 1 ? 1 : 2;
                    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, triangles, c,
                                                      sizeof(TexturedVertex)),
                              D3D_OK);
                }
            }
        }
    };
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5}) {
        for (std::uint32_t seed : {61u, 62u, 63u})
            ExpectPathsAgree(format, seed, 150, CaseName(format, seed, true));
    }
    scene_ = nullptr;
}

// Turned point-sampled quads whose texels reach the texture's edges, exactly or past them
// by 1/512 texel to one texel: quads whose every texel lies inside take the turned-quad
// loops, which read the texture without addressing, and the others must not (their border,
// clamped, wrapped or mirrored texels decide some pixels). Mostly the Normal blend under 2D
// drawing's alpha test, also other blends and tests, tints, flat-shaded quads (the two
// triangles tinted apart), quads of 1 to 144 pixels across (rows longer than a chunk) and
// over the target's corners (groups reaching past its last pixel): the general pipeline's
// pixels, on the wide and the narrow loops, and in bands on three threads.
TEST_F(SpanPathTest, TurnedPointQuadsAtTheTextureEdgesMatchTheGeneralPipeline) {
    scene_ = [&](Lcg& rng) {
        device->SetVertexShader(d3d8_test::kTexturedFvf);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        static constexpr float kPast[5] = {1.0f / 512, 1.0f / 64, 0.5f, 1.0f, 0.0f};
        static constexpr DWORD kBlends[3][2] = {{D3DBLEND_ONE, D3DBLEND_ZERO},
                                                {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                                {D3DBLEND_SRCALPHA, D3DBLEND_ONE}};
        for (int q = 0; q < 150; ++q) {
            const TextureInfo& tex = textures_[rng.Below(4)];
            device->SetTexture(0, tex.texture);
            const bool sprite = rng.Below(4) != 0; // Normal, GREATER 0
            const DWORD* blend = kBlends[sprite ? 1 : rng.Below(3)];
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            device->SetRenderState(D3DRS_SRCBLEND, blend[0]);
            device->SetRenderState(D3DRS_DESTBLEND, blend[1]);
            device->SetRenderState(D3DRS_ALPHATESTENABLE, sprite || rng.Below(2) != 0);
            device->SetRenderState(D3DRS_ALPHAFUNC,
                                   sprite ? D3DCMP_GREATER : D3DCMP_NEVER + rng.Below(8));
            device->SetRenderState(D3DRS_ALPHAREF, sprite ? 0 : rng.Below(256));
            device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP + rng.Below(5));
            device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP + rng.Below(5));
            device->SetTextureStageState(0, D3DTSS_BORDERCOLOR, rng.Next() << 8 | 0xFF);
            const bool tinted = rng.Below(3) == 0;
            for (DWORD state : {D3DTSS_COLOROP, D3DTSS_ALPHAOP}) {
                device->SetTextureStageState(0, state,
                                             tinted ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
            }
            const bool flat = rng.Below(6) == 0;
            device->SetRenderState(D3DRS_SHADEMODE, flat ? D3DSHADE_FLAT : D3DSHADE_GOURAUD);
            // The texel rectangle: touching none, some or all of the texture's edges, each
            // edge reached exactly or passed.
            const float width = float(tex.width), height = float(tex.height);
            float su = rng.Below(2) ? 0.0f : std::floor(rng.Unit() * width / 2);
            float eu = rng.Below(2) ? width : su + 1 + std::floor(rng.Unit() * (width - su - 1));
            float sv = rng.Below(2) ? 0.0f : std::floor(rng.Unit() * height / 2);
            float ev = rng.Below(2) ? height : sv + 1 + std::floor(rng.Unit() * (height - sv - 1));
            auto past = [&] { // exact half the time
                const std::uint32_t k = rng.Below(8);
                return kPast[k < 4 ? k : 4];
            };
            if (su == 0) su -= past();
            if (eu == width) eu += past();
            if (sv == 0) sv -= past();
            if (ev == height) ev += past();
            const float scale = 0.5f + rng.Unit() * 4.0f;
            const float w = (eu - su) * scale, h = (ev - sv) * scale;
            const bool corner = rng.Below(4) == 0;
            const float cx = corner ? kWidth - rng.Unit() * 10 : rng.Unit() * (kWidth + 20) - 10;
            const float cy = corner ? kHeight - rng.Unit() * 10 : rng.Unit() * (kHeight + 20) - 10;
            const D3DCOLOR colour = tinted ? (rng.Next() << 8 | (0x80 + rng.Below(128))) : ~0u;
            TexturedVertex c[4] = {{cx - w / 2, cy - h / 2, 0, 1, colour, su / width, sv / height},
                                   {cx + w / 2, cy - h / 2, 0, 1, colour, eu / width, sv / height},
                                   {cx + w / 2, cy + h / 2, 0, 1, colour, eu / width, ev / height},
                                   {cx - w / 2, cy + h / 2, 0, 1, colour, su / width, ev / height}};
            const float angle = 0.05f + rng.Unit() * 6.18f;
            const float cs = std::cos(angle), sn = std::sin(angle);
            for (TexturedVertex& v : c) {
                const float dx = v.x - cx, dy = v.y - cy;
                v.x = cx + dx * cs - dy * sn;
                v.y = cy + dx * sn + dy * cs;
                if (flat) v.diffuse = rng.Next() << 8 | 0xFF;
            }
            ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, c, sizeof(TexturedVertex)),
                      D3D_OK);
        }
    };
    for (bool wide : {true, false}) {
        d3d8_testing::SetWideSpanLoops(wide);
        for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8}) {
            for (std::uint32_t seed : {71u, 72u})
                ExpectPathsAgree(format, seed, 150, CaseName(format, seed, wide));
        }
    }
    d3d8_testing::SetWideSpanLoops(true);
    scene_ = nullptr;
}

// Banded drawing on several threads gives the one-thread pictures, to the bit, through
// both pipelines.
TEST_F(SpanPathTest, RasterThreadsDrawTheOneThreadPictures) {
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A4R4G4B4}) {
        for (std::uint32_t seed : {4u, 5u}) {
            for (bool general : {false, true}) {
                const std::vector<std::uint8_t> reference = Render(format, general, seed);
                for (int threads : {2, 3, 8}) {
                    const std::vector<std::uint8_t> banded =
                        Render(format, general, seed, 150, threads);
                    std::size_t first = 0;
                    EXPECT_EQ(Differing(banded, reference, first), 0u)
                        << "format " << format << " seed " << seed << " general " << general
                        << " threads " << threads << " first at byte " << first;
                }
            }
        }
    }
}

} // namespace
