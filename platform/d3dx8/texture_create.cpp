// D3DXCreateTexture: the request fitted to what the device's caps allow.

#include <algorithm>

#include "d3dx8/d3dx8.h"

namespace {

// 5 gives 8, and 0 gives 1. The second condition ends the loop at the highest bit: for a larger
// value another shift would give 0 and the loop would not end.
UINT RoundUpToPowerOfTwo(UINT value) {
    UINT power = 1;
    while (power < value && power < 0x80000000u)
        power <<= 1;
    return power;
}

// Comparing with half the value avoids overflow. 5 gives 4, and 0 gives 1.
UINT RoundDownToPowerOfTwo(UINT value) {
    UINT power = 1;
    while (power <= value / 2)
        power <<= 1;
    return power;
}

} // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT mipLevels,
                          DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** texture) {
    if (texture != nullptr) *texture = nullptr;
    if (device == nullptr || texture == nullptr || width == 0 || height == 0) {
        return D3DERR_INVALIDCALL;
    }
    if (mipLevels != 0 && mipLevels != 1 && mipLevels != D3DX_DEFAULT) return D3DERR_INVALIDCALL;
    D3DCAPS8 caps{};
    if (FAILED(device->GetDeviceCaps(&caps))) return D3DERR_INVALIDCALL;
    const bool powerOfTwo = (caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
    // A reported limit of 0 counts as 1, so the size can't become 0.
    UINT maxWidth = std::max<UINT>(caps.MaxTextureWidth, 1);
    UINT maxHeight = std::max<UINT>(caps.MaxTextureHeight, 1);
    if (powerOfTwo) {
        width = RoundUpToPowerOfTwo(width);
        height = RoundUpToPowerOfTwo(height);
        // A limit of 1000 becomes 512; otherwise clamping could undo the rounding of the request.
        maxWidth = RoundDownToPowerOfTwo(maxWidth);
        maxHeight = RoundDownToPowerOfTwo(maxHeight);
    }
    width = std::min(width, maxWidth);
    height = std::min(height, maxHeight);
    if ((caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0) {
        // The longer edge wins, within the smaller limit: 256 by 64 becomes 256 by 256.
        const UINT side = std::min(std::max(width, height), std::min(maxWidth, maxHeight));
        width = height = side;
    }
    return device->CreateTexture(width, height, 1, usage, format, pool, texture);
}
