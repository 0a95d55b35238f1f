// Shaders: the built-in composition (its pieces and flags, every combination assembled,
// created and drawn on the device, unknown kinds refused before the device, pieces cut to
// their buffer), the declarations, shaders from texts and files, the processing usage, and
// the device shaders deleted with their objects.

#include "render3d/shader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render3d/render3d_fixture.h"
#include "render3d/mesh_shader_sources.h"

namespace {

using graphics_test::CountCalls;
using graphics_test::InChild;
using render3d_test::HardwareProfile;
using render3d_test::Started3D;

// The instructions of a shader text, one a line with single spaces, comments dropped.
std::vector<std::string> Instructions(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Cuts the line at the first semicolon. If there is none, find gives npos and substr keeps
        // the whole line. A line holding nothing but a comment becomes empty and is dropped below.
        line = line.substr(0, line.find(';'));
        // Splitting at white space and joining with single spaces makes the comparison independent
        // of indentation and alignment, while commas stay attached to their operands.
        std::istringstream words(line);
        std::string word, normal;
        while (words >> word)
            normal += (normal.empty() ? "" : " ") + word;
        if (!normal.empty()) lines.push_back(normal);
    }
    return lines;
}

// Joins the pieces in the order transform, colour, texture, fog. The transform piece has to come
// first because it opens the text with the vs.1.1 line. One buffer serves all four, as each call
// clears it before writing.
std::string Pieces(CVertexShader* shader, const VertexShaderDesc& desc) {
    char buffer[kShaderPieceBytes];
    std::string text;
    shader->GetTransformSource(buffer, sizeof(buffer), &desc);
    text += buffer;
    shader->GetColorSource(buffer, sizeof(buffer), &desc);
    text += buffer;
    shader->GetTextureSource(buffer, sizeof(buffer), &desc);
    text += buffer;
    shader->GetFogSource(buffer, sizeof(buffer), &desc);
    return text + buffer;
}

// Copies the bytes out, so the result stays valid after the D3DX buffer is released.
std::vector<std::uint8_t> Bytes(ID3DXBuffer* buffer) {
    const auto* p = static_cast<const std::uint8_t*>(buffer->GetBufferPointer());
    return std::vector<std::uint8_t>(p, p + buffer->GetBufferSize());
}

std::vector<std::uint8_t> Assembled(const char* text) {
    ID3DXBuffer* code = nullptr;
    EXPECT_EQ(D3DXAssembleShader(text, UINT(std::strlen(text)), 0, nullptr, &code, nullptr),
              D3D_OK);
    // A text that does not assemble gives no code object. The failure has been reported by then,
    // and the empty result makes the caller's comparison fail too instead of reading through null.
    if (code == nullptr) return {};
    std::vector<std::uint8_t> bytes = Bytes(code);
    code->Release();
    return bytes;
}

// The usage argument of every recorded CreateVertexShader.
std::vector<std::uint64_t> Usages(const d3d8_testing::CallRecorder& recorder) {
    // The usage is the last argument of CreateVertexShader, and the values are returned in the
    // order of the calls.
    std::vector<std::uint64_t> usages;
    for (const auto& call : recorder.CallsNamed("CreateVertexShader"))
        usages.push_back(call.args.back());
    return usages;
}

TEST(ShaderTest, TheBuiltInExampleComposesItsFourPieces) {
    InChild([] {
        Started3D started;
        CVertexShader* shader = CreateVertexShader();
        EXPECT_EQ(shader->GetHandle(), kNoShader);
        EXPECT_EQ(shader->GetCode(), nullptr);
        VertexShaderDesc desc{1, 0x200, 0x10000, 0x10000000, 0};
        const std::vector<std::string> expected = {"vs.1.1",
                                                   "mov r2, v1",
                                                   "mad r0, r2, c[12].yyyw, v0",
                                                   "m4x4 r1, r0, c[20]",
                                                   "mov oPos, r1",
                                                   "mov oD0.rgba, v6.rgba",
                                                   "add oT0.xy, v7.xy, c[1].xy"};
        EXPECT_EQ(Instructions(Pieces(shader, desc)), expected);
        // The fog piece is its title alone.
        char fog[64];
        shader->GetFogSource(fog, sizeof(fog), &desc);
        EXPECT_EQ(std::string(fog), "; フォグ\n");

        ASSERT_TRUE(shader->CreateBuiltIn(&desc));
        // The four kinds use separate bits, so the flags are simply all of them together: 0x1,
        // 0x200, 0x10000 and 0x10000000 give 0x10010201. CreateBuiltIn writes them back into the
        // caller's description, which started with 0.
        EXPECT_EQ(desc.flags, 0x10010201u);
        // Direct3D 8 selects shaders and fixed vertex formats through the same call, and a set
        // lowest bit marks a created shader.
        EXPECT_EQ(shader->GetHandle() & 1u, 1u);
        std::string text;
        for (const std::string& line : expected)
            text += line + "\n";
        // Compares assembled code and not text, so titles and spacing in the pieces play no part,
        // but one instruction more or less would show.
        EXPECT_EQ(Bytes(shader->GetCode()), Assembled(text.c_str()));
        shader->Release();
    });
}

// Every one of the 4 x 6 x 11 x 3 combinations assembles, is taken by the device with its
// declaration, and draws: a triangle over the whole target comes out in a colour that is
// not black.
TEST(ShaderTest, EveryBuiltInCombinationAssemblesAndDraws) {
    InChild([] {
        Started3D started(16, 16);
        IDirect3DDevice8* device = GetDevice();
        std::array<std::array<float, 4>, 96> c{};
        c[0] = {0.5f, 0.5f, 1.0f, 765.01f};
        c[1] = {0.0f, 0.0f, 0.01f, 0.5f};
        c[2] = {0.0f, 0.0f, -5.0f, 0.5f}; // eye, and 0.5 added to every N.L
        c[3] = c[4] = c[5] = c[6] = {0.0f, 0.0f, -1.0f, 0.0f};
        c[7] = c[8] = c[9] = c[10] = {0.6f, 0.5f, 0.4f, 1.0f};
        c[11] = {1.0f, 0.8f, 0.6f, 1.0f};
        for (int r : {13, 16, 20, 26})
            for (int i = 0; i < 4; ++i)
                c[std::size_t(r + i)][std::size_t(i)] = 1.0f; // identity matrices
        ASSERT_EQ(device->SetVertexShaderConstant(0, c.data(), 96), D3D_OK);
        // All the triangles lie at the same depth and the depth buffer is not used to sort them.
        // With culling and the depth test off, a missing colour can only come from the shader or
        // its inputs.
        SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);

        // Position (-1, -1), (-1, 3), (3, -1) at depth 0.5, normal toward the eye, the same
        // second position and normal, weight 1 on bone 0, a grey vertex colour.
        auto vertices = [](DWORD transform) {
            const float corners[3][2] = {{-1, -1}, {-1, 3}, {3, -1}};
            std::vector<std::uint8_t> bytes;
            auto put = [&](const void* p, std::size_t n) {
                const auto* b = static_cast<const std::uint8_t*>(p);
                bytes.insert(bytes.end(), b, b + n);
            };
            for (const auto& corner : corners) {
                const float position[3] = {corner[0], corner[1], 0.5f};
                const float normal[3] = {0, 0, -1};
                const float weights[3] = {1, 0, 0};
                const DWORD bones = 0, colour = 0xFF808080;
                const float uv[2] = {0.25f, 0.75f};
                put(position, 12);
                put(normal, 12);
                if (transform == 2 || transform == 8) {
                    put(position, 12);
                    put(normal, 12);
                }
                if (transform == 4 || transform == 8) {
                    put(weights, 12);
                    put(&bones, 4);
                }
                put(&colour, 4);
                put(uv, 8);
            }
            return bytes;
        };

        int combinations = 0;
        for (DWORD transform : kShaderTransformKinds) {
            const std::vector<std::uint8_t> data = vertices(transform);
            // The draw below reads three vertices at this stride straight from memory, so a wrong
            // size must stop the test before it reads past the array.
            ASSERT_EQ(data.size(), 3u * ShaderVertexSize(transform));
            for (DWORD colour : kShaderColorKinds) {
                for (DWORD texture : kShaderTextureKinds) {
                    for (DWORD fog : kShaderFogKinds) {
                        SCOPED_TRACE(testing::Message() << std::hex << transform << " " << colour
                                                        << " " << texture << " " << fog);
                        VertexShaderDesc desc{transform, colour, texture, fog, 0};
                        CVertexShader* shader = CreateVertexShader();
                        ASSERT_TRUE(shader->CreateBuiltIn(&desc));
                        EXPECT_EQ(desc.flags, transform | colour | texture | fog);
                        // Clearing to black before each draw keeps the colour of the previous
                        // combination from passing for this one's.
                        ClearTarget(0xFF000000);
                        ASSERT_EQ(device->SetVertexShader(shader->GetHandle()), D3D_OK);
                        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, data.data(),
                                                          ShaderVertexSize(transform)),
                                  D3D_OK);
                        EXPECT_NE(texture_test::BackBufferPixel(8, 8), 0u);
                        // Selects a plain vertex format before the shader is released, so that the
                        // device is not left with a deleted shader selected.
                        device->SetVertexShader(kBatchVertexFormat);
                        shader->Release();
                        ++combinations;
                    }
                }
            }
        }
        // The loops run over the tables themselves, so a kind added to or dropped from one of them
        // changes this total and has to be noticed here.
        EXPECT_EQ(combinations, 792);
    });
}

TEST(ShaderTest, DeclarationsMatchTheMeshVertexSizes) {
    struct Case {
        DWORD transform;
        unsigned size;
        int registers;
    };
    const Case cases[] = {{1, 36, 4}, {2, 60, 6}, {4, 52, 6}, {8, 76, 8}};
    // A shader object on the stack is enough here: building a declaration needs no device, so the
    // test starts none.
    CVertexShader shader;
    for (const Case& c : cases) {
        VertexShaderDesc desc{c.transform, 0x100, 0x10000, 0x10000000, 0};
        const DWORD* tokens = shader.GetDeclaration(&desc);
        ASSERT_NE(tokens, nullptr);
        EXPECT_EQ(tokens[0], D3DVSD_STREAM(0));
        unsigned size = 0;
        int registers = 0;
        // The first token selects the stream and the end token closes the list; those in between
        // describe one register each. The type sits in bits 16 to 19 and gives the size. For kind
        // 1 that is 12 + 12 + 4 + 8 = 36 bytes in 4 registers.
        for (const DWORD* t = tokens + 1; *t != D3DVSD_END(); ++t) {
            const DWORD type = (*t >> 16) & 0xF;
            size += type == D3DVSDT_FLOAT3 ? 12 : type == D3DVSDT_FLOAT2 ? 8 : 4;
            ++registers;
        }
        EXPECT_EQ(size, c.size) << c.transform;
        EXPECT_EQ(ShaderVertexSize(c.transform), c.size);
        EXPECT_EQ(registers, c.registers);
    }
    // Kind 3 has the bits of kinds 1 and 2 together, yet it is refused: a kind is looked up as a
    // whole value and not tested bit by bit.
    VertexShaderDesc unknown{3, 0x100, 0x10000, 0x10000000, 0};
    EXPECT_EQ(shader.GetDeclaration(&unknown), nullptr);
    EXPECT_EQ(shader.GetDeclaration(nullptr), nullptr);
}

// A kind outside its table has no piece: the composition fails before anything reaches the
// device, and the description keeps its flags.
TEST(ShaderTest, AnUnknownKindFailsBeforeTheDevice) {
    InChild([] {
        Started3D started;
        // Each description has one bad field among three good ones, and each field is tried with
        // two bad values, zero among them. The flags start at 7, a value no composition gives, so
        // any write to them would show.
        const VertexShaderDesc cases[] = {
            {0, 0x200, 0x10000, 0x10000000, 7}, {3, 0x200, 0x10000, 0x10000000, 7},
            {1, 0x300, 0x10000, 0x10000000, 7}, {1, 0, 0x10000, 0x10000000, 7},
            {1, 0x200, 0x30000, 0x10000000, 7}, {1, 0x200, 0x8000000, 0x10000000, 7},
            {1, 0x200, 0x10000, 0x80000000, 7}, {1, 0x200, 0x10000, 0, 7},
        };
        // Takes a copy, since CreateBuiltIn needs a description it can write to and the table is
        // constant.
        for (VertexShaderDesc desc : cases) {
            CVertexShader* shader = CreateVertexShader();
            d3d8_testing::CallRecorder recorder;
            EXPECT_FALSE(shader->CreateBuiltIn(&desc));
            EXPECT_EQ(CountCalls(recorder, "CreateVertexShader"), 0);
            EXPECT_EQ(desc.flags, 7u);
            EXPECT_EQ(shader->GetHandle(), kNoShader);
            shader->Release();
        }
        CVertexShader* shader = CreateVertexShader();
        EXPECT_FALSE(shader->CreateBuiltIn(nullptr));
        shader->Release();
    });
}

TEST(ShaderTest, APieceIsCutToItsBuffer) {
    CVertexShader shader;
    const VertexShaderDesc desc{1, 0x800, 0x80000, 0x40000000, 0};
    char full[kShaderPieceBytes];
    shader.GetColorSource(full, sizeof(full), &desc);
    const std::size_t length = std::strlen(full);
    ASSERT_GT(length, 100u);
    // The sizes cover the edges: 1 has room for the ending zero alone, length loses just the last
    // character, and length + 1 is the smallest that holds the whole piece.
    for (unsigned size : {1u, 2u, 9u, unsigned(length), unsigned(length + 1)}) {
        // Four extra bytes past the stated size catch a write beyond the end.
        std::vector<char> buffer(size + 4, 'x');
        shader.GetColorSource(buffer.data(), size, &desc);
        // One byte is kept for the ending zero, so a size of 9 keeps 8 characters.
        const std::size_t kept = std::min<std::size_t>(length, size - 1);
        EXPECT_EQ(std::string(buffer.data()), std::string(full, kept)) << size;
        for (unsigned i = unsigned(kept); i < size; ++i)
            ASSERT_EQ(buffer[i], '\0') << size; // zeroed whole
        EXPECT_EQ(buffer[size], 'x') << size;   // and not beyond
    }
    char untouched[4] = {'a', 'b', 'c', 'd'};
    // With a size of 0 there is no room even for the ending zero, so the buffer must not be
    // written at all.
    shader.GetColorSource(untouched, 0, &desc);
    EXPECT_EQ(untouched[0], 'a');
    // An unknown kind leaves the buffer empty.
    const VertexShaderDesc unknown{5, 0x5, 0x5, 0x5, 0};
    char buffer[16] = "old text";
    shader.GetTransformSource(buffer, sizeof(buffer), &unknown);
    EXPECT_EQ(buffer[0], '\0');
    // No piece comes near its buffer.
    for (DWORD kind : kShaderTextureKinds) {
        const VertexShaderDesc d{8, 0x1000, kind, 0x40000000, 0};
        char piece[kShaderPieceBytes];
        shader.GetTextureSource(piece, sizeof(piece), &d);
        EXPECT_LT(std::strlen(piece), 1024u);
        shader.GetTransformSource(piece, sizeof(piece), &d);
        EXPECT_LT(std::strlen(piece), 2048u);
    }
}

// The device's vertex processing chooses the usage: software processing asks for 0x10,
// hardware for 0.
TEST(ShaderTest, TheUsageFollowsTheVertexProcessing) {
    for (bool hardware : {false, true}) {
        InChild([hardware] {
            d3d8_testing::ScopedAdapterProfile profile(
                hardware ? HardwareProfile() : d3d8_internal::DefaultAdapterProfile());
            Started3D started;
            ASSERT_EQ(IsSoftwareVertexProcessing(), hardware ? 0 : 1);
            d3d8_testing::CallRecorder recorder;
            VertexShaderDesc desc{4, 0x800, 0x200000, 0x20000000, 0};
            CVertexShader* shader = CreateVertexShader();
            EXPECT_TRUE(shader->CreateBuiltIn(&desc));
            // Shaders from texts reach the device by another method than the built-in ones, so
            // both are made here and must ask for the same usage.
            EXPECT_TRUE(shader->CreateFromText("vs.1.1\nmov oPos, v0\n", kRigidDeclaration));
            const std::uint64_t usage = hardware ? 0 : D3DUSAGE_SOFTWAREPROCESSING;
            EXPECT_EQ(Usages(recorder), (std::vector<std::uint64_t>{usage, usage}));
            shader->Release();
        });
    }
}

TEST(ShaderTest, ShadersFromTextsAndFilesAndTheirFailures) {
    InChild([] {
        Started3D started;
        CVertexShader* vertex = CreateVertexShader();
        CPixelShader* pixel = CreatePixelShader();
        EXPECT_EQ(GetShaderList()->GetTop(), vertex);
        EXPECT_EQ(GetShaderList()->GetEnd(), pixel);

        // Text that does not assemble: no code, no handle, no device call.
        d3d8_testing::CallRecorder recorder;
        // The misspelt instruction stops at the assembler, which is why the recorder sees no call
        // to the device.
        EXPECT_FALSE(vertex->CreateFromText("vs.1.1\nmvo oPos, v0\n", kRigidDeclaration));
        EXPECT_FALSE(vertex->CreateFromText(nullptr, kRigidDeclaration));
        EXPECT_EQ(vertex->GetCode(), nullptr);
        EXPECT_EQ(CountCalls(recorder, "CreateVertexShader"), 0);
        // Code the device refuses (no declaration): the code stays, the handle does not.
        EXPECT_FALSE(vertex->CreateFromText("vs.1.1\nmov oPos, v0\n", nullptr));
        EXPECT_NE(vertex->GetCode(), nullptr);
        EXPECT_EQ(vertex->GetHandle(), kNoShader);

        // A file in the program's folder, named from any current directory.
        {
            // The block ends before the shader is made, which closes the file and puts its text on
            // disk for CreateFromFile to read.
            std::ofstream file(started.started.fixture.Folder().File("plain.vsh"));
            file << "vs.1.1\n; 座標\nm4x4 oPos, v0, c0\nmov oD0, v6\n";
        }
        // Moves the current directory away from the program's folder. If the bare name were
        // resolved against the current directory, the file would not be found.
        ASSERT_EQ(SetCurrentDirectoryA("/"), TRUE);
        EXPECT_TRUE(vertex->CreateFromFile("plain.vsh", kRigidDeclaration));
        const DWORD first = vertex->GetHandle();
        EXPECT_EQ(first & 1u, 1u);
        // Even a failed attempt gives up the shader held before: the old handle is deleted and
        // none takes its place. The earlier failures had no handle to delete, so exactly one
        // deletion is recorded.
        EXPECT_FALSE(vertex->CreateFromFile("missing.vsh", kRigidDeclaration));
        // Making the shader again deleted the one before.
        const auto deleted = recorder.CallsNamed("DeleteVertexShader");
        ASSERT_EQ(deleted.size(), 1u);
        EXPECT_EQ(deleted[0].args[0], first);
        EXPECT_EQ(vertex->GetHandle(), kNoShader);

        EXPECT_TRUE(pixel->CreateFromText("ps.1.1\ntex t0\nmov r0, t0\n"));
        const DWORD pixelHandle = pixel->GetHandle();
        EXPECT_NE(pixelHandle, kNoShader);
        // Pixel shaders of version 1.1 have no register r9, so this text does not assemble.
        EXPECT_FALSE(pixel->CreateFromText("ps.1.1\nmov r9, t0\n"));
        EXPECT_TRUE(pixel->CreateFromText("ps.1.1\ntex t0\nmov r0, t0\n"));
        {
            std::ofstream file(started.started.fixture.Folder().File("plain.psh"));
            file << "ps.1.1\ntex t0\nmov r0, t0\n";
        }
        EXPECT_TRUE(pixel->CreateFromFile("plain.psh"));

        // The destructors delete the device shaders; the module's stop releases what is left.
        EXPECT_TRUE(vertex->CreateFromText("vs.1.1\nmov oPos, v0\n", kRigidDeclaration));
        const DWORD last = vertex->GetHandle();
        // Drops the deletions caused by remaking the shaders above, so the counts below belong to
        // the release and the stop alone.
        recorder.Clear();
        vertex->Release();
        // The pixel shader was not released by the test, so it is still in the module's list and
        // is released here. Its pointer must not be used afterwards.
        DestroyShader();
        const auto vertexDeletes = recorder.CallsNamed("DeleteVertexShader");
        ASSERT_EQ(vertexDeletes.size(), 1u);
        EXPECT_EQ(vertexDeletes[0].args[0], last);
        EXPECT_EQ(CountCalls(recorder, "DeletePixelShader"), 1);
        EXPECT_EQ(GetShaderList()->GetCount(), 0);
    });
}

} // namespace
