// A module's entry in the program's fixed sequences: its start and stop steps and its two
// walks around a device reset, as one constant that the module declares in its own header.
// engine/app lists the entries in the start, stop and restore orders; a module leaves null
// the steps it does not have.
#pragma once

struct ModuleSteps {
    const char* name = nullptr;        // the module, as logs and tests name it
    int (*start)() = nullptr;          // 1 when started; only the device's result counts
    void (*stop)() = nullptr;          // harmless for a module that never started
    void (*onLostDevice)() = nullptr;  // gives up its video memory before a device reset
    void (*onResetDevice)() = nullptr; // rebuilds it after a successful reset
};
