// Screen points to world rays and back, and rays against transformed boxes.

#include "graphics/picking.h"

#include "d3dx8/d3dx8.h"
#include "frame/matrix.h"
#include "graphics/device.h"
#include "graphics/view_projection.h"

namespace {

// The viewport's mapping from projected x, y (-1..1, y up) to screen pixels (y down).
D3DXMATRIX ViewportMatrix() {
    // The rectangle comes from the cached viewport, so picking follows whatever SetViewport last
    // stored, including an offset inside the screen.
    RECT r{};
    GetViewportRect(&r);
    const float halfWidth = static_cast<float>(r.right - r.left) / 2;
    const float halfHeight = static_cast<float>(r.bottom - r.top) / 2;
    D3DXMATRIX s;
    D3DXMatrixIdentity(&s);
    s._11 = halfWidth;
    // The negative scale turns y over: with top 0 and height 480, projected y 1 gives -240 + 240 =
    // 0 and -1 gives 480.
    s._22 = -halfHeight;
    s._41 = halfWidth + static_cast<float>(r.left);
    s._42 = halfHeight + static_cast<float>(r.top);
    return s;
}

} // namespace

void GetPickRay(D3DXVECTOR3* out, const D3DXVECTOR3* screen) {
    CMatrix viewProjection;
    GetViewProjectionMatrix(&viewProjection);
    const D3DXMATRIX s = ViewportMatrix();
    D3DXMATRIX toScreen;
    // Vectors are rows here, so the view projection must stand on the left to apply before the
    // viewport mapping.
    D3DXMatrixMultiply(&toScreen, viewProjection.GetD3DXMatrix(), &s);
    D3DXMATRIX fromScreen;
    // A singular matrix leaves the caller with the origin, which looks like any other world point
    // because no status is returned.
    if (D3DXMatrixInverse(&fromScreen, nullptr, &toScreen) == nullptr) {
        *out = D3DXVECTOR3(0, 0, 0);
        return;
    }
    // TransformCoord also divides by w, which undoes the perspective.
    D3DXVec3TransformCoord(out, screen, &fromScreen);
}

void ProjectToScreen(D3DXVECTOR3* out, const D3DXVECTOR3* world) {
    CMatrix viewProjection;
    GetViewProjectionMatrix(&viewProjection);
    D3DXVECTOR3 p;
    D3DXVec3TransformCoord(&p, world, viewProjection.GetD3DXMatrix());
    RECT r{};
    GetViewportRect(&r);
    // This is ViewportMatrix written out: (p.x + 1) * width / 2 equals p.x * halfWidth +
    // halfWidth. Change both together, or GetPickRay stops being the inverse.
    const float width = static_cast<float>(r.right - r.left);
    const float height = static_cast<float>(r.bottom - r.top);
    *out = D3DXVECTOR3((p.x + 1) * width / 2 + static_cast<float>(r.left),
                       (1 - p.y) * height / 2 + static_cast<float>(r.top), p.z);
}

int CheckRayBox(const CMatrix* m, const D3DXVECTOR3* boxMin, const D3DXVECTOR3* boxMax,
                const D3DXVECTOR3* rayPoint, const D3DXVECTOR3* rayDir) {
    D3DXMATRIX inverse;
    if (D3DXMatrixInverse(&inverse, nullptr, m->GetD3DXMatrix()) == nullptr) return 0;
    D3DXVECTOR3 point;
    D3DXVECTOR3 direction;
    D3DXVec3TransformCoord(&point, rayPoint, &inverse);
    // The direction is not normalised again, so it keeps any scale from the inverse of m.
    D3DXVec3TransformNormal(&direction, rayDir, &inverse);
    return D3DXBoxBoundProbe(boxMin, boxMax, &point, &direction) ? 1 : 0;
}
