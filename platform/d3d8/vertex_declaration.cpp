// The declaration token parser.
#include <cstring>

#include "vertex_declaration.h"

namespace d3d8_internal {

namespace {

// Turns a token array into a VertexDeclaration: which elements the streams hold, at which byte
// offsets and for which registers, and the constants given inline. The parser walks the tokens
// once, with the current stream and a running byte offset as its state; a stream token restarts
// the offset and an element moves it on by VertexElementBytes. A stream or an element register may
// appear only once. The caller's output is written only when the end token is reached, so a
// rejected array leaves it untouched.
constexpr std::size_t kMaxDeclarationTokens = 4096;

enum TokenKind : DWORD {
    kNop = 0,
    kStream = 1,
    kStreamData = 2,
    kTessellator = 3,
    kConstMemory = 4,
    kExtension = 5,
    kEnd = 7,
};
constexpr DWORD kKindShift = 29;
constexpr DWORD kSkipBit = 0x10000000;     // stream data: skip DWORDs, or stream: tessellator
constexpr DWORD kDataTypeShift = 16;       // register type or skip count, 4 bits
constexpr DWORD kRegisterMask = 0x1F;      // stream data register
constexpr DWORD kStreamNumberMask = 0xF;   // stream token
constexpr DWORD kConstCountShift = 25;     // 4 bits
constexpr DWORD kConstAddressMask = 0x7F;  //
constexpr DWORD kExtensionCountShift = 24; // 5 bits

} // namespace

// A size of 0 marks an unknown type, which makes the parser reject the token.
UINT VertexElementBytes(DWORD type) {
    switch (type) {
    case D3DVSDT_FLOAT1:
    case D3DVSDT_D3DCOLOR:
    case D3DVSDT_UBYTE4:
    case D3DVSDT_SHORT2:
        return 4;
    case D3DVSDT_FLOAT2:
    case D3DVSDT_SHORT4:
        return 8;
    case D3DVSDT_FLOAT3:
        return 12;
    case D3DVSDT_FLOAT4:
        return 16;
    default:
        return 0;
    }
}

// The array carries no length, so it must be readable up to its end token; without one, parsing
// gives up after kMaxDeclarationTokens.
bool ParseVertexDeclaration(const DWORD* tokens, VertexDeclaration* out) {
    if (tokens == nullptr || out == nullptr) return false;
    VertexDeclaration declaration;
    int stream = -1;
    UINT offset = 0;
    // A stream's size is known only when the next stream token or the end arrives. A FLOAT3
    // followed by a D3DCOLOR gives offsets 0 and 12 and a size of 16.
    const auto closeStream = [&] {
        if (stream >= 0) declaration.streamBytes[std::size_t(stream)] = offset;
    };
    std::size_t at = 0;
    while (at < kMaxDeclarationTokens) {
        const DWORD token = tokens[at++];
        switch (token >> kKindShift) {
        case kNop:
            if (token != 0) return false;
            break;
        case kStream: {
            if ((token & kSkipBit) != 0) return false; // tessellator stream
            if ((token & ~(7u << kKindShift | kStreamNumberMask)) != 0) return false;
            const int number = int(token & kStreamNumberMask);
            if ((declaration.streamMask & (1u << number)) != 0) return false;
            closeStream();
            declaration.streamMask |= 1u << number;
            stream = number;
            offset = 0;
            break;
        }
        case kStreamData: {
            if (stream < 0) return false;
            const DWORD field = (token >> kDataTypeShift) & 0xF;
            if ((token & kSkipBit) != 0) {
                // A gap moves the offset without adding an element: a count of 2 skips 8 bytes.
                offset += field * 4;
                break;
            }
            const DWORD reg = token & kRegisterMask;
            const UINT bytes = VertexElementBytes(field);
            if (bytes == 0 || reg >= kDeclarationRegisters) return false;
            // Bits 5 to 15 and 20 to 27 belong to no field of an element token.
            if ((token & 0x0FF0FFE0u) != 0) return false; // stray bits
            if ((declaration.registerMask & (1u << reg)) != 0) return false;
            declaration.registerMask |= 1u << reg;
            declaration.elements.push_back({std::uint8_t(stream), std::uint8_t(reg),
                                            std::uint8_t(field), std::uint16_t(offset)});
            offset += bytes;
            break;
        }
        case kConstMemory: {
            const DWORD count = (token >> kConstCountShift) & 0xF;
            const DWORD first = token & kConstAddressMask;
            if (first + count > kVertexConstantRegisters) return false;
            // Each constant is four DWORDs stored right after the token, so the payload must fit
            // the remaining budget before it is read.
            if (count * 4 > kMaxDeclarationTokens - at) return false;
            for (DWORD i = 0; i < count; ++i) {
                DeclaredConstant constant{std::uint8_t(first + i), {}};
                std::memcpy(constant.value.data(), tokens + at, sizeof(constant.value));
                at += 4;
                declaration.constants.push_back(constant);
            }
            break;
        }
        case kExtension: {
            const DWORD count = (token >> kExtensionCountShift) & 0x1F;
            if (count > kMaxDeclarationTokens - at) return false;
            at += count;
            break;
        }
        case kEnd:
            if (token != D3DVSD_END()) return false;
            closeStream();
            // The end token has already been passed, so the count includes it.
            declaration.tokenCount = at;
            *out = std::move(declaration);
            return true;
        case kTessellator:
        default:
            return false;
        }
    }
    return false;
}

} // namespace d3d8_internal
