// The switch between windowed and full screen (Alt+Enter in the game): the window's style
// (frame/main_window.h) and the device's present parameters (RestoreDevice) change together.
#pragma once

// Flips the windowed flag and resets the device for the new mode, with the managed threads
// suspended meanwhile: to full screen the window is restyled before the reset, back to a
// window after it.
void ToggleScreenMode();
