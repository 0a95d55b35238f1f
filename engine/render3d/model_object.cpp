// CModel: construction, placement, frames and update, drawing, proxies and look-ups.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frame/log.h"
#include "frame/math_table.h"
#include "graphics/device.h"
#include "graphics/frustum.h"
#include "graphics/picking.h"
#include "graphics/view_projection.h"
#include "render3d/anime_frame.h"
#include "render3d/batch_vertex.h"
#include "render3d/camera.h"
#include "render3d/collision.h"
#include "render3d/frame.h"
#include "render3d/material.h"
#include "render3d/mesh.h"
#include "render3d/model.h"
#include "render3d/tree_frame.h"

namespace {

// Takes a model from its stored placement to the screen: position, axes and scale become a world
// matrix, frames are posed from their animations, and mesh matrices and boxes follow from both.
// The placement setters change stored vectors only, so Update has to run before drawing or picking
// sees them. Drawing goes through the quadtree when there is one and otherwise through the mesh
// list. Per-mesh settings share one helper that picks a single mesh or the whole list. A proxy
// attached as target is given the same world matrix during an update.
CVector3 Negated(const CVector3& v) {
    return CVector3(-v.x, -v.y, -v.z);
}

CVector3 CrossOf(const CVector3& a, const CVector3& b) {
    CVector3 r;
    r.SetCross(a, b);
    return r;
}

CVector3 Normalised(const CVector3& v) {
    CVector3 r;
    r.SetNormalize(v);
    return r;
}

// The local matrix of a frame at `time`: its base matrix without an animation; the matrix
// key with matrix keys; else scale x rotation x position, the base translation standing in
// for missing position keys.
void LocalMatrixAt(CFrame* frame, float time, CMatrix* out) {
    // The key matrices below are multiplied onto what is already in out, so it has to start as
    // identity.
    out->Identity();
    CAnimeFrame* animation = frame->GetAnimation();
    if (animation == nullptr) {
        *out = frame->BaseMatrix();
        return;
    }
    // A matrix key stands for the whole local transform, so scale, rotation and position keys are
    // not consulted when there is one.
    if (animation->GetMatrixKeyCount() > 0) {
        out->Multiply(*animation->GetMatrixKey(time));
        return;
    }
    if (animation->GetScaleKeyCount() > 0) out->Multiply(*animation->GetScale(time));
    if (animation->GetRotationKeyCount() > 0) out->Multiply(*animation->GetRotation(time));
    if (animation->GetPositionKeyCount() > 0) {
        out->Multiply(*animation->GetTranslation(time));
    } else {
        // Rows and columns count from 1, and row 4 is the translation. Only the translation of the
        // base matrix is used here: a base rotation or scale has no effect once the frame has an
        // animation.
        for (int c = 1; c <= 3; ++c)
            out->Set(4, c, out->Get(4, c) + frame->BaseMatrix().Get(4, c));
    }
}

} // namespace

CModel::CModel() {
    // The other members get their starting values from the initialisers in the class; the matrix
    // is set here.
    worldMatrix_.Identity();
}

CModel::~CModel() {
    // Tree nodes point at meshes and meshes point at frames, so the lists go in that order, users
    // before what they use.
    treeList_.ReleaseAll();
    meshList_.ReleaseAll();
    animationList_.ReleaseAll();
    frameList_.ReleaseAll();
    if (target_ != nullptr) target_->Release();
    target_ = nullptr;
    FreeBatchMemory(cellGrid_);
    cellGrid_ = nullptr;
    Log("● ReleaseModel / ID [0x%08X]\n", LogAddress(this));
}

CFrame* CModel::GetFrameAt(int index) {
    // The cast relies on frameList_ holding nothing but CFrame objects; the mesh look-up below
    // relies on the same rule for its list.
    return static_cast<CFrame*>(frameList_.GetAt(index));
}

CMesh* CModel::GetMeshAt(int index) {
    return static_cast<CMesh*>(meshList_.GetAt(index));
}

template <class F> void CModel::ForMeshes(int mesh, F f) {
    // A wrong index is not reported: index 7 on a model with 5 meshes changes all 5. Callers that
    // mean one mesh must check the index themselves.
    if (CMesh* one = GetMeshAt(mesh)) {
        f(one);
        return;
    }
    // The next pointer is read after f returns, so f may change a mesh but not remove it from the
    // list.
    for (CListBase* m = meshList_.GetTop(); m != nullptr; m = m->GetNext()) {
        f(static_cast<CMesh*>(m));
    }
}

// ---------------------------------------------------------------------------------------
// Frames and update

void CModel::UpdateFrames(float time) {
    // All local matrices are finished before any are combined, because a parent may stand later in
    // the list than its child.
    for (CListBase* f = frameList_.GetTop(); f != nullptr; f = f->GetNext()) {
        auto* frame = static_cast<CFrame*>(f);
        LocalMatrixAt(frame, time, &frame->LocalMatrix());
    }
    // A parent chain is never longer than the list; the bound keeps a broken one finite.
    const std::int32_t limit = frameList_.GetCount();
    for (CListBase* f = frameList_.GetTop(); f != nullptr; f = f->GetNext()) {
        auto* frame = static_cast<CFrame*>(f);
        CMatrix& combined = frame->CombinedMatrix();
        combined.Identity();
        std::int32_t steps = 0;
        for (CFrame* up = frame; up != nullptr && steps <= limit; up = up->GetParent(), ++steps) {
            // Own matrix first, then the parent's and so on: for a hand under an arm under a body
            // the result is hand x arm x body. It is built from local matrices, not from the
            // parent's combined one, so list order does not matter.
            combined.Multiply(up->LocalMatrix());
        }
    }
}

void CModel::GetFrameMatrixAt(CMatrix* out, int frame, float time) {
    if (out == nullptr) return;
    if (CFrame* f = GetFrameAt(frame)) {
        LocalMatrixAt(f, time, out);
    } else {
        // The output is filled even for a bad index, so the caller never reads an old matrix.
        out->Identity();
    }
}

void CModel::UpdateMeshBoxes(CModel* model) {
    CMatrix identity;
    identity.Identity();
    for (CListBase* m = model->meshList_.GetTop(); m != nullptr; m = m->GetNext()) {
        auto* mesh = static_cast<CMesh*>(m);
        const CMatrix& frame =
            mesh->GetFrame() != nullptr ? *mesh->GetFrame()->GetMatrix() : identity;
        // The mesh matrix has to be current before the box planes are rebuilt. A mesh without a
        // frame uses identity and so follows the model's world matrix alone.
        mesh->SetWorldMatrix(nullptr, frame, model->worldMatrix_);
        mesh->UpdateBoxPlanes();
    }
    for (CListBase* t = model->treeList_.GetTop(); t != nullptr; t = t->GetNext()) {
        auto* node = static_cast<CTreeFrame*>(t);
        const D3DXVECTOR3 lo(node->boundsMin.x, node->boundsMin.y, node->boundsMin.z);
        const D3DXVECTOR3 hi(node->boundsMax.x, node->boundsMax.y, node->boundsMax.z);
        // Node bounds are in model space, so the model's world matrix is applied to them without
        // any frame matrix.
        ComputeFrustumPlanes(&lo, &hi, node->corners, node->planes, &model->worldMatrix_);
    }
}

void CModel::Update(float time) {
    if (billboard_ != 0) {
        // The quad faces its local -z: forward points away from the eye, so the camera sees
        // the front.
        CVector3 eye(0.0f, 0.0f, 0.0f);
        GetCameraPosition(&eye);
        // This is position + (position - eye), a point behind the model as seen from the eye. With
        // the model at (0, 0, 10) and the eye at the origin it is (0, 0, 20), so forward becomes
        // (0, 0, 1).
        const CVector3 away(2.0f * position_.x - eye.x, 2.0f * position_.y - eye.y,
                            2.0f * position_.z - eye.z);
        const CVector3 up = up_;
        const CVector3 position = position_;
        LookAt(&position, &away, &up);
    }
    CMatrix placement;
    placement.Identity();
    // The row order right, up, forward, position is the same one SetFromMatrix reads back.
    const CVector3* rows[4] = {&right_, &up_, &forward_, &position_};
    for (int r = 0; r < 4; ++r) {
        placement.Set(r + 1, 1, rows[r]->x);
        placement.Set(r + 1, 2, rows[r]->y);
        placement.Set(r + 1, 3, rows[r]->z);
    }
    // Scale comes first, so it acts along the model's own axes and leaves the position alone: with
    // scale 2, default axes and position (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
    worldMatrix_.Scaling(scale_.x, scale_.y, scale_.z);
    worldMatrix_.Multiply(placement);
    // Mesh boxes use the frame matrices, so the frames are posed before the boxes are updated.
    UpdateFrames(time);
    UpdateMeshBoxes(this);
    if (target_ != nullptr) {
        // The proxy is picked with its own meshes' matrices: bring them along.
        target_->worldMatrix_ = worldMatrix_;
        // The target poses its own frames at the same time value. Its stored position, axes and
        // scale stay as they were, and its billboard flag and own target are not looked at.
        target_->UpdateFrames(time);
        UpdateMeshBoxes(target_);
    }
}

void CModel::SetWorldMatrix(const CMatrix& m) {
    // The stored position, axes and scale are not changed, so GetPosition still gives the old
    // value and the next Update replaces this matrix with one built from them.
    worldMatrix_ = m;
    UpdateFrames(0.0f);
    UpdateMeshBoxes(this);
    if (target_ != nullptr) {
        target_->worldMatrix_ = worldMatrix_;
        target_->UpdateFrames(0.0f);
        UpdateMeshBoxes(target_);
    }
}

// ---------------------------------------------------------------------------------------
// Placement

void CModel::GetPosition(CVector3* out) {
    if (out != nullptr) *out = position_;
}

void CModel::GetViewPosition(CVector3* out) {
    if (out == nullptr) return;
    CMatrix view;
    GetViewMatrix(&view);
    out->SetTransform(position_, view);
}

int CModel::GetScreenPosition(CVector3* out, float* w) {
    CMatrix vp;
    GetViewProjectionMatrix(&vp);
    float c[4];
    for (int col = 1; col <= 4; ++col) {
        // The position is taken as a row vector with w = 1, which is why row 4 is added unscaled.
        c[col - 1] = position_.x * vp.Get(1, col) + position_.y * vp.Get(2, col) +
                     position_.z * vp.Get(3, col) + vp.Get(4, col);
    }
    // In front of the eye and inside the depth range.
    if (!(c[3] > 0.0f)) return 0;
    const float depth = c[2] / c[3];
    // Written as a negated test so that NaN is turned away too. On a 0 result neither out nor w
    // has been written.
    if (!(depth >= 0.0f && depth <= 1.0f)) return 0;
    RECT viewport{};
    GetViewportRect(&viewport);
    const float width = float(viewport.right - viewport.left);
    const float height = float(viewport.bottom - viewport.top);
    // Clip x and y run from -1 to 1 with y up, while pixels run down. In a 640 x 480 viewport at
    // (0, 0), the centre (0, 0) gives (320, 240) and (0.5, 0.5) gives (480, 120).
    if (out != nullptr) {
        *out = CVector3((c[0] / c[3] + 1.0f) * width / 2 + float(viewport.left),
                        (1.0f - c[1] / c[3]) * height / 2 + float(viewport.top), depth);
    }
    if (w != nullptr) *w = c[3];
    return 1;
}

CModel* CModel::Reset() {
    // Only the stored placement is reset; the billboard flag, the lists and the world matrix stay
    // until something else changes them.
    forward_ = CVector3(0.0f, 0.0f, 1.0f);
    up_ = CVector3(0.0f, 1.0f, 0.0f);
    right_ = CVector3(1.0f, 0.0f, 0.0f);
    position_ = CVector3(0.0f, 0.0f, 0.0f);
    scale_ = CVector3(1.0f, 1.0f, 1.0f);
    return this;
}

void CModel::Yaw(int angle) {
    RotateY(angle);
}

void CModel::Pitch(int angle) {
    RotateX(angle);
}

void CModel::Roll(int angle) {
    RotateZ(angle);
}

namespace {

// Rows right, up, forward replaced by those of q x (right, up, forward).
void Turn(const CMatrix& q, CVector3* right, CVector3* up, CVector3* forward) {
    // The old axes are copied first because the loop overwrites them one by one while later rows
    // still need all three.
    const CVector3 rows[3] = {*right, *up, *forward};
    CVector3* out[3] = {right, up, forward};
    for (int r = 0; r < 3; ++r) {
        const float a = q.Get(r + 1, 1), b = q.Get(r + 1, 2), c = q.Get(r + 1, 3);
        *out[r] = CVector3(a * rows[0].x + b * rows[1].x + c * rows[2].x,
                           a * rows[0].y + b * rows[1].y + c * rows[2].y,
                           a * rows[0].z + b * rows[1].z + c * rows[2].z);
    }
}

} // namespace

void CModel::RotateX(int angle) {
    CMatrix q;
    // The rotation is applied in front of the axes, so it turns about the model's current right
    // axis and not the world's x axis. RotateY and RotateZ work the same way for up and forward.
    Turn(q.RotationX(angle), &right_, &up_, &forward_);
}

void CModel::RotateY(int angle) {
    CMatrix q;
    Turn(q.RotationY(angle), &right_, &up_, &forward_);
}

void CModel::RotateZ(int angle) {
    CMatrix q;
    Turn(q.RotationZ(angle), &right_, &up_, &forward_);
}

void CModel::SetPosition(float x, float y, float z) {
    // The world matrix does not follow until the next Update; the same goes for the other
    // placement setters.
    position_ = CVector3(x, y, z);
}

void CModel::SetScale(float x, float y, float z) {
    scale_ = CVector3(x, y, z);
}

void CModel::LookAt(const CVector3* eye, const CVector3* target, const CVector3* up) {
    if (eye == nullptr || target == nullptr) return;
    CVector3 f = Normalised(CVector3(target->x - eye->x, target->y - eye->y, target->z - eye->z));
    position_ = *eye;
    // When eye and target coincide there is no direction to face, so the model moves but keeps its
    // axes.
    if (f.LengthSq() == 0.0f) return;
    CVector3 u = up != nullptr ? *up : CVector3(0.0f, 1.0f, 0.0f);
    // An exactly vertical view cannot use a vertical up vector. Looking straight up, (0, 1, 0),
    // the up vector becomes (0, 0, -1); looking straight down it becomes (0, 0, 1).
    if (f.x == 0.0f && f.z == 0.0f && (f.y == 1.0f || f.y == -1.0f)) u = CVector3(0, 0, -f.y);
    CVector3 r = Normalised(CrossOf(f, u));
    // An up vector parallel to the view gives a zero cross product. World up is tried next, then
    // -z for a view that is itself vertical.
    if (r.LengthSq() == 0.0f) r = Normalised(CrossOf(f, CVector3(0.0f, 1.0f, 0.0f)));
    if (r.LengthSq() == 0.0f) r = Normalised(CrossOf(f, CVector3(0.0f, 0.0f, -1.0f)));
    // Forward x up points left in these axes: z x y = -x. Turning it round gives right.
    r = Negated(r);
    forward_ = f;
    up_ = Normalised(CrossOf(f, r));
    right_ = r;
}

void CModel::SetAxes(const CVector3* forward, const CVector3* up, const CVector3* right) {
    // The vectors are stored as given, with no normalising and no check that they are at right
    // angles, so the caller must pass a proper set. Null keeps the old axis.
    if (forward != nullptr) forward_ = *forward;
    if (up != nullptr) up_ = *up;
    if (right != nullptr) right_ = *right;
}

void CModel::SetForward(const CVector3* dir) {
    if (dir == nullptr) return;
    forward_ = *dir;
    // The old up vector fixes the roll, so dir must not be parallel to it. For dir (1, 0, 0) and
    // up (0, 1, 0) the cross product is (0, 0, 1), so right becomes (0, 0, -1).
    right_ = Negated(Normalised(CrossOf(*dir, up_)));
    // Up is rebuilt to stand at right angles to the new forward. It takes its length from dir,
    // which should therefore be of unit length.
    up_ = CrossOf(*dir, right_);
}

void CModel::SetRight(const CVector3* dir) {
    if (dir == nullptr) return;
    right_ = *dir;
    // The old up decides the new forward and is then replaced, so this line must come before the
    // next one. As in SetForward, dir should be of unit length and not parallel to up.
    forward_ = Negated(Normalised(CrossOf(up_, *dir)));
    up_ = CrossOf(forward_, *dir);
}

void CModel::SetUp(const CVector3* dir) {
    if (dir == nullptr) return;
    // Unlike SetForward and SetRight, this one normalises the vector it is given.
    up_ = Normalised(*dir);
    forward_ = Negated(Normalised(CrossOf(up_, right_)));
    // The old right axis was needed to find forward; only now can it be replaced by one at right
    // angles to both.
    right_ = CrossOf(up_, forward_);
}

void CModel::SetFromMatrix(const CMatrix& m) {
    // scale_ is not taken from the matrix. Any scaling in m stays in the lengths of the axes, and
    // Update applies scale_ on top of it.
    CVector3* rows[4] = {&right_, &up_, &forward_, &position_};
    for (int r = 0; r < 4; ++r)
        *rows[r] = CVector3(m.Get(r + 1, 1), m.Get(r + 1, 2), m.Get(r + 1, 3));
}

CModel* CModel::SetRotationQuaternion(const D3DXQUATERNION* q) {
    if (q == nullptr) return this;
    D3DXMATRIX m;
    D3DXMatrixRotationQuaternion(&m, q);
    // The rotation replaces the axes instead of adding to them; position and scale are kept.
    right_ = CVector3(m._11, m._12, m._13);
    up_ = CVector3(m._21, m._22, m._23);
    forward_ = CVector3(m._31, m._32, m._33);
    return this;
}

int CModel::GetPitch() {
    // Rounding can push forward_.y slightly past 1, where asin would give NaN, hence the clamp.
    return NormalizeAngle(RadianToAngle(std::asin(std::clamp(forward_.y, -1.0f, 1.0f))));
}

int CModel::GetYaw() {
    // A vertical forward has no horizontal part to measure, so the angle is read from the up axis.
    if (forward_.y == 1.0f || forward_.y == -1.0f) {
        return NormalizeAngle(RadianToAngle(std::atan2(up_.x, up_.z)));
    }
    return NormalizeAngle(RadianToAngle(std::atan2(forward_.x, forward_.z)));
}

int CModel::GetRoll() {
    // Looking straight up or down leaves no horizontal reference for a roll.
    const float horizontal = 1.0f - forward_.y * forward_.y;
    if (!(horizontal > 0.0f)) return 0;
    // Dividing by the horizontal length of forward takes the pitch out: at a pitch of 60 degrees
    // right.y can reach only 0.5, and 0.5 / 0.5 = 1 still reads as a quarter turn.
    float c = std::asin(std::clamp(right_.y / std::sqrt(horizontal), -1.0f, 1.0f));
    // asin covers only a quarter turn to either side. An up axis pointing down means the model is
    // past that: a right.y of 0.5 at level pitch is 30 degrees upright but 150 degrees upside
    // down.
    if (up_.y < 0.0f) c = 3.1415927f - c;
    return NormalizeAngle(RadianToAngle(c));
}

void CModel::GetForward(CVector3* out) {
    if (out != nullptr) *out = forward_;
}

void CModel::GetRight(CVector3* out) {
    if (out != nullptr) *out = right_;
}

void CModel::GetUp(CVector3* out) {
    if (out != nullptr) *out = up_;
}

int CModel::GetMeshCount() {
    return meshList_.GetCount();
}

// ---------------------------------------------------------------------------------------
// Drawing

void CModel::RenderWith(int drawMode) {
    // The mode is module state that meshes read while they draw, so it is set before the first
    // draw and put back to 0 at the end.
    SetModelDrawMode(drawMode);
    // The count and the cell grid describe the latest draw only, so both are cleared first.
    // Without a quadtree the count stays 0.
    visibleCells_ = 0;
    if (cellGrid_ != nullptr) {
        std::memset(cellGrid_, 0, std::size_t(meshNum_) * std::size_t(meshNum_) * 4);
    }
    for (DWORD stage = 0; stage < 4; ++stage)
        SetTexture(nullptr, stage);
    // The first node in the list is taken as the root, and the rest of the tree is reached through
    // it.
    if (auto* root = static_cast<CTreeFrame*>(treeList_.GetTop())) {
        root->CollectVisible(&visibleCells_, cellGrid_);
    } else {
        for (CListBase* m = meshList_.GetTop(); m != nullptr; m = m->GetNext()) {
            static_cast<CMesh*>(m)->Render();
        }
    }
    SetModelDrawMode(0);
}

void CModel::Render() {
    RenderWith(0);
}

void CModel::RenderAlternate() {
    RenderWith(1);
}

void CModel::RenderMeshes(int value) {
    if (treeList_.GetTop() != nullptr) return;
    for (CListBase* m = meshList_.GetTop(); m != nullptr; m = m->GetNext()) {
        static_cast<CMesh*>(m)->DrawBoundingBox(D3DCOLOR(value));
    }
}

int CModel::CheckMeshHit(unsigned mesh, CModel* other, unsigned otherMesh) {
    // The indices are unsigned, so a caller's -1 arrives as a huge number and fails the same test
    // as one past the end.
    if (other == nullptr || mesh >= unsigned(GetMeshCount()) ||
        otherMesh >= unsigned(other->GetMeshCount())) {
        return 0;
    }
    return CheckMeshCollision(kCollideOrientedBoxes, this, int(mesh), other, int(otherMesh));
}

const char* CModel::SetMeshMorphTarget(int mesh, CModel* other, int otherMesh) {
    CMesh* a = GetMeshAt(mesh);
    // Here a bad index is an error and does not stand for the whole list. The first message is
    // about this model's mesh, the second about a null model or a missing mesh on the other side.
    if (a == nullptr) return "存在しないメッシュIDを指定しています";
    CMesh* b = other != nullptr ? other->GetMeshAt(otherMesh) : nullptr;
    if (b == nullptr) return "ターゲットに存在しないメッシュIDを指定しています";
    return a->SetMorphTarget(b, nullptr);
}

int CModel::PickBoxes(float x, float y, float z) {
    // The ray runs from the given depth to depth 1, the far end of the depth range, at the same
    // pixel.
    const D3DXVECTOR3 nearScreen(x, y, z), farScreen(x, y, 1.0f);
    D3DXVECTOR3 nearWorld, farWorld;
    GetPickRay(&nearWorld, &nearScreen);
    GetPickRay(&farWorld, &farScreen);
    const D3DXVECTOR3 dir(farWorld.x - nearWorld.x, farWorld.y - nearWorld.y,
                          farWorld.z - nearWorld.z);
    int best = -1;
    float bestDistance = 0.0f;
    int index = 0;
    for (CListBase* m = meshList_.GetTop(); m != nullptr; m = m->GetNext(), ++index) {
        auto* mesh = static_cast<CMesh*>(m);
        const D3DXVECTOR3 lo(mesh->GetBoxMin().x, mesh->GetBoxMin().y, mesh->GetBoxMin().z);
        const D3DXVECTOR3 hi(mesh->GetBoxMax().x, mesh->GetBoxMax().y, mesh->GetBoxMax().z);
        // The box is in mesh space, so the mesh's world matrix goes along with it to meet the
        // world-space ray.
        if (CheckRayBox(&mesh->WorldMatrix(), &lo, &hi, &nearWorld, &dir) == 0) continue;
        CVector3 centre;
        centre.SetTransform(mesh->GetCenter(), mesh->WorldMatrix());
        // dir is not of unit length, so this is the distance scaled by that length. The scale is
        // the same for each mesh and the order holds: with dir (0, 0, 2), centres 5 and 8 ahead
        // give 10 and 16.
        const float along = (centre.x - nearWorld.x) * dir.x + (centre.y - nearWorld.y) * dir.y +
                            (centre.z - nearWorld.z) * dir.z;
        // The first hit is taken whatever its value, even a negative one. On a tie the mesh
        // earlier in the list stays.
        if (best < 0 || along < bestDistance) {
            best = index;
            bestDistance = along;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------
// Proxies and look-ups

int CModel::ReleaseMeshBuffers() {
    // The flag is set once and not cleared again here; SetTarget reads it to tell which models may
    // serve as a target.
    if (proxy_ != 0) return 0;
    for (CListBase* m = meshList_.GetTop(); m != nullptr; m = m->GetNext()) {
        static_cast<CMesh*>(m)->StripForPicking();
    }
    proxy_ = 1;
    return 1;
}

int CModel::SetTarget(CModel* target) {
    // A model that held a reference to itself would keep itself alive.
    if (target == this) return 0;
    if (target != nullptr && target->proxy_ == 0) return 0;
    // The new reference is taken before the old one is dropped, so setting the same target again
    // cannot free it in between.
    if (target != nullptr) target->AddRef();
    if (target_ != nullptr) target_->Release();
    target_ = target;
    return 1;
}

void CModel::GetMeshMatrix(int mesh, CMatrix* out) {
    CMesh* m = GetMeshAt(mesh);
    // A bad index leaves out untouched, unlike GetFrameMatrixAt, which writes identity.
    if (m != nullptr && out != nullptr) *out = m->WorldMatrix();
}

int CModel::SetMeshMatrix(int mesh, const CMatrix& m) {
    CMesh* target = GetMeshAt(mesh);
    if (target == nullptr) return 0;
    target->WorldMatrix() = m;
    // The planes come from the matrix just stored, so this has to follow the assignment. The
    // matrix lasts until the next Update, which works out the mesh matrices again.
    target->UpdateBoxPlanes();
    return target->Render();
}

int CModel::CopyMeshMatrix(int mesh, CModel* other, int otherMesh) {
    CMesh* source = other != nullptr ? other->GetMeshAt(otherMesh) : nullptr;
    if (source == nullptr) return 0;
    // The source matrix already includes its own model's placement, so the mesh is drawn exactly
    // where the other one stands.
    return SetMeshMatrix(mesh, source->WorldMatrix());
}

int CModel::SetMeshMatrixFromFrame(int mesh, CModel* other, int frame) {
    CFrame* source = other != nullptr ? other->GetFrameAt(frame) : nullptr;
    if (source == nullptr) return 0;
    // This is the frame's own matrix as the last UpdateFrames left it; its parents and the other
    // model's world matrix are not in it.
    return SetMeshMatrix(mesh, source->LocalMatrix());
}

int CModel::FindFrame(const char* name) {
    if (name == nullptr) return -1;
    int index = 0;
    for (CListBase* f = frameList_.GetTop(); f != nullptr; f = f->GetNext(), ++index) {
        // The index counts list positions, so it can be handed straight to GetFrameAt or
        // GetFrameMatrixAt.
        if (static_cast<CFrame*>(f)->IsName(name) != 0) return index;
    }
    return -1;
}

int CModel::FindMesh(const char* name) {
    if (name == nullptr) return -1;
    int index = 0;
    for (CListBase* m = meshList_.GetTop(); m != nullptr; m = m->GetNext(), ++index) {
        // The comparison is case sensitive. A result of -1 must be checked before use, as the
        // per-mesh setters take it to mean every mesh.
        if (std::strcmp(static_cast<CMesh*>(m)->GetName(), name) == 0) return index;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------
// Per-mesh settings

void CModel::SetMeshMorphWeight(float value, int mesh) {
    ForMeshes(mesh, [&](CMesh* m) { m->SetMorphWeight(value); });
}

void CModel::SetMeshTexture(int stage, CTexture* texture, int mesh, int material) {
    ForMeshes(mesh, [&](CMesh* m) {
        // The material index is looked up in each mesh separately. With material 2, a mesh of
        // three materials changes its third alone, while a mesh of one has no such index and
        // changes that one.
        if (CMaterial* one = m->GetMaterialAt(material)) {
            one->SetTexture(texture, stage);
            // This leaves the lambda only; ForMeshes goes on to the next mesh.
            return;
        }
        for (CListBase* t = m->GetMaterials()->GetTop(); t != nullptr; t = t->GetNext()) {
            static_cast<CMaterial*>(t)->SetTexture(texture, stage);
        }
    });
}

void CModel::SetMeshCulling(int on, int mesh) {
    ForMeshes(mesh, [&](CMesh* m) { m->SetCulling(on); });
}

void CModel::SetMeshShaderParamX(float value, int mesh) {
    ForMeshes(mesh, [&](CMesh* m) { m->SetShaderParamX(value); });
}

void CModel::SetMeshEdgeWidth(float value, int mesh) {
    ForMeshes(mesh, [&](CMesh* m) { m->SetEdgeWidth(value); });
}

void CModel::SetMeshMinLight(float value, int mesh) {
    ForMeshes(mesh, [&](CMesh* m) { m->SetMinLight(value); });
}

void CModel::SetMeshLightMorphWeight(float value, int mesh) {
    ForMeshes(mesh, [&](CMesh* m) { m->SetLightMorphWeight(value); });
}

void CModel::SetMeshColorKind(int kind, int mesh) {
    // Only the shader description changes here, as in the next two setters. CreateMeshShaders is
    // the call that makes shaders from it, so set the kinds first and call it once after.
    ForMeshes(mesh, [&](CMesh* m) { m->ShaderDesc().colorKind = DWORD(kind); });
}

void CModel::SetMeshTextureKind(int kind, int mesh) {
    ForMeshes(mesh, [&](CMesh* m) { m->ShaderDesc().textureKind = DWORD(kind); });
}

void CModel::SetMeshFogKind(int kind, int mesh) {
    ForMeshes(mesh, [&](CMesh* m) { m->ShaderDesc().fogKind = DWORD(kind); });
}

void CModel::CreateMeshShaders(int mesh) {
    ForMeshes(mesh, [&](CMesh* m) { m->CreateShader(); });
}

void CModel::BakeMeshLighting(int mesh) {
    // The model's world matrix is used as it stands, so Update or SetWorldMatrix must have run
    // since the model last moved.
    ForMeshes(mesh, [&](CMesh* m) { m->BakeLighting(worldMatrix_, nullptr); });
}

void CModel::SetMaterialColor(float r, float g, float b, float a, int mesh) {
    ForMeshes(mesh, [&](CMesh* m) {
        for (CListBase* t = m->GetMaterials()->GetTop(); t != nullptr; t = t->GetNext()) {
            auto* material = static_cast<CMaterial*>(t);
            D3DMATERIAL8 record{};
            // The current record is read first so that the ambient, specular, emissive and power
            // values survive; only diffuse is replaced.
            material->CopyMaterial(&record);
            record.Diffuse = D3DCOLORVALUE{r, g, b, a};
            material->SetMaterial(&record);
        }
    });
}

void CModel::SetMeshVisible(int on, int mesh) {
    ForMeshes(mesh, [&](CMesh* m) { m->SetVisible(on); });
}

void CModel::SetMeshMaterialState(int state, int value, int mesh, int material) {
    // The material index goes to the mesh unchecked, while the mesh index is settled here.
    ForMeshes(mesh, [&](CMesh* m) { m->SetMaterialState(state, value, material); });
}

void CModel::SetMeshUserConstant(int reg, int value, const float* data, int mesh) {
    ForMeshes(mesh, [&](CMesh* m) { m->SetUserConstant(reg, value, data); });
}

void CModel::SetMeshUserTexture(int stage, CTexture* texture, const float* data, int mesh) {
    ForMeshes(mesh, [&](CMesh* m) { m->SetUserTexture(stage, texture, data); });
}
