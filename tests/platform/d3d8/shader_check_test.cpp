// The device's check of shader token streams, on streams the assembler never writes, and
// the pixel shaders the device keeps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3d8/shader_code.h"
#include "pixel_shader.h"

namespace {

using d3d8_internal::CheckShader;

// Hand-built token streams go through CheckShader and CheckPixelShader, and the tests compare the
// verdict, the instruction blamed and the exact message. Vertex streams are mostly a short body
// wrapped by VertexProgram, while the pixel shaders are written out whole. Accepted programs are
// also checked for their version and for the tokens counted or kept. The three tokens here are mov
// oPos, v0 with a full write mask, the smallest body that satisfies the rule that oPos is fully
// written.
constexpr DWORD kMovPosV0[] = {0x00000001, 0xC00F0000, 0x90E40000};

// Puts the vs.1.1 version token before the body and the end token after it. Cases about a bad
// version or a missing end token can't use it and spell out their whole stream.
std::vector<DWORD> VertexProgram(std::vector<DWORD> body) {
    std::vector<DWORD> tokens = {0xFFFE0101};
    tokens.insert(tokens.end(), body.begin(), body.end());
    tokens.push_back(0x0000FFFF);
    return tokens;
}

TEST(ShaderCheck, TokenStreamFaults) {
    struct Case {
        std::vector<DWORD> tokens;
        // Zero-based index of the instruction at fault, or -1 where the fault belongs to the
        // stream as a whole: its version, its missing end, or an oPos left unwritten after every
        // instruction passed.
        int instruction;
        const char* message;
    };
    const std::vector<DWORD> mov(std::begin(kMovPosV0), std::end(kMovPosV0));
    // Each stream breaks one rule, often by one field of the mov. 0x90E40010 has register number
    // 0x10, hence v16; 0xF00F0000 has 7 in bits 28 to 30, hence register type 7. The comment token
    // 0x0005FFFE claims five tokens where only three follow, the end token included.
    const Case cases[] = {
        {{0xFFFE0200, 0x0000FFFF}, -1, "unsupported version token"},
        {{0xFFFF0105, 0x0000FFFF}, -1, "unsupported version token"},
        {{0x00000101, 0x0000FFFF}, -1, "unsupported version token"},
        {{0xFFFE0101, 0x00000001, 0xC00F0000}, 0, "instruction runs past the program"},
        {{0xFFFE0101, 0x00000001, 0xC00F0000, 0x90E40000}, -1, "no end token"},
        {VertexProgram({0x0005FFFE, 0, 0}), 0, "comment runs past the program"},
        {VertexProgram({0x0000001E, 0x800F0000}), 0, "unknown opcode 30"},
        {VertexProgram({0x40000001, 0xC00F0000, 0x90E40000}), 0,
         "reserved bits set in the instruction token"},
        {VertexProgram({0x00000001, 0x400F0000, 0x90E40000}), 0, "parameter token without bit 31"},
        {VertexProgram({0x00000051, 0xA00F0000, 0, 0, 0, 0}), 0, "not a vertex shader instruction"},
        {VertexProgram({0x00000042, 0x800F0000}), 0, "not a vertex shader instruction"},
        {VertexProgram({0x00000001, 0xC01F0000, 0x90E40000}), 0,
         "destination modifiers are not available in vertex shaders"},
        {VertexProgram({0x00000001, 0xC00F0000, 0x90E40010}), 0, "v16 out of range"},
        {VertexProgram({0x00000001, 0xC00F0000, 0xC0E40000}), 0,
         "oPos is not a vertex shader source"},
        {VertexProgram({0x00000001, 0xC00F0000, 0x90E42000}), 0,
         "only constants are addressed through a0.x"},
        {VertexProgram({0x00000001, 0xC0000000, 0x90E40000}), 0, "empty write mask"},
        {VertexProgram({0x00000001, 0xF00F0000, 0x90E40000}), 0,
         "register type 7 is not a vertex shader destination"},
        {VertexProgram({0x00000001, 0xE00F0008, 0x90E40000}), 0, "oT8 out of range"},
        {VertexProgram({0x00000001, 0xD00F0000, 0x90E40000}), -1, "oPos is not fully written"},
    };
    for (const Case& c : cases) {
        const d3d8_internal::ShaderCheck check = CheckShader(c.tokens.data(), c.tokens.size());
        EXPECT_FALSE(check.valid) << c.message;
        EXPECT_EQ(check.instruction, c.instruction) << c.message;
        EXPECT_EQ(check.message, c.message);
    }
    // A null stream is refused even though the count promises ten tokens.
    EXPECT_FALSE(CheckShader(nullptr, 10).valid);
}

TEST(ShaderCheck, CommentsAreSkippedAndTheSizeCounted) {
    // The length in 0x0002FFFE is 2, so the comment covers 0x01234567 and the 0x0000FFFF after it.
    std::vector<DWORD> tokens = VertexProgram({0x0002FFFE, 0x01234567, 0x0000FFFF});
    // Inserted before the last token, so the mov lands between the comment and the real end token.
    tokens.insert(tokens.end() - 1, std::begin(kMovPosV0), std::end(kMovPosV0));
    tokens.push_back(0xDEADBEEF); // after the end: not part of the program
    const d3d8_internal::ShaderCheck check = CheckShader(tokens.data(), tokens.size());
    ASSERT_TRUE(check.valid) << check.message;
    EXPECT_EQ(check.version, 0xFFFE0101u);
    // Nine tokens are passed and eight counted: version, comment token, its two tokens, three for
    // the mov, and the end.
    EXPECT_EQ(check.tokenCount, tokens.size() - 1);
    // The end token inside the comment is text, not the end.
    EXPECT_EQ(CheckShader(tokens.data(), 4).message, "no end token");
}

TEST(ShaderCheck, PixelShadersAreKeptWhole) {
    // ps.1.3 tex t0; texm3x2pad t1, t0; texm3x2depth t2, t0; mov r0, t0
    const DWORD ps13[] = {0xFFFF0103, 0x42,       0xB00F0000, 0x47,       0xB00F0001,
                          0xB0E40000, 0x54,       0xB00F0002, 0xB0E40000, 0x1,
                          0x800F0000, 0xB0E40000, 0x0000FFFF};
    d3d8_internal::PixelProgram kept;
    std::string error;
    // No length is passed, so each array has to finish with its end token.
    ASSERT_TRUE(d3d8_internal::CheckPixelShader(ps13, &kept, &error)) << error;
    EXPECT_EQ(kept.version, 0xFFFF0103u);
    EXPECT_EQ(kept.tokens, std::vector<DWORD>(std::begin(ps13), std::end(ps13)));

    // texm3x2depth first came with ps.1.3; a vertex shader is no pixel shader.
    DWORD ps12[std::size(ps13)];
    std::copy(std::begin(ps13), std::end(ps13), ps12);
    // Only the version changes, so the refusal can come from nothing else. Counting from 0, tex
    // and texm3x2pad precede the blamed instruction 2.
    ps12[0] = 0xFFFF0102;
    d3d8_internal::PixelProgram untouched;
    EXPECT_FALSE(d3d8_internal::CheckPixelShader(ps12, &untouched, &error));
    EXPECT_EQ(error, "instruction 2: not an instruction of ps.1.2");
    // A refused shader leaves the caller's program empty.
    EXPECT_TRUE(untouched.tokens.empty());
    const std::vector<DWORD> vs = VertexProgram({kMovPosV0[0], kMovPosV0[1], kMovPosV0[2]});
    EXPECT_FALSE(d3d8_internal::CheckPixelShader(vs.data(), &untouched, &error));
    EXPECT_EQ(error, "not a pixel shader");

    // ps.1.4 phases: texture instructions again after the phase, but one phase only.
    const DWORD ps14[] = {0xFFFF0104, 0x42,       0x800F0000, 0xB0E40000, 0x1,        0x800F0001,
                          0x80E40000, 0xFFFD,     0x42,       0x800F0002, 0xB0E40001, 0x1,
                          0x800F0000, 0x80E40002, 0xFFFD,     0x0000FFFF};
    EXPECT_FALSE(d3d8_internal::CheckPixelShader(ps14, &untouched, &error));
    // The phase tokens count as instructions: tex, mov, phase, tex, mov put the second phase at 5.
    EXPECT_EQ(error, "instruction 5: phase appears twice");
    DWORD ps14One[std::size(ps14) - 1];
    // Copies 14 of the 16 tokens, dropping the second phase and the end token; the end is then
    // written back into the last slot.
    std::copy(std::begin(ps14), std::end(ps14) - 2, ps14One);
    ps14One[std::size(ps14One) - 1] = 0x0000FFFF;
    EXPECT_TRUE(d3d8_internal::CheckPixelShader(ps14One, &kept, &error)) << error;
}

} // namespace
