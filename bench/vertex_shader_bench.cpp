// The vs.1.1 interpreter over 1,000,000 vertices, shaded in draws of 4096 as the device
// shades a vertex buffer: a transform-and-light program (m4x4 position, the normal against
// one directional light, texture coordinates copied) and a three-bone skinning program
// with relative addressing. Reports vertices per second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "d3dx8/d3dx8.h"
#include "vertex_shader.h"

namespace {

constexpr UINT kVertices = 1000000;
// 1,000,000 is not a multiple of this: 244 full draws shade 999,424 vertices and a last one the
// remaining 576.
constexpr UINT kDraw = 4096;

const char kTransformAndLight[] = "vs.1.1\n"
                                  "m4x4 oPos, v0, c0\n"
                                  "dp3 r0.x, v1, c4\n"
                                  "max r0.x, r0.x, c5.x\n"
                                  "mul oD0, r0.x, c6\n"
                                  "mov oT0.xy, v2\n";

// Each bone takes three registers from c10 on. v3 holds bytes scaled to 0..1, and c5.w, 765.01,
// turns them into three times the bone number: byte 2 gives 2 / 255 * 765.01 = 6.00008, so a0.x is
// 6 and the bone is read from c16 to c18. The swizzle zyxw takes the lowest byte, the blue one,
// first. The three moved positions are then summed by the weights in v4.
const char kSkinned[] = "vs.1.1\n"
                        "mul r3, v3.zyxw, c5.wwww\n"
                        "mov a0.x, r3.x\n"
                        "m4x3 r4, v0, c[a0.x + 10]\n"
                        "mul r0.xyz, r4.xyz, v4.xxx\n"
                        "mov a0.x, r3.y\n"
                        "m4x3 r4, v0, c[a0.x + 10]\n"
                        "mad r0.xyz, r4.xyz, v4.yyy, r0.xyz\n"
                        "mov a0.x, r3.z\n"
                        "m4x3 r4, v0, c[a0.x + 10]\n"
                        "mad r0.xyz, r4.xyz, v4.zzz, r0.xyz\n"
                        "mov r0.w, c5.z\n"
                        "m4x4 oPos, r0, c0\n"
                        "dp3 r1.x, v1, c4\n"
                        "max r1.x, r1.x, c5.x\n"
                        "mul oD0, r1.x, c6\n"
                        "mov oT0.xy, v2\n";

// 48 bytes, in the order of the declaration tokens in Fixture: three floats, three floats, two
// floats, a packed DWORD, three floats.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    DWORD bones;
    float weights[3];
};

struct Fixture {
    d3d8_internal::VertexProgram program;
    d3d8_internal::VertexDeclaration declaration;
    std::vector<Vertex> vertices;
    float constants[96][4] = {};
    bool ready = false;

    // Assembles and decodes the program, then fills the vertices and constants. A failure returns
    // early with ready still false, which Shade tests.
    explicit Fixture(const char* text) {
        ID3DXBuffer* code = nullptr;
        if (D3DXAssembleShader(text, UINT(std::strlen(text)), 0, nullptr, &code, nullptr) !=
            D3D_OK) {
            return;
        }
        std::string error;
        const bool decoded = d3d8_internal::DecodeVertexShader(
            static_cast<const DWORD*>(code->GetBufferPointer()), &program, &error);
        code->Release();
        // One declaration serves both programs; the plain one does not read v3 and v4.
        const DWORD tokens[] = {D3DVSD_STREAM(0),
                                D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                D3DVSD_REG(1, D3DVSDT_FLOAT3),
                                D3DVSD_REG(2, D3DVSDT_FLOAT2),
                                D3DVSD_REG(3, D3DVSDT_D3DCOLOR),
                                D3DVSD_REG(4, D3DVSDT_FLOAT3),
                                D3DVSD_END()};
        if (!decoded || !d3d8_internal::ParseVertexDeclaration(tokens, &declaration)) return;
        vertices.resize(kVertices);
        for (UINT i = 0; i < kVertices; ++i) {
            const float a = float(i) * 0.001f;
            // Points on a cylinder of radius 10, with the unit normal pointing outwards. The bone
            // bytes from the lowest are i % 3, 1 and 2, so the first bone varies between vertices,
            // and the weights add up to 1.
            vertices[i] = {{std::cos(a) * 10, std::sin(a) * 10, float(i % 100)},
                           {std::cos(a), std::sin(a), 0},
                           {float(i % 64) / 64, float(i % 32) / 32},
                           0x00020100u + (i % 3),
                           {0.5f, 0.3f, 0.2f}};
        }
        // Ones on the diagonal of each block of four registers and 0.01 times the register number
        // elsewhere: c10 is (0.1, 0.1, 1, 0.1).
        for (int r = 0; r < 96; ++r) {
            for (int c = 0; c < 4; ++c)
                constants[r][c] = (r % 4 == c) ? 1.0f : 0.01f * float(r);
        }
        // Must follow the loop, which would overwrite it with 0.05. The 0.01 above 765 keeps a
        // product such as 5.9999 from being rounded down to the wrong register.
        constants[5][3] = 765.01f; // the bone index scale for D3DCOLOR indices
        ready = true;
    }
};

void Shade(benchmark::State& state, const char* text) {
    Fixture fixture(text);
    if (!fixture.ready) {
        state.SkipWithError("the program does not assemble");
        return;
    }
    d3d8_internal::VertexShaderMachine machine;
    d3d8_internal::VertexStreams streams{};
    // The start of the vertices, their size in bytes and the stride. The other streams stay
    // zeroed, as the declaration reads stream 0 alone.
    streams[0] = {reinterpret_cast<const BYTE*>(fixture.vertices.data()),
                  UINT(fixture.vertices.size() * sizeof(Vertex)), sizeof(Vertex)};
    // Room for one draw, which the next draw overwrites.
    std::vector<d3d8_internal::VertexShaderOutput> out(kDraw);
    for (auto _ : state) {
        for (UINT first = 0; first < kVertices; first += kDraw) {
            // Shortens the last draw so that it ends at the last vertex.
            const UINT count = std::min(kDraw, kVertices - first);
            if (!machine.Run(fixture.program, fixture.declaration, streams, fixture.constants,
                             first, count, out.data())) {
                state.SkipWithError("run failed");
                return;
            }
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    // The cast comes before the multiplication, which is thus done in 64 bits.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kVertices);
}

void BM_TransformAndLight(benchmark::State& state) {
    Shade(state, kTransformAndLight);
}
void BM_SkinnedThreeBones(benchmark::State& state) {
    Shade(state, kSkinned);
}

BENCHMARK(BM_TransformAndLight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinnedThreeBones)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
