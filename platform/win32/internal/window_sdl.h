// How window records are shown through SDL windows (inside the Win32 layer only).
#pragma once

#include "window_state.h"

namespace win32_internal {

// Makes the hidden SDL window of a new top-level record; false (with the error set) when
// SDL has no video or refuses the window.
bool CreateSdlWindow(WindowRecord& record);
void DestroySdlWindow(WindowRecord& record);
void HideSdlWindow(WindowRecord& record);
void MinimizeSdlWindow(WindowRecord& record);
// Brings the SDL window in line with the record: full screen or not, frame, size, place
// and visibility.
void ApplySdlWindow(WindowRecord& record);
void SetSdlWindowTitle(WindowRecord& record);
// Shows or hides SDL's cursor when the wanted state changes (now or when video starts).
void SyncSdlCursor(bool visible);

} // namespace win32_internal
