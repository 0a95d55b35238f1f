// The camera module: the one view and projection the 3D side draws with, and CCamera, the
// usual writer of them.
//
// Global transforms: the view matrix, the projection matrix (both all zero at start) and
// their product (the device layer's view x projection, graphics/view_projection.h, which
// picking reads as well), the eye of the camera applied last, and the frustum of the
// product: eight world-space corners (clip-space (+-1, +-1, 0 or 1), x from bit 0 of the
// index, y from bit 1, z from bit 2) and six inward planes in the order near, far, left,
// right, top, bottom (zero at start, so every box counts as visible). The setters change
// nothing else until UpdateTransform; CCamera::Apply and UpdateTransform keep the product
// and the frustum current. Starting the module leaves the globals as they are.
//
// Matrices are row-vector, left-handed (CMatrix); angles are 16-bit angle units. Main
// thread only.
#pragma once

#include "d3dx8/d3dx8.h"
#include "frame/list_base.h"
#include "frame/matrix.h"
#include "frame/module_steps.h"
#include "frame/vector3.h"
#include "graphics/view_projection.h"

class CModel;

class CCamera : public CListBase {
public:
    // Identity projection, view and view x projection; axes forward (0, 0, 1), up (0, 1, 0),
    // right (1, 0, 0); eye and projection values 0.
    CCamera();

    // Left-handed perspective, `fovDegrees` the vertical field of view; an aspect of exactly
    // 0 becomes the viewport's width / height. The view x projection is not updated.
    virtual void SetPerspective(float fovDegrees, float nearClip, float farClip, float aspect);
    // D3DX's left-handed orthographic projection; aspect width / height, fov 1.0. The view x
    // projection is not updated.
    virtual void SetOrtho(float width, float height, float nearClip, float farClip);
    virtual CMatrix* GetViewProjectionMatrix(CMatrix* out);
    virtual CMatrix* GetViewMatrix(CMatrix* out);
    virtual CMatrix* GetProjectionMatrix(CMatrix* out);
    // Axes and eye back to their start values; matrices and projection values stay.
    virtual void Reset();
    // Normalises the axes (a zero axis stays zero), builds the view from them and the eye and
    // sets view x projection.
    virtual void UpdateView();
    virtual void Yaw(int angle);   // RotateY
    virtual void Pitch(int angle); // RotateX
    virtual void Roll(int angle);  // RotateZ
    // The axes turned about the camera's own right, up or forward axis: the rows right, up,
    // forward become those of the CMatrix rotation x the old rows. Not renormalised; the
    // matrices are not updated.
    virtual void RotateX(int angle);
    virtual void RotateY(int angle);
    virtual void RotateZ(int angle);
    virtual void Move(float dx, float dy, float dz); // along the world axes
    // Eye at `eye`, looking at `target`; `up` null is (0, 1, 0), and looking straight up or
    // down uses (0, 0, -f.y) instead; an up vector along the direction falls back to the
    // world's y axis. A target at the eye keeps the axes (the eye moves). The matrices are
    // not updated.
    virtual void LookAt(const CVector3* eye, const CVector3* target, const CVector3* up);
    // Eye and direction of the light (render3d/light.h), as LookAt but with right = f x up:
    // the camera is turned half a turn about forward against LookAt's. A zero direction keeps
    // the axes; an index outside the light table changes nothing.
    virtual void SetFromLight(int light);
    // Eye and axes of `model` (the matrices are not updated); nothing for null.
    virtual void SetFromModel(CModel* model);
    virtual CVector3* GetForward(CVector3* out);
    virtual CVector3* GetUp(CVector3* out);
    virtual CVector3* GetRight(CVector3* out);
    virtual CVector3* GetPosition(CVector3* out);
    virtual void SetViewMatrix(const CMatrix& m); // view = m; view x projection updated
    // VIEW and PROJECTION onto the device, the three matrices and the eye into the globals,
    // and the frustum rebuilt from this camera's view x projection (as it stands: stale after
    // a projection change without UpdateView).
    virtual void Apply();

private:
    CMatrix projection_;
    CMatrix view_;
    CMatrix viewProjection_;
    CVector3 forward_{0.0f, 0.0f, 1.0f};
    CVector3 up_{0.0f, 1.0f, 0.0f};
    CVector3 right_{1.0f, 0.0f, 0.0f};
    CVector3 position_{0.0f, 0.0f, 0.0f};
    float nearClip_ = 0.0f;
    float farClip_ = 0.0f;
    float aspect_ = 0.0f;
    float fov_ = 0.0f; // radians

    // Rows right, up, forward replaced by those of q x (right, up, forward).
    void Turn(const CMatrix& q);
    // From a forward direction and an up vector: right = sign x normalise(f x u), up =
    // normalise(f x right). False (nothing stored) for a zero direction.
    bool Orient(const CVector3& direction, const CVector3* up, float rightSign);
};

// The one list of every live CCamera object.
CObjectList* GetCameraList();
// A new camera at the end of the list; the caller owns one reference.
CCamera* CreateCamera();

int InitializeCamera(); // clears the list (the globals stay); returns 1
void DestroyCamera();   // releases every object still in the list; harmless before the start

// The global view and projection matrices and the eye; each copies into `out` and returns it.
// The view x projection is GetViewProjectionMatrix (graphics/view_projection.h).
CMatrix* GetViewMatrix(CMatrix* out);
CMatrix* GetProjectionMatrix(CMatrix* out);
CVector3* GetCameraPosition(CVector3* out);
// Copy into the global; nothing else changes until UpdateTransform.
void SetViewMatrix(const CMatrix& m);
void SetProjectionMatrix(const CMatrix& m);
// view x projection from the globals, the frustum rebuilt from it, then VIEW and PROJECTION
// onto the device.
void UpdateTransform();
// The frustum the globals hold (8 corners, 6 planes).
const D3DXVECTOR3* GetFrustumCorners();
const D3DXPLANE* GetFrustumPlanes();
// 1 when the box (world-space corners and planes as ComputeFrustumPlanes makes them) is
// inside or crosses the frustum, 0 when it lies outside.
int CheckVisible(const D3DXVECTOR3 boxCorners[8], const D3DXPLANE boxPlanes[6]);
// VIEW then PROJECTION onto the device again, nothing recomputed: the device lost them in
// its reset. Called after every module has rebuilt its video memory.
void RestoreTransform();

// The camera module starts and stops with the device; its reset walk is RestoreTransform,
// which the restore order puts after all the others.
inline constexpr ModuleSteps kCameraModule = {.name = "camera",
                                              .start = &InitializeCamera,
                                              .stop = &DestroyCamera,
                                              .onResetDevice = &RestoreTransform};
