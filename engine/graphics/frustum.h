// Box corners and planes, and the box-against-frustum test the camera culls with. Corner k
// of a box takes x from the maximum when bit 0 of k is set, y when bit 1 is, z when bit 2
// is; a point is inside a plane when a x + b y + c z + d >= 0.
#pragma once

#include "d3dx8/d3dx8.h"

class CMatrix;

// The 8 corners of min..max transformed by m, and the 6 planes through them. With the
// inverse view-projection and the box (-1, -1, 0)..(1, 1, 1): the view frustum.
void ComputeFrustumPlanes(const D3DXVECTOR3* min, const D3DXVECTOR3* max, D3DXVECTOR3 corners[8],
                          D3DXPLANE planes[6], const CMatrix* m);

enum FrustumResult : int {
    kFrustumInside = 0,    // a box corner lies inside the frustum
    kFrustumOutside = 1,   // every corner lies outside one and the same plane
    kFrustumCrossing = 2,  // an edge crosses a face, or the box holds the frustum
    kFrustumSeparated = 3, // no overlap found
};
// Callers treat 0 and 2 as visible, 1 and 3 as hidden.
int CheckFrustum(const D3DXVECTOR3 boxCorners[8], const D3DXPLANE boxPlanes[6],
                 const D3DXVECTOR3 frustumCorners[8], const D3DXPLANE frustumPlanes[6]);
