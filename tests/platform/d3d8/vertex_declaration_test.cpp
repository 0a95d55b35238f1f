// Vertex shader declarations: element layout per stream, constants, and what is refused.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "vertex_declaration.h"

namespace {

using d3d8_internal::ParseVertexDeclaration;
using d3d8_internal::VertexDeclaration;

// Declarations are written as DWORD token arrays with the D3DVSD macros and handed to
// ParseVertexDeclaration, which returns success or failure and fills a VertexDeclaration. The
// accepted arrays are then checked for element offsets, bytes per stream, register and stream
// masks, constants and token count, while the refused ones are checked by the return value alone.
// Constant data travels in the same array as the tokens, so Bits supplies the raw bit pattern of a
// float instead of its converted integer value.
DWORD Bits(float f) {
    DWORD d;
    std::memcpy(&d, &f, 4);
    return d;
}

TEST(VertexDeclaration, TheMeshLayoutsGiveTheirVertexSizes) {
    const DWORD f3 = D3DVSDT_FLOAT3;
    const DWORD colour = D3DVSDT_D3DCOLOR;
    struct Case {
        std::vector<DWORD> tokens;
        UINT bytes;
        // Bit n stands for register n: registers 0, 1, 6 and 7 give 0xC3.
        DWORD registers;
    };
    // Elements pack without padding, a FLOAT3 taking 12 bytes, a D3DCOLOR 4 and a FLOAT2 8, so the
    // first layout is 12 + 12 + 4 + 8 = 36.
    const Case cases[] = {
        {{D3DVSD_STREAM(0), D3DVSD_REG(0, f3), D3DVSD_REG(1, f3), D3DVSD_REG(6, colour),
          D3DVSD_REG(7, D3DVSDT_FLOAT2), D3DVSD_END()},
         36,
         0xC3},
        {{D3DVSD_STREAM(0), D3DVSD_REG(0, f3), D3DVSD_REG(1, f3), D3DVSD_REG(2, f3),
          D3DVSD_REG(3, f3), D3DVSD_REG(6, colour), D3DVSD_REG(7, D3DVSDT_FLOAT2), D3DVSD_END()},
         60,
         0xCF},
        {{D3DVSD_STREAM(0), D3DVSD_REG(0, f3), D3DVSD_REG(1, f3), D3DVSD_REG(4, f3),
          D3DVSD_REG(5, colour), D3DVSD_REG(6, colour), D3DVSD_REG(7, D3DVSDT_FLOAT2),
          D3DVSD_END()},
         52,
         0xF3},
        {{D3DVSD_STREAM(0), D3DVSD_REG(0, f3), D3DVSD_REG(1, f3), D3DVSD_REG(2, f3),
          D3DVSD_REG(3, f3), D3DVSD_REG(4, f3), D3DVSD_REG(5, colour), D3DVSD_REG(6, colour),
          D3DVSD_REG(7, D3DVSDT_FLOAT2), D3DVSD_END()},
         76,
         0xFF},
    };
    for (const Case& c : cases) {
        VertexDeclaration d;
        ASSERT_TRUE(ParseVertexDeclaration(c.tokens.data(), &d));
        EXPECT_EQ(d.streamBytes[0], c.bytes);
        EXPECT_EQ(d.streamMask, 1u);
        EXPECT_EQ(d.registerMask, c.registers);
        // The count includes the end token.
        EXPECT_EQ(d.tokenCount, c.tokens.size());
        EXPECT_EQ(d.elements.back().offset, c.bytes - 8); // the float2 comes last
    }
}

// Payload DWORDs must be stepped over by count, because the bits of a float can look like a token:
// 2.0f is 0x40000000, whose top three bits are those of a register token.
TEST(VertexDeclaration, StreamsSkipsConstantsAndExtensions) {
    const std::vector<DWORD> tokens = {
        D3DVSD_NOP(),
        D3DVSD_STREAM(1),
        D3DVSD_SKIP(2),
        D3DVSD_REG(3, D3DVSDT_SHORT4),
        D3DVSD_CONST(94, 2),
        Bits(1),
        Bits(2),
        Bits(3),
        Bits(4),
        Bits(5),
        Bits(6),
        Bits(7),
        Bits(8),
        0xA1000000, // an extension token with one DWORD of data
        0x12345678,
        D3DVSD_STREAM(0),
        D3DVSD_REG(16, D3DVSDT_FLOAT3), // the tweening normal, for fixed function
        D3DVSD_REG(0, D3DVSDT_UBYTE4),
        D3DVSD_END(),
    };
    VertexDeclaration d;
    ASSERT_TRUE(ParseVertexDeclaration(tokens.data(), &d));
    EXPECT_EQ(d.streamMask, 0x3u);
    // The skip counts DWORDs: 2 x 4 bytes, then 8 for the SHORT4, which therefore starts at offset
    // 8.
    EXPECT_EQ(d.streamBytes[1], 16u);
    EXPECT_EQ(d.streamBytes[0], 16u);
    ASSERT_EQ(d.elements.size(), 3u);
    EXPECT_EQ(d.elements[0].stream, 1);
    EXPECT_EQ(d.elements[0].offset, 8);
    // Elements keep declaration order, not register or stream order, so register 0 comes last,
    // behind the 12 bytes of register 16.
    EXPECT_EQ(d.elements[2].reg, 0);
    EXPECT_EQ(d.elements[2].offset, 12);
    EXPECT_EQ(d.registerMask, (1u << 16) | (1u << 3) | 1u);
    ASSERT_EQ(d.constants.size(), 2u);
    // One token loads two registers from 94 on, four floats each, so the second entry is 95 with 5
    // to 8.
    EXPECT_EQ(d.constants[1].reg, 95);
    EXPECT_EQ(d.constants[1].value, (std::array<float, 4>{5, 6, 7, 8}));
    EXPECT_EQ(d.tokenCount, tokens.size());
}

// Each array breaks one rule and is otherwise well formed; the constant case, for example, carries
// all eight data DWORDs, so only its register range can be the cause.
TEST(VertexDeclaration, MalformedDeclarationsAreRefused) {
    const std::vector<DWORD> cases[] = {
        {D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()},                    // no stream yet
        {D3DVSD_STREAM(0), D3DVSD_REG(0, 8), D3DVSD_END()},               // unknown type
        {D3DVSD_STREAM(0), D3DVSD_REG(17, D3DVSDT_FLOAT1), D3DVSD_END()}, // no such register
        {D3DVSD_STREAM(0), D3DVSD_REG(2, D3DVSDT_FLOAT1), D3DVSD_REG(2, D3DVSDT_FLOAT2),
         D3DVSD_END()},                                              // register twice
        {D3DVSD_STREAM(0), D3DVSD_STREAM(0), D3DVSD_END()},          // stream twice
        {D3DVSD_STREAM(0) | 0x10000000, D3DVSD_END()},               // tessellator stream
        {0x60000000, D3DVSD_END()},                                  // tessellator token
        {0xC0000000, D3DVSD_END()},                                  // unknown kind
        {D3DVSD_CONST(95, 2), 0, 0, 0, 0, 0, 0, 0, 0, D3DVSD_END()}, // beyond c95
        {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3) | 0x100, D3DVSD_END()}, // stray bits
        {D3DVSD_STREAM(0), 0xFFFFFFFE},                                          // a broken end
    };
    for (const auto& tokens : cases) {
        VertexDeclaration d;
        EXPECT_FALSE(ParseVertexDeclaration(tokens.data(), &d)) << std::hex << tokens[0];
    }
    EXPECT_FALSE(ParseVertexDeclaration(nullptr, nullptr));
    // No end token within 4096 tokens.
    std::vector<DWORD> endless(5000, D3DVSD_NOP());
    // The end token sits at index 4999, past the limit, so the refusal comes from the limit and
    // not from a missing end.
    endless.back() = D3DVSD_END();
    VertexDeclaration d;
    EXPECT_FALSE(ParseVertexDeclaration(endless.data(), &d));
}

} // namespace
