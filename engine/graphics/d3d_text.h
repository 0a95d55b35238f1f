// Texts and sizes of Direct3D numbers, for the log and the video-memory counter. The two
// text functions return a static buffer of their own that the next call overwrites.
#pragma once

#include "d3d8/d3d8.h"

// The format's name ("A1R5G5B5"), also copied into `out` when it is not null (room for 32
// bytes). An unknown value is logged and leaves the previous name (empty before the first).
const char* GetPixelFormat(D3DFORMAT format, char* out);
// Bytes per pixel; 0 for formats without a fixed size (the four-character codes).
int GetFormatBytes(D3DFORMAT format);
// The Japanese explanation of a Direct3D or D3DX result, also copied into `out` when it is
// not null (room for 256 bytes).
const char* GetD3DErrorText(HRESULT result, char* out);
