// CMesh: fields, bounds, normals, the morph target, parameters and baked lighting.

#include "render3d/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/frustum.h"
#include "render3d/batch_vertex.h"
#include "render3d/frame.h"
#include "render3d/light.h"
#include "render3d/material.h"
#include "render3d/model.h"

namespace {

constexpr float kPi = 3.1415927f;
// SetMorphTarget returns this one text for each of its refusals: a null mesh, missing master
// vertices on either side, or different vertex counts.
constexpr const char* kVertexCountMismatch = "頂点数が一致しません";

// The getters return references, so an index out of range needs a lasting object to refer to;
// these two hold zeros and a null texture.
const MeshUserConstant kNoUserConstant{};
const MeshUserTexture kNoUserTexture{};

D3DXVECTOR3 Sub(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.x - b.x, a.y - b.y, a.z - b.z);
}
float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The interior angle between two edge vectors (pi - the angle of their dot product, as the
// edges are taken head to tail); 0 for a zero edge, the cosine held to [-1, 1].
float CornerAngle(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const float lengths = std::sqrt(Dot(a, a)) * std::sqrt(Dot(b, b));
    // Written as a negated test so that a NaN length also ends here, before the division.
    if (!(lengths > 0.0f)) return 0.0f;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
    const float c = std::clamp(Dot(a, b) / lengths, -1.0f, 1.0f);
    // In an equilateral triangle, edges taken head to tail turn by 120 degrees: the cosine is
    // -0.5, acos gives 2pi/3, and the interior angle is pi/3.
    return kPi - std::acos(c);
}

// Truncates to 0-255, so 0.5 becomes 127 and 1.2 is capped at 255. Only the top is limited: the
// value must not be negative, as a negative float has no defined conversion to unsigned.
std::uint32_t Channel(float value) {
    return static_cast<std::uint32_t>(std::min(value, 1.0f) * 255.0f);
}

} // namespace

CMesh::CMesh() {
    worldMatrix_.Identity();
}

// The master copies go back through FreeBatchMemory because AllocateMaster takes them from
// AllocateBatchMemory. The frame and the user textures are plain pointers that the mesh does not
// own, so they are left alone.
CMesh::~CMesh() {
    ReleaseShader();
    ReleaseDeviceBuffers();
    FreeBatchMemory(masterVertices_);
    FreeBatchMemory(masterIndices_);
    masterVertices_ = nullptr;
    masterIndices_ = nullptr;
    materials_.ReleaseAll();
}

void CMesh::SetName(const char* name) {
    // Clearing the whole array first guarantees the final zero, since strncpy adds none when the
    // name fills its limit. The name must therefore not point into meshName_ itself.
    std::memset(meshName_, 0, sizeof(meshName_));
    if (name != nullptr) std::strncpy(meshName_, name, sizeof(meshName_) - 1);
}

CMaterial* CMesh::GetMaterialAt(int index) {
    return static_cast<CMaterial*>(materials_.GetAt(index));
}

void CMesh::SetVertexType(std::int32_t type) {
    vertexType_ = type;
    stride_ = GetMeshVertexStride(type);
}

// Changes the numbers only, not the master copies. Loops over the vertices run to vertexCount_, so
// existing copies must hold at least that many entries.
void CMesh::SetCounts(std::int32_t vertexCount, std::int32_t indexCount) {
    vertexCount_ = std::max(vertexCount, 0);
    indexCount_ = std::max(indexCount, 0);
}

float CMesh::GetParam(int index) const {
    return index >= 0 && index < kMeshParams ? params_[index] : 0.0f;
}

const MeshUserConstant& CMesh::GetUserConstant(int reg) const {
    return reg >= 0 && reg < kMeshUserConstants ? userConstants_[std::size_t(reg)]
                                                : kNoUserConstant;
}

const MeshUserTexture& CMesh::GetUserTexture(int stage) const {
    return stage >= 0 && stage < kMeshUserTextures ? userTextures_[std::size_t(stage)]
                                                   : kNoUserTexture;
}

// The old copies are freed before anything is checked, so they are gone even when 0 is returned.
// The counts on the mesh are not updated here; the caller keeps them in step with SetCounts.
int CMesh::AllocateMaster(std::int32_t vertexCount, std::int32_t indexCount) {
    FreeBatchMemory(masterVertices_);
    FreeBatchMemory(masterIndices_);
    masterVertices_ = nullptr;
    masterIndices_ = nullptr;
    if (vertexCount < 0 || indexCount < 0) return 0;
    masterVertices_ = static_cast<MasterVertex*>(
        AllocateBatchMemory(std::size_t(vertexCount) * sizeof(MasterVertex)));
    masterIndices_ = static_cast<std::uint16_t*>(
        AllocateBatchMemory(std::size_t(indexCount) * sizeof(std::uint16_t)));
    // A count of zero succeeds whatever the allocator returned for it. If just one allocation
    // fails, the other stays with the mesh until the next call or the destructor frees it.
    return (vertexCount == 0 || masterVertices_ != nullptr) &&
                   (indexCount == 0 || masterIndices_ != nullptr)
               ? 1
               : 0;
}

// Neither ComputeBounds nor SetWorldMatrix calls this, so corners and planes stay stale after a
// change of box or world matrix until it is run.
void CMesh::UpdateBoxPlanes() {
    const D3DXVECTOR3 min(boxMin_.x, boxMin_.y, boxMin_.z);
    const D3DXVECTOR3 max(boxMax_.x, boxMax_.y, boxMax_.z);
    ComputeFrustumPlanes(&min, &max, boxCorners_, boxPlanes_, &worldMatrix_);
}

void CMesh::StripForPicking() {
    materials_.ReleaseAll();
    ReleaseDeviceBuffers();
    visible_ = 0;
    // RestoreBuffers tests this flag; without it a device reset would build the device buffers
    // again.
    stripped_ = 1;
}

// Counts the device side only, not the master copies: 100 plain vertices and 300 indices give 3600
// + 600 bytes plus the object.
int CMesh::GetMemorySize() {
    return stride_ * vertexCount_ + indexCount_ * 2 + int(sizeof(CMesh));
}

void CMesh::FindBones(CObjectList*) {}

void CMesh::ComputeBounds() {
    if (masterVertices_ == nullptr || vertexCount_ <= 0) {
        boxMin_ = boxMax_ = center_ = CVector3(0.0f, 0.0f, 0.0f);
        radius_ = 0.0f;
        return;
    }
    // Starting from a real vertex rather than from zero keeps the origin out of the box of a mesh
    // that lies away from it.
    D3DXVECTOR3 min = masterVertices_[0].position;
    D3DXVECTOR3 max = min;
    for (std::int32_t i = 0; i < vertexCount_; ++i) {
        // Taking both positions makes the box hold every blend between them for weights from 0 to
        // 1, so the box need not follow the morph weight.
        for (const D3DXVECTOR3& p : {masterVertices_[i].position, masterVertices_[i].position2}) {
            min.x = std::min(min.x, p.x);
            min.y = std::min(min.y, p.y);
            min.z = std::min(min.z, p.z);
            max.x = std::max(max.x, p.x);
            max.y = std::max(max.y, p.y);
            max.z = std::max(max.z, p.z);
        }
    }
    boxMin_ = min;
    boxMax_ = max;
    center_ = CVector3((min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2);
    // The radius is the mean of the three half extents, not the distance to a corner: a box of 2 x
    // 4 x 6 gives (1 + 2 + 3) / 3 = 2, while its corners lie about 3.74 from the centre.
    radius_ = ((max.x - min.x) / 2 + (max.y - min.y) / 2 + (max.z - min.z) / 2) * 0.33333334f;
}

namespace {

// One body serves 16-bit and 32-bit indices. It clears the normals, adds each triangle's unit
// normal to its three corners by weight, then normalises the sums. Only positions are read and
// only the first normal is written.
template <class Index>
void AngleWeightedNormals(MasterVertex* vertices, std::int32_t vertexCount, const Index* indices,
                          std::int64_t indexCount) {
    if (vertices == nullptr) return;
    for (std::int32_t i = 0; i < vertexCount; ++i)
        vertices[i].normal = {0, 0, 0};
    // The bound drops an incomplete last triangle: with 7 indices the triangles at 0 and 3 are
    // used and index 6 is ignored.
    for (std::int64_t t = 0; indices != nullptr && t + 2 < indexCount; t += 3) {
        const std::uint32_t corners[3] = {indices[t], indices[t + 1], indices[t + 2]};
        if (corners[0] >= std::uint32_t(vertexCount) || corners[1] >= std::uint32_t(vertexCount) ||
            corners[2] >= std::uint32_t(vertexCount)) {
            continue;
        }
        const D3DXVECTOR3& p0 = vertices[corners[0]].position;
        const D3DXVECTOR3& p1 = vertices[corners[1]].position;
        const D3DXVECTOR3& p2 = vertices[corners[2]].position;
        // This cross product points opposite to (p1 - p0) x (p2 - p0), and the subtraction below
        // turns it round. For p0 at the origin, p1 on +x and p2 on +y, n is (0, 0, -1) and the
        // vertices gain +z. Changing one sign without the other flips all normals.
        D3DXVECTOR3 n = Cross(Sub(p2, p0), Sub(p1, p0));
        D3DXVec3Normalize(&n, &n);
        // The edges run in a loop, p0 - p1, p1 - p2, p2 - p0; each pair meets at one corner,
        // listed in the order of corners[].
        const float angles[3] = {CornerAngle(Sub(p2, p0), Sub(p0, p1)),
                                 CornerAngle(Sub(p0, p1), Sub(p1, p2)),
                                 CornerAngle(Sub(p1, p2), Sub(p2, p0))};
        for (int k = 0; k < 3; ++k) {
            D3DXVECTOR3& normal = vertices[corners[k]].normal;
            // The angle weight makes the result independent of how a flat face is split: two 45
            // degree corners add 0.25 + 0.25, the same as one 90 degree corner at 0.5.
            const float w = angles[k] / kPi;
            normal.x -= n.x * w;
            normal.y -= n.y * w;
            normal.z -= n.z * w;
        }
    }
    for (std::int32_t i = 0; i < vertexCount; ++i) {
        D3DXVec3Normalize(&vertices[i].normal, &vertices[i].normal);
    }
}

} // namespace

void ComputeVertexNormals(MasterVertex* vertices, std::int32_t vertexCount,
                          const std::uint16_t* indices, std::int64_t indexCount) {
    AngleWeightedNormals(vertices, vertexCount, indices, indexCount);
}

void ComputeVertexNormals(MasterVertex* vertices, std::int32_t vertexCount,
                          const std::uint32_t* indices, std::int64_t indexCount) {
    AngleWeightedNormals(vertices, vertexCount, indices, indexCount);
}

// Changes the master copy only and leaves normal2 alone; CreateBuffers has to follow before the
// device vertices show the new normals.
void CMesh::ComputeNormals() {
    ComputeVertexNormals(masterVertices_, vertexCount_, masterIndices_, indexCount_);
}

const char* CMesh::SetMorphTarget(CMesh* other, ProgressCallback progress) {
    if (other == nullptr || other->vertexCount_ != vertexCount_ ||
        other->masterVertices_ == nullptr || masterVertices_ == nullptr) {
        return kVertexCountMismatch;
    }
    for (std::int32_t i = 0; i < vertexCount_; ++i) {
        // Vertices are paired by index, so both meshes must list them in the same order. The data
        // is copied, and the other mesh is not needed afterwards.
        masterVertices_[i].position2 = other->masterVertices_[i].position;
        masterVertices_[i].normal2 = other->masterVertices_[i].normal;
    }
    // Layout and shader kind have to change together, since the shader reads the vertices that
    // WriteVertex lays out. A mesh that already morphs keeps both and just takes the new target.
    if (vertexType_ == kMeshTypePlain) {
        SetVertexType(kMeshTypeMorph);
        shaderDesc_.transformKind = 2;
    } else if (vertexType_ == kMeshTypeSkinned) {
        SetVertexType(kMeshTypeSkinnedMorph);
        shaderDesc_.transformKind = 8;
    }
    // A plain vertex grows from 36 to 60 bytes, so the old buffer cannot be refilled; this also
    // widens the bounds to the new positions.
    CreateBuffers(progress);
    return nullptr;
}

// Parameter 1 is index 0 of params_, so GetParam(0) reads it back. Like the four setters below, it
// only stores the value and returns the mesh so that calls can be chained.
CMesh* CMesh::SetMorphWeight(float value) {
    params_[0] = value;
    return this;
}

CMesh* CMesh::SetShaderParamX(float value) {
    params_[1] = value;
    return this;
}

CMesh* CMesh::SetEdgeWidth(float value) {
    params_[2] = value;
    return this;
}

CMesh* CMesh::SetMinLight(float value) {
    params_[3] = value;
    return this;
}

CMesh* CMesh::SetLightMorphWeight(float value) {
    params_[4] = value;
    return this;
}

CMaterial* CMesh::SetMaterialState(int state, int value, int material) {
    if (state < 0 || state >= kMeshRenderStates) return nullptr;
    CMaterial* last = nullptr;
    // An index that finds a material changes that one alone; otherwise the loop below changes the
    // whole list, and an empty list yields null.
    if (CMaterial* one = GetMaterialAt(material)) {
        one->RenderStates()[std::size_t(state)] = value;
        return one;
    }
    for (CListBase* m = materials_.GetTop(); m != nullptr; m = m->GetNext()) {
        last = static_cast<CMaterial*>(m);
        last->RenderStates()[std::size_t(state)] = value;
    }
    return last;
}

void CMesh::SetUserConstant(int reg, int value, const float* data) {
    if (reg < 0 || reg >= kMeshUserConstants) return;
    MeshUserConstant& c = userConstants_[std::size_t(reg)];
    c.value = value;
    // The four floats are copied, so the caller's array may go away after the call.
    for (int i = 0; i < 4; ++i)
        c.data[i] = data != nullptr ? data[i] : 0.0f;
}

void CMesh::SetUserTexture(int stage, CTexture* texture, const float* data) {
    if (stage < 0 || stage >= kMeshUserTextures) return;
    MeshUserTexture& t = userTextures_[std::size_t(stage)];
    // The texture is held as a bare pointer, so it must outlive its use through this mesh.
    t.texture = texture;
    for (int i = 0; i < 4; ++i)
        t.data[i] = data != nullptr ? data[i] : 0.0f;
}

// Uses the first normals of the master copy, so these must be ready beforehand. The old vertex
// colours are overwritten, and a vertex that no light reaches becomes opaque black.
int CMesh::BakeLighting(const CMatrix& matrix, ProgressCallback progress) {
    CMatrix w;
    if (frame_ != nullptr) {
        w.SetMultiply(*frame_->GetMatrix(), matrix);
    } else {
        w = matrix;
    }
    // The lights into model space: the inverse of the world's rotation part.
    w.Set(4, 1, 0.0f);
    // With the translation row cleared, the inverse cannot shift the light directions, which have
    // no position.
    w.Set(4, 2, 0.0f);
    w.Set(4, 3, 0.0f);
    w.Set(4, 4, 1.0f);
    CMatrix l;
    l.Identity();
    l.SetInverse(w);
    CVector3 directions[kLightCount];
    float colours[kLightCount][3];
    for (int i = 0; i < kLightCount; ++i) {
        CVector3 d(0.0f, 0.0f, 0.0f);
        GetLightDirection(i, &d);
        directions[i].SetTransform(d, l);
        GetLightDiffuse(i, &colours[i][0], &colours[i][1], &colours[i][2]);
    }
    if (masterVertices_ != nullptr) {
        for (std::int32_t v = 0; v < vertexCount_; ++v) {
            MasterVertex& vertex = masterVertices_[v];
            const CVector3 n(vertex.normal.x, vertex.normal.y, vertex.normal.z);
            float rgb[3] = {0.0f, 0.0f, 0.0f};
            for (int i = 0; i < kLightCount; ++i) {
                // The direction points the way the light travels, hence the minus: normal (0, 1,
                // 0) under light (0, -1, 0) gives 1, and light from behind gives 0 instead of
                // darkening the sum.
                const float s = std::max(0.0f, -n.Dot(directions[i]));
                for (int c = 0; c < 3; ++c)
                    rgb[c] += s * colours[i][c];
            }
            // Sums may pass 1 when several lights add up, and Channel caps them: (0.5, 1.2, 0) is
            // stored as 0xFF7FFF00.
            vertex.diffuse =
                0xFF000000u | Channel(rgb[0]) << 16 | Channel(rgb[1]) << 8 | Channel(rgb[2]);
            if (progress != nullptr && ((v + 1) & 0x400) == 0) progress(0);
        }
    }
    return CreateBuffers(progress);
}

void CMesh::SetWorldMatrix(CMatrix* out, const CMatrix& frameMatrix, const CMatrix& modelMatrix) {
    // The product is complete before it is copied, so `out` may be the same object as either
    // argument.
    worldMatrix_.SetMultiply(frameMatrix, modelMatrix);
    if (out != nullptr) *out = worldMatrix_;
}
