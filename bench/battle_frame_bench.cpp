// One busy battle frame, drawn three ways: through our Direct3D 8 device, through SDL2's
// software renderer (the same quads, blends and vertex colours, ARGB8888 textures), and as a
// plain memcpy of as many pixels as the frame covers. Prints frames per second for each
// and, last, the ratios ours/SDL and ours/memcpy.
//
// The frame: a full-screen background, 300 rotated 34 x 34 tiles, 800 sprites of 48 x 64
// and 300 effects of 32 x 32 (a third of them additive), from A1R5G5B5 and A4R4G4B4
// textures, alpha blending Normal (SRCALPHA / INVSRCALPHA) or Add (SRCALPHA / ONE), alpha
// test on, point sampling, into a 640 x 480 X8R8G8B8 back buffer. The scene is seeded.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>

#include "d3d8/d3d8.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kTileCount = 300;
constexpr int kSpriteCount = 800;
constexpr int kEffectCount = 300;

enum class Blend { Copy, Normal, Add };

// A texture's pixels in its own 16-bit format and as ARGB8888 for SDL.
struct TextureImage {
    int width = 0;
    int height = 0;
    D3DFORMAT format = D3DFMT_A1R5G5B5;
    std::vector<std::uint16_t> pixels;
    std::vector<std::uint32_t> argb;
};

// One screen quad: corners in the order top-left, top-right, bottom-left, bottom-right.
struct Quad {
    std::array<float, 4> x{}, y{}, u{}, v{};
    D3DCOLOR colour = 0xFFFFFFFF;
    int texture = 0;
    Blend blend = Blend::Normal;
};

struct Scene {
    std::vector<TextureImage> textures;
    std::vector<Quad> quads;
    std::uint64_t pixelsCovered = 0;
};

std::uint32_t Expand1555(std::uint16_t p) {
    const std::uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
    const std::uint32_t a = (p & 0x8000) ? 255 : 0;
    return a << 24 | (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
}

std::uint32_t Expand4444(std::uint16_t p) {
    const std::uint32_t a = (p >> 12) & 15, r = (p >> 8) & 15, g = (p >> 4) & 15, b = p & 15;
    return (a * 17) << 24 | (r * 17) << 16 | (g * 17) << 8 | (b * 17);
}

// Pictures with shapes: an opaque gradient for the background, rounded cells with transparent
// corners for tiles and sprites, soft round glows for the effects.
TextureImage MakeImage(std::mt19937& random, int width, int height, D3DFORMAT format, int cellWidth,
                       int cellHeight, bool opaque) {
    TextureImage image;
    image.width = width;
    image.height = height;
    image.format = format;
    image.pixels.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Smooth colours (so that a texel's shift changes little) with a little noise.
            const std::uint32_t noise = random() & 0x0421;
            const std::uint32_t cell = (y / cellHeight) * 7 + x / cellWidth;
            const std::uint32_t r = (x % cellWidth) * 31 / cellWidth;
            const std::uint32_t g = (y % cellHeight) * 31 / cellHeight;
            const std::uint32_t b = (cell * 5) & 31;
            const std::uint32_t rgb555 = (r << 10 | g << 5 | b) ^ noise;
            const std::uint32_t rgb444 = (r >> 1) << 8 | (g >> 1) << 4 | (b >> 1);
            const float cx = (x % cellWidth + 0.5f) / cellWidth - 0.5f;
            const float cy = (y % cellHeight + 0.5f) / cellHeight - 0.5f;
            const float d = std::sqrt(cx * cx + cy * cy) * 2.0f; // 0 centre, 1 edge
            std::uint16_t pixel = 0;
            if (format == D3DFMT_A1R5G5B5) {
                const bool visible = opaque || d < 0.95f;
                pixel = static_cast<std::uint16_t>((visible ? 0x8000 : 0) | rgb555);
            } else {
                const int alpha = d >= 1.0f ? 0 : static_cast<int>((1.0f - d) * 15.0f + 0.5f);
                pixel = static_cast<std::uint16_t>(alpha << 12 | rgb444);
            }
            image.pixels[std::size_t(y) * width + x] = pixel;
        }
    }
    image.argb.resize(image.pixels.size());
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.argb[i] =
            format == D3DFMT_A1R5G5B5 ? Expand1555(image.pixels[i]) : Expand4444(image.pixels[i]);
    }
    return image;
}

// A quad of w x h pixels centred on (cx, cy), turned by `angle`, sampling the source cell
// (sx, sy, w, h) of the texture; corners carry the engine's -0.5 screen offset and the
// texel-centre source offsets.
Quad MakeQuad(const TextureImage& image, int texture, float cx, float cy, float w, float h,
              float angle, int sx, int sy, D3DCOLOR colour, Blend blend) {
    Quad quad;
    quad.texture = texture;
    quad.colour = colour;
    quad.blend = blend;
    const float c = std::cos(angle), s = std::sin(angle);
    const float dx[4] = {-w / 2, w / 2, -w / 2, w / 2};
    const float dy[4] = {-h / 2, -h / 2, h / 2, h / 2};
    const float us[4] = {float(sx), float(sx) + w, float(sx), float(sx) + w};
    const float vs[4] = {float(sy), float(sy), float(sy) + h, float(sy) + h};
    for (int i = 0; i < 4; ++i) {
        quad.x[i] = cx + dx[i] * c - dy[i] * s - 0.5f;
        quad.y[i] = cy + dx[i] * s + dy[i] * c - 0.5f;
        quad.u[i] = us[i] / image.width;
        quad.v[i] = vs[i] / image.height;
    }
    return quad;
}

Scene MakeScene() {
    Scene scene;
    std::mt19937 random(20260101);
    scene.textures.push_back(MakeImage(random, 1024, 512, D3DFMT_A1R5G5B5, 1024, 512, true));
    scene.textures.push_back(MakeImage(random, 256, 256, D3DFMT_A1R5G5B5, 34, 34, false));
    scene.textures.push_back(MakeImage(random, 256, 256, D3DFMT_A1R5G5B5, 48, 64, false));
    scene.textures.push_back(MakeImage(random, 128, 128, D3DFMT_A4R4G4B4, 32, 32, false));
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

    scene.quads.push_back(MakeQuad(scene.textures[0], 0, kScreenWidth / 2.0f, kScreenHeight / 2.0f,
                                   kScreenWidth, kScreenHeight, 0, 0, 0, 0xFFFFFFFF, Blend::Copy));
    scene.pixelsCovered += kScreenWidth * kScreenHeight;
    for (int i = 0; i < kTileCount; ++i) {
        scene.quads.push_back(MakeQuad(scene.textures[1], 1, uniform(0, kScreenWidth),
                                       uniform(0, kScreenHeight), 34, 34, uniform(0, 6.2832f),
                                       34 * pick(7), 34 * pick(7), 0xFFFFFFFF, Blend::Normal));
        scene.pixelsCovered += 34 * 34;
    }
    for (int i = 0; i < kSpriteCount; ++i) {
        const D3DCOLOR tint = pick(4) == 0 ? 0xC0FF8080 : 0xFFFFFFFF;
        scene.quads.push_back(MakeQuad(scene.textures[2], 2, uniform(0, kScreenWidth),
                                       uniform(0, kScreenHeight), 48, 64, 0, 48 * pick(5),
                                       64 * pick(4), tint, Blend::Normal));
        scene.pixelsCovered += 48 * 64;
    }
    for (int i = 0; i < kEffectCount; ++i) {
        scene.quads.push_back(MakeQuad(
            scene.textures[3], 3, uniform(0, kScreenWidth), uniform(0, kScreenHeight), 32, 32, 0,
            32 * pick(4), 32 * pick(4), 0xFFFFFFFF, i % 3 == 0 ? Blend::Add : Blend::Normal));
        scene.pixelsCovered += 32 * 32;
    }
    return scene;
}

const Scene& TheScene() {
    static const Scene scene = MakeScene();
    return scene;
}

// --- Our device ---------------------------------------------------------------------

struct Vertex {
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v;
};
constexpr DWORD kVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class OurRenderer {
public:
    OurRenderer() {
        d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
        if (d3d_ == nullptr) return;
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = kScreenWidth;
        p.BackBufferHeight = kScreenHeight;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_COPY;
        p.Windowed = TRUE;
        p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        if (d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p,
                               &device_) != D3D_OK) {
            device_ = nullptr;
            return;
        }
        for (const TextureImage& image : TheScene().textures) {
            IDirect3DTexture8* texture = nullptr;
            if (device_->CreateTexture(image.width, image.height, 1, 0, image.format,
                                       D3DPOOL_MANAGED, &texture) != D3D_OK) {
                return;
            }
            D3DLOCKED_RECT locked;
            texture->LockRect(0, &locked, nullptr, 0);
            for (int y = 0; y < image.height; ++y) {
                std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch,
                            image.pixels.data() + std::size_t(y) * image.width,
                            image.width * sizeof(std::uint16_t));
            }
            texture->UnlockRect(0);
            textures_.push_back(texture);
        }
        // The states the engine's 2D drawing runs with.
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        device_->SetRenderState(D3DRS_ALPHAREF, 0);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
        device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
        device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
        device_->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
        device_->SetVertexShader(kVertexFvf);
        ready_ = true;
    }

    ~OurRenderer() {
        for (IDirect3DTexture8* texture : textures_)
            texture->Release();
        if (device_ != nullptr) device_->Release();
        if (d3d_ != nullptr) d3d_->Release();
    }

    OurRenderer(const OurRenderer&) = delete;
    OurRenderer& operator=(const OurRenderer&) = delete;

    bool Ready() const { return ready_; }

    void DrawFrame() {
        device_->BeginScene();
        int boundTexture = -1;
        Blend blend = Blend::Copy;
        SetBlend(blend);
        for (const Quad& quad : TheScene().quads) {
            // The engine's state cache skips unchanged states; so do we here.
            if (quad.texture != boundTexture) {
                device_->SetTexture(0, textures_[quad.texture]);
                boundTexture = quad.texture;
            }
            if (quad.blend != blend) {
                SetBlend(quad.blend);
                blend = quad.blend;
            }
            Vertex vertices[4];
            for (int i = 0; i < 4; ++i) {
                vertices[i] = {quad.x[i], quad.y[i], 0.0f, 1.0f, quad.colour, quad.u[i], quad.v[i]};
            }
            device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(Vertex));
        }
        device_->EndScene();
    }

    // The back buffer as 0x00RRGGBB.
    std::vector<std::uint32_t> Pixels() {
        std::vector<std::uint32_t> out(std::size_t(kScreenWidth) * kScreenHeight);
        IDirect3DSurface8* back = nullptr;
        if (device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK) return out;
        D3DLOCKED_RECT locked;
        if (back->LockRect(&locked, nullptr, 0) == D3D_OK) {
            for (int y = 0; y < kScreenHeight; ++y) {
                std::memcpy(out.data() + std::size_t(y) * kScreenWidth,
                            static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch,
                            kScreenWidth * 4);
            }
            back->UnlockRect();
        }
        back->Release();
        for (std::uint32_t& p : out)
            p &= 0x00FFFFFF;
        return out;
    }

private:
    void SetBlend(Blend blend) {
        switch (blend) {
        case Blend::Copy:
            device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
            device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
            break;
        case Blend::Normal:
            device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            break;
        case Blend::Add:
            device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
            break;
        }
    }

    IDirect3D8* d3d_ = nullptr;
    IDirect3DDevice8* device_ = nullptr;
    std::vector<IDirect3DTexture8*> textures_;
    bool ready_ = false;
};

// --- SDL2's software renderer ---------------------------------------------------------

class SdlRenderer {
public:
    SdlRenderer() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                  SDL_PIXELFORMAT_RGB888);
        if (surface_ == nullptr) return;
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (renderer_ == nullptr) return;
        for (const TextureImage& image : TheScene().textures) {
            SDL_Texture* texture =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                  image.width, image.height);
            if (texture == nullptr) return;
            SDL_UpdateTexture(texture, nullptr, image.argb.data(), image.width * 4);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
            textures_.push_back(texture);
        }
        ready_ = true;
    }

    ~SdlRenderer() {
        for (SDL_Texture* texture : textures_)
            SDL_DestroyTexture(texture);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }

    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool Ready() const { return ready_; }

    void DrawFrame() {
        static constexpr int kIndices[6] = {0, 1, 2, 1, 3, 2};
        for (const Quad& quad : TheScene().quads) {
            SDL_Texture* texture = textures_[quad.texture];
            SDL_SetTextureBlendMode(texture, quad.blend == Blend::Copy     ? SDL_BLENDMODE_NONE
                                             : quad.blend == Blend::Normal ? SDL_BLENDMODE_BLEND
                                                                           : SDL_BLENDMODE_ADD);
            const SDL_Color colour{Uint8(quad.colour >> 16), Uint8(quad.colour >> 8),
                                   Uint8(quad.colour), Uint8(quad.colour >> 24)};
            SDL_Vertex vertices[4];
            for (int i = 0; i < 4; ++i) {
                // SDL samples at pixel centres +0.5; undo the Direct3D offset.
                vertices[i] = {
                    {quad.x[i] + 0.5f, quad.y[i] + 0.5f}, colour, {quad.u[i], quad.v[i]}};
            }
            SDL_RenderGeometry(renderer_, texture, vertices, 4, kIndices, 6);
        }
        SDL_RenderFlush(renderer_);
    }

    std::vector<std::uint32_t> Pixels() const {
        std::vector<std::uint32_t> out(std::size_t(kScreenWidth) * kScreenHeight);
        for (int y = 0; y < kScreenHeight; ++y) {
            std::memcpy(out.data() + std::size_t(y) * kScreenWidth,
                        static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch,
                        kScreenWidth * 4);
        }
        for (std::uint32_t& p : out)
            p &= 0x00FFFFFF;
        return out;
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
    bool ready_ = false;
};

// --- The benchmarks -------------------------------------------------------------------

void BM_BattleFrameOurDevice(benchmark::State& state) {
    OurRenderer renderer;
    if (!renderer.Ready()) {
        state.SkipWithError("the device could not be made");
        return;
    }
    for (auto _ : state) {
        renderer.DrawFrame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BattleFrameOurDevice)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BattleFrameSdlSoftware(benchmark::State& state) {
    SdlRenderer renderer;
    if (!renderer.Ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        renderer.DrawFrame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BattleFrameSdlSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

// As many 32-bit pixels as the frame covers, copied a back buffer at a time.
void BM_BattleFrameMemcpy(benchmark::State& state) {
    constexpr std::size_t kScreenPixels = std::size_t(kScreenWidth) * kScreenHeight;
    std::vector<std::uint32_t> source(kScreenPixels, 0x00336699);
    std::vector<std::uint32_t> target(kScreenPixels);
    const std::uint64_t total = TheScene().pixelsCovered;
    for (auto _ : state) {
        for (std::uint64_t done = 0; done < total;) {
            const std::size_t count =
                static_cast<std::size_t>(std::min<std::uint64_t>(kScreenPixels, total - done));
            std::memcpy(target.data(), source.data(), count * 4);
            benchmark::DoNotOptimize(target.data());
            done += count;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BattleFrameMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console report, keeping each benchmark's frames per second for the final line.
class FrameRateReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration ||
                run.real_accumulated_time <= 0) {
                continue;
            }
            framesPerSecond[run.run_name.function_name] =
                double(run.iterations) / run.real_accumulated_time;
        }
    }
    std::map<std::string, double> framesPerSecond;
};

// How alike the two pictures are: the mean absolute difference per colour channel.
void ComparePictures() {
    OurRenderer ours;
    SdlRenderer sdl;
    if (!ours.Ready() || !sdl.Ready()) return;
    ours.DrawFrame();
    sdl.DrawFrame();
    const std::vector<std::uint32_t> a = ours.Pixels();
    const std::vector<std::uint32_t> b = sdl.Pixels();
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            sum += std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255));
        }
    }
    std::printf("pictures: mean |ours - SDL| per channel %.2f of 255 (%llu pixels drawn)\n",
                sum / (a.size() * 3.0), static_cast<unsigned long long>(TheScene().pixelsCovered));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ComparePictures();
    FrameRateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto fps = [&](const char* name) {
        const auto found = reporter.framesPerSecond.find(name);
        return found != reporter.framesPerSecond.end() ? found->second : 0.0;
    };
    const double ours = fps("BM_BattleFrameOurDevice");
    const double sdl = fps("BM_BattleFrameSdlSoftware");
    const double copy = fps("BM_BattleFrameMemcpy");
    std::printf("frames per second: ours %.1f, SDL2 software %.1f, memcpy %.1f; "
                "ours/SDL %.2f, ours/memcpy %.3f\n",
                ours, sdl, copy, sdl > 0 ? ours / sdl : 0.0, copy > 0 ? ours / copy : 0.0);
    benchmark::Shutdown();
    return 0;
}
