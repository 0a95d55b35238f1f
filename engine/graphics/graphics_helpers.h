// Helpers several graphics modules share: the corners and planes of a transformed box and
// a box-against-frustum test, polygon clipping of 2D vertices against a rectangle, pixel
// copies between locked buffers, a screenshot of the back buffer as a BMP file, and the
// conversions between screen and world with a ray-against-box test.
#pragma once

#include "d3d8/d3d8.h"
#include "d3dx8/d3dx8.h"
#include "frame/progress.h"
#include "graphics/sprite_vertex.h"

class CMatrix;

// ---------------------------------------------------------------------------------------
// Boxes and frustums. Corner k of a box takes x from the maximum when bit 0 of k is set, y
// when bit 1 is, z when bit 2 is; a point is inside a plane when a x + b y + c z + d >= 0.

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

// ---------------------------------------------------------------------------------------
// Polygon clipping.

inline constexpr int kClipMaxInput = 4;
inline constexpr int kClipMaxTriangles = 6;

// Clips the polygon of `count` vertices (3 or 4; other counts give 0) to the rectangle,
// edges included, and writes a fan of triangles (3 vertices each, room for
// kClipMaxTriangles) into `outTriangles`. Positions, depth, rhw and texture coordinates
// interpolate linearly, colours per 8-bit channel truncated. Returns the triangle count,
// 0 when nothing is left (or a twisted polygon would need more room).
int ClipPolygonToRect(const SpriteVertex* in, SpriteVertex* outTriangles, const RECT* r, int count);

// ---------------------------------------------------------------------------------------
// Pixel copies between locked buffers of formats 21-26 (4 bytes a pixel for 21 and 22, 2 for
// 23-26).

struct PixelBuffer {
    void* bits;
    int pitch; // bytes per row
    int width;
    int height;
};

// Writes the rectangle and point that stay inside both a source of sourceWidth x
// sourceHeight and a destination of destWidth x destHeight when the source rectangle is
// copied to (dstX, dstY); false when nothing is left.
bool ClipCopyRect(int dstX, int dstY, const RECT& source, int sourceWidth, int sourceHeight,
                  int destWidth, int destHeight, RECT* clippedSource, POINT* clippedDest);

// The rectangle of `src` to the point of `dst`, clipped to both buffers' sizes. 0 when a
// buffer or its bits are null; 1 otherwise (other formats copy nothing). `progress` gets 0
// every 65536 rows.
int CopyPixels(const PixelBuffer* dst, const POINT* dstPoint, const PixelBuffer* src,
               const RECT* srcRect, D3DFORMAT format, ProgressCallback progress);
// The whole of `src` scaled into the whole of `dst` by the nearest pixel (16.16 steps in 64
// bits); equal sizes and pitches copy as one block in any format. 0 when a buffer or its
// bits are null or a size is not positive; 1 otherwise (other formats with differing
// sizes copy nothing). `progress` gets 0 every 65536 pixels.
int StretchCopyPixels(const PixelBuffer* dst, const PixelBuffer* src, D3DFORMAT format,
                      ProgressCallback progress);

// ---------------------------------------------------------------------------------------
// Screenshots.

// The back buffer, at the screen size (cut to the back buffer's), as a 24-bit BMP file.
// 1 when the whole file was written; 0 when the back buffer cannot be locked, its format is
// none of 21-24 (nothing is written), or the file cannot be written.
int SaveScreenShot(const char* fileName);

// ---------------------------------------------------------------------------------------
// Screen and world, through the view x projection matrix and the viewport.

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
