// The vs.1.1 interpreter: every instruction against values computed here, relative
// addressing, input fetching from declared streams, and the outputs.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "d3dx8/d3dx8.h"
#include "vertex_shader.h"

namespace {

using d3d8_internal::DecodeVertexShader;
using d3d8_internal::VertexDeclaration;
using d3d8_internal::VertexProgram;
using d3d8_internal::VertexShaderMachine;
using d3d8_internal::VertexShaderOutput;
using d3d8_internal::VertexStreams;
using Vec = std::array<float, 4>;

// Turns vs.1.1 source into a decoded program in two steps, assembling and then decoding. Each step
// reports failure through EXPECT and carries on, so a caller whose source is rejected gets an
// empty or partly filled program. The code buffer is released before the return, so the program
// has to hold its own copy of the tokens.
VertexProgram Program(const std::string& text) {
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    VertexProgram program;
    const HRESULT hr =
        D3DXAssembleShader(text.data(), UINT(text.size()), 0, nullptr, &code, &errors);
    EXPECT_EQ(hr, D3D_OK) << text
                          << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    // The message buffer goes first, because the next line may return early and would leak it.
    if (errors != nullptr) errors->Release();
    if (code == nullptr) return program;
    std::string error;
    EXPECT_TRUE(
        DecodeVertexShader(static_cast<const DWORD*>(code->GetBufferPointer()), &program, &error))
        << error;
    code->Release();
    return program;
}

// Only a pointer goes to the parser, with no length, so the tokens have to end with D3DVSD_END.
VertexDeclaration Declaration(const std::vector<DWORD>& tokens) {
    VertexDeclaration declaration;
    EXPECT_TRUE(d3d8_internal::ParseVertexDeclaration(tokens.data(), &declaration));
    return declaration;
}

// Three float4 inputs v0-v2 per vertex; eleven vertices: a full batch and a short one.
const std::vector<std::array<Vec, 3>> kInputs = {
    {{{0, 1, -2.5f, 0.75f}, {3, -0.25f, 0, 2}, {-1.5f, 4, 0.5f, -0.125f}}},
    {{{1, 0, 2, -3}, {0.5f, 0.5f, -1, 1}, {2, -2, 2, -2}}},
    {{{-0.5f, 0.25f, 7.25f, 0}, {-4, 8, 0.125f, 3}, {0, 0, 0, 0}}},
    {{{2.75f, -6, 0.5f, 1}, {2.75f, 6, -0.5f, 1}, {1, 1, 1, 1}}},
    {{{0.3f, 0.7f, 200, 10}, {-0.3f, 0.9f, 1, 1e-3f}, {5, -5, 0.25f, 8}}},
    {{{-8, -0.9f, 1e-8f, -200}, {1, 2, 3, 4}, {0.1f, 0.2f, 0.3f, 0.4f}}},
    {{{0.6f, 0.8f, 0, 3.5f}, {0.6f, 0.8f, 0, -3.5f}, {-7, 3, -1, 9}}},
    {{{1e10f, -1e-10f, 33, 0.5f}, {-1, -1, -1, -1}, {3, 2, 1, 0}}},
    {{{0.999f, 1.001f, -0.001f, -127}, {0.25f, 0.5f, 0.75f, 1}, {-0.5f, 0.5f, -0.5f, 0.5f}}},
    {{{5.5f, 1.01f, 1, 200}, {0, 1, 0, 1}, {4, 3, 2, 1}}},
    {{{-2, 0.5f, -0.5f, 16}, {1.5f, 0.5f, 2, 3}, {6, 7, 8, 9}}},
};

const std::vector<DWORD> kThreeFloat4 = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT4),
                                         D3DVSD_REG(1, D3DVSDT_FLOAT4),
                                         D3DVSD_REG(2, D3DVSDT_FLOAT4), D3DVSD_END()};

// Holds the constants and one machine per test. A test that runs many programs does so on the same
// machine, so state left over from one program could show up as wrong values in the next.
class VertexShaderTest : public ::testing::Test {
protected:
    VertexShaderTest() {
        // Each register differs from the others, so reading the wrong one is visible: c10 is (10,
        // 10.25, -10, 1). The values are exact in a float, which lets tests compare for equality.
        for (int i = 0; i < 96; ++i) {
            constants[i][0] = float(i);
            constants[i][1] = float(i) + 0.25f;
            constants[i][2] = -float(i);
            constants[i][3] = 1.0f;
        }
    }
    // Runs count vertices from vertex 0 with the data as stream 0 and no other stream bound. A
    // refused run is recorded by EXPECT, and the outputs still come back.
    std::vector<VertexShaderOutput> Run(const VertexProgram& program,
                                        const VertexDeclaration& declaration, const void* data,
                                        UINT bytes, UINT stride, UINT count) {
        VertexStreams streams{};
        streams[0] = {static_cast<const BYTE*>(data), bytes, stride};
        std::vector<VertexShaderOutput> out(count);
        EXPECT_TRUE(machine.Run(program, declaration, streams, constants, 0, count, out.data()));
        return out;
    }
    std::vector<VertexShaderOutput> RunInputs(const VertexProgram& program) {
        return Run(program, Declaration(kThreeFloat4), kInputs.data(),
                   UINT(kInputs.size() * sizeof(kInputs[0])), sizeof(kInputs[0]),
                   UINT(kInputs.size()));
    }

    float constants[96][4];
    VertexShaderMachine machine;
};

// Picks components by index, 0 for x up to 3 for w, without a range check: .yzxw is written 1, 2,
// 0, 3.
Vec Swizzle(const Vec& v, int x, int y, int z, int w) {
    return {v[std::size_t(x)], v[std::size_t(y)], v[std::size_t(z)], v[std::size_t(w)]};
}
Vec Splat(float f) {
    return {f, f, f, f};
}
float Dot3(const Vec& a, const Vec& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
float Dot4(const Vec& a, const Vec& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}
Vec Each(const Vec& a, const Vec& b, const std::function<float(float, float)>& f) {
    return {f(a[0], b[0]), f(a[1], b[1]), f(a[2], b[2]), f(a[3], b[3])};
}

// NaN compares unequal even to itself, so an expected NaN needs its own branch. Otherwise
// EXPECT_FLOAT_EQ allows 4 units in the last place and takes equal infinities as equal, which the
// rcp, rsq and exp cases need.
void ExpectSame(float actual, float expected, const std::string& what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what;
    } else {
        EXPECT_FLOAT_EQ(actual, expected) << what;
    }
}

// Builds one small program per case, runs it over the eleven inputs and compares oT0 component by
// component with a C++ model of the instruction. The second and third operands travel through r1
// and r2 because a vs.1.1 instruction may read only one v register.
TEST_F(VertexShaderTest, EveryInstructionMatchesItsDefinition) {
    // The matrix operand c0-c3 (constants as set up above: row i = (i, i + 0.25, -i, 1)).
    const auto row = [&](int i) {
        return Vec{constants[i][0], constants[i][1], constants[i][2], constants[i][3]};
    };
    struct Case {
        const char* line; // writes oT0 from v0 (a), r1 = v1 (b), r2 = v2 (c)
        // Bit k stands for component k, so 0x5 is xz and 0xA is yw. Components outside the mask
        // are expected to keep the output's default.
        DWORD mask;
        std::function<Vec(const Vec&, const Vec&, const Vec&)> expected;
    };
    const Case cases[] = {
        {"mov oT0, v0", 0xF, [](auto& a, auto&, auto&) { return a; }},
        {"mov oT0.xz, -v0.w", 0x5, [](auto& a, auto&, auto&) { return Splat(-a[3]); }},
        {"add oT0, v0, r1", 0xF,
         [](auto& a, auto& b, auto&) {
             return Each(a, b, [](float x, float y) { return x + y; });
         }},
        {"sub oT0.yw, v0, -r1.yzxw", 0xA,
         [](auto& a, auto& b, auto&) {
             return Each(a, Swizzle(b, 1, 2, 0, 3), [](float x, float y) { return x - -y; });
         }},
        {"mul oT0, v0.wzyx, r1", 0xF,
         [](auto& a, auto& b, auto&) {
             return Each(Swizzle(a, 3, 2, 1, 0), b, [](float x, float y) { return x * y; });
         }},
        {"mad oT0, v0, r1.xy, -r2", 0xF,
         [](auto& a, auto& b, auto& c) {
             // A short swizzle repeats its last letter, so .xy means .xyyy: (3, -0.25, 0, 2)
             // becomes (3, -0.25, -0.25, -0.25).
             const Vec bb = Swizzle(b, 0, 1, 1, 1);
             return Vec{a[0] * bb[0] + -c[0], a[1] * bb[1] + -c[1], a[2] * bb[2] + -c[2],
                        a[3] * bb[3] + -c[3]};
         }},
        {"dp3 oT0, v0, r1", 0xF, [](auto& a, auto& b, auto&) { return Splat(Dot3(a, b)); }},
        {"dp4 oT0.yw, v0, r1", 0xA, [](auto& a, auto& b, auto&) { return Splat(Dot4(a, b)); }},
        {"rcp oT0, v0.x", 0xF,
         [](auto& a, auto&, auto&) {
             return Splat(a[0] == 0 ? std::numeric_limits<float>::infinity() : 1.0f / a[0]);
         }},
        {"rsq oT0, v0.y", 0xF,
         [](auto& a, auto&, auto&) {
             // The root is taken of the magnitude, so y = -6 gives 1 / sqrt(6) and not NaN; y = 0
             // gives plus infinity.
             const float f = std::fabs(a[1]);
             return Splat(f == 0 ? std::numeric_limits<float>::infinity() : 1.0f / std::sqrt(f));
         }},
        {"min oT0, v0, r1", 0xF,
         [](auto& a, auto& b, auto&) {
             return Each(a, b, [](float x, float y) { return x < y ? x : y; });
         }},
        {"max oT0, v0, r1", 0xF,
         [](auto& a, auto& b, auto&) {
             return Each(a, b, [](float x, float y) { return x >= y ? x : y; });
         }},
        {"slt oT0, v0, r1", 0xF,
         [](auto& a, auto& b, auto&) {
             // Equal components give 0 here and 1 in sge below. The fourth vertex has x = 2.75 in
             // both operands, which tells the two apart.
             return Each(a, b, [](float x, float y) { return x < y ? 1.0f : 0.0f; });
         }},
        {"sge oT0, v0, r1", 0xF,
         [](auto& a, auto& b, auto&) {
             return Each(a, b, [](float x, float y) { return x >= y ? 1.0f : 0.0f; });
         }},
        {"exp oT0, v0.z", 0xF, [](auto& a, auto&, auto&) { return Splat(std::exp2(a[2])); }},
        {"expp oT0, v0.w", 0xF,
         [](auto& a, auto&, auto&) {
             // For w = 3.5 the result is (8, 0.5, about 11.31, 1): the power of the whole part,
             // the fraction, the full power at reduced precision, and 1.
             const float w = a[3];
             const float f = std::floor(w);
             // Clearing the low 8 bits leaves 15 of the 23 stored mantissa bits. The gap to the
             // full value can reach 255 units in the last place, far beyond the 4 that ExpectSame
             // allows, so the machine has to truncate too. Infinity, from w = 200, has these bits
             // clear already and passes unchanged.
             const std::uint32_t bits = std::bit_cast<std::uint32_t>(std::exp2(w)) & 0xFFFFFF00u;
             return Vec{std::exp2(f), w - f, std::bit_cast<float>(bits), 1.0f};
         }},
        {"log oT0, v0.x", 0xF,
         [](auto& a, auto&, auto&) {
             // The sign is dropped first, so x = -8 gives 3. Zero gives -FLT_MAX, a finite value,
             // in place of minus infinity.
             const float v = std::fabs(a[0]);
             return Splat(v != 0 ? std::log2(v) : -FLT_MAX);
         }},
        {"logp oT0, v0.y", 0xF,
         [](auto& a, auto&, auto&) {
             const float v = std::fabs(a[1]);
             if (v == 0) return Vec{-FLT_MAX, 1.0f, -FLT_MAX, 1.0f};
             // Splits v into an exponent and a mantissa from 1 up to 2: y = -6 gives exponent 2,
             // mantissa 1.5 and log2(6), about 2.585. Zero has left above, as ilogb has no usable
             // exponent for it.
             const int exponent = std::ilogb(v);
             return Vec{float(exponent), std::ldexp(v, -exponent), std::log2(v), 1.0f};
         }},
        {"lit oT0, v0", 0xF,
         [](auto& a, auto&, auto&) {
             // The exponent is held within plus or minus 127.9961. The tenth vertex asks for 200,
             // so its z is 1.01 to the power 127.9961, about 3.57.
             const float power = std::fmin(std::fmax(a[3], -127.9961f), 127.9961f);
             Vec out{1, 0, 0, 1};
             // z needs both x and y above zero. With x = 2.75 and y = -6 the result is (1, 2.75,
             // 0, 1); with x = -8 it stays (1, 0, 0, 1).
             if (a[0] > 0) {
                 out[1] = a[0];
                 if (a[1] > 0) out[2] = std::pow(a[1], power);
             }
             return out;
         }},
        {"dst oT0, v0, r1", 0xF,
         [](auto& a, auto& b, auto&) {
             return Vec{1.0f, a[1] * b[1], a[2], b[3]};
         }},
        {"frc oT0.xy, v0", 0x3,
         [](auto& a, auto&, auto&) {
             // Taking floor and not truncation makes the fraction of -0.5 equal 0.5. The trailing
             // zeros are fillers, as the mask covers x and y only.
             return Vec{a[0] - std::floor(a[0]), a[1] - std::floor(a[1]), 0, 0};
         }},
        {"m4x4 oT0, v0, c0", 0xF,
         [&](auto& a, auto&, auto&) {
             // Each result component is v0 dotted with the next constant register. The second
             // vertex, (1, 0, 2, -3), gives i - 2i - 3 for row i, so (-3, -4, -5, -6).
             return Vec{Dot4(a, row(0)), Dot4(a, row(1)), Dot4(a, row(2)), Dot4(a, row(3))};
         }},
        {"m4x3 oT0, v0, c1", 0x7,
         [&](auto& a, auto&, auto&) {
             return Vec{Dot4(a, row(1)), Dot4(a, row(2)), Dot4(a, row(3)), 0};
         }},
        {"m3x4 oT0, v0, c2", 0xF,
         [&](auto& a, auto&, auto&) {
             return Vec{Dot3(a, row(2)), Dot3(a, row(3)), Dot3(a, row(4)), Dot3(a, row(5))};
         }},
        {"m3x3 oT0, r1, c3", 0x7,
         [&](auto&, auto& b, auto&) {
             return Vec{Dot3(b, row(3)), Dot3(b, row(4)), Dot3(b, row(5)), 0};
         }},
        {"m3x2 oT0, v0, c4", 0x3,
         [&](auto& a, auto&, auto&) {
             return Vec{Dot3(a, row(4)), Dot3(a, row(5)), 0, 0};
         }},
    };
    for (const Case& c : cases) {
        const VertexProgram program =
            Program(std::string("vs.1.1\nmov r1, v1\nmov r2, v2\nmov oPos, v0\n") + c.line + "\n");
        const std::vector<VertexShaderOutput> out = RunInputs(program);
        for (std::size_t v = 0; v < kInputs.size(); ++v) {
            const Vec expected = c.expected(kInputs[v][0], kInputs[v][1], kInputs[v][2]);
            // What a component holds if the program does not write it: after mov oT0.xz, y is 0
            // and w is 1. This catches an instruction that ignores its mask.
            const Vec untouched = {0, 0, 0, 1};
            for (int k = 0; k < 4; ++k) {
                const bool written = (c.mask & (1u << k)) != 0;
                ExpectSame(out[v].texCoord[0][std::size_t(k)],
                           written ? expected[std::size_t(k)] : untouched[std::size_t(k)],
                           std::string(c.line) + " vertex " + std::to_string(v) + " component " +
                               std::to_string(k));
            }
        }
    }
}

// A source register may also be the destination. The first vertex has r0 = (0, 1, -2.5, 0.75), and
// the swap has to give x = 1, y = 0. Storing x before y is computed from it would give 1 in both.
TEST_F(VertexShaderTest, ResultsAreWrittenAfterEveryComponentIsRead) {
    const VertexProgram program = Program("vs.1.1\nmov oPos, v0\nmov r0, v0\n"
                                          "mov r0.xy, r0.yx\n"
                                          "mul r0.zw, r0.wzyx, r0\n"
                                          "mov oT0, r0\n");
    const std::vector<VertexShaderOutput> out = RunInputs(program);
    for (std::size_t v = 0; v < kInputs.size(); ++v) {
        const Vec& a = kInputs[v][0];
        // After the swap r0 = (a.y, a.x, a.z, a.w); r0.wzyx = (a.w, a.z, a.x, a.y).
        EXPECT_EQ(out[v].texCoord[0], (Vec{a[1], a[0], a[0] * a[2], a[1] * a[3]}));
    }
}

// Starts from raw tokens, since Program goes through the assembler. The components past the last
// row have to keep the defaults (0, 0, 0, 1): w after three rows, z and w after two.
TEST_F(VertexShaderTest, MacrosWithAFullMaskWriteOnlyTheirRows) {
    // Other assemblers write m4x3 and m3x2 with the whole mask; only the rows are results.
    const DWORD tokens[] = {0xFFFE0101, 0x00000015, 0xE00F0000, 0x90E40000, 0xA0E40000,
                            0x00000018, 0xE00F0001, 0x90E40000, 0xA0E40004, 0x00000001,
                            0xC00F0000, 0x90E40000, 0x0000FFFF};
    VertexProgram program;
    std::string error;
    ASSERT_TRUE(DecodeVertexShader(tokens, &program, &error)) << error;
    const auto out = RunInputs(program);
    for (std::size_t v = 0; v < kInputs.size(); ++v) {
        EXPECT_EQ(out[v].texCoord[0][3], 1.0f);
        EXPECT_EQ(out[v].texCoord[1][2], 0.0f);
        EXPECT_EQ(out[v].texCoord[1][3], 1.0f);
    }
}

// a0.x is the floor of v0.x, and a c register outside 0 to 95 reads as (0, 0, 0, 0). Three reads
// at offsets 10, 0 and 20 put both ends of the range within reach of a few values.
TEST_F(VertexShaderTest, RelativeAddressingRoundsDownAndReadsZeroOutside) {
    const VertexProgram program = Program("vs.1.1\nmov oPos, v1\nmov a0.x, v0.x\n"
                                          "mov oT0, c[a0.x + 10]\n"
                                          "mov oT1, -c[a0.x].yxzw\n"
                                          "m4x3 oT2, v1, c[a0.x + 20]\n");
    struct Case {
        float x;
        int index; // a0.x
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 85.99 gives 85, and 85 + 10 is c95, the last register; 86 leads one past it. -0.5 gives -1,
    // so the first read finds c9 and the second falls outside. 1e9 and NaN only need to land
    // outside, so their index is just a number far out of range.
    const Case cases[] = {{0.0f, 0},   {2.7f, 2},     {-0.5f, -1},     {85.99f, 85},
                          {86.0f, 86}, {-10.0f, -10}, {1e9f, 1 << 20}, {nan, -1 << 20},
                          {-0.0f, 0},  {75.5f, 75}};
    struct Vertex {
        Vec v0;
        Vec v1;
    };
    std::vector<Vertex> vertices;
    for (const Case& c : cases)
        vertices.push_back({{c.x, 0, 0, 0}, {1, 2, 3, 1}});
    const std::vector<VertexShaderOutput> out =
        Run(program,
            Declaration({D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT4),
                         D3DVSD_REG(1, D3DVSDT_FLOAT4), D3DVSD_END()}),
            vertices.data(), UINT(vertices.size() * sizeof(Vertex)), sizeof(Vertex),
            UINT(vertices.size()));
    const auto constant = [&](long long i) {
        return i >= 0 && i < 96 ? Vec{constants[i][0], constants[i][1], constants[i][2], 1.0f}
                                : Vec{0, 0, 0, 0};
    };
    for (std::size_t v = 0; v < std::size(cases); ++v) {
        const long long a0 = cases[v].index;
        EXPECT_EQ(out[v].texCoord[0], constant(a0 + 10)) << cases[v].x;
        const Vec c = constant(a0);
        // The swizzle comes before the minus: c2 is (2, 2.25, -2, 1) and becomes (-2.25, -2, 2,
        // -1).
        EXPECT_EQ(out[v].texCoord[1], (Vec{-c[1], -c[0], -c[2], -c[3]})) << cases[v].x;
        // Each row is checked against the range by itself. A row i inside gives i + 2(i + 0.25) -
        // 3i + 1 = 1.5 and one outside gives 0, so 75.5 yields 1.5, 0, 0 from c95, c96 and c97.
        for (int r = 0; r < 3; ++r) {
            EXPECT_FLOAT_EQ(out[v].texCoord[2][std::size_t(r)],
                            Dot4({1, 2, 3, 1}, constant(a0 + 20 + r)))
                << cases[v].x << " row " << r;
        }
    }
}

TEST_F(VertexShaderTest, InputsComeFromTheDeclaredStreams) {
    struct Vertex {
        float position[3];
        DWORD colour;
        std::int16_t s4[4];
        BYTE ub4[4];
        DWORD skipped;
        std::int16_t s2[2];
        float f1;
        float f2[2];
    };
    // The declaration knows nothing of padding, so the struct may not have any: 12 + 4 + 8 + 4 + 4
    // + 4 + 4 + 8 = 48.
    static_assert(sizeof(Vertex) == 48);
    const std::vector<Vertex> vertices = {
        {{1, 2, 3}, 0x80FF4000, {-32768, 0, 7, 32767}, {0, 1, 128, 255}, 0, {-5, 6}, 0.5f, {8, 9}},
        {{-1, 0, 4}, 0x01020304, {1, -1, 2, -2}, {9, 8, 7, 6}, 0, {300, -300}, -2, {0, -1}},
    };
    const VertexDeclaration declaration = Declaration({
        D3DVSD_STREAM(0),
        D3DVSD_REG(0, D3DVSDT_FLOAT3),
        D3DVSD_REG(1, D3DVSDT_D3DCOLOR),
        D3DVSD_REG(2, D3DVSDT_SHORT4),
        D3DVSD_REG(3, D3DVSDT_UBYTE4),
        D3DVSD_SKIP(1),
        D3DVSD_REG(4, D3DVSDT_SHORT2),
        D3DVSD_REG(5, D3DVSDT_FLOAT1),
        D3DVSD_REG(6, D3DVSDT_FLOAT2),
        D3DVSD_END(),
    });
    const UINT bytes = UINT(vertices.size() * sizeof(Vertex));
    const auto first = Run(Program("vs.1.1\nmov oPos, v0\nmov oT0, v1\nmov oT1, v2\n"
                                   "mov oT2, v3\nmov oT3, v4\n"),
                           declaration, vertices.data(), bytes, sizeof(Vertex), 2);
    const auto second = Run(Program("vs.1.1\nmov oPos, v5\nmov oT0, v6\nmov oT1, v7\n"),
                            declaration, vertices.data(), bytes, sizeof(Vertex), 2);
    // D3DCOLOR: x, y, z, w are bytes 2, 1, 0 and 3 (red, green, blue, alpha) over 255.
    EXPECT_EQ(first[0].texCoord[0], (Vec{255 / 255.0f, 64 / 255.0f, 0, 128 / 255.0f}));
    EXPECT_EQ(first[1].texCoord[0], (Vec{2 / 255.0f, 3 / 255.0f, 4 / 255.0f, 1 / 255.0f}));
    for (std::size_t v = 0; v < 2; ++v) {
        const Vertex& in = vertices[v];
        // A type with fewer than four components is filled up with 0 for y and z and 1 for w.
        EXPECT_EQ(first[v].position, (Vec{in.position[0], in.position[1], in.position[2], 1}));
        // Shorts and UBYTE4 bytes are converted without scaling, so -32768 stays -32768 and 255
        // stays 255, and the bytes keep their memory order.
        EXPECT_EQ(first[v].texCoord[1],
                  (Vec{float(in.s4[0]), float(in.s4[1]), float(in.s4[2]), float(in.s4[3])}));
        EXPECT_EQ(first[v].texCoord[2],
                  (Vec{float(in.ub4[0]), float(in.ub4[1]), float(in.ub4[2]), float(in.ub4[3])}));
        EXPECT_EQ(first[v].texCoord[3], (Vec{float(in.s2[0]), float(in.s2[1]), 0, 1}));
        EXPECT_EQ(second[v].position, (Vec{in.f1, 0, 0, 1}));
        EXPECT_EQ(second[v].texCoord[0], (Vec{in.f2[0], in.f2[1], 0, 1}));
        EXPECT_EQ(second[v].texCoord[1], (Vec{0, 0, 0, 1})); // v7 is not declared
    }
}

TEST_F(VertexShaderTest, StreamsStridesAndRangeChecks) {
    // Stream 0 per vertex; stream 2 with stride 0 gives every vertex the same value.
    const float positions[3][2] = {{1, 2}, {3, 4}, {5, 6}};
    const float shared[4] = {7, 8, 9, 10};
    const VertexDeclaration declaration =
        Declaration({D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT2), D3DVSD_STREAM(2),
                     D3DVSD_REG(3, D3DVSDT_FLOAT4), D3DVSD_END()});
    const VertexProgram program = Program("vs.1.1\nmov oPos, v0\nmov oT0, v3\n");
    VertexStreams streams{};
    streams[0] = {reinterpret_cast<const BYTE*>(positions), sizeof(positions), 8};
    streams[2] = {reinterpret_cast<const BYTE*>(shared), sizeof(shared), 0};
    // Stream 0 sets the limit of 24 / 8 = 3. Stream 2 sets none, because with stride 0 its 16
    // bytes serve any vertex.
    EXPECT_EQ(d3d8_internal::VerticesAvailable(declaration, streams), 3u);

    std::vector<VertexShaderOutput> out(3);
    // Outputs are numbered from the start of the run: out[0] is vertex 1 and out[1] is vertex 2.
    ASSERT_TRUE(machine.Run(program, declaration, streams, constants, 1, 2, out.data()));
    EXPECT_EQ(out[0].position, (Vec{3, 4, 0, 1}));
    EXPECT_EQ(out[1].position, (Vec{5, 6, 0, 1}));
    EXPECT_EQ(out[1].texCoord[0], (Vec{7, 8, 9, 10}));

    const UINT order[3] = {2, 0, 2};
    ASSERT_TRUE(machine.RunIndexed(program, declaration, streams, constants, order, 3, out.data()));
    EXPECT_EQ(out[0].position, (Vec{5, 6, 0, 1}));
    EXPECT_EQ(out[1].position, (Vec{1, 2, 0, 1}));

    // Vertices past the stream's end are refused, and nothing is written.
    out[0].position = {-1, -1, -1, -1};
    EXPECT_FALSE(machine.Run(program, declaration, streams, constants, 2, 2, out.data()));
    // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which would pass a plain comparison with 3.
    EXPECT_FALSE(machine.Run(program, declaration, streams, constants, 0xFFFFFFFFu, 2, out.data()));
    // Index 0 is valid and comes first, so the unchanged out[0] shows that the indices are checked
    // before any output is written.
    const UINT outside[2] = {0, 3};
    EXPECT_FALSE(
        machine.RunIndexed(program, declaration, streams, constants, outside, 2, out.data()));
    EXPECT_EQ(out[0].position, (Vec{-1, -1, -1, -1}));

    // A stream whose last vertex is cut short ends before it; a missing stream allows none.
    streams[0].bytes = sizeof(positions) - 1;
    // The third vertex needs bytes 16 to 23 and the stream now ends at 22.
    EXPECT_EQ(d3d8_internal::VerticesAvailable(declaration, streams), 2u);
    streams[2] = {};
    EXPECT_EQ(d3d8_internal::VerticesAvailable(declaration, streams), 0u);
}

TEST_F(VertexShaderTest, OutputsAreClampedAndDefaulted) {
    const VertexProgram program = Program("vs.1.1\nmov oPos, v0\nmov oD0, v1\nmov oD1.xw, v2\n"
                                          "mov oFog.x, v0.y\nmov oPts.x, v0.z\nmov oT5, v0\n");
    // Texture coordinate n has the bit kWritesTexCoord0 << n. Writing only some components, as
    // with oD1.xw, sets the output's bit all the same.
    EXPECT_EQ(program.outputsWritten,
              d3d8_internal::kWritesPosition | d3d8_internal::kWritesDiffuse |
                  d3d8_internal::kWritesSpecular | d3d8_internal::kWritesFog |
                  d3d8_internal::kWritesPointSize | (d3d8_internal::kWritesTexCoord0 << 5));
    EXPECT_EQ(program.inputsRead, 0x7u);
    const auto out = RunInputs(program);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t v = 0; v < kInputs.size(); ++v) {
        const Vec& b = kInputs[v][1];
        const Vec& c = kInputs[v][2];
        // f > 0 is false for NaN, so NaN takes the 0 branch.
        const auto clamp = [](float f) { return f > 0 ? (f < 1 ? f : 1.0f) : 0.0f; };
        EXPECT_EQ(out[v].diffuse, (Vec{clamp(b[0]), clamp(b[1]), clamp(b[2]), clamp(b[3])}));
        EXPECT_EQ(out[v].specular, (Vec{clamp(c[0]), 0, 0, clamp(c[3])}));
        // Fog and point size are passed on without clamping: the fourth vertex has fog -6, and the
        // first has size -2.5.
        EXPECT_EQ(out[v].fog, kInputs[v][0][1]);
        EXPECT_EQ(out[v].pointSize, kInputs[v][0][2]);
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(out[v].texCoord[std::size_t(t)], (Vec{0, 0, 0, 1}));
    }
    // A NaN colour becomes 0; unwritten colour, fog and size take their defaults.
    const float data[4] = {nan, 0, 0, 1};
    const auto defaults =
        Run(Program("vs.1.1\nmov oPos, v0\nmov oD0.xy, v0.x\n"),
            Declaration({D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT4), D3DVSD_END()}), data,
            sizeof(data), sizeof(data), 1);
    // x and y come from the NaN; z and w show the diffuse default of 1.
    EXPECT_EQ(defaults[0].diffuse, (Vec{0, 0, 1, 1}));
    EXPECT_EQ(defaults[0].specular, (Vec{0, 0, 0, 0}));
    EXPECT_EQ(defaults[0].fog, 1.0f);
    EXPECT_EQ(defaults[0].pointSize, 1.0f);
}

TEST(VertexShaderDecode, KeepsTheProgramAndRefusesOthers) {
    const VertexProgram program =
        Program("vs.1.1\n// comment tokens are skipped\nmov oPos, c7\nm4x4 r0, v2, c[20]\n"
                "mov a0.x, r0.x\nmov oT0, c[a0.x + 1]\n");
    EXPECT_EQ(program.version, 0xFFFE0101u);
    EXPECT_EQ(program.tokens.size(), 15u);
    EXPECT_EQ(program.tokens.back(), 0x0000FFFFu);
    // m4x4 counts for all four of its rows, c20 to c23. A register addressed through a0.x cannot
    // be known in advance, so it is left out of the list and only raises relativeConstants.
    EXPECT_EQ(program.constantsRead, (std::vector<std::uint8_t>{7, 20, 21, 22, 23}));
    EXPECT_TRUE(program.relativeConstants);
    EXPECT_EQ(program.inputsRead, 1u << 2);

    // A comment block inside the tokens, and what is refused.
    const DWORD withComment[] = {0xFFFE0101, 0x0002FFFE, 0x41414141, 0x42424242,
                                 0x00000001, 0xC00F0000, 0x90E40000, 0x0000FFFF};
    VertexProgram decoded;
    std::string error;
    ASSERT_TRUE(DecodeVertexShader(withComment, &decoded, &error)) << error;
    // code holds decoded instructions, so the comment is gone and one mov remains, while tokens is
    // the whole stream, with the comment's header and its two DWORDs.
    EXPECT_EQ(decoded.code.size(), 1u);
    EXPECT_EQ(decoded.tokens.size(), 8u);

    const DWORD pixel[] = {0xFFFF0101, 0x00000001, 0x800F0000, 0x90E40000, 0x0000FFFF};
    EXPECT_FALSE(DecodeVertexShader(pixel, &decoded, &error));
    EXPECT_EQ(error, "not a vertex shader");
    // The mov reads all of r3, which nothing has written. The message counts instructions from 0
    // and names the first such component.
    const DWORD unwritten[] = {0xFFFE0101, 0x00000001, 0xC00F0000, 0x80E40003, 0x0000FFFF};
    EXPECT_FALSE(DecodeVertexShader(unwritten, &decoded, &error));
    EXPECT_EQ(error, "instruction 0: r3.x is read before it is written");
}

} // namespace
