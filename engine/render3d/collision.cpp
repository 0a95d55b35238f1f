// Collision and picking of model meshes, and the hit table.

#include "render3d/collision.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "graphics/device.h"
#include "graphics/frustum.h"
#include "graphics/picking.h"
#include "graphics/view_projection.h"
#include "render3d/mesh.h"
#include "render3d/model.h"

namespace {

// Answers whether two meshes touch, and records where a segment crosses a model's triangles in one
// static table. PickMeshFromScreen turns a pixel into a world segment and hands it to PickMesh,
// which empties the table, runs PickOne on the chosen meshes and keeps a record only where
// something was hit. The getters then read the table by record number until the next pick or
// ClearHitTable wipes it. CheckMeshCollision and SetClipPlanesFromPoints stand apart and leave the
// table alone.
struct HitRecord {
    std::int32_t count;
    std::int32_t faces[kMaxHitsPerMesh];
    D3DXVECTOR3 local[kMaxHitsPerMesh];
    D3DXVECTOR3 world[kMaxHitsPerMesh];
    D3DXVECTOR3 localNormal[kMaxHitsPerMesh];
    D3DXVECTOR3 worldNormal[kMaxHitsPerMesh];
};
// Four bytes of count, 256 x 4 of face numbers and four arrays of 256 x 12 give 4 + 1024 + 12288 =
// 13316, so a changed limit or padding stops the build.
static_assert(sizeof(HitRecord) == 13316);

// The two arrays run parallel: meshes[k] is the mesh number whose hits are in records[k], and only
// the first meshCount entries count.
struct HitTable {
    std::int32_t meshCount;
    std::int32_t meshes[kMaxHitMeshes];
    HitRecord records[kMaxHitMeshes];
};

// With 256 records of 13316 bytes the table takes about 3.4 MB, too much for a usual stack, so one
// static instance serves every function here.
HitTable& Table() {
    static HitTable table;
    return table;
}

D3DXVECTOR3 Sub(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.x - b.x, a.y - b.y, a.z - b.z);
}
float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
D3DXVECTOR3 ToD3DX(const CVector3& v) {
    return D3DXVECTOR3(v.x, v.y, v.z);
}

// Takes the local centre through the mesh's current world matrix, so the result is only as fresh
// as that matrix.
D3DXVECTOR3 WorldCentre(CMesh* mesh) {
    const D3DXVECTOR3 c = ToD3DX(mesh->GetCenter());
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &c, mesh->WorldMatrix().GetD3DXMatrix());
    return out;
}

// The one-sided ray-triangle test (Moller-Trumbore): the distance along `dir`, or false.
bool RayTriangle(const D3DXVECTOR3& origin, const D3DXVECTOR3& dir, const D3DXVECTOR3& v0,
                 const D3DXVECTOR3& v1, const D3DXVECTOR3& v2, float* t) {
    const D3DXVECTOR3 e1 = Sub(v1, v0), e2 = Sub(v2, v0);
    const D3DXVECTOR3 p = Cross(dir, e2);
    const float det = Dot(e1, p);
    // The determinant is positive only when the ray meets the front, which makes the test
    // one-sided. It also shrinks with the triangle's area, so edge-on and tiny triangles are
    // dropped, and the negated comparison rejects NaN too.
    if (!(det >= 0.0001f)) return false;
    const D3DXVECTOR3 s = Sub(origin, v0);
    // u and v stay scaled by det and are compared with det itself, so the one division waits for a
    // real hit. With v0 (0,0,0), v1 (0,1,0), v2 (1,0,0), origin (0.25,0.25,-1) and direction
    // (0,0,1), det is 1, u and v are 0.25 and the distance is 1.
    const float u = Dot(s, p);
    if (u < 0.0f || u > det) return false;
    const D3DXVECTOR3 q = Cross(s, e1);
    const float v = Dot(dir, q);
    if (v < 0.0f || u + v > det) return false;
    *t = Dot(e2, q) / det;
    return true;
}

bool AllBelow(float a, float b, float c, float limit) {
    return a < limit && b < limit && c < limit;
}
bool AllAbove(float a, float b, float c, float limit) {
    return a > limit && b > limit && c > limit;
}

// The triangles of one mesh against the segment; the hits go into `record`.
void PickOne(CMesh* mesh, const CVector3& worldStart, const CVector3& worldEnd, int bothSides,
             int wantNormals, HitRecord* record) {
    const MasterVertex* vertices = mesh->GetMasterVertices();
    const std::uint16_t* indices = mesh->GetMasterIndices();
    if (vertices == nullptr || indices == nullptr) return;
    // The segment is moved into the mesh's local space once, instead of moving every vertex to
    // world space; a matrix without an inverse ends the test with no hits.
    D3DXMATRIX inverse;
    if (D3DXMatrixInverse(&inverse, nullptr, mesh->WorldMatrix().GetD3DXMatrix()) == nullptr) {
        return;
    }
    const D3DXVECTOR3 ws = ToD3DX(worldStart), we = ToD3DX(worldEnd);
    D3DXVECTOR3 start, end;
    D3DXVec3TransformCoord(&start, &ws, &inverse);
    D3DXVec3TransformCoord(&end, &we, &inverse);
    const D3DXVECTOR3 dir = Sub(end, start);
    const float length = std::sqrt(Dot(dir, dir));
    // Guards the division below: a zero, NaN or infinite length would give no usable direction.
    if (!(length > 0.0f) || !std::isfinite(length)) return;
    const D3DXVECTOR3 unit(dir.x / length, dir.y / length, dir.z / length);
    // The segment's local bounding box lets the loop skip triangles that lie wholly to one side of
    // it on some axis. The comparisons are strict, so a triangle just touching the box is still
    // tested.
    const D3DXVECTOR3 lo(std::min(start.x, end.x), std::min(start.y, end.y),
                         std::min(start.z, end.z));
    const D3DXVECTOR3 hi(std::max(start.x, end.x), std::max(start.y, end.y),
                         std::max(start.z, end.z));
    const std::int32_t vertexCount = mesh->GetVertexCount();
    const D3DXMATRIX* world = mesh->WorldMatrix().GetD3DXMatrix();
    // The bound drops an incomplete last triangle: with 7 indices the loop runs for i = 0 and 3
    // only.
    for (std::int32_t i = 0; i + 2 < mesh->GetIndexCount(); i += 3) {
        if (record->count >= kMaxHitsPerMesh) break;
        const std::uint16_t i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
        const D3DXVECTOR3& v0 = vertices[i0].position;
        const D3DXVECTOR3& v1 = vertices[i1].position;
        const D3DXVECTOR3& v2 = vertices[i2].position;
        if (AllBelow(v0.x, v1.x, v2.x, lo.x) || AllAbove(v0.x, v1.x, v2.x, hi.x) ||
            AllBelow(v0.y, v1.y, v2.y, lo.y) || AllAbove(v0.y, v1.y, v2.y, hi.y) ||
            AllBelow(v0.z, v1.z, v2.z, lo.z) || AllAbove(v0.z, v1.z, v2.z, hi.z)) {
            continue;
        }
        float t = 0.0f;
        bool hit = RayTriangle(start, unit, v0, v1, v2, &t);
        // Swapping v1 and v2 reverses the winding, so the same one-sided test now accepts the
        // back.
        if (!hit && bothSides != 0) hit = RayTriangle(start, unit, v0, v2, v1, &t);
        // The direction has unit length, so t is a distance in local units, and the range 0 to
        // length keeps hits on the segment rather than on the endless line.
        if (!hit || t < 0.0f || t > length) continue;
        // Hits are stored in index-list order, not by distance, so hit 0 need not be the nearest.
        // A caller wanting the nearest must compare the positions.
        const int k = record->count++;
        record->faces[k] = i / 3;
        const D3DXVECTOR3 local(start.x + unit.x * t, start.y + unit.y * t, start.z + unit.z * t);
        record->local[k] = local;
        D3DXVec3TransformCoord(&record->world[k], &local, world);
        if (wantNormals != 0) {
            // The normal follows the stored winding, also when the hit came from the back.
            D3DXVECTOR3 n = Cross(Sub(v1, v0), Sub(v2, v0));
            D3DXVec3Normalize(&n, &n);
            record->localNormal[k] = n;
            D3DXVec3TransformNormal(&record->worldNormal[k], &n, world);
        }
    }
}

bool ValidHit(int hitMesh, int hit) {
    const HitTable& t = Table();
    return hitMesh >= 0 && hitMesh < t.meshCount && hit >= 0 && hit < t.records[hitMesh].count;
}

} // namespace

void ClearHitTable() {
    std::memset(&Table(), 0, sizeof(HitTable));
}

// Tests exactly the two meshes named; unlike PickMesh it does not switch to a model's target.
int CheckMeshCollision(int kind, CModel* a, int meshA, CModel* b, int meshB) {
    if (a == nullptr || b == nullptr) return 0;
    CMesh* ma = a->GetMeshAt(meshA);
    CMesh* mb = b->GetMeshAt(meshB);
    if (ma == nullptr || mb == nullptr) return 0;
    const D3DXVECTOR3 ca = WorldCentre(ma), cb = WorldCentre(mb);
    switch (kind) {
    case kCollideSpheres: {
        // Comparing squares avoids a square root. Radii 1 and 2 with centres 3 apart give 9 < 9,
        // so spheres that just touch do not collide.
        const D3DXVECTOR3 d = Sub(ca, cb);
        const float r = ma->GetRadius() + mb->GetRadius();
        return Dot(d, d) < r * r ? 1 : 0;
    }
    case kCollideBoxes: {
        // The local box about its own centre, moved to the world centre.
        const auto lo = [](CMesh* m, const D3DXVECTOR3& c) {
            return D3DXVECTOR3(m->GetBoxMin().x - m->GetCenter().x + c.x,
                               m->GetBoxMin().y - m->GetCenter().y + c.y,
                               m->GetBoxMin().z - m->GetCenter().z + c.z);
        };
        const auto hi = [](CMesh* m, const D3DXVECTOR3& c) {
            return D3DXVECTOR3(m->GetBoxMax().x - m->GetCenter().x + c.x,
                               m->GetBoxMax().y - m->GetCenter().y + c.y,
                               m->GetBoxMax().z - m->GetCenter().z + c.z);
        };
        const D3DXVECTOR3 aMin = lo(ma, ca), aMax = hi(ma, ca);
        const D3DXVECTOR3 bMin = lo(mb, cb), bMax = hi(mb, cb);
        // Strict comparisons mean that a gap on one axis separates the boxes, while equal faces
        // still count as contact.
        if (bMin.x > aMax.x || bMin.y > aMax.y || bMin.z > aMax.z) return 0;
        if (bMax.x < aMin.x || bMax.y < aMin.y || bMax.z < aMin.z) return 0;
        return 1;
    }
    case kCollideOrientedBoxes: {
        const int r =
            CheckFrustum(ma->BoxCorners(), ma->BoxPlanes(), mb->BoxCorners(), mb->BoxPlanes());
        return r == kFrustumInside || r == kFrustumCrossing ? 1 : 0;
    }
    default:
        return 0;
    }
}

int PickMesh(CModel* model, int mesh, const CVector3* start, const CVector3* end, int bothSides,
             int wantNormals) {
    // Clearing comes before the argument checks, so a failed call leaves an empty table rather
    // than the previous pick's hits.
    ClearHitTable();
    if (model == nullptr || start == nullptr || end == nullptr) return 0;
    if (model->GetTarget() != nullptr) model = model->GetTarget();
    HitTable& table = Table();
    // Fills the next free slot and advances meshCount only after a hit, so a mesh that is missed
    // leaves its slot for the next one. If meshes 1 and 4 of five are hit, meshes holds {1, 4} and
    // their hits are in records 0 and 1.
    const auto test = [&](int index, CMesh* m) {
        if (table.meshCount >= kMaxHitMeshes) return;
        HitRecord* record = &table.records[table.meshCount];
        PickOne(m, *start, *end, bothSides, wantNormals, record);
        if (record->count > 0) table.meshes[table.meshCount++] = index;
    };
    if (CMesh* one = model->GetMeshAt(mesh)) {
        test(mesh, one);
    } else {
        int index = 0;
        for (CListBase* m = model->GetMeshList()->GetTop(); m != nullptr; m = m->GetNext()) {
            test(index++, static_cast<CMesh*>(m));
        }
    }
    return table.meshCount > 0 ? 1 : 0;
}

int PickMeshFromScreen(CModel* model, int mesh, const CVector3* screenPoint, int bothSides,
                       int wantNormals) {
    // PickMesh is not reached on this path, so the table has to be emptied here.
    if (screenPoint == nullptr) {
        ClearHitTable();
        return 0;
    }
    const D3DXVECTOR3 nearScreen = ToD3DX(*screenPoint);
    // The caller's z is the starting depth, so surfaces in front of it are not found; with z = 1
    // both ends coincide and nothing is hit.
    const D3DXVECTOR3 farScreen(screenPoint->x, screenPoint->y, 1.0f);
    D3DXVECTOR3 nearWorld, farWorld;
    GetPickRay(&nearWorld, &nearScreen);
    GetPickRay(&farWorld, &farScreen);
    const CVector3 start(nearWorld.x, nearWorld.y, nearWorld.z);
    const CVector3 end(farWorld.x, farWorld.y, farWorld.z);
    return PickMesh(model, mesh, &start, &end, bothSides, wantNormals);
}

// The buffer needs room for meshCount numbers; a call with null returns that count first.
int GetHitMeshList(int* out) {
    const HitTable& t = Table();
    if (out != nullptr) std::copy(t.meshes, t.meshes + t.meshCount, out);
    return t.meshCount;
}

// hitMesh is a position in the list from GetHitMeshList, not a mesh number: after hits in meshes 1
// and 4, mesh 4 is asked for as 1.
int GetHitList(int hitMesh, int* out) {
    const HitTable& t = Table();
    if (hitMesh < 0 || hitMesh >= t.meshCount) return 0;
    const HitRecord& r = t.records[hitMesh];
    if (out != nullptr) std::copy(r.faces, r.faces + r.count, out);
    return r.count;
}

int GetHitPosition(int hitMesh, int hit, CVector3* local, CVector3* world) {
    if (!ValidHit(hitMesh, hit)) return 0;
    const HitRecord& r = Table().records[hitMesh];
    if (local != nullptr) *local = r.local[hit];
    if (world != nullptr) *world = r.world[hit];
    return 1;
}

// After a pick without wantNormals this still returns 1, and the vectors are the zeros left by
// ClearHitTable.
int GetHitNormal(int hitMesh, int hit, CVector3* local, CVector3* world) {
    if (!ValidHit(hitMesh, hit)) return 0;
    const HitRecord& r = Table().records[hitMesh];
    if (local != nullptr) *local = r.localNormal[hit];
    if (world != nullptr) *world = r.worldNormal[hit];
    return 1;
}

void SetClipPlanesFromPoints(const CVector3* p0, const CVector3* p1, const CVector3* p2,
                             const CVector3* p3) {
    IDirect3DDevice8* device = GetDevice();
    if (device == nullptr || p0 == nullptr || p1 == nullptr || p2 == nullptr || p3 == nullptr) {
        return;
    }
    CMatrix viewProjection;
    GetViewProjectionMatrix(&viewProjection);
    D3DXVECTOR3 p[4];
    const CVector3* in[4] = {p0, p1, p2, p3};
    for (int i = 0; i < 4; ++i) {
        const D3DXVECTOR3 v = ToD3DX(*in[i]);
        // D3DXVec3TransformCoord divides by w, so the points are in projected coordinates.
        D3DXVec3TransformCoord(&p[i], &v, viewProjection.GetD3DXMatrix());
    }
    const D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f);
    // The pairs walk round the outline 0-1-3-2, so the points are expected as two rows, 0 1 and 2
    // 3. The order inside a pair decides which way its plane faces, and swapping it would keep the
    // opposite side.
    constexpr int kPairs[4][2] = {{1, 0}, {3, 1}, {2, 3}, {0, 2}};
    for (DWORD i = 0; i < 4; ++i) {
        D3DXPLANE plane;
        D3DXPlaneFromPoints(&plane, &p[kPairs[i][0]], &p[kPairs[i][1]], &origin);
        // This only stores the plane; Direct3D clips with it once its bit is set in
        // D3DRS_CLIPPLANEENABLE, which is not done here.
        device->SetClipPlane(i, &plane.a);
    }
}
