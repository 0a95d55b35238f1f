// Pixel copies between locked buffers of formats 21-26 (4 bytes a pixel for 21 and 22, 2 for
// 23-26): plain rectangles, clipped to both buffers, and nearest-pixel stretching.
#pragma once

#include "d3d8/d3d8.h"
#include "frame/progress.h"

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

// The device's CopyRects of the rectangle (left, top)-(right, bottom) of `source` to
// (dstX, dstY) of `dest`, clipped to both surfaces (ClipCopyRect). Nothing when there is no
// device, a surface has no size, or nothing is left to copy.
void CopySurfaceRect(IDirect3DSurface8* source, IDirect3DSurface8* dest, int dstX, int dstY,
                     int left, int top, int right, int bottom);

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
