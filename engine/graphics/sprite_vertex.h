// The pre-transformed 2D vertex of the drawing modules: screen position, depth, rhw, diffuse
// colour and the coordinates of texture stages 0 to 3 (52 bytes). A batch with n stages
// sends the first 20 + 8 n bytes, as vertex format D3DFVF_XYZRHW | D3DFVF_DIFFUSE | n << 8.
#pragma once

#include <cstddef>

#include "d3d8/d3d8.h"

struct SpriteTexCoord {
    float u;
    float v;
};

struct SpriteVertex {
    float x; // screen pixels
    float y;
    float z; // 0.0 to 1.0
    float rhw;
    D3DCOLOR colour; // 0xAARRGGBB
    SpriteTexCoord tex[4];
};

static_assert(sizeof(SpriteVertex) == 52);
static_assert(offsetof(SpriteVertex, tex) == 20);

inline constexpr DWORD SpriteVertexFormat(int stages) {
    return D3DFVF_XYZRHW | D3DFVF_DIFFUSE | static_cast<DWORD>(stages) << D3DFVF_TEXCOUNT_SHIFT;
}
