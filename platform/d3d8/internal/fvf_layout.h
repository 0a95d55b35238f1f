// Where the parts of a vertex of a flexible vertex format lie.
#pragma once

#include <array>

#include "d3d8/d3d8.h"
#include "rasterizer.h"

namespace d3d8_internal {

struct FvfLayout {
    bool valid = false;          // a known position kind and at most 8 texture sets
    bool pretransformed = false; // D3DFVF_XYZRHW: x, y, z, rhw in screen space
    UINT size = 0;               // bytes of one vertex
    int normal = -1;             // byte offsets, -1 when absent
    int diffuse = -1;
    int specular = -1;
    int texCount = 0; // sets kept, at most kMaxTextureSets
    std::array<int, kMaxTextureSets> tex{};
    std::array<int, kMaxTextureSets> texFloats{}; // 1-4 coordinates of each set
};

FvfLayout FvfLayoutOf(DWORD fvf);

// Vertex shader handles have their low bit set; FVF codes never do.
inline constexpr bool IsShaderHandle(DWORD shader) {
    return (shader & 1) != 0;
}

// The texture coordinate sets that the screen vertices of draws under `shader` carry: the
// FVF's (at most kMaxTextureSets), or oT0-oT3 of a vertex shader.
int ScreenTextureSets(DWORD shader);

} // namespace d3d8_internal
