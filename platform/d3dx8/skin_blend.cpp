// ID3DXSkinMesh::ConvertToIndexedBlendedMesh: faces grouped into bone combinations that
// fit a palette of bone matrices, each vertex carrying its weights and palette entries.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

#include "buffer.h"
#include "com_held.h"
#include "skin_mesh.h"

namespace d3dx8_internal {
namespace {

constexpr int kBlendBones = 3; // XYZB3 | LASTBETA_UBYTE4: two weights stored, one implied

// Weights are held in double while they are added and normalised, and become float when written to
// a vertex.
struct Influence {
    DWORD bone;
    double weight;
};

// Up to three bones of a vertex, heaviest first, weights summing to 1.
struct VertexBlend {
    int count = 0;
    std::array<Influence, kBlendBones> bones{};
};

// A run of faces with one attribute whose bones fit the palette together. Its position in the list
// becomes the attribute number of its faces in the new mesh.
struct Combination {
    DWORD attribute;
    std::vector<DWORD> faces; // old faces, in order
    std::vector<DWORD> bones; // ascending: palette entry j holds bones[j]
};

// Builds one blend per vertex by turning the per-bone lists into per-vertex ones. Each vertex
// number in the influences must be below `vertices`, as it indexes the lists directly.
std::vector<VertexBlend> Blends(const std::vector<BoneInfluences>& bones, DWORD vertices) {
    // Weights of one bone on one vertex add up; weights that are not positive numbers count
    // for nothing.
    std::vector<std::vector<Influence>> all(vertices);
    for (DWORD bone = 0; bone < bones.size(); ++bone) {
        const BoneInfluences& influences = bones[bone];
        for (std::size_t i = 0; i < influences.vertices.size(); ++i) {
            const float weight = influences.weights[i];
            // Written as a negated comparison so that NaN, which compares false with everything,
            // is dropped too.
            if (!(weight > 0) || !std::isfinite(weight)) continue;
            std::vector<Influence>& list = all[influences.vertices[i]];
            // Bones are visited in rising order, so an earlier entry for this bone can only be the
            // last in the list.
            if (!list.empty() && list.back().bone == bone) {
                list.back().weight += weight;
            } else {
                list.push_back({bone, weight});
            }
        }
    }
    std::vector<VertexBlend> blends(vertices);
    for (DWORD vertex = 0; vertex < vertices; ++vertex) {
        std::vector<Influence>& list = all[vertex];
        VertexBlend& blend = blends[vertex];
        // Being stable, the sort leaves equal weights in bone order, so which bones survive the
        // cut to three does not vary.
        std::stable_sort(list.begin(), list.end(), [](const Influence& a, const Influence& b) {
            return a.weight > b.weight;
        });
        blend.count = int(std::min<std::size_t>(list.size(), kBlendBones));
        double sum = 0;
        for (int k = 0; k < blend.count; ++k)
            sum += list[std::size_t(k)].weight;
        for (int k = 0; k < blend.count; ++k) {
            // Dividing by the kept sum makes up for dropped bones: 0.4, 0.3, 0.2 and 0.1 keep the
            // first three, sum 0.9, and become about 0.444, 0.333 and 0.222.
            blend.bones[std::size_t(k)] = {list[std::size_t(k)].bone,
                                           list[std::size_t(k)].weight / sum};
        }
        // A vertex without usable weights follows bone 0 fully, so later steps can count on at
        // least one bone.
        if (blend.count == 0 || !std::isfinite(sum)) {
            blend.count = 1;
            blend.bones[0] = {0, 1.0};
        }
    }
    return blends;
}

// Bones of `a` and `b`, both ascending, merged.
std::vector<DWORD> Union(const std::vector<DWORD>& a, const std::vector<DWORD>& b) {
    std::vector<DWORD> merged;
    merged.reserve(a.size() + b.size());
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(merged));
    return merged;
}

} // namespace

// Limits each vertex to three bones, groups faces into combinations, duplicates vertices shared
// between combinations, then writes the new mesh and the optional tables. `mesh` is required; the
// other outputs may be null. The interface results are handed over at the very end, so a failure
// leaves them null and the count at 0.
HRESULT SkinMesh::ConvertToIndexedBlendedMesh(DWORD options, const DWORD* adjacencyIn,
                                              DWORD paletteSize, DWORD* adjacencyOut,
                                              DWORD* faceRemap, ID3DXBuffer** vertexRemap,
                                              DWORD* combinationCount, ID3DXBuffer** combinations,
                                              ID3DXMesh** mesh) {
    if (vertexRemap != nullptr) *vertexRemap = nullptr;
    if (combinations != nullptr) *combinations = nullptr;
    if (combinationCount != nullptr) *combinationCount = 0;
    if (mesh == nullptr) return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    // Palette entries are stored in a vertex as bytes, so 256 is the largest palette they can
    // address.
    if (bones_.empty() || paletteSize == 0 || paletteSize > 256) return D3DERR_INVALIDCALL;

    const DWORD faces = mesh_->GetNumFaces();
    const DWORD vertices = mesh_->GetNumVertices();
    const VertexFormat& source = mesh_->Format();
    // Replaces the position and blend bits and leaves the other vertex components as they were.
    const DWORD fvf = (mesh_->GetFVF() & ~(D3DFVF_POSITION_MASK | D3DFVF_LASTBETA_UBYTE4)) |
                      D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4;
    Held<Mesh> made;
    Held<ID3DXBuffer> remapBuffer, table;
    std::vector<Combination> groups;
    std::vector<DWORD> oldOfNewFace;
    try {
        std::vector<DWORD> indices;
        HRESULT result = ReadIndices(mesh_, &indices);
        if (FAILED(result)) return result;
        // The indices are used below to address blends, localOf and stamp without further checks.
        if (std::any_of(indices.begin(), indices.end(), [&](DWORD i) { return i >= vertices; })) {
            return D3DXERR_INVALIDMESH;
        }
        const std::vector<VertexBlend> blends = Blends(bones_, vertices);

        // Faces by material, in order; each material's run cut where its bones would
        // overflow the palette.
        const std::vector<DWORD>& attributes = mesh_->Attributes();
        std::vector<DWORD> order(faces);
        for (DWORD face = 0; face < faces; ++face)
            order[face] = face;
        // Stability keeps faces of one material in their old order: attributes 1, 0, 1, 0 give
        // faces 1, 3, 0, 2.
        std::stable_sort(order.begin(), order.end(),
                         [&](DWORD a, DWORD b) { return attributes[a] < attributes[b]; });
        std::vector<DWORD> faceBones;
        for (const DWORD face : order) {
            faceBones.clear();
            for (std::size_t k = 0; k < 3; ++k) {
                const VertexBlend& blend = blends[indices[std::size_t(face) * 3 + k]];
                for (int b = 0; b < blend.count; ++b)
                    faceBones.push_back(blend.bones[std::size_t(b)].bone);
            }
            // Sorting serves both unique, which removes adjacent repeats, and Union, which needs
            // ascending input.
            std::sort(faceBones.begin(), faceBones.end());
            faceBones.erase(std::unique(faceBones.begin(), faceBones.end()), faceBones.end());
            // Three corners of up to three bones make at most nine distinct ones. A face cannot be
            // split, so a palette smaller than its bone set fails the whole conversion.
            if (faceBones.size() > paletteSize) return D3DXERR_TOOMANYINFLUENCES;
            // Just the newest group is tried; an earlier one is not reopened even if the face
            // would fit. With a palette of 4, a group of bones 0, 1, 2 takes a face using 2 and 3,
            // but a following face using bone 4 would need five and starts a new group with the
            // same attribute.
            if (!groups.empty() && groups.back().attribute == attributes[face]) {
                std::vector<DWORD> merged = Union(groups.back().bones, faceBones);
                if (merged.size() <= paletteSize) {
                    groups.back().bones = std::move(merged);
                    groups.back().faces.push_back(face);
                    continue;
                }
            }
            groups.push_back({attributes[face], {face}, faceBones});
        }

        // Each combination's vertices, ascending by old vertex, one copy a combination.
        std::vector<DWORD> oldOfNewVertex;
        std::vector<DWORD> newIndices(indices.size());
        // stamp[v] holds the last combination that used vertex v, so nothing has to be cleared
        // between combinations. The initial value matches no combination number.
        std::vector<DWORD> localOf(vertices), stamp(vertices, 0xFFFFFFFFu);
        std::vector<D3DXATTRIBUTERANGE> ranges;
        std::vector<DWORD> used;
        for (DWORD c = 0; c < groups.size(); ++c) {
            used.clear();
            for (const DWORD face : groups[c].faces) {
                for (std::size_t k = 0; k < 3; ++k) {
                    const DWORD vertex = indices[std::size_t(face) * 3 + k];
                    if (stamp[vertex] != c) {
                        stamp[vertex] = c;
                        used.push_back(vertex);
                    }
                }
            }
            std::sort(used.begin(), used.end());
            const auto vertexStart = DWORD(oldOfNewVertex.size());
            for (const DWORD vertex : used) {
                // This is the vertex number in the whole new mesh, not within the combination. If
                // the first combination uses old vertices 2, 5, 7 and the second 5, 8, they become
                // 0 to 2 and 3 to 4, and old vertex 5 exists twice, as 1 and 3.
                localOf[vertex] = DWORD(oldOfNewVertex.size());
                oldOfNewVertex.push_back(vertex);
            }
            const auto faceStart = DWORD(oldOfNewFace.size());
            for (const DWORD face : groups[c].faces) {
                for (std::size_t k = 0; k < 3; ++k) {
                    // oldOfNewFace.size() is the new number of this face, so the push must come
                    // after its three indices are written.
                    newIndices[oldOfNewFace.size() * 3 + k] =
                        localOf[indices[std::size_t(face) * 3 + k]];
                }
                oldOfNewFace.push_back(face);
            }
            ranges.push_back(
                {c, faceStart, DWORD(groups[c].faces.size()), vertexStart, DWORD(used.size())});
        }

        Mesh* created = nullptr;
        result = Mesh::Create(mesh_->Device(), options, fvf, faces, DWORD(oldOfNewVertex.size()),
                              &created);
        if (FAILED(result)) return result;
        made.Reset(created);
        result = WriteIndices(created, newIndices);
        if (FAILED(result)) return result;
        for (std::size_t c = 0; c < ranges.size(); ++c) {
            // Faces carry the combination number as attribute; the original attribute survives in
            // the combination table. This matches the AttribId in `ranges`.
            std::fill_n(created->Attributes().begin() + ranges[c].FaceStart, ranges[c].FaceCount,
                        DWORD(c));
        }
        created->AttributeTable() = ranges;

        {
            // The inner block ends both locks once the copying is done.
            const VertexLock from(mesh_, D3DLOCK_READONLY);
            const VertexLock to(created, 0);
            result = FAILED(from.result()) ? from.result() : to.result();
            if (FAILED(result)) return result;
            const VertexFormat& dest = created->Format();
            for (const D3DXATTRIBUTERANGE& range : ranges) {
                const std::vector<DWORD>& palette = groups[range.AttribId].bones;
                for (DWORD v = range.VertexStart; v < range.VertexStart + range.VertexCount; ++v) {
                    const DWORD old = oldOfNewVertex[v];
                    BYTE* out = to.data() + std::size_t(v) * dest.size;
                    // Converts the whole vertex first; the weights and palette entries must be
                    // written afterwards so they are not overwritten.
                    ConvertVertex(source, from.data() + std::size_t(old) * source.size, dest, out);
                    const VertexBlend& blend = blends[old];
                    float weights[2] = {0, 0};
                    BYTE entries[4] = {0, 0, 0, 0};
                    for (int k = 0; k < blend.count; ++k) {
                        const Influence& influence = blend.bones[std::size_t(k)];
                        // The third weight is not stored, being 1 minus the other two: 0.5, 0.3,
                        // 0.2 stores 0.5 and 0.3. A single bone stores 1 and 0, leaving nothing
                        // for the unused entries.
                        if (k < 2) weights[k] = float(influence.weight);
                        // The palette is ascending and contains each bone of its faces' vertices,
                        // so the search finds the bone itself. In a palette of 2, 5, 9, bone 5
                        // becomes entry 1.
                        entries[k] =
                            BYTE(std::lower_bound(palette.begin(), palette.end(), influence.bone) -
                                 palette.begin());
                    }
                    // Offset 12 is just past the three position floats.
                    std::memcpy(out + 12, weights, sizeof weights);
                    std::memcpy(out + dest.boneIndices, entries, sizeof entries);
                }
            }
        }

        if (combinations != nullptr) {
            const std::size_t records = groups.size() * sizeof(D3DXBONECOMBINATION);
            // One buffer holds the records followed by paletteSize bone ids for each. With two
            // combinations and a palette of 4, the second record's ids start at ids + 4. The
            // BoneId pointers lead into this same buffer, so they are valid just as long as it
            // lives.
            table.Reset(CreateBuffer(nullptr, records + groups.size() * paletteSize * 4));
            if (!table) return E_OUTOFMEMORY;
            auto* bytes = static_cast<BYTE*>(table->GetBufferPointer());
            auto* ids = reinterpret_cast<DWORD*>(bytes + records);
            for (std::size_t c = 0; c < groups.size(); ++c) {
                D3DXBONECOMBINATION record{groups[c].attribute,   ranges[c].FaceStart,
                                           ranges[c].FaceCount,   ranges[c].VertexStart,
                                           ranges[c].VertexCount, ids + c * paletteSize};
                // Marks palette entries beyond the combination's own bones as unused.
                std::fill_n(record.BoneId, paletteSize, 0xFFFFFFFFu);
                std::copy(groups[c].bones.begin(), groups[c].bones.end(), record.BoneId);
                std::memcpy(bytes + c * sizeof record, &record, sizeof record);
            }
        }
        if (vertexRemap != nullptr) {
            // Entry n is the old vertex that new vertex n was copied from; an old vertex may
            // appear more than once.
            remapBuffer.Reset(CreateBuffer(oldOfNewVertex.data(), oldOfNewVertex.size() * 4));
            if (!remapBuffer) return E_OUTOFMEMORY;
        }
        if (adjacencyOut != nullptr) {
            // Adjacency refers to old faces here, three entries a face, whether supplied or
            // computed; RemapAdjacency turns it to the new face order.
            const std::vector<DWORD> adjacency =
                adjacencyIn != nullptr ? std::vector<DWORD>(adjacencyIn, adjacencyIn + faces * 3)
                                       : ComputeAdjacency(indices);
            if (!RemapAdjacency(adjacency.data(), oldOfNewFace, adjacencyOut)) {
                return D3DERR_INVALIDCALL;
            }
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // No step from here on can fail, so the caller gets the results together. `faceRemap` needs
    // room for one entry per face, giving the old face of each new one.
    if (faceRemap != nullptr) std::copy(oldOfNewFace.begin(), oldOfNewFace.end(), faceRemap);
    if (vertexRemap != nullptr) *vertexRemap = remapBuffer.Detach();
    if (combinationCount != nullptr) *combinationCount = DWORD(groups.size());
    if (combinations != nullptr) *combinations = table.Detach();
    *mesh = made.Detach();
    return D3D_OK;
}

} // namespace d3dx8_internal
