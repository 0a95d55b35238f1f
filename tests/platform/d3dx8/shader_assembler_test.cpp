// D3DXAssembleShader: source text into exact tokens, and every error at its line.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "d3dx8/d3dx8.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace {

// Feeds shader source text to D3DXAssembleShader and checks the tokens, vertex constants and
// messages that come back against values written out by hand. Most tests go through Assemble,
// which copies the returned buffers into an Assembled and releases them, so a test works on plain
// vectors and strings and has nothing to free. Accepted programs are compared token by token;
// refused ones by the start, or the whole, of their error text. The last two tests call the API
// directly, because they are about the output pointers, reference counts and files that Assemble
// hides.
struct Assembled {
    HRESULT result = E_FAIL;
    std::vector<DWORD> code;
    std::vector<DWORD> constants;
    std::string errors;
    // Kept apart from `code`, because an empty vector would look the same for no buffer and for a
    // buffer of size zero.
    bool codeNull = true;
};

// The buffer must not be null and stays the caller's to release. A size that is no multiple of
// four is rounded down, so odd trailing bytes would go unseen here.
std::vector<DWORD> Dwords(ID3DXBuffer* buffer) {
    std::vector<DWORD> words(buffer->GetBufferSize() / sizeof(DWORD));
    std::memcpy(words.data(), buffer->GetBufferPointer(), words.size() * sizeof(DWORD));
    return words;
}

// The text goes in by pointer and length, so the assembler is not told of the string's terminating
// zero. Each output is optional in the result: a buffer that comes back null leaves its field
// empty.
Assembled Assemble(const std::string& text) {
    Assembled out;
    ID3DXBuffer* constants = nullptr;
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    out.result = D3DXAssembleShader(text.data(), UINT(text.size()), 0, &constants, &code, &errors);
    out.codeNull = code == nullptr;
    if (code != nullptr) {
        out.code = Dwords(code);
        code->Release();
    }
    if (constants != nullptr) {
        out.constants = Dwords(constants);
        constants->Release();
    }
    if (errors != nullptr) {
        const char* text8 = static_cast<const char*>(errors->GetBufferPointer());
        // The error text is a C string: its size counts the terminating zero.
        EXPECT_EQ(errors->GetBufferSize(), std::strlen(text8) + 1);
        // The copy has to come before Release, since text8 points into the buffer's own storage.
        out.errors = text8;
        errors->Release();
    }
    return out;
}

// Copies the bit pattern rather than converting the value: 1.0f gives 0x3F800000, not 1. Going
// through memcpy avoids reading a float through a DWORD pointer, which the aliasing rules forbid.
DWORD Bits(float f) {
    DWORD d;
    std::memcpy(&d, &f, 4);
    return d;
}

TEST(ShaderAssembler, BuiltInExampleGivesExactTokens) {
    // The mesh shader of transform 1, vertex colour, plain texture and no fog, as the
    // engine composes it (titles are comments).
    const Assembled a = Assemble("vs.1.1\n"
                                 "; \xe5\xba\xa7\xe6\xa8\x99\xe5\xa4\x89\xe6\x8f\x9b\n"
                                 "mov r2, v1\n"
                                 "mad r0, r2, c[12].yyyw, v0\n"
                                 "m4x4 r1, r0, c[20]\n"
                                 "mov oPos, r1\n"
                                 "; vertex colour\n"
                                 "mov oD0.rgba, v6.rgba\n"
                                 "add oT0.xy, v7.xy, c[1].xy\n"
                                 "; fog\n");
    ASSERT_EQ(a.result, D3D_OK) << a.errors;
    // A source token holds its swizzle in bits 16-23, two bits a component with x lowest. In
    // 0xA0D5000C the byte D5 is 11 01 01 01, so x, y and z read y and w reads w: .yyyw. A swizzle
    // shorter than four repeats its last letter: .xy becomes 54, or 01 01 01 00, which is .xyyy. A
    // destination has its write mask in the same place, so 0xE0030000 writes only x and y.
    const std::vector<DWORD> expected = {
        0xFFFE0101,                                     // vs.1.1
        0x00000001, 0x800F0002, 0x90E40001,             // mov r2, v1
        0x00000004, 0x800F0000, 0x80E40002, 0xA0D5000C, // mad r0, r2, c12.yyyw,
        0x90E40000,                                     //   v0
        0x00000014, 0x800F0001, 0x80E40000, 0xA0E40014, // m4x4 r1, r0, c20
        0x00000001, 0xC00F0000, 0x80E40001,             // mov oPos, r1
        0x00000001, 0xD00F0000, 0x90E40006,             // mov oD0, v6
        0x00000002, 0xE0030000, 0x90540007, 0xA0540001, // add oT0.xy, v7.xy, c1.xy
        0x0000FFFF,
    };
    EXPECT_EQ(a.code, expected);
    EXPECT_TRUE(a.constants.empty());
    EXPECT_TRUE(a.errors.empty());
}

TEST(ShaderAssembler, RegistersModifiersAndRelativeAddressing) {
    // Line order matters in this program: a0.x is written before the c[a0.x + n] operands use it,
    // and r1 before oFog reads r1.w, because reading an unwritten register is an error.
    const Assembled a =
        Assemble("VS.1.1 // upper case is accepted\r\n"
                 "mov a0.x, v5.x\r\n"
                 "/* a comment\r\n over two lines */ mov r0.yw, -c[a0.x + 26].wzyx\n"
                 "mov r1, c[ 3 + A0.X ]\n"
                 "m4x3 r4, v0, c[a0.x+26]\n"
                 "m3x2 r5, v1, c94\n"
                 "mul r3.xyzw, v5.zyxw, c[0].wwww\n"
                 "mov oFog.x, -r1.w\n"
                 "mov oPts.x, c0\n"
                 "mov oD1, v0\n"
                 "mov oT7, v0\n"
                 "mov oPos, v0\n");
    ASSERT_EQ(a.result, D3D_OK) << a.errors;
    // In 0xA11B201A the digit 1 after A is the negation, 1B (00 01 10 11) is .wzyx, 2000 marks
    // relative addressing and 1A is the offset 26. The offset may stand before or after a0.x and
    // gives the same form of token. The matrix instructions without a written mask get one from
    // their row count: 7 for m4x3, 3 for m3x2. c94 is the last start m3x2 can have, as its two
    // rows are then c94 and c95.
    const std::vector<DWORD> expected = {
        0xFFFE0101, 0x00000001, 0xB0010000, 0x90000005, // mov a0.x, v5.x
        0x00000001, 0x800A0000, 0xA11B201A,             // mov r0.yw, -c[a0.x + 26].wzyx
        0x00000001, 0x800F0001, 0xA0E42003,             // mov r1, c[a0.x + 3]
        0x00000015, 0x80070004, 0x90E40000, 0xA0E4201A, // m4x3 writes xyz
        0x00000018, 0x80030005, 0x90E40001, 0xA0E4005E, // m3x2 writes xy
        0x00000005, 0x800F0003, 0x90C60005, 0xA0FF0000, // mul r3, v5.zyxw, c0.wwww
        0x00000001, 0xC0010001, 0x81FF0001,             // mov oFog.x, -r1.w
        0x00000001, 0xC0010002, 0xA0E40000,             // mov oPts.x, c0
        0x00000001, 0xD00F0001, 0x90E40000,             // mov oD1, v0
        0x00000001, 0xE00F0007, 0x90E40000,             // mov oT7, v0
        0x00000001, 0xC00F0000, 0x90E40000,             // mov oPos, v0
        0x0000FFFF,
    };
    EXPECT_EQ(a.code, expected);
}

TEST(ShaderAssembler, EveryVertexInstructionHasItsOpcode) {
    struct Case {
        const char* line;
        DWORD opcode;
    };
    // The opcodes are not contiguous: 18 is skipped, and expp and logp sit at 78 and 79. Operands
    // are picked so that the line is legal by itself: one v and one c register at most, a single
    // component for the scalar instructions, and .xy for frc.
    const Case cases[] = {
        {"nop", 0},
        {"mov r0, v0", 1},
        {"add r0, v0, c0", 2},
        {"sub r0, v0, c0", 3},
        {"mad r0, v0, c0, r1", 4},
        {"mul r0, v0, c0", 5},
        {"rcp r0, v0.x", 6},
        {"rsq r0, v0.y", 7},
        {"dp3 r0, v0, c0", 8},
        {"dp4 r0, v0, c0", 9},
        {"min r0, v0, c0", 10},
        {"max r0, v0, c0", 11},
        {"slt r0, v0, c0", 12},
        {"sge r0, v0, c0", 13},
        {"exp r0, v0.z", 14},
        {"log r0, v0.w", 15},
        {"lit r0, v0", 16},
        {"dst r0, v0, c0", 17},
        {"frc r0.xy, v0", 19},
        {"m4x4 r0, v0, c0", 20},
        {"m4x3 r0, v0, c0", 21},
        {"m3x4 r0, v0, c0", 22},
        {"m3x3 r0, v0, c0", 23},
        {"m3x2 r0, v0, c0", 24},
        {"expp r0, v0.x", 78},
        {"logp r0, v0.x", 79},
    };
    for (const Case& c : cases) {
        // The lines around the tested one make the program valid. The first writes r1, which mad
        // reads, and the last writes oPos, without which a vertex shader is refused.
        const Assembled a =
            Assemble(std::string("vs.1.1\nmov r1, c1\n") + c.line + "\nmov oPos, v0\n");
        ASSERT_EQ(a.result, D3D_OK) << c.line << ": " << a.errors;
        // Stops the test before code[4] could read past the end of a short result.
        ASSERT_GE(a.code.size(), 6u);
        // Token 0 is the version and tokens 1-3 are the leading mov with its destination and
        // source, so the tested instruction starts at index 4.
        EXPECT_EQ(a.code[4], c.opcode) << c.line;
    }
}

TEST(ShaderAssembler, VertexDefsBecomeDeclarationConstants) {
    // The numbers cover a sign, a missing leading zero, an f suffix and an exponent (2e1 is 20).
    // The second def follows an instruction, which vertex shaders allow; in ps.1.1 the same order
    // is an error.
    const Assembled a = Assemble("vs.1.0\n"
                                 "def c5, 1.0, -0.5, .25f, 2e1\n"
                                 "mov oPos, c5\n"
                                 "def c95, 0, 0, 0, 1\n");
    ASSERT_EQ(a.result, D3D_OK) << a.errors;
    // Neither def leaves a token here: there is the version, the three tokens of mov and the end
    // token.
    EXPECT_EQ(a.code, (std::vector<DWORD>{0xFFFE0100, 1, 0xC00F0000, 0xA0E40005, 0xFFFF}));
    // Each def takes five words, a D3DVSD_CONST token for one register and its four floats, in
    // source order. A plain 0 stands for 0.0f, whose bits are all zero.
    const std::vector<DWORD> constants = {
        D3DVSD_CONST(5, 1),  Bits(1.0f), Bits(-0.5f), Bits(0.25f), Bits(20.0f),
        D3DVSD_CONST(95, 1), 0,          0,           0,           Bits(1.0f),
    };
    EXPECT_EQ(a.constants, constants);
}

TEST(ShaderAssembler, PixelShadersGiveExactTokens) {
    const Assembled ps11 = Assemble("ps.1.1\ntex t0\nmul_x2 r0, t0, v0_bx2\n");
    ASSERT_EQ(ps11.result, D3D_OK) << ps11.errors;
    // The _x2 shift is the 1 in the destination 0x810F0000, and _bx2 is the 4 in the source
    // 0x94E40000. In ps.1.1 tex has only a destination, so its opcode 0x42 is followed by one
    // token.
    EXPECT_EQ(ps11.code, (std::vector<DWORD>{0xFFFF0101, 0x42, 0xB00F0000, 0x5, 0x810F0000,
                                             0xB0E40000, 0x94E40000, 0xFFFF}));

    const Assembled ps14 = Assemble("ps.1.4\n"
                                    "def c0, 1.0, 0.5, 0.0, 1.0\n"
                                    "texld r0, t0\n"
                                    "mul_sat r0.rgb, r0, c0\n"
                                    "+mov r0.a, 1-r0.a\n");
    ASSERT_EQ(ps14.result, D3D_OK) << ps14.errors;
    // The def stays in the stream as 0x51, a destination and four floats. texld shares opcode 0x42
    // with tex but carries a source token as well. In 0x80170000 the 1 is _sat and the 7 is the
    // .rgb mask. The leading + sets 0x40000000 on the opcode of mov, giving 0x40000001, and the 6
    // in 0x86FF0000 is the 1-x modifier with alpha in all four places.
    EXPECT_EQ(ps14.code, (std::vector<DWORD>{0xFFFF0104, 0x51, 0xA00F0000, Bits(1.0f), Bits(0.5f),
                                             0, Bits(1.0f), 0x42, 0x800F0000, 0xB0E40000, 0x5,
                                             0x80170000, 0x80E40000, 0xA0E40000, 0x40000001,
                                             0x80080000, 0x86FF0000, 0xFFFF}));
    EXPECT_TRUE(ps14.constants.empty()); // pixel shader constants stay in the code
}

TEST(ShaderAssembler, ErrorsNameTheirLine) {
    std::string tooLong = "vs.1.1\n";
    for (int i = 0; i < 33; ++i)
        tooLong += "m4x4 oPos, v0, c0\n"; // 4 slots each
    std::string tooManyArithmetic = "ps.1.1\n";
    for (int i = 0; i < 9; ++i)
        tooManyArithmetic += "mov r0, v0\n";
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"vs.1.1\nmov oPos, v0\nmvo r0, v0\n", "(3): error: unknown instruction 'mvo'"},
        {"mov oPos, v0\n", "(1): error: the program must start with"},
        {"; nothing\n", "(2): error: empty program"},
        {"vs.1.1\nmov oPos, v0\nmov r12, v0\n", "(3): error: r12 out of range"},
        {"vs.1.1\nmov oPos.zx, v0\n", "(2): error: invalid write mask '.zx'"},
        {"vs.1.1\nmov oPos, v0.xq\n", "(2): error: invalid swizzle '.xq'"},
        {"vs.1.1\nmov oPos, v0.xyzwx\n", "(2): error: invalid swizzle '.xyzwx'"},
        {"vs.1.1\nmov oPos, v0\nadd r0, v0, v1\n", "(3): error: too many input registers read"},
        {"vs.1.1\nmov oPos, c0\nadd r0, c0, c1\n", "(3): error: too many constant registers read"},
        {"vs.1.1\nmov oPos, r1\n", "(2): error: r1.x is read before it is written"},
        {"vs.1.1\nmov r1.xyz, v0\nmov oPos, r1\n", "(3): error: r1.w is read before"},
        {"vs.1.1\nmov oPos, c[a0.x]\n", "(2): error: a0 is read before it is written"},
        {"vs.1.1\nmov oD0, v0\n; no position\n", "(2): error: oPos is not fully written"},
        {"vs.1.1\nmov oPos.xyz, v0\n", "(2): error: oPos is not fully written"},
        {"vs.1.1\nadd oPos, v0,\n", "(2): error: operand expected"},
        {"vs.1.1\nmov\nmov oPos, v0\n", "(2): error: operand expected"},
        {"vs.1.1\nmov oPos v0\n", "(2): error: ',' expected"},
        {"vs.1.1\nmov oPos\nmov oPos, v0\n", "(2): error: ',' expected"},
        {"vs.1.1\nmov oPos, v0, v1\n", "(2): error: too many operands for 'mov'"},
        {"vs.1.1\nmov oPos, q0\n", "(2): error: unknown register 'q0'"},
        {"vs.1.1\nmov oPos, a0\n", "(2): error: a0 is not a vertex shader source"},
        {"vs.1.1\nmov r0, v0\nm4x4 r0, r0, c0\n",
         "(3): error: the destination must differ from the first source"},
        {"vs.1.1\nm4x4 oPos, v0, c93\n", "(2): error: c93 and the rows after it out of range"},
        {"vs.1.1\nm4x4 oPos, v0, -c0\n", "(2): error: the matrix operand takes no swizzle"},
        {"vs.1.1\nmov oPos, v0\nm3x3 r0.xy, v0, c0\n",
         "(3): error: wrong write mask for a matrix instruction"},
        {"vs.1.1\nmov oPos, v0\nfrc r0, v0\n", "(3): error: frc writes only .y or .xy"},
        {"vs.1.1\nmov oPos, v0\nmov a0, v0\n", "(3): error: a0.x is written only by mov"},
        {"vs.1.0\nmov a0.x, v0.x\nmov oPos, c[a0.x]\n", "(2): error: a0 needs vs.1.1"},
        {"vs.1.1\nmov a0.x, v0.x\nmov oPos, c[a0.x + 96]\n",
         "(3): error: c[a0.x + 96] out of range"},
        {"vs.1.1\nmov oPos, c[a0.x - 1]\n", "(2): error: invalid constant index"},
        {"vs.1.1\nmov oPos, v0\nmov oFog.y, v0\n", "(3): error: oFog takes only .x"},
        {"vs.1.1\nmov oPos, v0\ndef c0, 1, 2, 3\n", "(3): error: ',' expected"},
        {"vs.1.1\nmov oPos, v0\ndef c0, 1, 2, 3, w\n", "(3): error: number expected"},
        {"vs.1.1\nmov oPos, v0\ndef c96, 1, 2, 3, 4\n", "(3): error: c96 out of range"},
        {"vs.1.1\nmul_sat oPos, v0, v0\n",
         "(2): error: instruction modifiers are not available in vertex shaders"},
        {"vs.1.1\nmov oPos, v0_bias\n", "(2): error: only negation modifies"},
        {"vs.1.1\nmov oPos, v0\n+mov r0, v0\n", "(3): error: co-issue is not available"},
        {"vs.1.1\ntex t0\n", "(2): error: 'tex' is not a vertex shader instruction"},
        {"vs.1.1\n#define X 1\n", "(2): error: preprocessor directives are not supported"},
        {"vs.1.1\nmov oPos, v0\nvs.1.1\n", "(3): error: the version is given only once"},
        {"vs.1.1\n\xe5\xba\xa7\n", "(2): error: unexpected character"},
        {tooLong, "(34): error: more than 128 instruction slots"},
        {"ps.1.1\nmov r0, v0\ntex t0\n",
         "(3): error: texture instructions come before arithmetic ones"},
        {"ps.1.1\ndp4 r0, v0, v1\n", "(2): error: not an instruction of ps.1.1"},
        {"ps.1.1\nmad r0, c0, c1, c2\n", "(2): error: too many constant registers read"},
        {"ps.1.1\ntex t0\ntex t1\ntex t2\nmad r0, t0, t1, t2\n",
         "(5): error: too many texture registers read"},
        {"ps.1.1\nmov r0.rg, v0\n", "(2): error: ps.1.0-1.3 write masks are"},
        {"ps.1.1\nmov r0, v0\n+mov r0, v1\n",
         "(3): error: co-issued instructions write colour and alpha apart"},
        {tooManyArithmetic, "(10): error: too many arithmetic instructions"},
        {"ps.1.1\nmov r0, v0\ndef c0, 0, 0, 0, 0\n",
         "(3): error: def must come before the instructions"},
        {"ps.1.1\ntexld r0, t0\n", "(2): error: unknown instruction 'texld'"},
        {"ps.1.1\nmov r0, c[a0.x]\n",
         "(2): error: relative addressing is not available in pixel shaders"},
        {"ps.1.1\nrcp r0, v0\n", "(2): error: 'rcp' is not a pixel shader instruction"},
        {"ps.1.1\nmul_x3 r0, v0, v0\n", "(2): error: unknown instruction modifier '_x3'"},
        {"ps.1.1\nmov r0, r1\n", "(2): error: r1.x is read before it is written"},
        {"ps.1.1\ntex t1\ntexbem t0, t1\n",
         "(3): error: a texture instruction reads a texture register of an earlier stage"},
        {"ps.1.4\ntexld r0, t0.xy\n", "(2): error: texld and texcrd read .xyz or .xyw"},
    };
    for (const Case& c : cases) {
        const Assembled a = Assemble(c.text);
        // These checks are not fatal, so one wrong message does not hide the cases after it. The
        // source text is printed to tell them apart.
        EXPECT_EQ(a.result, D3DXERR_INVALIDDATA) << c.text;
        EXPECT_TRUE(a.codeNull) << c.text;
        // rfind with position 0 can match only at the start, so this is a starts-with test;
        // anything else gives npos.
        EXPECT_EQ(a.errors.rfind(c.error, 0), 0u) << c.text << "gave: " << a.errors;
    }
}

TEST(ShaderAssembler, ReportsEveryFaultyLine) {
    const Assembled a = Assemble("vs.1.1\nmvo r0, v0\nmov oPos, v0\n"
                                 "/* two\nlines */ mov oPos, q0\n");
    EXPECT_EQ(a.result, D3DXERR_INVALIDDATA);
    // Compares the complete text: assembly goes on after the first fault, gives one message a
    // faulty line in source order, and adds no follow-up errors.
    EXPECT_EQ(a.errors, "(2): error: unknown instruction 'mvo'\n"
                        "(5): error: unknown register 'q0'\n");
}

TEST(ShaderAssembler, OutputsAndResults) {
    // The pointers start as a non-null value that must not be dereferenced. Finding null
    // afterwards proves that the failing call wrote to all three outputs.
    ID3DXBuffer* constants = reinterpret_cast<ID3DXBuffer*>(1);
    ID3DXBuffer* code = reinterpret_cast<ID3DXBuffer*>(1);
    ID3DXBuffer* errors = reinterpret_cast<ID3DXBuffer*>(1);
    EXPECT_EQ(D3DXAssembleShader(nullptr, 5, 0, &constants, &code, &errors), D3DERR_INVALIDCALL);
    EXPECT_EQ(constants, nullptr);
    EXPECT_EQ(code, nullptr);
    EXPECT_EQ(errors, nullptr);

    // Every output may be left out; only the result tells then.
    const char bad[] = "vs.1.1\nmov r0, v0\n";
    // The program is faulty because it writes r0 but never oPos.
    EXPECT_EQ(D3DXAssembleShader(bad, UINT(std::strlen(bad)), 0, nullptr, nullptr, nullptr),
              D3DXERR_INVALIDDATA);
    // Only `length` bytes are read: the faulty last line lies beyond them. Statements need
    // no line of their own.
    const char good[] = "vs.1.1 mov oPos, v0\nmvo";
    // Taking 3 off the length removes exactly `mvo` and keeps the line break before it.
    EXPECT_EQ(D3DXAssembleShader(good, UINT(std::strlen(good) - 3), 0, nullptr, &code, nullptr),
              D3D_OK);
    ASSERT_NE(code, nullptr);
    // Version, opcode, destination, source and end token.
    EXPECT_EQ(code->GetBufferSize(), 5 * sizeof(DWORD));
    // The buffer arrives with one reference, owned by the caller. AddRef makes it two, so two
    // Releases are needed, and the second one, returning 0, ends the buffer's life.
    EXPECT_EQ(code->AddRef(), 2u);
    EXPECT_EQ(code->Release(), 1u);
    EXPECT_EQ(code->Release(), 0u);
}

TEST(ShaderAssembler, FromFileAssemblesTheFileAndNamesItInErrors) {
    test_support::TempDir dir;
    const std::string good = dir.File("good.vsh");
    const std::string bad = dir.File("bad.vsh");
    ASSERT_TRUE(test_support::WriteFileBytes(good, "vs.1.1\nm4x4 oPos, v0, c0\n"));
    ASSERT_TRUE(test_support::WriteFileBytes(bad, "vs.1.1\n\nmov oPos, v9x\n"));

    ID3DXBuffer* code = nullptr;
    ASSERT_EQ(D3DXAssembleShaderFromFileA(good.c_str(), 0, nullptr, &code, nullptr), D3D_OK);
    EXPECT_EQ(Dwords(code), Assemble("vs.1.1\nm4x4 oPos, v0, c0\n").code);
    // The pointer is left as it was, so the null check after the next call shows that a failed
    // assembly clears the code output.
    code->Release();

    ID3DXBuffer* errors = nullptr;
    EXPECT_EQ(D3DXAssembleShaderFromFileA(bad.c_str(), 0, nullptr, &code, &errors),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(code, nullptr);
    ASSERT_NE(errors, nullptr);
    // The path comes directly before the bracketed line number; text assembled from memory has
    // nothing in that place.
    EXPECT_EQ(std::string(static_cast<const char*>(errors->GetBufferPointer())),
              bad + "(3): error: unexpected text after 'v9'\n");
    errors->Release();

    // A file that cannot be found has its own result code and no error text. `errors` still holds
    // the released pointer on entry, so the null below comes from this call.
    EXPECT_EQ(
        D3DXAssembleShaderFromFileA(dir.File("missing.vsh").c_str(), 0, nullptr, &code, &errors),
        D3DERR_NOTFOUND);
    EXPECT_EQ(code, nullptr);
    EXPECT_EQ(errors, nullptr);
}

} // namespace
