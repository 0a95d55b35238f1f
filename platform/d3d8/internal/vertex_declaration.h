// Vertex shader declarations: which stream bytes fill which input register, and the
// constants a declaration loads.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "d3d8/d3d8.h"

namespace d3d8_internal {

inline constexpr int kMaxVertexStreams = 16;
inline constexpr int kVertexInputRegisters = 16; // v0-v15
inline constexpr int kVertexConstantRegisters = 96;
// Registers a declaration may name: v0-v15 and 16, the second normal of fixed-function
// tweening, which no vertex shader reads.
inline constexpr int kDeclarationRegisters = 17;

struct VertexElement {
    std::uint8_t stream;
    std::uint8_t reg;
    std::uint8_t type;    // D3DVSDT_*
    std::uint16_t offset; // bytes from the start of the stream's vertex
};

struct DeclaredConstant {
    std::uint8_t reg;
    std::array<float, 4> value;
};

struct VertexDeclaration {
    std::vector<VertexElement> elements; // in declaration order
    // Bytes of each stream's vertex that the elements and skips cover.
    std::array<UINT, kMaxVertexStreams> streamBytes{};
    DWORD streamMask = 0;                    // bit s: stream s is declared
    DWORD registerMask = 0;                  // bit r: register r is filled
    std::vector<DeclaredConstant> constants; // loaded in this order
    std::size_t tokenCount = 0;              // end token included
};

// Bytes one element of D3DVSDT type `type` takes, 0 for an unknown type.
UINT VertexElementBytes(DWORD type);

// Parses a declaration. False for a null or malformed one: a register or skip before any
// stream token, a stream declared twice, a register declared twice or above 16, an unknown
// type or token kind, constants beyond c95, tessellator tokens (not supported), or no end
// token within 4096 tokens.
bool ParseVertexDeclaration(const DWORD* tokens, VertexDeclaration* out);

} // namespace d3d8_internal
