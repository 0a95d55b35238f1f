// Clear of the render target, the depth buffer and the stencil bits, rectangle by
// rectangle, by whole rows: a row of the colour (or depth value) is made once and copied
// into every row of the rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "d3d8/d3d8.h"
#include "resources.h"

namespace d3d8_internal {

struct ClearJob {
    Surface* target = nullptr; // cleared with D3DCLEAR_TARGET
    Surface* depth = nullptr;  // cleared with D3DCLEAR_ZBUFFER and D3DCLEAR_STENCIL
    DWORD flags = 0;
    D3DCOLOR colour = 0;
    float z = 0.0f;
    DWORD stencil = 0;
    std::vector<D3DRECT> rects; // within the viewport, none empty
};

// Clears the job's rectangles on the rows [rowBegin, rowEnd).
void RunClear(const ClearJob& job, int rowBegin, int rowEnd);

} // namespace d3d8_internal
