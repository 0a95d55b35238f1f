// The modules that give up their video memory before a device reset and rebuild it after,
// in the order RestoreDevice walks them: surfaces, textures, sprites, list sprites,
// primitives, 3D primitives, particles, models, scenes.
#pragma once

#include <span>

struct DeviceWalk {
    const char* module;
    void (*onLostDevice)();
    void (*onResetDevice)();
};

// The walks RestoreDevice runs: the built-in order, or what SetDeviceWalks installed.
std::span<const DeviceWalk> GetDeviceWalks();
// Replaces the walks (for tests); an empty span restores the built-in order. The entries
// must outlive their use.
void SetDeviceWalks(std::span<const DeviceWalk> walks);
