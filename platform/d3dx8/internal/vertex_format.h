// Where the parts of a mesh vertex lie in its flexible vertex format.
#pragma once

#include <array>

#include "d3dx8/d3dx8.h"

namespace d3dx8_internal {

inline constexpr int kMaxTextureSets = 8;

struct VertexFormat {
    bool valid = false;   // XYZ or XYZB1-5 (UBYTE4 only with betas), known bits, 8 sets at most
    UINT size = 0;        // bytes of one vertex
    int weights = 0;      // blend weight floats right after the position
    int boneIndices = -1; // byte offsets, -1 when absent
    int normal = -1;
    int pointSize = -1;
    int diffuse = -1;
    int specular = -1;
    int texCount = 0;
    std::array<int, kMaxTextureSets> tex{};
    std::array<int, kMaxTextureSets> texFloats{}; // 1-4 coordinates of each set
};

VertexFormat VertexFormatOf(DWORD fvf);

// Writes the vertex `from` (in format `source`) as a vertex in format `dest`: the parts
// both have are copied, the rest are 0 except a diffuse colour the source lacks
// (0xFFFFFFFF).
void ConvertVertex(const VertexFormat& source, const BYTE* from, const VertexFormat& dest,
                   BYTE* to);

} // namespace d3dx8_internal
