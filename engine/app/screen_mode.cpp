/*
 * Stores the new mode before the restyling and the device reset, so that both run with the flag
 * already flipped.
 */
#include "app/screen_mode.h"

#include "frame/app_settings.h"
#include "frame/main_window.h"
#include "frame/thread_manager.h"
#include "graphics/device.h"

void ToggleScreenMode() {
    SuspendAllThreads();
    if (IsWindowMode() != 0) {
        SetWindowMode(0);
        ApplyWindowStyle();
        RestoreDevice(1);
    } else {
        SetWindowMode(1);
        RestoreDevice(1);
        ApplyWindowStyle();
    }
    ResumeAllThreads();
}
