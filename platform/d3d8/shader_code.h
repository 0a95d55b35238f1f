// The token format of Direct3D 8 shader programs (vs.1.0-1.1, ps.1.0-1.4) and the check
// the device applies to them, shared by the D3DX assembler and the device.
//
// A program is a version token, instructions (an opcode token followed by a destination
// parameter and source parameters, as many as the opcode takes), comment blocks, and the
// end token. Parameter tokens have bit 31 set.
#pragma once

#include <cstddef>
#include <string>

#include "win32/win32.h"

namespace d3d8_internal {

inline constexpr DWORD kVertexVersionBase = 0xFFFE0000; // | major << 8 | minor
inline constexpr DWORD kPixelVersionBase = 0xFFFF0000;
inline constexpr DWORD kEndToken = 0x0000FFFF;

inline constexpr bool IsVertexVersion(DWORD version) {
    return (version & 0xFFFF0000u) == kVertexVersionBase;
}
inline constexpr DWORD MinorVersion(DWORD version) {
    return version & 0xFF;
}

// Instruction tokens.
inline constexpr DWORD kOpcodeMask = 0x0000FFFF;
inline constexpr DWORD kCoissueBit = 0x40000000; // ps.1.x: paired with the instruction before
inline constexpr DWORD kCommentSizeShift = 16;   // a comment: DWORDs of text that follow
inline constexpr DWORD kCommentSizeMask = 0x7FFF0000;

enum Opcode : DWORD {
    kNop = 0,
    kMov = 1,
    kAdd = 2,
    kSub = 3,
    kMad = 4,
    kMul = 5,
    kRcp = 6,
    kRsq = 7,
    kDp3 = 8,
    kDp4 = 9,
    kMin = 10,
    kMax = 11,
    kSlt = 12,
    kSge = 13,
    kExp = 14,
    kLog = 15,
    kLit = 16,
    kDst = 17,
    kLrp = 18,
    kFrc = 19,
    kM4x4 = 20,
    kM4x3 = 21,
    kM3x4 = 22,
    kM3x3 = 23,
    kM3x2 = 24,
    kTexCoord = 64, // ps.1.4: texcrd
    kTexKill = 65,
    kTex = 66, // ps.1.4: texld
    kTexBem = 67,
    kTexBemL = 68,
    kTexReg2Ar = 69,
    kTexReg2Gb = 70,
    kTexM3x2Pad = 71,
    kTexM3x2Tex = 72,
    kTexM3x3Pad = 73,
    kTexM3x3Tex = 74,
    kTexM3x3Diff = 75,
    kTexM3x3Spec = 76,
    kTexM3x3VSpec = 77,
    kExpP = 78,
    kLogP = 79,
    kCnd = 80,
    kDef = 81, // destination, then four float bit patterns
    kTexReg2Rgb = 82,
    kTexDp3Tex = 83,
    kTexM3x2Depth = 84,
    kTexDp3 = 85,
    kTexM3x3 = 86,
    kTexDepth = 87,
    kCmp = 88,
    kBem = 89,
    kPhase = 0xFFFD,
    kComment = 0xFFFE,
};

// Parameter tokens.
inline constexpr DWORD kParameterBit = 0x80000000;
inline constexpr DWORD kRegisterNumberMask = 0x00001FFF;
inline constexpr DWORD kRelativeBit = 0x00002000; // vs source: constant index + a0.x
inline constexpr DWORD kRegisterTypeShift = 28;
inline constexpr DWORD kRegisterTypeMask = 0x70000000;

enum RegisterType : DWORD {
    kTemp = 0,         // r
    kInput = 1,        // v
    kConst = 2,        // c
    kAddress = 3,      // a0 in vertex shaders
    kTexture = 3,      // t in pixel shaders
    kRasterOut = 4,    // oPos, oFog, oPts
    kAttributeOut = 5, // oD0, oD1
    kTexCoordOut = 6,  // oT0-oT7
};
enum RasterOut : DWORD { kOutPosition = 0, kOutFog = 1, kOutPointSize = 2 };

// Destination: write mask (bit i = component i), result modifier, shift.
inline constexpr DWORD kWriteMaskShift = 16;
inline constexpr DWORD kWriteMaskMask = 0x000F0000;
inline constexpr DWORD kSaturateBit = 0x00100000;
inline constexpr DWORD kResultModifierMask = 0x00F00000;
inline constexpr DWORD kResultShiftShift = 24; // 1 _x2, 2 _x4, 3 _x8, 15 _d2, 14 _d4, 13 _d8
inline constexpr DWORD kResultShiftMask = 0x0F000000;

// Source: swizzle (two bits per component, component 0 lowest), modifier.
inline constexpr DWORD kSwizzleShift = 16;
inline constexpr DWORD kSwizzleMask = 0x00FF0000;
inline constexpr DWORD kIdentitySwizzle = 0xE4; // xyzw
inline constexpr DWORD kSourceModifierShift = 24;
inline constexpr DWORD kSourceModifierMask = 0x0F000000;

enum SourceModifier : DWORD {
    kModNone = 0,
    kModNegate = 1,
    kModBias = 2,       // _bias
    kModBiasNegate = 3, // -x_bias
    kModSign = 4,       // _bx2
    kModSignNegate = 5, // -x_bx2
    kModComplement = 6, // 1-x
    kModTimes2 = 7,     // _x2 (ps.1.4)
    kModTimes2Negate = 8,
    kModDivideZ = 9,  // _dz (ps.1.4 texld, texcrd)
    kModDivideW = 10, // _dw
};

inline constexpr DWORD OpcodeOf(DWORD token) {
    return token & kOpcodeMask;
}
inline constexpr DWORD RegisterTypeOf(DWORD parameter) {
    return (parameter & kRegisterTypeMask) >> kRegisterTypeShift;
}
inline constexpr DWORD RegisterNumberOf(DWORD parameter) {
    return parameter & kRegisterNumberMask;
}
inline constexpr DWORD WriteMaskOf(DWORD parameter) {
    return (parameter & kWriteMaskMask) >> kWriteMaskShift;
}
inline constexpr DWORD SwizzleOf(DWORD parameter) {
    return (parameter & kSwizzleMask) >> kSwizzleShift;
}
// The component that source component `i` (0-3) reads.
inline constexpr DWORD SwizzleComponent(DWORD parameter, int i) {
    return (parameter >> (kSwizzleShift + 2 * i)) & 3;
}
inline constexpr DWORD SourceModifierOf(DWORD parameter) {
    return (parameter & kSourceModifierMask) >> kSourceModifierShift;
}

// How many parameter tokens follow the opcode in a program of `version`, or -1 when the
// opcode does not exist. (tex and texcoord gained a source in ps.1.4.)
int ParameterCount(DWORD opcode, DWORD version);

// The outcome of CheckShader. `instruction` counts the instructions before the faulty one
// (comments not counted), or is -1 for a fault of the whole program (version, missing end,
// a required output never written, limits).
struct ShaderCheck {
    bool valid = false;
    DWORD version = 0;
    std::size_t tokenCount = 0; // the whole program, end token included
    int instruction = -1;
    std::string message; // empty when valid
};

// Checks a program as Direct3D 8 does before it accepts it: version (vs.1.0, vs.1.1,
// ps.1.0-1.4), known opcodes of that version, parameter tokens, register types and ranges,
// write masks, modifiers, swizzles where restricted, temporaries and a0 read before written
// (per component), read-port limits (vs: one c and one v per instruction; ps: two c, two v
// and two t), instruction slots (vs: 128 with the macros' slot counts; ps:
// 8 arithmetic and 4 texture, ps.1.4 8 and 6 per phase), the macros' operand rules, and
// that a vertex shader writes all of oPos. At most `maxTokens` tokens are read; a program
// without its end token within them is refused.
ShaderCheck CheckShader(const DWORD* tokens, std::size_t maxTokens);

// The longest program the device accepts, in tokens (comments included).
inline constexpr std::size_t kMaxShaderTokens = 1u << 16;

} // namespace d3d8_internal
