// Screen points to world points and back, through the view x projection matrix
// (graphics/view_projection.h) and the viewport, and rays against transformed boxes.
#pragma once

#include "d3dx8/d3dx8.h"

class CMatrix;

// A screen point (x, y in pixels, z the depth 0..1) to the world point: the exact inverse
// of ProjectToScreen, viewport position included. Depths 0 and 1 give a ray.
void GetPickRay(D3DXVECTOR3* out, const D3DXVECTOR3* screen);
// A world point to screen pixels (x, y) and its projected depth (z).
void ProjectToScreen(D3DXVECTOR3* out, const D3DXVECTOR3* world);
// 1 when the ray (world space) meets the box boxMin..boxMax placed in the world by m; the
// ray is taken into the box's space by the inverse of m (no translation on the direction).
// 0 for a miss or a singular m.
int CheckRayBox(const CMatrix* m, const D3DXVECTOR3* boxMin, const D3DXVECTOR3* boxMax,
                const D3DXVECTOR3* rayPoint, const D3DXVECTOR3* rayDir);
