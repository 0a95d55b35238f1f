// A 3D scene through the software device: a lit, textured, depth-tested surface of 100,000
// triangles (a 250 x 200 grid of 50,451 indexed vertices, from a default-pool vertex
// buffer) at 640 x 480, drawn through fixed-function transform and lighting and through a
// vs.1.1 program that computes the same, on one raster thread. Reports for each:
//   - the whole frame (clear, transform, clip, rasterise): frames and vertices per second;
//   - the vertex stage alone (the same draw with every triangle culled after projection):
//     vertices per second;
// and the pixel side against the 2D path: full-screen textured quads drawn as
// pre-transformed 2D vertices, as the same quads through an orthographic fixed-function
// transform, and as perspective quads with depth, in pixels per second, beside the pixel
// rate of a plain memcpy of 640 x 480 X8R8G8B8 frames.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "d3d8/d3d8.h"
#include "d3d8/d3d8_testing.h"
#include "d3dx8/d3dx8.h"

namespace {

constexpr UINT kWidth = 640;
constexpr UINT kHeight = 480;
constexpr int kColumns = 250; // grid cells
constexpr int kRows = 200;
// 251 * 201 = 50,451 vertices. The index buffer holds 16-bit indices, so a larger grid must stay
// within 65,536 vertices or change the index format and the casts in MakeMesh.
constexpr UINT kVertexCount = (kColumns + 1) * (kRows + 1);
constexpr UINT kTriangleCount = kColumns * kRows * 2;
constexpr int kQuadsPerFrame = 10; // full-screen quads in the pixel benchmarks

// The field order and the 32-byte size are a contract with kMeshFvf, with the register declaration
// in MakeShader and with the stride given to SetStreamSource. A change here must be made in those
// places too.
struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr DWORD kMeshFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// v0, v1 and v2 are the position, normal and texture coordinates of MeshVertex; SetStates fills c0
// to c6. The max with c5.x, which is 0, stops a normal turned away from the light from giving a
// negative amount before c5.y is added.
const char kProgram[] = "vs.1.1\n"
                        "m4x4 oPos, v0, c0\n"
                        "dp3 r0.x, v1, c4\n"
                        "max r0.x, r0.x, c5.x\n"
                        "add r0.x, r0.x, c5.y\n"
                        "mul oD0, r0.x, c6\n"
                        "mov oT0.xy, v2\n";

// Owns the Direct3D objects that the benchmarks share. The pointers start as null, so the
// destructor can release whatever a constructor that stopped early had made; ready stays false in
// that case and callers must test it before drawing.
struct Scene {
    IDirect3D8* direct3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    IDirect3DVertexBuffer8* vertices = nullptr;
    IDirect3DIndexBuffer8* indices = nullptr;
    IDirect3DTexture8* texture = nullptr;
    DWORD shader = 0;
    bool ready = false;

    Scene() {
        direct3d = Direct3DCreate8(D3D_SDK_VERSION);
        if (direct3d == nullptr) return;
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = kWidth;
        p.BackBufferHeight = kHeight;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_COPY;
        p.Windowed = TRUE;
        // The device makes and binds its own 16-bit depth buffer, which the depth-tested draws and
        // the D3DCLEAR_ZBUFFER clears need.
        p.EnableAutoDepthStencil = TRUE;
        p.AutoDepthStencilFormat = D3DFMT_D16;
        // CoveredPixels locks the back buffer to count its pixels, which Direct3D 8 permits only
        // with this flag.
        p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        if (direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                   &p, &device) != D3D_OK) {
            return;
        }
        // One thread keeps the figures from depending on the number of processor cores.
        d3d8_testing::SetRasterThreads(device, 1);
        // The steps stop at the first that fails. SetStates comes after them because it binds the
        // buffers and the texture they create.
        ready = MakeMesh() && MakeTexture() && MakeShader();
        SetStates();
    }
    // The bindings are cleared first, so the device lets go of the buffers and the texture before
    // they are released. The device goes after its resources, and the Direct3D object that created
    // it goes last.
    ~Scene() {
        if (device != nullptr) {
            device->SetStreamSource(0, nullptr, 0);
            device->SetIndices(nullptr, 0);
            device->SetTexture(0, nullptr);
        }
        if (texture != nullptr) texture->Release();
        if (indices != nullptr) indices->Release();
        if (vertices != nullptr) vertices->Release();
        if (device != nullptr) device->Release();
        if (direct3d != nullptr) direct3d->Release();
    }

    // A rolling surface from x -12.5 to 12.5 and z 0 to 20, seen from above its near edge.
    bool MakeMesh() {
        // The sizes are in bytes: 50,451 * 32 = 1,614,432 for the vertices, and 100,000 * 3
        // indices of 2 bytes = 600,000.
        if (device->CreateVertexBuffer(kVertexCount * sizeof(MeshVertex), D3DUSAGE_WRITEONLY,
                                       kMeshFvf, D3DPOOL_DEFAULT, &vertices) != D3D_OK ||
            device->CreateIndexBuffer(kTriangleCount * 3 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                      D3DPOOL_DEFAULT, &indices) != D3D_OK) {
            return false;
        }
        BYTE* data = nullptr;
        vertices->Lock(0, 0, &data, 0);
        auto* v = reinterpret_cast<MeshVertex*>(data);
        // Vertices are written row by row, so the one at row r and column c is number r * 251 + c.
        // The index loop below relies on this order.
        for (int r = 0; r <= kRows; ++r) {
            for (int c = 0; c <= kColumns; ++c) {
                // Grid steps of 0.1: column 0 lies at x -12.5 and column 250 at 12.5, row 200 at z
                // 20.
                const float x = float(c) * 0.1f - 12.5f, z = float(r) * 0.1f;
                const float y = 0.4f * std::sin(x * 0.9f) * std::cos(z * 0.7f);
                // dx and dz are the slopes of y along x and z: 0.4 * 0.9 = 0.36 and 0.4 * 0.7 =
                // 0.28. A change to the height formula needs the same change here, or the lighting
                // no longer fits the shape.
                const float dx = 0.36f * std::cos(x * 0.9f) * std::cos(z * 0.7f);
                const float dz = -0.28f * std::sin(x * 0.9f) * std::sin(z * 0.7f);
                // (-dx, 1, -dz) stands at right angles to the surface, and dividing by its length
                // makes it a unit normal. The texture coordinates written with it run to 10 across
                // and 8 along, so the texture repeats under the default wrap addressing.
                const float length = std::sqrt(dx * dx + 1 + dz * dz);
                *v++ = {x, y, z, -dx / length, 1 / length, -dz / length, float(c) / 25.0f,
                        float(r) / 25.0f};
            }
        }
        vertices->Unlock();
        indices->Lock(0, 0, &data, 0);
        auto* i = reinterpret_cast<std::uint16_t*>(data);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                // Turns a grid position into a vertex number: row 1, column 0 is 251. The largest,
                // row 200 and column 250, is 50,450 and fits 16 bits. The first cell becomes the
                // triangles 0, 251, 1 and 1, 251, 252, which share the edge from 251 to 1.
                const auto at = [](int row, int column) {
                    return std::uint16_t(row * (kColumns + 1) + column);
                };
                // Clockwise seen from above: front faces.
                for (std::uint16_t k : {at(r, c), at(r + 1, c), at(r, c + 1), at(r, c + 1),
                                        at(r + 1, c), at(r + 1, c + 1)}) {
                    *i++ = k;
                }
            }
        }
        indices->Unlock();
        return true;
    }

    bool MakeTexture() {
        if (device->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture) !=
            D3D_OK) {
            return false;
        }
        D3DLOCKED_RECT locked;
        texture->LockRect(0, &locked, nullptr, 0);
        for (int y = 0; y < 256; ++y) {
            // Rows are found by the pitch the lock returned, which may be larger than 256 * 4
            // bytes.
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<BYTE*>(locked.pBits) +
                                                         y * locked.Pitch);
            for (int x = 0; x < 256; ++x) {
                // Cells of 32 texels: x 40, y 0 gives 1 + 0, odd, the first colour; x 40, y 40
                // gives 1 + 1, even, the second.
                const bool cell = ((x >> 5) + (y >> 5)) % 2 != 0;
                // x ^ y is at most 255, so it changes the blue byte alone and leaves alpha at FF.
                // It varies the texels inside a cell, so a cell is not one flat colour.
                row[x] = 0xFF000000u | ((cell ? 0xE0C080u : 0x406080u) ^ std::uint32_t(x ^ y));
            }
        }
        texture->UnlockRect(0);
        return true;
    }

    bool MakeShader() {
        ID3DXBuffer* code = nullptr;
        if (D3DXAssembleShader(kProgram, UINT(std::strlen(kProgram)), 0, nullptr, &code,
                               nullptr) != D3D_OK) {
            return false;
        }
        // The registers are read from stream 0 one after the other: 12 bytes of position, 12 of
        // normal and 8 of texture coordinates, the layout of MeshVertex.
        const DWORD declaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                     D3DVSD_REG(1, D3DVSDT_FLOAT3), D3DVSD_REG(2, D3DVSDT_FLOAT2),
                                     D3DVSD_END()};
        const HRESULT made = device->CreateVertexShader(
            declaration, static_cast<const DWORD*>(code->GetBufferPointer()), &shader,
            D3DUSAGE_SOFTWAREPROCESSING);
        // Released before the result is looked at, so the assembled code is freed on success and
        // on failure alike.
        code->Release();
        return made == D3D_OK;
    }

    // Sets what DrawSurface takes for granted: transforms, light, material, texture, buffers and
    // program constants. Quads changes several of these and calls this again when it ends.
    // Blending, the depth function and the cull mode are not set here, so code that changes them
    // must put them back itself.
    void SetStates() {
        D3DXMATRIX view, projection, all, turn;
        // The eye 3 above the surface and 1 before its near edge, looking down at its middle.
        D3DXMatrixRotationX(&turn, -0.405f);
        // The last row moves the world by (0, -3, 1), which brings the eye at (0, 3, -1) to the
        // origin. Vectors are rows here, so the move stands on the left of the product and happens
        // before the turn; the other order would turn the world about its own origin.
        view = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -3, 1, 1);
        D3DXMatrixMultiply(&view, &view, &turn);
        // The field of view is 1.1 radians from top to bottom, about 63 degrees. The far plane at
        // 40 lies beyond the far edge of the surface, some 21 in front of the eye.
        D3DXMatrixPerspectiveFovLH(&projection, 1.1f, float(kWidth) / float(kHeight), 0.5f, 40);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        D3DLIGHT8 sun{};
        sun.Type = D3DLIGHT_DIRECTIONAL;
        sun.Diffuse = {0.8f, 0.8f, 0.8f, 1};
        // The way the light travels: down, to the right and away from the eye. The program needs
        // the opposite direction, so toLight below is its negative, and the two must be changed
        // together.
        sun.Direction = {0.5f, -0.7f, 0.5f};
        device->SetLight(0, &sun);
        device->LightEnable(0, TRUE);
        const D3DMATERIAL8 material{{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
        device->SetMaterial(&material);
        // 0x33 is 51 of 255, or 0.2, the same number as the ambient in c5.y.
        device->SetRenderState(D3DRS_AMBIENT, 0xFF333333);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetTexture(0, texture);
        // Stage 0 multiplies its two arguments by default, so the texel is scaled by the lit
        // vertex colour.
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        device->SetStreamSource(0, vertices, sizeof(MeshVertex));
        device->SetIndices(indices, 0);
        // The same light for the program: c0-c3 the transposed world x view x projection,
        // c4 the direction to the light, c5 (0, ambient), c6 the light colour.
        D3DXMatrixMultiply(&all, &view, &projection);
        // m4x4 takes the dot product of the position with each of four registers, so a register
        // must hold a column of the matrix. D3DX matrices are laid out for row vectors, with the
        // move in the fourth row, hence the transpose. The world transform is never set and stays
        // the identity, so view x projection is enough.
        D3DXMatrixTranspose(&all, &all);
        D3DXVECTOR3 toLight(-0.5f, 0.7f, -0.5f);
        // The program's dp3 equals the cosine of the angle only when both vectors have length 1;
        // the normals already do.
        D3DXVec3Normalize(&toLight, &toLight);
        const float constants[7][4] = {{all._11, all._12, all._13, all._14},
                                       {all._21, all._22, all._23, all._24},
                                       {all._31, all._32, all._33, all._34},
                                       {all._41, all._42, all._43, all._44},
                                       {toLight.x, toLight.y, toLight.z, 0},
                                       {0, 0.2f, 0, 0},
                                       {0.8f, 0.8f, 0.8f, 1}};
        device->SetVertexShaderConstant(0, constants, 7);
    }

    // SetVertexShader in Direct3D 8 takes either a program's handle or a vertex format code, so
    // one parameter selects both paths and the rest of the draw is identical. The frame is cleared
    // here but not presented.
    void DrawSurface(DWORD shaderOrFvf, DWORD cull) {
        device->SetVertexShader(shaderOrFvf);
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        device->SetRenderState(D3DRS_CULLMODE, cull);
        // CoveredPixels recognises the background by this colour, so the two values must change
        // together. The depth clear is needed because the last frame's depths would otherwise hide
        // parts of the new one.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, kVertexCount, 0, kTriangleCount);
    }
};

// Built on the first call, which is the one from CoveredPixels in main, so making the scene is not
// part of a measured time.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The cull mode chooses what is measured. The front faces are clockwise: D3DCULL_CCW keeps them
// and the pixels are drawn, while D3DCULL_CW drops them once their corners have been projected,
// which leaves the vertex work.
void Frame(benchmark::State& state, bool programmable, DWORD cull) {
    Scene& scene = TheScene();
    if (!scene.ready) {
        state.SkipWithError("the scene could not be made");
        return;
    }
    const DWORD shader = programmable ? scene.shader : kMeshFvf;
    for (auto _ : state) {
        scene.DrawSurface(shader, cull);
        benchmark::ClobberMemory();
    }
    const double frames = double(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    // Counts the vertices of the buffer once a frame, although the 300,000 indices name each about
    // six times. At 60 frames a second this gives 60 * 50,451, about 3.03 million.
    state.counters["vertices/s"] =
        benchmark::Counter(frames * kVertexCount, benchmark::Counter::kIsRate);
    state.counters["triangles/s"] =
        benchmark::Counter(frames * kTriangleCount, benchmark::Counter::kIsRate);
}

// The whole frame: every front face drawn (back faces culled as usual).
void BM_FrameFixedFunction(benchmark::State& state) {
    Frame(state, false, D3DCULL_CCW);
}
void BM_FrameVertexShader(benchmark::State& state) {
    Frame(state, true, D3DCULL_CCW);
}
// The vertex stage: the same draw with the front faces culled after projection.
void BM_VertexStageFixedFunction(benchmark::State& state) {
    Frame(state, false, D3DCULL_CW);
}
void BM_VertexStageVertexShader(benchmark::State& state) {
    Frame(state, true, D3DCULL_CW);
}
// UseRealTime bases the rates on the wall clock and also adds "/real_time" to the benchmark's
// name, which SummaryReporter::Get relies on.
BENCHMARK(BM_FrameFixedFunction)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameVertexShader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VertexStageFixedFunction)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VertexStageVertexShader)->Unit(benchmark::kMillisecond)->UseRealTime();

// Full-screen textured quads, bilinear, alpha blended, one texel a pixel.
enum class QuadKind { kScreen2D, kOrthographic3D, kPerspective3D };

// Draws the same number of quads by one of three routes over shared blend and texture states. It
// borrows the device of the shared scene and restores the states at the end, because other
// benchmarks may run after it.
void Quads(benchmark::State& state, QuadKind kind) {
    Scene& scene = TheScene();
    if (!scene.ready) {
        state.SkipWithError("the scene could not be made");
        return;
    }
    IDirect3DDevice8* device = scene.device;
    // The field order follows the vertex format code set before the draw: position with rhw, then
    // colour, then texture coordinates. WorldVertex has no rhw and matches the format that goes
    // through the transforms.
    struct ScreenVertex {
        float x, y, z, rhw;
        D3DCOLOR colour;
        float u, v;
    };
    struct WorldVertex {
        float x, y, z;
        D3DCOLOR colour;
        float u, v;
    };
    const float w = float(kWidth), h = float(kHeight);
    // Direct3D 8 puts pixel centres at whole coordinates, so the corners move by half a pixel to
    // lay texel centres on pixel centres. u runs to 640 / 256 = 2.5 and v to 480 / 256 = 1.875,
    // one texel a pixel with the texture repeating. The corners are in triangle strip order.
    const ScreenVertex screen[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                    {w - 0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, w / 256, 0},
                                    {-0.5f, h - 0.5f, 0.5f, 1, 0xFFFFFFFF, 0, h / 256},
                                    {w - 0.5f, h - 0.5f, 0.5f, 1, 0xFFFFFFFF, w / 256, h / 256}};
    // In front of an orthographic camera: the same screen corners; or tilted away under
    // the perspective projection, filling the screen.
    const bool ortho = kind == QuadKind::kOrthographic3D;
    // Only the upper edge is pushed back: z 3.5 against 0.5 for the lower one. Depth then changes
    // down the quad, and the texture coordinates need perspective correction.
    const float tilt = ortho ? 0.0f : 3.0f;
    const WorldVertex world[4] = {{-1.0f, 1.0f, 0.5f + tilt, 0xFFFFFFFF, 0, 0},
                                  {1.0f, 1.0f, 0.5f + tilt, 0xFFFFFFFF, w / 256, 0},
                                  {-1.0f, -1.0f, 0.5f, 0xFFFFFFFF, 0, h / 256},
                                  {1.0f, -1.0f, 0.5f, 0xFFFFFFFF, w / 256, h / 256}};
    D3DXMATRIX identity, projection, view;
    D3DXMatrixIdentity(&identity);
    // The orthographic case maps x, y = +-1 to the screen's edges less half a pixel, as the
    // 2D quad's corners lie.
    D3DXMatrixIdentity(&projection);
    // The range -1 to 1 covers the width, so a pixel is 2 / w and half a pixel 1 / w. x = -1
    // becomes -1 - 1/640, which lands at -0.5 on the screen. y points up here, so the same shift
    // upwards is positive.
    projection._41 = -1.0f / w;
    projection._42 = 1.0f / h;
    view = identity;
    // The 2D case comes through here as well, without effect on its picture: its vertices are
    // already in screen coordinates and skip the transforms.
    if (!ortho) {
        D3DXMatrixPerspectiveFovLH(&projection, 1.1f, w / h, 0.25f, 40);
        view._41 = 0;
        // Moves the quad 0.3 away from the eye: its lower edge lies at depth 0.8 and its upper
        // edge at 3.8, both between the planes at 0.25 and 40.
        view._43 = 0.3f;
        view._11 = 1.4f;
    }
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    // These vertices carry no normals, so their own colour, white, is used instead of a lit one.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, kind == QuadKind::kPerspective3D ? D3DZB_TRUE : D3DZB_FALSE);
    // The quads of a frame lie at the same depth. With ALWAYS none is rejected, so later quads
    // cost their pixels too while the depth work is still done.
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    // The texture's alpha is FF, so the result equals the source colour; the blend state is on to
    // be measured, not for its look.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    for (auto _ : state) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        // Several quads to one clear keep the clear a small part of the measured time.
        for (int q = 0; q < kQuadsPerFrame; ++q) {
            if (kind == QuadKind::kScreen2D) {
                device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
                device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, screen, sizeof(ScreenVertex));
            } else {
                device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
                device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, world, sizeof(WorldVertex));
            }
        }
    }
    // These three states are not covered by SetStates, so they are put back by hand. Blending left
    // on would change the surface benchmarks.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    // Brings back the transforms and the lighting, and also the vertex buffer: DrawPrimitiveUP
    // leaves stream 0 unbound, so the next DrawSurface would have no vertices without this call.
    scene.SetStates();
    // One iteration counts 10 * 640 * 480 = 3,072,000 pixels, taken from the screen size and not
    // from what was drawn.
    state.counters["pixels/s"] = benchmark::Counter(
        double(state.iterations()) * kQuadsPerFrame * kWidth * kHeight, benchmark::Counter::kIsRate);
}

void BM_PixelsScreenQuads2D(benchmark::State& state) {
    Quads(state, QuadKind::kScreen2D);
}
void BM_PixelsOrthographicQuads3D(benchmark::State& state) {
    Quads(state, QuadKind::kOrthographic3D);
}
void BM_PixelsPerspectiveQuads3D(benchmark::State& state) {
    Quads(state, QuadKind::kPerspective3D);
}
BENCHMARK(BM_PixelsScreenQuads2D)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PixelsOrthographicQuads3D)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PixelsPerspectiveQuads3D)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PixelsMemcpy(benchmark::State& state) {
    std::vector<std::uint32_t> from(kWidth * kHeight, 0x12345678), to(kWidth * kHeight);
    for (auto _ : state) {
        // 307,200 pixels of 4 bytes, 1,228,800 bytes a copy. Nothing reads the copy, so the two
        // calls below keep the compiler from dropping it.
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels/s"] = benchmark::Counter(double(state.iterations()) * kWidth * kHeight,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PixelsMemcpy)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Keeps each benchmark's counters for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Benchmark name, then counter name, to value. The library has already turned the rates into
    // values per second when a run is reported.
    std::map<std::string, std::map<std::string, double>> counters;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Failed runs have no figures to keep, and aggregates such as the mean of repetitions
            // are left out. When a name is repeated, the last run's values stay.
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            for (const auto& [name, counter] : run.counters)
                counters[run.benchmark_name()][name] = counter.value;
        }
        // The base class still prints the usual table; without this call the console would show
        // only the summary.
        ConsoleReporter::ReportRuns(runs);
    }
    // Takes the name without the suffix that UseRealTime adds. A benchmark that was filtered out
    // or failed gives 0, so the summary prints 0.0 for it. find is used because operator[] would
    // insert an entry and cannot be called on a const map.
    double Get(const std::string& benchmark, const std::string& counter) const {
        const auto b = counters.find(benchmark + "/real_time");
        if (b == counters.end()) return 0;
        const auto c = b->second.find(counter);
        return c != b->second.end() ? c->second : 0;
    }
};

// The pixels of one frame of the surface that are not the clear colour.
int CoveredPixels(bool programmable) {
    Scene& scene = TheScene();
    if (!scene.ready) return 0;
    scene.DrawSurface(programmable ? scene.shader : kMeshFvf, D3DCULL_CCW);
    IDirect3DSurface8* target = nullptr;
    // GetRenderTarget adds a reference, so both ways out below release the surface. A result of -1
    // means the lock failed, as distinct from 0 when there is no scene.
    scene.device->GetRenderTarget(&target);
    D3DLOCKED_RECT locked;
    if (target->LockRect(&locked, nullptr, D3DLOCK_READONLY) != D3D_OK) {
        target->Release();
        return -1;
    }
    int covered = 0;
    for (UINT y = 0; y < kHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
        // The unused top byte is masked off before the comparison, and each true result adds 1. A
        // surface pixel that came out in exactly the clear colour would count as background.
        for (UINT x = 0; x < kWidth; ++x)
            covered += (row[x] & 0xFFFFFF) != 0x203040;
    }
    target->UnlockRect();
    target->Release();
    return covered;
}

} // namespace

int main(int argc, char** argv) {
    // Initialize takes the library's own options out of argv; whatever is left is reported as
    // unknown and ends the program.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The two calls may be evaluated in either order. That does not matter, since each clears and
    // draws its own frame before counting.
    std::printf("the surface covers %d of %u pixels (fixed function), %d (vs.1.1)\n",
                CoveredPixels(false), kWidth * kHeight, CoveredPixels(true));
    // The reporter must outlive the run, as the summary below reads the counters it gathered.
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& r = reporter;
    std::printf("\nscene: %u triangles, %u vertices, 640 x 480, one raster thread\n", kTriangleCount,
                kVertexCount);
    std::printf("fixed function: %.1f frames/s, %.2f M vertices/s in frames; vertex stage "
                "alone %.2f M vertices/s\n",
                r.Get("BM_FrameFixedFunction", "fps"), r.Get("BM_FrameFixedFunction", "vertices/s") / 1e6,
                r.Get("BM_VertexStageFixedFunction", "vertices/s") / 1e6);
    std::printf("vs.1.1 program: %.1f frames/s, %.2f M vertices/s in frames; vertex stage "
                "alone %.2f M vertices/s\n",
                r.Get("BM_FrameVertexShader", "fps"), r.Get("BM_FrameVertexShader", "vertices/s") / 1e6,
                r.Get("BM_VertexStageVertexShader", "vertices/s") / 1e6);
    std::printf("pixels: 2D quads %.1f M/s, orthographic 3D quads %.1f M/s, perspective 3D "
                "quads with depth %.1f M/s, memcpy %.1f M/s\n",
                r.Get("BM_PixelsScreenQuads2D", "pixels/s") / 1e6,
                r.Get("BM_PixelsOrthographicQuads3D", "pixels/s") / 1e6,
                r.Get("BM_PixelsPerspectiveQuads3D", "pixels/s") / 1e6,
                r.Get("BM_PixelsMemcpy", "pixels/s") / 1e6);
    benchmark::Shutdown();
    return 0;
}
