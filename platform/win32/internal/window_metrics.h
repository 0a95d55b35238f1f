// Screen and frame metrics of the window layer, for GetSystemMetrics (not a surface).
#pragma once

namespace win32_internal {

// The value of a screen or frame metric (SM_CXSCREEN ... SM_CYEDGE); false for an index
// that the window layer does not know.
bool WindowMetric(int index, int* value);

// The desktop: the test override, else SDL's desktop display mode, else 640 x 480.
int DesktopWidth();
int DesktopHeight();

} // namespace win32_internal
