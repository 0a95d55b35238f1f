// The camera module: the global transforms and their frustum, and CCamera.

#include "render3d/camera.h"

#include <array>
#include <cmath>
#include <cstring>

#include "frame/module_list.h"
#include "graphics/device.h"
#include "graphics/frustum.h"
#include "render3d/light.h"
#include "render3d/model.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kOneOver360 = 0.0027777778f;

// The clip-space corners of the frustum, in the order of the globals.
constexpr std::array<D3DXVECTOR3, 8> kClipCorners = {{
    {-1.0f, -1.0f, 0.0f},
    {1.0f, -1.0f, 0.0f},
    {-1.0f, 1.0f, 0.0f},
    {1.0f, 1.0f, 0.0f},
    {-1.0f, -1.0f, 1.0f},
    {1.0f, -1.0f, 1.0f},
    {-1.0f, 1.0f, 1.0f},
    {1.0f, 1.0f, 1.0f},
}};

// The corners each plane is made from (near, far, left, right, top, bottom), so that every
// plane faces inwards.
constexpr std::array<std::array<int, 3>, 6> kPlaneCorners = {{
    {0, 1, 2},
    {6, 7, 5},
    {2, 6, 4},
    {7, 3, 5},
    {2, 3, 6},
    {1, 0, 4},
}};

// SetPerspective starts from this matrix, so it only has to write the entries that are not zero.
CMatrix ZeroMatrix() {
    CMatrix m;
    const float zeros[16] = {};
    m.CopyFrom(zeros);
    return m;
}

CMatrix IdentityMatrix() {
    CMatrix m;
    m.Identity();
    return m;
}

// The globals behind the free functions. The product of view and projection is not kept here but
// in the device layer, so code that changes the product must store it there and rebuild corners
// and planes as well.
struct CameraModuleState {
    CModuleList list;
    CMatrix view = ZeroMatrix();
    CMatrix projection = ZeroMatrix();
    CVector3 eye{0.0f, 0.0f, 0.0f};
    std::array<D3DXVECTOR3, 8> corners{};
    std::array<D3DXPLANE, 6> planes{};
};

// Built on first use, so the globals can be read before InitializeCamera has run.
CameraModuleState& State() {
    static CameraModuleState state;
    return state;
}

// The frustum of a view x projection. A matrix without an inverse has no frustum to cull
// with: corners and planes become zero, and every box counts as visible.
void RebuildFrustum(const CMatrix& viewProjection) {
    CameraModuleState& s = State();
    D3DXMATRIX inverse;
    if (D3DXMatrixInverse(&inverse, nullptr, viewProjection.GetD3DXMatrix()) == nullptr) {
        s.corners.fill(D3DXVECTOR3(0.0f, 0.0f, 0.0f));
        s.planes.fill(D3DXPLANE{});
        return;
    }
    for (std::size_t k = 0; k < kClipCorners.size(); ++k) {
        // The Coord form divides by w, which turns the clip-space corners back into world points.
        // Index 5, for example, is the right, bottom, far corner.
        D3DXVec3TransformCoord(&s.corners[k], &kClipCorners[k], &inverse);
    }
    for (std::size_t p = 0; p < kPlaneCorners.size(); ++p) {
        const auto& c = kPlaneCorners[p];
        // The order of the three points decides which way the normal faces. With an identity
        // matrix the near plane uses (-1, -1, 0), (1, -1, 0) and (-1, 1, 0), whose cross product
        // points along +z, into the frustum; swapping two corners would turn the plane outwards.
        D3DXPlaneFromPoints(&s.planes[p], &s.corners[std::size_t(c[0])],
                            &s.corners[std::size_t(c[1])], &s.corners[std::size_t(c[2])]);
    }
}

void SetDeviceTransforms(const CMatrix& view, const CMatrix& projection) {
    IDirect3DDevice8* device = GetDevice();
    // Without a device only this step is skipped; the callers still update the globals, and
    // RestoreTransform can send them later.
    if (device == nullptr) return;
    device->SetTransform(D3DTS_VIEW, view.GetD3DXMatrix());
    device->SetTransform(D3DTS_PROJECTION, projection.GetD3DXMatrix());
}

// The vertical exception of LookAt and SetFromLight: looking straight up or down, the up
// vector is (0, 0, -f.y).
bool Vertical(const CVector3& f) {
    // Expects a normalised vector and compares exactly, so a direction that is merely close to
    // vertical takes the ordinary path in Orient.
    return f.x == 0.0f && f.z == 0.0f && (f.y == 1.0f || f.y == -1.0f);
}

} // namespace

// ---------------------------------------------------------------------------------------
// CCamera

CCamera::CCamera()
    : projection_(IdentityMatrix()), view_(IdentityMatrix()), viewProjection_(IdentityMatrix()) {}

void CCamera::SetPerspective(float fovDegrees, float nearClip, float farClip, float aspect) {
    if (aspect == 0.0f) {
        RECT viewport{};
        GetViewportRect(&viewport);
        const auto width = static_cast<float>(viewport.right - viewport.left);
        const auto height = static_cast<float>(viewport.bottom - viewport.top);
        // A 640 x 480 viewport gives 1.333; an empty one gives 1 instead of a division by zero.
        aspect = height != 0.0f ? width / height : 1.0f;
    }
    nearClip_ = nearClip;
    farClip_ = farClip;
    aspect_ = aspect;
    // Degrees to radians: 90 becomes about 1.5708.
    fov_ = fovDegrees * kTwoPi * kOneOver360;
    const float c = std::cos(fov_ / 2.0f);
    const float s = std::sin(fov_ / 2.0f);
    // Together with the entry at (4, 3) this maps depth to 0..1 after the division by w. With near
    // 1 and far 101, q is 1.01: depth 1 gives (1.01 - 1.01) / 1 = 0 and depth 101 gives (102.01 -
    // 1.01) / 101 = 1. The two distances must differ.
    const float q = farClip / (farClip - nearClip);
    projection_ = ZeroMatrix();
    // c / s is the cotangent of half the angle: 1 for 90 degrees, so an aspect of 4 / 3 scales x
    // by 0.75. An angle of 0 would make s zero.
    projection_.Set(1, 1, c / s / aspect);
    projection_.Set(2, 2, c / s);
    projection_.Set(3, 3, q);
    // Copies the view-space depth into w, which makes the later division by w shrink distant
    // points.
    projection_.Set(3, 4, 1.0f);
    projection_.Set(4, 3, -q * nearClip);
}

void CCamera::SetOrtho(float width, float height, float nearClip, float farClip) {
    D3DXMatrixOrthoLH(projection_.GetD3DXMatrix(), width, height, nearClip, farClip);
    nearClip_ = nearClip;
    farClip_ = farClip;
    // The height must not be zero.
    aspect_ = width / height;
    fov_ = 1.0f;
}

CMatrix* CCamera::GetViewProjectionMatrix(CMatrix* out) {
    // Null is handed back with nothing written, as in the other getters of this class.
    if (out != nullptr) *out = viewProjection_;
    return out;
}

CMatrix* CCamera::GetViewMatrix(CMatrix* out) {
    if (out != nullptr) *out = view_;
    return out;
}

CMatrix* CCamera::GetProjectionMatrix(CMatrix* out) {
    if (out != nullptr) *out = projection_;
    return out;
}

void CCamera::Reset() {
    forward_ = CVector3(0.0f, 0.0f, 1.0f);
    up_ = CVector3(0.0f, 1.0f, 0.0f);
    right_ = CVector3(1.0f, 0.0f, 0.0f);
    position_ = CVector3(0.0f, 0.0f, 0.0f);
}

void CCamera::UpdateView() {
    // Lengths are corrected first because the matrix below is an inverse only for unit axes. The
    // angles between the axes are not corrected, so they must already be perpendicular.
    right_.Normalize();
    up_.Normalize();
    forward_.Normalize();
    const CVector3* axes[3] = {&right_, &up_, &forward_};
    view_.Identity();
    // The axes become columns, which inverts the camera's rotation, and row 4 holds the negated
    // eye measured along each axis. An eye at (0, 0, -5) with the start axes gives 5 at (4, 3):
    // the world origin lies 5 units ahead.
    for (int column = 1; column <= 3; ++column) {
        const CVector3& axis = *axes[column - 1];
        view_.Set(1, column, axis.x);
        view_.Set(2, column, axis.y);
        view_.Set(3, column, axis.z);
        view_.Set(4, column, -position_.Dot(axis));
    }
    // Vectors are rows, so the view comes first in the product.
    viewProjection_.SetMultiply(view_, projection_);
}

void CCamera::Yaw(int angle) {
    // Goes through the virtual RotateY, so an override of that method changes Yaw too; Pitch and
    // Roll work the same way.
    RotateY(angle);
}

void CCamera::Pitch(int angle) {
    RotateX(angle);
}

void CCamera::Roll(int angle) {
    RotateZ(angle);
}

void CCamera::Turn(const CMatrix& q) {
    // The old axes are copied because the loop overwrites them while later rows still need them.
    const CVector3 rows[3] = {right_, up_, forward_};
    CVector3* out[3] = {&right_, &up_, &forward_};
    for (int r = 0; r < 3; ++r) {
        // CMatrix counts rows and columns from 1. A first row of (0, 0, -1), for example, makes
        // the new right axis the old forward axis negated.
        const float a = q.Get(r + 1, 1), b = q.Get(r + 1, 2), c = q.Get(r + 1, 3);
        *out[r] = CVector3(a * rows[0].x + b * rows[1].x + c * rows[2].x,
                           a * rows[0].y + b * rows[1].y + c * rows[2].y,
                           a * rows[0].z + b * rows[1].z + c * rows[2].z);
    }
}

void CCamera::RotateX(int angle) {
    CMatrix q;
    Turn(q.RotationX(angle));
}

void CCamera::RotateY(int angle) {
    CMatrix q;
    Turn(q.RotationY(angle));
}

void CCamera::RotateZ(int angle) {
    CMatrix q;
    Turn(q.RotationZ(angle));
}

void CCamera::Move(float dx, float dy, float dz) {
    position_.x += dx;
    position_.y += dy;
    position_.z += dz;
}

bool CCamera::Orient(const CVector3& direction, const CVector3* up, float rightSign) {
    CVector3 f;
    f.SetNormalize(direction);
    // The test comes before any member is written, so a zero direction leaves all three axes as
    // they were.
    if (f.LengthSq() == 0.0f) return false;
    CVector3 u = up != nullptr ? *up : CVector3(0.0f, 1.0f, 0.0f);
    // This replaces the caller's up vector as well: looking straight down, f is (0, -1, 0) and u
    // becomes (0, 0, 1).
    if (Vertical(f)) u = CVector3(0.0f, 0.0f, -f.y);
    CVector3 r;
    r.SetCross(f, u).Normalize();
    // An up vector along the direction (or zero) gives no right axis: the world's y axis
    // serves instead, and for a direction along y the world's -z axis.
    if (r.LengthSq() == 0.0f) r.SetCross(f, CVector3(0.0f, 1.0f, 0.0f)).Normalize();
    if (r.LengthSq() == 0.0f) r.SetCross(f, CVector3(0.0f, 0.0f, -1.0f)).Normalize();
    // With f = (0, 0, 1) and u = (0, 1, 0) the cross product is (-1, 0, 0). A sign of -1 gives
    // right (1, 0, 0) and up (0, 1, 0), the start axes; a sign of +1 negates both.
    r = CVector3(r.x * rightSign, r.y * rightSign, r.z * rightSign);
    CVector3 u2;
    u2.SetCross(f, r).Normalize();
    forward_ = f;
    up_ = u2;
    right_ = r;
    return true;
}

void CCamera::LookAt(const CVector3* eye, const CVector3* target, const CVector3* up) {
    if (eye == nullptr || target == nullptr) return;
    const CVector3 direction(target->x - eye->x, target->y - eye->y, target->z - eye->z);
    // The result is not needed: the eye moves even when the direction was zero.
    Orient(direction, up, -1.0f);
    position_ = *eye;
}

void CCamera::SetFromLight(int light) {
    if (GetLight(light) == nullptr) return;
    // The locals start with the current eye and a zero direction, which Orient refuses, so a value
    // that is not filled in leaves that part of the camera alone.
    CVector3 position = position_;
    CVector3 direction(0.0f, 0.0f, 0.0f);
    GetLightPosition(light, &position);
    GetLightDirection(light, &direction);
    position_ = position;
    Orient(direction, nullptr, 1.0f);
}

void CCamera::SetFromModel(CModel* model) {
    if (model == nullptr) return;
    // The model writes straight into the members, and the axes are taken at the length it gives;
    // UpdateView normalises them.
    model->GetPosition(&position_);
    model->GetForward(&forward_);
    model->GetUp(&up_);
    model->GetRight(&right_);
}

CVector3* CCamera::GetForward(CVector3* out) {
    if (out != nullptr) *out = forward_;
    return out;
}

CVector3* CCamera::GetUp(CVector3* out) {
    if (out != nullptr) *out = up_;
    return out;
}

CVector3* CCamera::GetRight(CVector3* out) {
    if (out != nullptr) *out = right_;
    return out;
}

CVector3* CCamera::GetPosition(CVector3* out) {
    if (out != nullptr) *out = position_;
    return out;
}

void CCamera::SetViewMatrix(const CMatrix& m) {
    // The axes and the eye are not derived from m. The next UpdateView therefore replaces it with
    // a view built from them, and Apply still publishes the old position_.
    view_ = m;
    viewProjection_.SetMultiply(view_, projection_);
}

void CCamera::Apply() {
    SetDeviceTransforms(view_, projection_);
    CameraModuleState& s = State();
    s.view = view_;
    s.projection = projection_;
    // The stored product is published, not a fresh one, so call UpdateView after changing the
    // projection or the axes and before Apply.
    SetViewProjectionMatrix(viewProjection_);
    // Only Apply writes the global eye; after SetViewMatrix and UpdateTransform it is still that
    // of the last applied camera.
    s.eye = position_;
    RebuildFrustum(viewProjection_);
}

// ---------------------------------------------------------------------------------------
// The module.

CObjectList* GetCameraList() {
    return State().list.GetList();
}

CCamera* CreateCamera() {
    auto* camera = new CCamera;
    State().list.GetList()->InsertEnd(camera);
    return camera;
}

int InitializeCamera() {
    return State().list.Initialize();
}

void DestroyCamera() {
    State().list.Destroy();
}

CMatrix* GetViewMatrix(CMatrix* out) {
    if (out != nullptr) *out = State().view;
    return out;
}

CMatrix* GetProjectionMatrix(CMatrix* out) {
    if (out != nullptr) *out = State().projection;
    return out;
}

CVector3* GetCameraPosition(CVector3* out) {
    if (out != nullptr) *out = State().eye;
    return out;
}

void SetViewMatrix(const CMatrix& m) {
    // Holds until the next Apply, which replaces both global matrices with the camera's own.
    State().view = m;
}

void SetProjectionMatrix(const CMatrix& m) {
    State().projection = m;
}

void UpdateTransform() {
    CameraModuleState& s = State();
    CMatrix viewProjection;
    // This is where matrices from the global setters reach the product and, through it, the
    // culling.
    viewProjection.SetMultiply(s.view, s.projection);
    SetViewProjectionMatrix(viewProjection);
    RebuildFrustum(viewProjection);
    SetDeviceTransforms(s.view, s.projection);
}

const D3DXVECTOR3* GetFrustumCorners() {
    // Points into the module's own state: the address stays the same, but the contents change with
    // each Apply or UpdateTransform.
    return State().corners.data();
}

const D3DXPLANE* GetFrustumPlanes() {
    return State().planes.data();
}

int CheckVisible(const D3DXVECTOR3 boxCorners[8], const D3DXPLANE boxPlanes[6]) {
    const CameraModuleState& s = State();
    // Tests against the frustum of the last Apply or UpdateTransform; a matrix that was merely set
    // does not change the answer yet.
    const int result = CheckFrustum(boxCorners, boxPlanes, s.corners.data(), s.planes.data());
    return result == kFrustumInside || result == kFrustumCrossing ? 1 : 0;
}

void RestoreTransform() {
    const CameraModuleState& s = State();
    // A matrix set since the last UpdateTransform goes onto the device here too, while the product
    // and the frustum still belong to the earlier pair.
    SetDeviceTransforms(s.view, s.projection);
}
