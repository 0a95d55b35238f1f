// Flexible vertex format layouts of mesh vertices, and conversion between them.
#include "vertex_format.h"

#include <algorithm>
#include <cstring>

namespace d3dx8_internal {

// Walks the parts in their fixed order in memory, adding up offsets. Each early return leaves
// `valid` unset, so callers must check it before using the layout.
VertexFormat VertexFormatOf(DWORD fvf) {
    VertexFormat format;
    constexpr DWORD kTexSizeBits = 0xFFFF0000u;
    constexpr DWORD kKnown = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE |
                             D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK | D3DFVF_LASTBETA_UBYTE4 |
                             kTexSizeBits;
    if ((fvf & ~kKnown) != 0) return format;
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    // Vertices without a position, or already transformed, are not accepted.
    if (position == 0 || position == D3DFVF_XYZRHW) return format;
    // XYZ has no betas; XYZB1-XYZB5 have 1-5, the last of which holds four index bytes
    // with D3DFVF_LASTBETA_UBYTE4.
    const int betas = position == D3DFVF_XYZ ? 0 : int((position - D3DFVF_XYZB1) / 2) + 1;
    const bool indexed = (fvf & D3DFVF_LASTBETA_UBYTE4) != 0;
    if (indexed && betas == 0) return format;
    // The index bytes take the place of the last beta. Indexed XYZB3 has 2 weights, bone indices
    // at 12 + 8 = 20 and its next part at 24.
    format.weights = indexed ? betas - 1 : betas;
    UINT offset = 12 + 4 * UINT(format.weights);
    if (indexed) {
        format.boneIndices = int(offset);
        offset += 4;
    }
    if (fvf & D3DFVF_NORMAL) {
        format.normal = int(offset);
        offset += 12;
    }
    if (fvf & D3DFVF_PSIZE) {
        format.pointSize = int(offset);
        offset += 4;
    }
    if (fvf & D3DFVF_DIFFUSE) {
        format.diffuse = int(offset);
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        format.specular = int(offset);
        offset += 4;
    }
    const int count = int((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    if (count > kMaxTextureSets) return format;
    for (int i = 0; i < count; ++i) {
        // Indexed by the two-bit size code of each set, which starts at bit 16: code 0 means two
        // floats and code 3 means one.
        static constexpr int kFloats[4] = {2, 3, 4, 1};
        format.tex[std::size_t(i)] = int(offset);
        format.texFloats[std::size_t(i)] = kFloats[(fvf >> (16 + 2 * i)) & 3];
        offset += 4 * UINT(format.texFloats[std::size_t(i)]);
    }
    format.texCount = count;
    format.size = offset;
    format.valid = true;
    return format;
}

namespace {

void CopyPart(int sourceOffset, const BYTE* from, int destOffset, BYTE* to, std::size_t bytes) {
    // A negative offset means the format lacks the part; the destination then keeps what
    // ConvertVertex put there first.
    if (sourceOffset >= 0 && destOffset >= 0)
        std::memcpy(to + destOffset, from + sourceOffset, bytes);
}

} // namespace

void ConvertVertex(const VertexFormat& source, const BYTE* from, const VertexFormat& dest,
                   BYTE* to) {
    // Parts the source lacks stay zero, so this must come before the copies.
    std::memset(to, 0, dest.size);
    std::memcpy(to, from, 12);
    // Weights follow the position directly in both formats, so one copy moves those they share.
    std::memcpy(to + 12, from + 12, 4 * std::size_t(std::min(source.weights, dest.weights)));
    CopyPart(source.boneIndices, from, dest.boneIndices, to, 4);
    CopyPart(source.normal, from, dest.normal, to, 12);
    CopyPart(source.pointSize, from, dest.pointSize, to, 4);
    // A missing diffuse colour becomes white, as zero would be transparent black. CopyPart below
    // then does nothing.
    if (dest.diffuse >= 0 && source.diffuse < 0) {
        constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;
        std::memcpy(to + dest.diffuse, &kWhite, 4);
    }
    CopyPart(source.diffuse, from, dest.diffuse, to, 4);
    CopyPart(source.specular, from, dest.specular, to, 4);
    const int sets = std::min(source.texCount, dest.texCount);
    for (std::size_t i = 0; i < std::size_t(sets); ++i) {
        // Going from two floats to three copies two and leaves the third zero.
        const int floats = std::min(source.texFloats[i], dest.texFloats[i]);
        std::memcpy(to + dest.tex[i], from + source.tex[i], 4 * std::size_t(floats));
    }
}

} // namespace d3dx8_internal
