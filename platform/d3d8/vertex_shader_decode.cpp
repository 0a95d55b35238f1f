// DecodeVertexShader: a checked vs.1.x token stream into the machine's instruction list.
#include <algorithm>

#include "vertex_shader.h"
#include "d3d8/shader_code.h"

namespace d3d8_internal {

namespace {

// Translates shader tokens into instructions that address a flat register file by block number, so
// that running them needs no token parsing. DecodeVertexShader has CheckShader accept the stream
// first and then walks it; OpFor and RowsOf choose the operation, while DestinationBlock and
// Source turn register parameters into block numbers. On the way the program also collects which
// outputs are written and which inputs and constants are read, for the setup before a run. The
// helpers don't validate registers themselves and rely on that check.
std::uint16_t DestinationBlock(DWORD parameter, DWORD* outputs) {
    const DWORD number = RegisterNumberOf(parameter);
    switch (RegisterTypeOf(parameter)) {
    case kRasterOut:
        if (number == kOutPosition) {
            *outputs |= kWritesPosition;
            return kBlockPosition;
        }
        if (number == kOutFog) {
            *outputs |= kWritesFog;
            return kBlockFog;
        }
        *outputs |= kWritesPointSize;
        return kBlockPointSize;
    case kAttributeOut:
        *outputs |= number == 0 ? kWritesDiffuse : kWritesSpecular;
        return std::uint16_t(kBlockDiffuse + number);
    case kTexCoordOut:
        *outputs |= kWritesTexCoord0 << number;
        return std::uint16_t(kBlockTexCoord + number);
    case kAddress: // only mov a0.x, which writes the address lanes
        // The block number goes unused: Execute leaves a kMovAddress instruction before its block
        // write.
        return 0;
    default:
        return std::uint16_t(kBlockTemp + number);
    }
}

// `rows` is above 0 only for the matrix of a matrix instruction, which spans that many consecutive
// registers: m4x4 with c4 records c4 to c7 as read, while the block names only the first.
VertexSource Source(DWORD parameter, VertexProgram* program, int rows) {
    VertexSource source;
    const DWORD number = RegisterNumberOf(parameter);
    for (int i = 0; i < 4; ++i)
        source.swizzle[std::size_t(i)] = std::uint8_t(SwizzleComponent(parameter, i));
    source.negate = SourceModifierOf(parameter) == kModNegate;
    source.relative = (parameter & kRelativeBit) != 0;
    const int count = rows > 0 ? rows : 1;
    switch (RegisterTypeOf(parameter)) {
    case kInput:
        source.block = std::uint16_t(kBlockInput + number);
        for (int r = 0; r < count; ++r)
            program->inputsRead |= 1u << (number + DWORD(r));
        break;
    case kConst:
        if (source.relative) {
            // A relative source keeps the bare constant number, not a block: the index is known
            // only at run time and Execute reads the caller's constants directly. That is why
            // nothing is added to constantsRead.
            source.block = std::uint16_t(number);
            program->relativeConstants = true;
        } else {
            source.block = std::uint16_t(kBlockConst + number);
            for (int r = 0; r < count; ++r) {
                program->constantsRead.push_back(std::uint8_t(number + DWORD(r)));
            }
        }
        break;
    default:
        source.block = std::uint16_t(kBlockTemp + number);
        break;
    }
    return source;
}

VertexOp OpFor(DWORD opcode) {
    switch (opcode) {
    case kMov:
        return VertexOp::kMov;
    case kAdd:
    // Subtraction runs as an addition; DecodeVertexShader flips the sign of the second source.
    case kSub:
        return VertexOp::kAdd;
    case kMul:
        return VertexOp::kMul;
    case kMad:
        return VertexOp::kMad;
    case kDp3:
        return VertexOp::kDp3;
    case kDp4:
        return VertexOp::kDp4;
    case kRcp:
        return VertexOp::kRcp;
    case kRsq:
        return VertexOp::kRsq;
    case kMin:
        return VertexOp::kMin;
    case kMax:
        return VertexOp::kMax;
    case kSlt:
        return VertexOp::kSlt;
    case kSge:
        return VertexOp::kSge;
    case kExp:
        return VertexOp::kExp;
    case kExpP:
        return VertexOp::kExpP;
    case kLog:
        return VertexOp::kLog;
    case kLogP:
        return VertexOp::kLogP;
    case kLit:
        return VertexOp::kLit;
    case kDst:
        return VertexOp::kDst;
    case kFrc:
        return VertexOp::kFrc;
    case kM3x2:
    case kM3x3:
    case kM3x4:
        return VertexOp::kMatrix3;
    default: // m4x3, m4x4
        return VertexOp::kMatrix4;
    }
}

int RowsOf(DWORD opcode) {
    switch (opcode) {
    case kM3x2:
        return 2;
    case kM3x3:
    case kM4x3:
        return 3;
    case kM3x4:
    case kM4x4:
        return 4;
    default:
        return 0;
    }
}

} // namespace

bool DecodeVertexShader(const DWORD* tokens, VertexProgram* out, std::string* error) {
    const ShaderCheck check = CheckShader(tokens, kMaxShaderTokens);
    const auto fail = [&](const std::string& message) {
        if (error != nullptr) *error = message;
        return false;
    };
    if (!check.valid) {
        std::string where = check.instruction >= 0
                                ? "instruction " + std::to_string(check.instruction) + ": "
                                : std::string();
        return fail(where + check.message);
    }
    if (!IsVertexVersion(check.version)) return fail("not a vertex shader");
    VertexProgram program;
    program.version = check.version;
    program.tokens.assign(tokens, tokens + check.tokenCount);
    // Token 0 is the version. The loop has no bound of its own and depends on the check having
    // accepted the stream.
    std::size_t at = 1;
    while (tokens[at] != kEndToken) {
        const DWORD opcode = OpcodeOf(tokens[at]);
        if (opcode == kComment) {
            at += 1 + ((tokens[at] & kCommentSizeMask) >> kCommentSizeShift);
            continue;
        }
        const int count = ParameterCount(opcode, check.version);
        const DWORD* params = tokens + at + 1;
        at += 1 + std::size_t(count);
        if (opcode == kNop) continue;
        VertexInstruction instruction;
        const int rows = RowsOf(opcode);
        instruction.op = OpFor(opcode);
        instruction.rows = std::uint8_t(rows);
        instruction.mask = std::uint8_t(WriteMaskOf(params[0]));
        // Execute computes only `rows` components for a matrix, so the mask must drop the rest:
        // m3x2 keeps at most x and y (0x3).
        if (rows > 0) instruction.mask &= std::uint8_t((1u << rows) - 1);
        if (RegisterTypeOf(params[0]) == kAddress) instruction.op = VertexOp::kMovAddress;
        instruction.dest = DestinationBlock(params[0], &program.outputsWritten);
        for (int s = 0; s + 1 < count; ++s) {
            instruction.source[std::size_t(s)] = Source(params[1 + s], &program, s == 1 ? rows : 0);
        }
        // Toggled, not set, because the source may carry its own minus: a - (-b) becomes a + b.
        if (opcode == kSub) instruction.source[1].negate = !instruction.source[1].negate;
        program.code.push_back(instruction);
    }
    // A register read several times is recorded several times; sorting first brings the duplicates
    // together, which std::unique needs.
    std::sort(program.constantsRead.begin(), program.constantsRead.end());
    program.constantsRead.erase(
        std::unique(program.constantsRead.begin(), program.constantsRead.end()),
        program.constantsRead.end());
    *out = std::move(program);
    return true;
}

} // namespace d3d8_internal
