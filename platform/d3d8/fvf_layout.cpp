// Flexible vertex format layouts.
#include "fvf_layout.h"

#include <algorithm>

namespace d3d8_internal {

// Walks the vertex elements in their fixed order, adding each size to a running offset. Position,
// normal and one two-float texture set give offsets 0, 12 and 24 and a size of 32.
FvfLayout FvfLayoutOf(DWORD fvf) {
    FvfLayout layout;
    if (IsShaderHandle(fvf)) return layout;
    // Bytes of the position kinds, blend weights included: XYZ, XYZRHW, XYZB1-XYZB5.
    static constexpr UINT kPositionBytes[8] = {0, 12, 16, 16, 20, 24, 28, 32};
    // The position kind starts at bit 1, hence the shift; XYZRHW (4) becomes index 2, 16 bytes.
    const UINT position = kPositionBytes[(fvf & D3DFVF_POSITION_MASK) >> 1];
    if (position == 0) return layout;
    layout.pretransformed = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    UINT offset = position;
    if (fvf & D3DFVF_NORMAL) {
        layout.normal = int(offset);
        offset += 12;
    }
    if (fvf & D3DFVF_PSIZE) offset += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        layout.diffuse = int(offset);
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        layout.specular = int(offset);
        offset += 4;
    }
    const int count = int((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    // Leaves before size, texCount and valid are set.
    if (count > 8) return layout;
    for (int i = 0; i < count; ++i) {
        static constexpr int kFloats[4] = {2, 3, 4, 1};
        // Two bits per set, from bit 16 up; code 0 means two floats.
        const int floats = kFloats[(fvf >> (16 + 2 * i)) & 3];
        if (i < kMaxTextureSets) {
            layout.tex[std::size_t(i)] = int(offset);
            layout.texFloats[std::size_t(i)] = floats;
        }
        // Sets beyond kMaxTextureSets are not recorded but still widen the vertex.
        offset += 4 * UINT(floats);
    }
    layout.texCount = std::min(count, kMaxTextureSets);
    layout.size = offset;
    layout.valid = true;
    return layout;
}

int ScreenTextureSets(DWORD shader) {
    if (IsShaderHandle(shader)) return kMaxTextureSets;
    return FvfLayoutOf(shader).texCount;
}

} // namespace d3d8_internal
