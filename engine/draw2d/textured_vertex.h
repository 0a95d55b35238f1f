// The pre-transformed vertex with one set of texture coordinates that list sprites and
// primitives draw (28 bytes, format 0x144).
#pragma once

#include "d3d8/d3d8.h"

struct TexturedVertex {
    float x; // screen pixels
    float y;
    float z; // priority / 65536
    float rhw;
    D3DCOLOR colour; // 0xAARRGGBB
    float u;
    float v;
};
static_assert(sizeof(TexturedVertex) == 28);

inline constexpr DWORD kTexturedVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
