// Attribute ranges and face neighbours of triangle lists.
#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "mesh.h"

namespace d3dx8_internal {

// Derives what a triangle list implies: runs of equal attribute ids with the vertices they span,
// and the face across each edge. Adjacency holds three slots per face, slot k standing for the
// edge from corner k to the next corner, with kNoNeighbour where no face is known.
// ComputeAdjacency builds such a table by pairing opposite edges, and RemapAdjacency carries one
// over to a new face order.
std::vector<D3DXATTRIBUTERANGE> AttributeRuns(const std::vector<DWORD>& attributes,
                                              const std::vector<DWORD>& indices) {
    std::vector<D3DXATTRIBUTERANGE> runs;
    const std::size_t faces = std::min(attributes.size(), indices.size() / 3);
    for (std::size_t face = 0; face < faces; ++face) {
        const DWORD* corner = &indices[face * 3];
        const DWORD low = std::min({corner[0], corner[1], corner[2]});
        const DWORD high = std::max({corner[0], corner[1], corner[2]});
        if (runs.empty() || runs.back().AttribId != attributes[face]) {
            runs.push_back({attributes[face], DWORD(face), 0, low, 1});
        }
        D3DXATTRIBUTERANGE& run = runs.back();
        // The old end is taken before VertexStart moves down. A run at start 5 with 3 vertices
        // ends at 8; a face using vertices 2 to 4 then gives start 2 and count 6.
        const std::uint64_t end =
            std::max(std::uint64_t(run.VertexStart) + run.VertexCount, std::uint64_t(high) + 1);
        run.VertexStart = std::min(run.VertexStart, low);
        run.VertexCount = DWORD(std::min<std::uint64_t>(end - run.VertexStart, 0xFFFFFFFFu));
        ++run.FaceCount;
    }
    return runs;
}

std::vector<DWORD> ComputeAdjacency(const std::vector<DWORD>& indices,
                                    const std::vector<DWORD>* pointOf) {
    const std::size_t slots = indices.size() / 3 * 3;
    std::vector<DWORD> adjacency(slots, kNoNeighbour);
    const auto point = [&](std::size_t slot) -> std::uint64_t {
        const DWORD index = indices[slot];
        return pointOf != nullptr && index < pointOf->size() ? (*pointOf)[index] : index;
    };
    const auto next = [](std::size_t slot) { return slot % 3 == 2 ? slot - 2 : slot + 1; };
    // The first slot of each directed edge, keyed by its two points.
    std::unordered_map<std::uint64_t, std::size_t> firstSlot;
    firstSlot.reserve(slots);
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const std::uint64_t from = point(slot), to = point(next(slot));
        if (from != to) firstSlot.emplace(from << 32 | to, slot);
    }
    for (std::size_t slot = 0; slot < slots; ++slot) {
        if (adjacency[slot] != kNoNeighbour) continue;
        const std::uint64_t from = point(slot), to = point(next(slot));
        if (from == to) continue;
        // Neighbouring faces of the same winding run along a shared edge in opposite directions.
        // For faces 0 1 2 and 2 1 3, slot 1 (1 to 2) finds slot 3 (2 to 1), and each face is
        // entered as the other's neighbour.
        const auto found = firstSlot.find(to << 32 | from);
        if (found == firstSlot.end()) continue;
        const std::size_t other = found->second;
        // An edge already paired is not given away again, so a third face on it stays without a
        // neighbour there.
        if (other / 3 == slot / 3 || adjacency[other] != kNoNeighbour) continue;
        adjacency[slot] = DWORD(other / 3);
        adjacency[other] = DWORD(slot / 3);
    }
    return adjacency;
}

bool RemapAdjacency(const DWORD* adjacency, const std::vector<DWORD>& oldOfNew, DWORD* out) {
    const std::size_t faces = oldOfNew.size();
    std::vector<DWORD> newOfOld(faces, kNoNeighbour);
    for (std::size_t face = 0; face < faces; ++face)
        newOfOld[oldOfNew[face]] = DWORD(face);
    for (std::size_t slot = 0; slot < faces * 3; ++slot) {
        // The slots are checked before out is touched, so a refused table leaves it unchanged.
        const DWORD neighbour = adjacency[slot];
        if (neighbour != kNoNeighbour && neighbour >= faces) return false;
    }
    // Through a copy, so that `out` may be `adjacency` itself.
    std::vector<DWORD> renumbered(faces * 3);
    for (std::size_t face = 0; face < faces; ++face) {
        for (std::size_t k = 0; k < 3; ++k) {
            const DWORD neighbour = adjacency[std::size_t(oldOfNew[face]) * 3 + k];
            renumbered[face * 3 + k] =
                neighbour == kNoNeighbour ? kNoNeighbour : newOfOld[neighbour];
        }
    }
    std::copy(renumbered.begin(), renumbered.end(), out);
    return true;
}

} // namespace d3dx8_internal
