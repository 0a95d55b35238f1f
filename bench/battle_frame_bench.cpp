// One busy battle frame, drawn five ways: through our Direct3D 8 device directly (on one
// raster thread and on the device's default number), through the engine's CTexture draws,
// through the engine's CSprite batches, through SDL2's software renderer (the same quads,
// blends and vertex colours, ARGB8888 textures), and as a plain memcpy of as many pixels as
// the frame covers. Prints frames per second for each and, last, the ratios engine/device
// and sprite/device (the cost of the engine's layers), ours/SDL and ours/memcpy.
//
// The frame: a full-screen background, 300 rotated 34 x 34 tiles, 800 sprites of 48 x 64
// and 300 effects of 32 x 32 (the last hundred additive), from A1R5G5B5 and A4R4G4B4
// textures, alpha blending Normal (SRCALPHA / INVSRCALPHA) or Add (SRCALPHA / ONE), alpha
// test on, point sampling, into a 640 x 480 X8R8G8B8 back buffer. The scene is seeded.
//
// Every path draws the same quads: the corners are the engine's (destination plus the
// -0.5 screen offset, turned about the centre by the engine's sine table), texture
// coordinates map texel centres one to one (the engine's texel offset is set to 0 here, as
// the one-colour sprite quads use it), and the engine's frame is checked against the
// device's pixel for pixel. SDL gets its best vertex order: each quad is cut along its
// top-left/bottom-right diagonal (indices 0,1,3 / 0,3,2 of the corners top-left, top-right,
// bottom-left, bottom-right), the one its software renderer recognises as an upright
// rectangle and copies as a blit; with the other diagonal it shades every quad as two
// triangles and is about four times slower.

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
#include "d3d8/d3d8_testing.h"
#include "draw2d/sprite.h"
#include "frame/app_settings.h"
#include "frame/float_geometry.h"
#include "frame/game_hooks.h"
#include "frame/math_table.h"
#include "graphics/device.h"
#include "graphics/effect_blend.h"
#include "graphics/surface.h"
#include "graphics/texture.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kTileCount = 300;
constexpr int kSpriteCount = 800;
constexpr int kEffectCount = 300;
constexpr int kAddedEffects = 100; // the last effects, drawn additive

// The engine's blend presets.
enum Blend : int { kCopy = 0, kNormal = 1, kAdd = 2 };

// A texture's pixels in its own 16-bit format and as ARGB8888 for SDL.
struct TextureImage {
    int width = 0;
    int height = 0;
    D3DFORMAT format = D3DFMT_A1R5G5B5;
    std::vector<std::uint16_t> pixels;
    std::vector<std::uint32_t> argb;
};

// One quad as the engine draws it: a destination, a source cell in texels and an angle
// (65536 a turn); and its corners top-left, top-right, bottom-right, bottom-left as they
// reach the device.
struct Quad {
    float left = 0, top = 0, right = 0, bottom = 0;
    float srcLeft = 0, srcTop = 0, srcRight = 0, srcBottom = 0;
    int angle = 0;
    D3DCOLOR colour = 0xFFFFFFFF;
    int texture = 0;
    Blend blend = kNormal;
    std::array<float, 4> x{}, y{}, u{}, v{};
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
// (sx, sy, w, h); its corners as CTexture::DrawRotateF makes them.
Quad MakeQuad(const TextureImage& image, int texture, float cx, float cy, float w, float h,
              int angle, int sx, int sy, D3DCOLOR colour, Blend blend) {
    Quad q;
    q.texture = texture;
    q.colour = colour;
    q.blend = blend;
    q.angle = angle;
    q.left = cx - w / 2, q.top = cy - h / 2, q.right = cx + w / 2, q.bottom = cy + h / 2;
    q.srcLeft = float(sx), q.srcTop = float(sy), q.srcRight = float(sx) + w,
    q.srcBottom = float(sy) + h;
    const float s = -0.5f; // the engine's screen offset
    q.x = {q.left + s, q.right + s, q.right + s, q.left + s};
    q.y = {q.top + s, q.top + s, q.bottom + s, q.bottom + s};
    if (angle != 0) {
        const float mx = (q.left + q.right) * 0.5f, my = (q.top + q.bottom) * 0.5f;
        for (int i = 0; i < 4; ++i) {
            float dx = q.x[i] - mx, dy = q.y[i] - my;
            RotatePointFloat(&dx, &dy, angle);
            q.x[i] = dx + mx;
            q.y[i] = dy + my;
        }
    }
    const float iw = 1.0f / float(image.width), ih = 1.0f / float(image.height);
    q.u = {q.srcLeft * iw, q.srcRight * iw, q.srcRight * iw, q.srcLeft * iw};
    q.v = {q.srcTop * ih, q.srcTop * ih, q.srcBottom * ih, q.srcBottom * ih};
    return q;
}

Scene MakeScene() {
    InitializeMathTable(); // the rotations read the sine table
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
                                   kScreenWidth, kScreenHeight, 0, 0, 0, 0xFFFFFFFF, kCopy));
    scene.pixelsCovered += kScreenWidth * kScreenHeight;
    for (int i = 0; i < kTileCount; ++i) {
        scene.quads.push_back(MakeQuad(scene.textures[1], 1, uniform(0, kScreenWidth),
                                       uniform(0, kScreenHeight), 34, 34, 1 + pick(65535),
                                       34 * pick(7), 34 * pick(7), 0xFFFFFFFF, kNormal));
        scene.pixelsCovered += 34 * 34;
    }
    for (int i = 0; i < kSpriteCount; ++i) {
        const D3DCOLOR tint = pick(4) == 0 ? 0xC0FF8080 : 0xFFFFFFFF;
        scene.quads.push_back(MakeQuad(scene.textures[2], 2, uniform(0, kScreenWidth),
                                       uniform(0, kScreenHeight), 48, 64, 0, 48 * pick(5),
                                       64 * pick(4), tint, kNormal));
        scene.pixelsCovered += 48 * 64;
    }
    for (int i = 0; i < kEffectCount; ++i) {
        scene.quads.push_back(MakeQuad(scene.textures[3], 3, uniform(0, kScreenWidth),
                                       uniform(0, kScreenHeight), 32, 32, 0, 32 * pick(4),
                                       32 * pick(4), 0xFFFFFFFF,
                                       i >= kEffectCount - kAddedEffects ? kAdd : kNormal));
        scene.pixelsCovered += 32 * 32;
    }
    return scene;
}

const Scene& TheScene() {
    static const Scene scene = MakeScene();
    return scene;
}

// The pixels of a locked X8R8G8B8 surface as 0x00RRGGBB.
std::vector<std::uint32_t> ReadPixels(const void* bits, int pitch) {
    std::vector<std::uint32_t> out(std::size_t(kScreenWidth) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) {
        std::memcpy(out.data() + std::size_t(y) * kScreenWidth,
                    static_cast<const std::uint8_t*>(bits) + std::size_t(y) * pitch,
                    kScreenWidth * 4);
    }
    for (std::uint32_t& p : out)
        p &= 0x00FFFFFF;
    return out;
}

// The frame's states, the engine's 2D states with point sampling, clamping and the alpha test.
template <typename SetRender, typename SetStage>
void SetFrameStates(SetRender setRender, SetStage setStage) {
    setRender(D3DRS_CULLMODE, D3DCULL_NONE);
    setRender(D3DRS_ZENABLE, D3DZB_FALSE);
    setRender(D3DRS_LIGHTING, FALSE);
    setRender(D3DRS_ALPHABLENDENABLE, TRUE);
    setRender(D3DRS_ALPHATESTENABLE, TRUE);
    setRender(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    setRender(D3DRS_ALPHAREF, 0);
    setStage(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    setStage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    setStage(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    setStage(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    setStage(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    setStage(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    setStage(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    setStage(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    setStage(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    setStage(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
}

// --- Our device, called directly -----------------------------------------------------

struct Vertex {
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v;
};
constexpr DWORD kVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class DeviceRenderer {
public:
    explicit DeviceRenderer(int threads) {
        d3d8_internal::AdapterProfile profile = d3d8_internal::DefaultAdapterProfile();
        if (threads > 0) profile.rasterThreads = threads;
        d3d8_testing::SetAdapterProfile(profile);
        d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
        d3d8_testing::ResetAdapterProfile();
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
        SetFrameStates([&](D3DRENDERSTATETYPE s, DWORD v) { device_->SetRenderState(s, v); },
                       [&](DWORD stage, D3DTEXTURESTAGESTATETYPE s, DWORD v) {
                           device_->SetTextureStageState(stage, s, v);
                       });
        device_->SetVertexShader(kVertexFvf);
        ready_ = true;
    }

    ~DeviceRenderer() {
        for (IDirect3DTexture8* texture : textures_)
            texture->Release();
        if (device_ != nullptr) device_->Release();
        if (d3d_ != nullptr) d3d_->Release();
    }

    DeviceRenderer(const DeviceRenderer&) = delete;
    DeviceRenderer& operator=(const DeviceRenderer&) = delete;

    bool Ready() const { return ready_; }

    void DrawFrame() {
        device_->BeginScene();
        int boundTexture = -1;
        int blend = -1;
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
            device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, vertices, sizeof(Vertex));
        }
        device_->EndScene();
    }

    // Waits for the frame: locking the back buffer finishes every draw before it.
    std::vector<std::uint32_t> Pixels() {
        std::vector<std::uint32_t> out;
        IDirect3DSurface8* back = nullptr;
        if (device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK) return out;
        D3DLOCKED_RECT locked;
        if (back->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            out = ReadPixels(locked.pBits, locked.Pitch);
            back->UnlockRect();
        }
        back->Release();
        return out;
    }

    void Finish() {
        IDirect3DSurface8* back = nullptr;
        if (device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK) return;
        D3DLOCKED_RECT locked;
        if (back->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) back->UnlockRect();
        back->Release();
    }

private:
    void SetBlend(int blend) {
        static constexpr DWORD kFactors[3][2] = {{D3DBLEND_ONE, D3DBLEND_ZERO},
                                                 {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                                 {D3DBLEND_SRCALPHA, D3DBLEND_ONE}};
        device_->SetRenderState(D3DRS_SRCBLEND, kFactors[blend][0]);
        device_->SetRenderState(D3DRS_DESTBLEND, kFactors[blend][1]);
    }

    IDirect3D8* d3d_ = nullptr;
    IDirect3DDevice8* device_ = nullptr;
    std::vector<IDirect3DTexture8*> textures_;
    bool ready_ = false;
};

// --- The engine: CTexture draws and CSprite batches ----------------------------------

// A texture of the scene's own format with its pictures, as the creators make textures.
class SceneTexture : public CTexture {
public:
    explicit SceneTexture(const TextureImage& image) {
        width_ = requestWidth_ = image.width;
        height_ = requestHeight_ = image.height;
        format_ = image.format;
        invWidth_ = 1.0f / float(image.width);
        invHeight_ = 1.0f / float(image.height);
        if (CreateBackup() == 0 ||
            FAILED(GetDevice()->CreateTexture(UINT(image.width), UINT(image.height), 1, 0,
                                              image.format, D3DPOOL_DEFAULT, &texture_))) {
            return;
        }
        void* bits = nullptr;
        int pitch = 0;
        valid_ = 1;
        if (Lock(&bits, &pitch) == 0) {
            valid_ = 0;
            return;
        }
        for (int y = 0; y < image.height; ++y) {
            std::memcpy(static_cast<std::uint8_t*>(bits) + std::size_t(y) * pitch,
                        image.pixels.data() + std::size_t(y) * image.width,
                        image.width * sizeof(std::uint16_t));
        }
        Unlock();
        Update();
    }
};

// The engine's device layer with the texture, surface, effect and sprite modules, on the
// default adapter with `threads` raster threads (0: the device's default).
class Engine {
public:
    Engine() {
        SetWindowMode(1);
        SetScreenSize(kScreenWidth, kScreenHeight);
        if (InitializeDirectXGraphics() != 1) return;
        started_ = true;
        if (InitializeTexture() != 1 || InitializeSurface() != 1 || InitializeEffect() != 1 ||
            InitializeSprite() != 1) {
            return;
        }
        for (const TextureImage& image : TheScene().textures) {
            textures_.push_back(new SceneTexture(image));
            if (textures_.back()->IsValid() == 0) return;
        }
        // One batch for each run of quads of one texture and blend.
        const std::vector<Quad>& quads = TheScene().quads;
        for (std::size_t i = 0; i < quads.size();) {
            std::size_t end = i;
            while (end < quads.size() && quads[end].texture == quads[i].texture &&
                   quads[end].blend == quads[i].blend) {
                ++end;
            }
            CSprite* batch = CreateSprite(int(end - i), 1, quads[i].blend, nullptr);
            if (batch == nullptr || batch->GetMaxPolygon() < 2 * (end - i)) return;
            batch->SetTexture(textures_[std::size_t(quads[i].texture)], 0);
            batches_.push_back({batch, i, end});
            i = end;
        }
        SetFrameStates([](DWORD s, DWORD v) { SetRenderState(s, v); },
                       [](DWORD stage, DWORD s, DWORD v) { SetTextureStageState(stage, s, v); });
        // Texel centres one to one, as the one-colour sprite quads draw.
        SetTexelOffset(0.0f);
        ready_ = true;
    }

    ~Engine() {
        if (!started_) return;
        DestroySprite();
        DestroyEffect();
        DestroySurface();
        DestroyTexture();
        DestroyDirectXGraphics();
    }

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    bool Ready() const { return ready_; }

    // The raster threads of the engine's device (0: its default).
    void UseThreads(int threads) { d3d8_testing::SetRasterThreads(GetDevice(), threads); }

    // Every quad through CTexture::DrawF or DrawRotateF.
    void DrawTextures() {
        BeginScene();
        for (const Quad& q : TheScene().quads) {
            const CFloatRect dst(q.left, q.top, q.right, q.bottom);
            const CFloatRect src(q.srcLeft, q.srcTop, q.srcRight, q.srcBottom);
            CTexture* texture = textures_[std::size_t(q.texture)];
            if (q.angle == 0) {
                texture->DrawF(&dst, 0.0f, &src, q.colour, q.blend);
            } else {
                texture->DrawRotateF(&dst, 0.0f, &src, q.angle, q.colour, q.blend);
            }
        }
        EndScene();
    }

    // The frame as a game builds it each frame: the batches emptied, every quad pushed, the
    // batches drawn in order.
    void DrawSprites() {
        BeginScene();
        const std::vector<Quad>& quads = TheScene().quads;
        for (const Batch& b : batches_) {
            b.sprite->Clear();
            for (std::size_t i = b.first; i < b.end; ++i) {
                const Quad& q = quads[i];
                const CFloatRect dst(q.left, q.top, q.right, q.bottom);
                const CFloatRect src(q.srcLeft, q.srcTop, q.srcRight, q.srcBottom);
                if (q.angle == 0) {
                    b.sprite->DrawQuad(&dst, 0.0f, &src, q.colour, 1);
                } else {
                    b.sprite->DrawQuadRotate(&dst, 0.0f, &src, q.colour, q.angle,
                                             (q.right - q.left) / 2, (q.bottom - q.top) / 2, 1);
                }
            }
        }
        for (const Batch& b : batches_)
            b.sprite->Render();
        EndScene();
    }

    std::vector<std::uint32_t> Pixels() {
        std::vector<std::uint32_t> out;
        void* bits = nullptr;
        int pitch = 0;
        if (LockBackBuffer(&bits, &pitch) == 1 && bits != nullptr) {
            out = ReadPixels(bits, pitch);
            UnlockBackBuffer();
        }
        return out;
    }

    void Finish() {
        void* bits = nullptr;
        int pitch = 0;
        if (LockBackBuffer(&bits, &pitch) == 1) UnlockBackBuffer();
    }

private:
    struct Batch {
        CSprite* sprite;
        std::size_t first, end;
    };
    bool started_ = false;
    bool ready_ = false;
    std::vector<CTexture*> textures_; // the texture module releases them
    std::vector<Batch> batches_;      // the sprite module releases them
};

Engine& TheEngine() {
    static Engine engine;
    return engine;
}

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
        // Corners top-left, top-right, bottom-left, bottom-right; cut along top-left to
        // bottom-right, SDL's rectangle order (see the comment at the top).
        static constexpr int kIndices[6] = {0, 1, 3, 0, 3, 2};
        static constexpr int kCorner[4] = {0, 1, 3, 2}; // ours: TL, TR, BR, BL
        for (const Quad& quad : TheScene().quads) {
            SDL_Texture* texture = textures_[std::size_t(quad.texture)];
            SDL_SetTextureBlendMode(texture, quad.blend == kCopy     ? SDL_BLENDMODE_NONE
                                             : quad.blend == kNormal ? SDL_BLENDMODE_BLEND
                                                                     : SDL_BLENDMODE_ADD);
            const SDL_Color colour{Uint8(quad.colour >> 16), Uint8(quad.colour >> 8),
                                   Uint8(quad.colour), Uint8(quad.colour >> 24)};
            SDL_Vertex vertices[4];
            for (int i = 0; i < 4; ++i) {
                const int c = kCorner[i];
                // SDL samples at pixel centres +0.5; undo the Direct3D offset.
                vertices[i] = {
                    {quad.x[c] + 0.5f, quad.y[c] + 0.5f}, colour, {quad.u[c], quad.v[c]}};
            }
            SDL_RenderGeometry(renderer_, texture, vertices, 4, kIndices, 6);
        }
        SDL_RenderFlush(renderer_);
    }

    std::vector<std::uint32_t> Pixels() const {
        return ReadPixels(surface_->pixels, surface_->pitch);
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
    bool ready_ = false;
};

// --- The benchmarks -------------------------------------------------------------------

// Each frame is finished (read back) before the next one starts.
void RunDevice(benchmark::State& state, int threads) {
    DeviceRenderer renderer(threads);
    if (!renderer.Ready()) {
        state.SkipWithError("the device could not be made");
        return;
    }
    for (auto _ : state) {
        renderer.DrawFrame();
        renderer.Finish();
        benchmark::ClobberMemory();
    }
}

void BM_BattleFrameDeviceOneThread(benchmark::State& state) {
    RunDevice(state, 1);
}
BENCHMARK(BM_BattleFrameDeviceOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BattleFrameDevice(benchmark::State& state) {
    RunDevice(state, 0);
}
BENCHMARK(BM_BattleFrameDevice)->Unit(benchmark::kMillisecond)->UseRealTime();

template <bool Sprites> void RunEngine(benchmark::State& state, int threads) {
    Engine& engine = TheEngine();
    if (!engine.Ready()) {
        state.SkipWithError("the engine's device layer could not be started");
        return;
    }
    engine.UseThreads(threads);
    for (auto _ : state) {
        if constexpr (Sprites) {
            engine.DrawSprites();
        } else {
            engine.DrawTextures();
        }
        engine.Finish();
        benchmark::ClobberMemory();
    }
    engine.UseThreads(0);
}

void BM_BattleFrameEngineOneThread(benchmark::State& state) {
    RunEngine<false>(state, 1);
}
BENCHMARK(BM_BattleFrameEngineOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BattleFrameEngine(benchmark::State& state) {
    RunEngine<false>(state, 0);
}
BENCHMARK(BM_BattleFrameEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BattleFrameSpriteOneThread(benchmark::State& state) {
    RunEngine<true>(state, 1);
}
BENCHMARK(BM_BattleFrameSpriteOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BattleFrameSprite(benchmark::State& state) {
    RunEngine<true>(state, 0);
}
BENCHMARK(BM_BattleFrameSprite)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// The console report, keeping each benchmark's frames per second for the final lines.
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

// How many pixels of two pictures differ, and the mean absolute difference per channel.
void Compare(const char* what, const std::vector<std::uint32_t>& a,
             const std::vector<std::uint32_t>& b) {
    if (a.empty() || a.size() != b.size()) {
        std::printf("pictures: %s: not drawn\n", what);
        return;
    }
    double sum = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        differing += a[i] != b[i];
        for (int shift = 0; shift < 24; shift += 8) {
            sum += std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255));
        }
    }
    std::printf("pictures: %s: %zu pixels differ, mean |difference| per channel %.3f of 255\n",
                what, differing, sum / (a.size() * 3.0));
}

// The five frames against the device's on one thread.
void ComparePictures() {
    std::vector<std::uint32_t> reference, threaded;
    {
        DeviceRenderer one(1);
        if (!one.Ready()) return;
        one.DrawFrame();
        reference = one.Pixels();
        DeviceRenderer many(0);
        if (many.Ready()) {
            many.DrawFrame();
            threaded = many.Pixels();
        }
    }
    Compare("device, default threads vs one", threaded, reference);
    Engine& engine = TheEngine();
    if (engine.Ready()) {
        engine.DrawTextures();
        Compare("engine CTexture vs device", engine.Pixels(), reference);
        engine.DrawSprites();
        Compare("engine CSprite vs device", engine.Pixels(), reference);
    }
    SdlRenderer sdl;
    if (sdl.Ready()) {
        sdl.DrawFrame();
        Compare("SDL2 software vs device", sdl.Pixels(), reference);
    }
    std::printf("pixels drawn per frame: %llu\n",
                static_cast<unsigned long long>(TheScene().pixelsCovered));
}

} // namespace

// The engine's game hooks: this program runs no game.
int GameInit() {
    return 1;
}
void GameMain(int, char**) {}

int main(int argc, char** argv) {
    // The engine's device layer runs headless: no window, frames stay in memory.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("raster threads: device default %d\n",
                d3d8_internal::DefaultAdapterProfile().rasterThreads);
    ComparePictures();
    FrameRateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto fps = [&](const char* name) {
        const auto found = reporter.framesPerSecond.find(name);
        return found != reporter.framesPerSecond.end() ? found->second : 0.0;
    };
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    const double device1 = fps("BM_BattleFrameDeviceOneThread");
    const double device = fps("BM_BattleFrameDevice");
    const double engine1 = fps("BM_BattleFrameEngineOneThread");
    const double engine = fps("BM_BattleFrameEngine");
    const double sprite1 = fps("BM_BattleFrameSpriteOneThread");
    const double sprite = fps("BM_BattleFrameSprite");
    const double sdl = fps("BM_BattleFrameSdlSoftware");
    const double copy = fps("BM_BattleFrameMemcpy");
    std::printf("frames per second, one raster thread: device %.1f, engine %.1f, sprite %.1f\n",
                device1, engine1, sprite1);
    std::printf("frames per second, default threads:   device %.1f, engine %.1f, sprite %.1f\n",
                device, engine, sprite);
    std::printf("frames per second: SDL2 software %.1f, memcpy %.1f\n", sdl, copy);
    std::printf("one thread: engine/device %.3f, sprite/device %.3f, ours/SDL %.2f, "
                "ours/memcpy %.3f\n",
                ratio(engine1, device1), ratio(sprite1, device1), ratio(device1, sdl),
                ratio(device1, copy));
    std::printf("threads:    engine/device %.3f, sprite/device %.3f, ours/SDL %.2f, "
                "ours/memcpy %.3f\n",
                ratio(engine, device), ratio(sprite, device), ratio(device, sdl),
                ratio(device, copy));
    benchmark::Shutdown();
    return 0;
}
