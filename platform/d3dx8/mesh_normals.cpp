// D3DXComputeNormals: angle-weighted vertex normals.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numeric>

#include "mesh.h"

namespace d3dx8_internal {
namespace {

// Recomputes the normal of each vertex as the average direction of the faces around it, each
// weighted by the angle of its corner there. D3DXComputeNormals reads the indices, lets
// PointsByAdjacency merge vertices that neighbouring faces share across an edge, sums face normals
// per merged point in double precision, and writes the normalised sums back into the locked
// vertices. Without adjacency each vertex is a point of its own, so duplicated vertices keep
// separate normals.
struct Vec {
    double x, y, z;
};

Vec Sub(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The angle between two edges leaving one corner; 0 for an edge of no length.
double CornerAngle(const Vec& a, const Vec& b) {
    const double lengths = std::sqrt(Dot(a, a) * Dot(b, b));
    if (!(lengths > 0)) return 0;
    // Rounding can push the cosine slightly past 1 for nearly parallel edges, where acos would
    // return NaN.
    return std::acos(std::clamp(Dot(a, b) / lengths, -1.0, 1.0));
}

// Union-find lookup of the root that stands for a vertex. Each step points a vertex at its
// grandparent, which shortens later walks.
DWORD Find(std::vector<DWORD>& parent, DWORD vertex) {
    while (parent[vertex] != vertex) {
        parent[vertex] = parent[parent[vertex]];
        vertex = parent[vertex];
    }
    return vertex;
}

// The point each vertex stands for: vertices meeting at a corner of two neighbouring faces
// (across their shared edge) are one point.
std::vector<DWORD> PointsByAdjacency(const std::vector<DWORD>& indices, const DWORD* adjacency,
                                     DWORD vertices) {
    std::vector<DWORD> parent(vertices);
    std::iota(parent.begin(), parent.end(), 0u);
    const std::size_t faces = indices.size() / 3;
    // Links the roots, not the vertices themselves, so that whole groups merge.
    const auto join = [&](DWORD a, DWORD b) { parent[Find(parent, a)] = Find(parent, b); };
    for (std::size_t face = 0; face < faces; ++face) {
        for (std::size_t k = 0; k < 3; ++k) {
            const DWORD other = adjacency[face * 3 + k];
            // Border edges and other values out of range are skipped, as is a face listed as its
            // own neighbour.
            if (other >= faces || other == face) continue;
            // The other face's edge back to this one; its ends are this edge's, reversed.
            for (std::size_t m = 0; m < 3; ++m) {
                if (adjacency[std::size_t(other) * 3 + m] != face) continue;
                // Edge k runs from corner k to corner k + 1 and the neighbour walks the same edge
                // backwards, so this start meets its end and this end its start.
                join(indices[face * 3 + k], indices[std::size_t(other) * 3 + (m + 1) % 3]);
                join(indices[face * 3 + (k + 1) % 3], indices[std::size_t(other) * 3 + m]);
                break;
            }
        }
    }
    for (DWORD vertex = 0; vertex < vertices; ++vertex)
        parent[vertex] = Find(parent, vertex);
    return parent;
}

} // namespace
} // namespace d3dx8_internal

HRESULT D3DXComputeNormals(ID3DXBaseMesh* mesh, const DWORD* adjacency) {
    using namespace d3dx8_internal;
    if (mesh == nullptr) return D3DERR_INVALIDCALL;
    const VertexFormat format = VertexFormatOf(mesh->GetFVF());
    if (!format.valid || format.normal < 0) return D3DERR_INVALIDCALL;
    const DWORD vertices = mesh->GetNumVertices();
    try {
        std::vector<DWORD> indices;
        HRESULT result = ReadIndices(mesh, &indices);
        if (FAILED(result)) return result;
        // position() and sums are indexed with these values unchecked, so one bad index rejects
        // the mesh before anything is written.
        if (std::any_of(indices.begin(), indices.end(), [&](DWORD i) { return i >= vertices; })) {
            return D3DXERR_INVALIDMESH;
        }
        std::vector<DWORD> pointOf;
        if (adjacency != nullptr) pointOf = PointsByAdjacency(indices, adjacency, vertices);
        const VertexLock lock(mesh, 0);
        if (FAILED(lock.result())) return lock.result();
        BYTE* const bytes = lock.data();
        const auto position = [&](DWORD vertex) {
            float p[3];
            std::memcpy(p, bytes + std::size_t(vertex) * format.size, sizeof p);
            return Vec{p[0], p[1], p[2]};
        };
        std::vector<Vec> sums(vertices, Vec{0, 0, 0});
        for (std::size_t face = 0; face < indices.size() / 3; ++face) {
            const DWORD* corner = &indices[face * 3];
            const Vec p[3] = {position(corner[0]), position(corner[1]), position(corner[2])};
            // Clockwise front faces: (p1 - p0) x (p2 - p0) points to the front.
            const Vec n = Cross(Sub(p[1], p[0]), Sub(p[2], p[0]));
            const double length = std::sqrt(Dot(n, n));
            // Faces with no area or with unusable coordinates add nothing, which keeps one NaN
            // from spoiling the sums of the vertices around them.
            if (!(length > 0) || !std::isfinite(length)) continue;
            for (int k = 0; k < 3; ++k) {
                const double angle =
                    CornerAngle(Sub(p[(k + 1) % 3], p[k]), Sub(p[(k + 2) % 3], p[k]));
                // Dividing by the length takes the face's area out of the weight. With n = (0, 0,
                // 4) and a right angle the corner adds about (0, 0, 1.5708).
                const double weight = angle / length;
                Vec& sum = sums[pointOf.empty() ? corner[k] : pointOf[corner[k]]];
                sum = {sum.x + n.x * weight, sum.y + n.y * weight, sum.z + n.z * weight};
            }
        }
        for (DWORD vertex = 0; vertex < vertices; ++vertex) {
            const Vec& sum = sums[pointOf.empty() ? vertex : pointOf[vertex]];
            const double length = std::sqrt(Dot(sum, sum));
            // A vertex without a usable face gets a zero normal.
            float normal[3] = {0, 0, 0};
            if (length > 0 && std::isfinite(length)) {
                normal[0] = float(sum.x / length);
                normal[1] = float(sum.y / length);
                normal[2] = float(sum.z / length);
            }
            std::memcpy(bytes + std::size_t(vertex) * format.size + format.normal, normal,
                        sizeof normal);
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}
