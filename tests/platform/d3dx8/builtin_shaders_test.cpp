// The engine's built-in mesh vertex shaders: every combination of pieces assembles within
// the vs.1.1 limits and runs on the device's interpreter, and the transform and colour
// pieces compute what they describe.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "builtin_shader_sources.h"
#include "d3dx8/d3dx8.h"
#include "vertex_shader.h"

namespace {

using d3d8_internal::VertexDeclaration;
using d3d8_internal::VertexProgram;
using d3d8_internal::VertexShaderOutput;
using Vec = std::array<float, 4>;

// The low byte comes first in memory: 0x02, then 0x00, then 0x05. ExpectedModelPosition spells out
// the same bone order, so the two must change together.
constexpr DWORD kBoneBytes = 0x00050002; // bones 2, 0 and 5 in bytes 0, 1 and 2
// Used for each D3DCOLOR element other than register 5. The 0x200 case of the colour test expects
// its red, green and blue bytes divided by 255, with alpha 0xFF giving 1.
constexpr DWORD kColour = 0xFF336699;
constexpr int kVertices = 3;

// Per-register input values of vertex i.
Vec Input(int reg, int i) {
    // Vertices writes these values into the vertex buffer and the Expected functions read them
    // again, so both sides start from the same numbers. The fourth component 1 is never stored for
    // the float elements; it is what a register holds when the declaration supplies fewer than
    // four floats.
    const float f = float(i);
    switch (reg) {
    case 0:
        return {1 + f, 2 - f, 3 + 0.5f * f, 1};
    case 1:
        return {0, 0.6f, 0.8f, 1};
    case 2:
        return {2, -f, -1, 1};
    case 3:
        return {0.8f, 0, 0.6f, 1};
    case 4:
        return {0.5f, 0.3f, 0.2f, 1};
    case 7:
        return {0.25f + f, 0.75f, 0, 1};
    default:
        return {0, 0, 0, 1};
    }
}

// The constant registers c0-c95, handed to the shader machine and also read by the expected-value
// code. Registers that the constructor does not fill, c24, c25 and c44-c95, stay zero.
struct Constants {
    float c[96][4] = {};
    Constants() {
        const Vec values[] = {
            {0.5f, 0.5f, 1, 765.01f}, // c0
            {0.01f, 0.02f, 0.5f, 0.25f},
            {0, 0, -5, 0.1f},
            {0, 0.6f, 0.8f, 0}, // c3-c6: light directions
            {0.6f, 0, 0.8f, 0},
            {0, 1, 0, 0},
            {0, 0, -1, 0},
            {0.5f, 0.4f, 0.3f, 1}, // c7-c10: light colours
            {0.2f, 0.3f, 0.1f, 1},
            {0.1f, 0.1f, 0.4f, 1},
            {0.3f, 0.2f, 0.2f, 1},
            {1, 0.9f, 0.8f, 0.7f},  // c11 diffuse
            {0.1f, 0.5f, 0.25f, 0}, // c12 pushes and morph weight
            {1, 0, 0, 0},           // c13-c15 fog rows
            {0, 1, 0, 0},
            {0, 0, 1, 2},
            {1, 0, 0, 0.5f}, // c16-c19 world or light matrix
            {0, 1, 0, -0.5f},
            {0, 0, 1, 0},
            {0, 0, 0.1f, 1},
            {1.5f, 0, 0.2f, 0}, // c20-c23 the full transform
            {0, 2, 0, 0.5f},
            {0, 0, 1, 0.1f},
            {0, 0, 0.1f, 1},
        };
        // A row's position in the table is its register number, so inserting a row shifts every
        // register after it.
        for (std::size_t r = 0; r < std::size(values); ++r) {
            std::memcpy(c[r], values[r].data(), sizeof(c[r]));
        }
        // Three registers a bone from c26: rows of a scale by 1 + b / 10 and a translation.
        for (int b = 0; b < 6; ++b) {
            // Bone 5, for example, fills c41-c43 with scale 1.5 and translation 5, 10, -5. Bone 0
            // is the identity.
            const float s = 1 + 0.1f * float(b);
            const float t[3] = {float(b), 2.0f * float(b), -float(b)};
            for (int r = 0; r < 3; ++r) {
                float* row = c[26 + 3 * b + r];
                row[0] = row[1] = row[2] = 0;
                row[r] = s;
                row[3] = t[r];
            }
        }
    }
    Vec Row(int r) const { return {c[r][0], c[r][1], c[r][2], c[r][3]}; }
};

// Leaves w out, which matters for normals: Input gives them w = 1, and with Dot4 a bone row's
// translation would be added to them.
float Dot3(const Vec& a, const Vec& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
float Dot4(const Vec& a, const Vec& b) {
    return Dot3(a, b) + a[3] * b[3];
}

// The vertex bytes of a transform kind, laid out by its declaration.
std::vector<BYTE> Vertices(const VertexDeclaration& declaration, UINT stride) {
    // Starts zeroed, so bytes that no element covers are 0.
    std::vector<BYTE> bytes(stride * kVertices);
    for (int i = 0; i < kVertices; ++i) {
        for (const auto& e : declaration.elements) {
            BYTE* at = bytes.data() + std::size_t(i) * stride + e.offset;
            if (e.type == D3DVSDT_D3DCOLOR) {
                // Register 5 holds bone indices although it is declared with the colour type.
                const DWORD value = e.reg == 5 ? kBoneBytes : kColour;
                std::memcpy(at, &value, 4);
            } else {
                const Vec v = Input(e.reg, i);
                // Each type other than D3DCOLOR and FLOAT2 is written as three floats, so a
                // declaration using a wider or narrower float type needs its own size here.
                std::memcpy(at, v.data(), e.type == D3DVSDT_FLOAT2 ? 8 : 12);
            }
        }
    }
    return bytes;
}

// On success errors is empty and out has kVertices entries; on failure out is empty. Callers must
// therefore check errors before they index out.
struct Shaded {
    std::vector<VertexShaderOutput> out;
    std::string errors;
};

// Takes one piece of each sort through the whole path: compose the text, assemble it, decode the
// tokens, parse the declaration, build matching vertices and run the machine. The first step that
// fails puts its message in errors and ends the run.
Shaded Shade(DWORD transform, DWORD color, DWORD texture, DWORD fog, const Constants& k) {
    Shaded shaded;
    const std::string text = builtin_shaders::Compose(transform, color, texture, fog);
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    if (D3DXAssembleShader(text.data(), UINT(text.size()), 0, nullptr, &code, &errors) != D3D_OK) {
        shaded.errors = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "?";
        if (errors != nullptr) errors->Release();
        return shaded;
    }
    VertexProgram program;
    std::string error;
    const bool decoded = d3d8_internal::DecodeVertexShader(
        static_cast<const DWORD*>(code->GetBufferPointer()), &program, &error);
    // The token pointer given to the decoder points into this buffer, so the release has to come
    // after decoding.
    code->Release();
    const std::vector<DWORD> tokens = builtin_shaders::Declaration(transform);
    VertexDeclaration declaration;
    if (!decoded || !d3d8_internal::ParseVertexDeclaration(tokens.data(), &declaration)) {
        shaded.errors = "decode: " + error;
        return shaded;
    }
    const UINT stride = builtin_shaders::VertexSize(transform);
    // The size computed from the declaration must equal the engine's own vertex size. With a
    // stride smaller than the layout, Vertices would write the last vertex past the end of its
    // buffer.
    if (declaration.streamBytes[0] != stride) {
        shaded.errors = "stride " + std::to_string(declaration.streamBytes[0]);
        return shaded;
    }
    const std::vector<BYTE> bytes = Vertices(declaration, stride);
    d3d8_internal::VertexStreams streams{};
    streams[0] = {bytes.data(), UINT(bytes.size()), stride};
    d3d8_internal::VertexShaderMachine machine;
    shaded.out.resize(kVertices);
    if (!machine.Run(program, declaration, streams, k.c, 0, kVertices, shaded.out.data())) {
        shaded.errors = "run";
        shaded.out.clear();
    }
    return shaded;
}

TEST(BuiltInShaders, EveryCombinationAssemblesAndRuns) {
    const Constants k;
    int combinations = 0;
    for (DWORD transform : builtin_shaders::kTransformKinds) {
        for (DWORD color : builtin_shaders::kColorKinds) {
            for (DWORD texture : builtin_shaders::kTextureKinds) {
                for (DWORD fog : builtin_shaders::kFogKinds) {
                    const Shaded s = Shade(transform, color, texture, fog, k);
                    ++combinations;
                    // ASSERT leaves the test at the first combination that fails, and the message
                    // gives its four kinds in hex.
                    ASSERT_TRUE(s.errors.empty()) << std::hex << transform << " " << color << " "
                                                  << texture << " " << fog << ": " << s.errors;
                    for (const VertexShaderOutput& o : s.out) {
                        for (int c = 0; c < 4; ++c) {
                            EXPECT_TRUE(std::isfinite(o.position[std::size_t(c)]));
                            EXPECT_TRUE(std::isfinite(o.texCoord[0][std::size_t(c)]));
                            EXPECT_TRUE(std::isfinite(o.texCoord[1][std::size_t(c)]));
                        }
                        EXPECT_TRUE(std::isfinite(o.fog));
                    }
                }
            }
        }
    }
    // The product of the sizes of the four kind tables; adding or removing a kind changes it.
    EXPECT_EQ(combinations, 792);
}

// r0 after the transform piece of kind `kind`, as the piece describes it: morphed, skinned
// and pushed along the normal.
Vec ExpectedModelPosition(DWORD kind, int i, const Constants& k) {
    // Kind 8 takes both branches below, and the order counts: the morphed position and normal are
    // what gets skinned. With weight 0.25, vertex 0 morphs from (1, 2, 3) towards (2, 0, -1) and
    // arrives at (1.25, 1.5, 2).
    Vec p = Input(0, i);
    Vec n = Input(1, i);
    const float morph = k.c[12][2];
    const float push = k.c[12][1];
    if (kind == 2 || kind == 8) {
        const Vec p2 = Input(2, i);
        const Vec n2 = Input(3, i);
        for (int c = 0; c < 4; ++c) {
            p[std::size_t(c)] =
                (p2[std::size_t(c)] - p[std::size_t(c)]) * morph + p[std::size_t(c)];
            n[std::size_t(c)] =
                (n2[std::size_t(c)] - n[std::size_t(c)]) * morph + n[std::size_t(c)];
        }
    }
    if (kind == 4 || kind == 8) {
        const int bones[3] = {2, 0, 5};
        const Vec w = Input(4, i);
        Vec sp{0, 0, 0, 1};
        Vec sn{0, 0, 0, 1};
        for (int b = 0; b < 3; ++b) {
            // Only x, y and z are computed, so w keeps the 1 that the translations in c20-c23 rely
            // on. For kind 4, vertex 0, x is 3.2 * 0.5 + 1 * 0.3 + 6.5 * 0.2 = 3.2.
            for (int r = 0; r < 3; ++r) {
                const Vec row = k.Row(26 + 3 * bones[b] + r);
                const float wb = w[std::size_t(b)];
                sp[std::size_t(r)] =
                    b == 0 ? Dot4(p, row) * wb : Dot4(p, row) * wb + sp[std::size_t(r)];
                sn[std::size_t(r)] =
                    b == 0 ? Dot3(n, row) * wb : Dot3(n, row) * wb + sn[std::size_t(r)];
            }
        }
        p = sp;
        n = sn;
    }
    // The normal is used at whatever length skinning left it. For kind 1, vertex 0, the push of
    // 0.5 turns (1, 2, 3) into (1, 2.3, 3.4).
    return {n[0] * push + p[0], n[1] * push + p[1], n[2] * push + p[2], n[3] * 0 + p[3]};
}

// oPos: r0 through the full transform c20-c23.
Vec ExpectedPosition(DWORD kind, int i, const Constants& k) {
    const Vec r0 = ExpectedModelPosition(kind, i, k);
    return {Dot4(r0, k.Row(20)), Dot4(r0, k.Row(21)), Dot4(r0, k.Row(22)), Dot4(r0, k.Row(23))};
}

TEST(BuiltInShaders, TransformPiecesMorphSkinAndProject) {
    const Constants k;
    for (DWORD kind : builtin_shaders::kTransformKinds) {
        const Shaded s = Shade(kind, 0x100, 0x10000, 0x20000000, k);
        ASSERT_TRUE(s.errors.empty()) << s.errors;
        for (int i = 0; i < kVertices; ++i) {
            const Vec expected = ExpectedPosition(kind, i, k);
            for (int c = 0; c < 4; ++c) {
                EXPECT_NEAR(s.out[std::size_t(i)].position[std::size_t(c)],
                            expected[std::size_t(c)], 1e-4f)
                    << "kind " << kind << " vertex " << i << " component " << c;
            }
            // The plain texture piece, and fog from the fourth fog row.
            const Vec uv = Input(7, i);
            EXPECT_FLOAT_EQ(s.out[std::size_t(i)].texCoord[0][0], uv[0] + k.c[1][0]);
            EXPECT_FLOAT_EQ(s.out[std::size_t(i)].texCoord[0][1], uv[1] + k.c[1][1]);
            const Vec r0 = ExpectedModelPosition(kind, i, k);
            // The expected fog is not clamped: kind 1, vertex 0 gives (3.4 + 2) * 0.5 + 0.25 =
            // 2.95.
            EXPECT_NEAR(s.out[std::size_t(i)].fog, Dot4(r0, k.Row(15)) * k.c[1][2] + k.c[1][3],
                        1e-4f);
        }
    }
}

TEST(BuiltInShaders, ColourPiecesLightAsDescribed) {
    const Constants k;
    const auto row = [&](int r) { return k.Row(r); };
    // Expected colours are limited to 0..1, as the diffuse output is compared after saturation.
    const auto clamp = [](float f) { return f > 0 ? (f < 1 ? f : 1.0f) : 0.0f; };
    // The normal after the transform piece of kind 1 is v1.
    const Vec n = Input(1, 0);
    struct Case {
        DWORD kind;
        Vec expected;
    };
    Vec light{};
    {
        // One factor per light, the normal's dot product plus 0.1 from c2.w. They are 1.1, 0.74,
        // 0.7 and -0.7; the negative one is kept and darkens the sum. Red becomes 0.55 + 0.148 +
        // 0.07 - 0.21 = 0.558.
        float r3[4];
        for (int i = 0; i < 4; ++i)
            r3[i] = Dot3(n, row(3 + i)) + k.c[2][3];
        for (int c = 0; c < 3; ++c) {
            float sum = r3[0] * k.c[7][c];
            for (int i = 1; i < 4; ++i)
                sum = r3[i] * k.c[7 + i][c] + sum;
            light[std::size_t(c)] = clamp(sum * k.c[11][c]);
        }
        light[3] = clamp(1.0f * k.c[11][3]);
    }
    Vec hemisphere{};
    {
        const float direct = Dot3(n, row(3)) + k.c[2][3];
        // Maps the dot product from -1..1 to 0..1 as the blend between the colours in c8 and c7.
        // Here 0.64 gives 0.82, so red blends to 0.446 and lit is 1.1 * 0.5 * 0.446 = 0.2453.
        const float up = Dot3(n, row(4)) * 0.5f + 0.5f;
        for (int c = 0; c < 3; ++c) {
            const float sky = (k.c[7][c] - k.c[8][c]) * up + k.c[8][c];
            const float lit = direct * k.c[7][c] * sky;
            // The upper limit of 1 applies before the diffuse factor, so a bright result cannot
            // exceed the diffuse colour.
            hemisphere[std::size_t(c)] = clamp((lit < 1 ? lit : 1.0f) * k.c[11][c]);
        }
        hemisphere[3] = clamp(k.c[11][3]);
    }
    const Vec clip = ExpectedPosition(1, 0, k);
    // Clip z is 3.5 and w is 1.34, so the quotient of about 2.61 clamps to 1.
    const float depth = clamp(clip[2] * (1.0f / clip[3]));
    const Case cases[] = {
        {0x100, {1, 1, 1, 1}},          {0x200, {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
        {0x400, {1, 0.9f, 0.8f, 0.7f}}, {0x800, light},
        {0x1000, hemisphere},           {0x2000, {depth, depth, depth, 1}},
    };
    for (const Case& c : cases) {
        // Transform kind 1 must stay in step with n and clip above, which were computed for that
        // kind and vertex 0, the one vertex compared below.
        const Shaded s = Shade(1, c.kind, 0x10000, 0x10000000, k);
        ASSERT_TRUE(s.errors.empty()) << s.errors;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(s.out[0].diffuse[std::size_t(i)], c.expected[std::size_t(i)], 1e-5f)
                << std::hex << c.kind << " component " << i;
        }
    }
}

} // namespace
