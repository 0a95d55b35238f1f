// What the software device's one adapter reports: its identity, the desktop's mode and the
// full-screen modes, the formats it accepts, its capabilities and its texture memory.
// Programs run on the default profile; tests install others (d3d8_testing.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3d8/d3d8.h"

namespace d3d8_internal {

struct AdapterProfile {
    std::string description = "Software Rasterizer";
    std::string driver = "d3d8soft";
    std::uint32_t driverVersionHigh = 0x00040008; // product 4, version 8
    std::uint32_t driverVersionLow = 0x00010000;  // 1.0
    DWORD vendorId = 0;
    DWORD deviceId = 0;
    DWORD whqlLevel = 0; // reported unless D3DENUM_NO_WHQL_LEVEL is given

    // The desktop's mode; a size of 0 x 0 takes GetSystemMetrics(SM_CXSCREEN / SM_CYSCREEN).
    D3DDISPLAYMODE desktop{0, 0, 60, D3DFMT_X8R8G8B8};
    std::vector<D3DDISPLAYMODE> modes;          // full-screen modes, in enumeration order
    std::vector<D3DFORMAT> textureFormats;      // CheckDeviceFormat(TEXTURE) and CreateTexture
    std::vector<D3DFORMAT> renderTargetFormats; // render targets and back buffers
    std::vector<D3DFORMAT> depthFormats;
    D3DCAPS8 caps{};                     // DeviceType is filled in per query
    UINT textureMemoryBytes = 64u << 20; // the default pool's budget
    // Threads that draw a device's pictures (raster_workers.h): 1 draws every call at once
    // on the calling thread; more queue the draws and draw them in bands of rows in
    // parallel while they are queued (frame_queue.h), with the same pictures to the bit.
    int rasterThreads = 1;
};

// The raster threads of the default profile: VELKAN_RASTER_THREADS when set to 1-64, else
// the processor's hardware threads, at most 16.
int DefaultRasterThreads();

// The default profile: desktop X8R8G8B8 of the Win32 layer's desktop size; 640 x 480 modes
// in R5G6B5 and X8R8G8B8; textures in A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5 and
// A4R4G4B4; render targets in those and X4R4G4B4; D16, D16_LOCKABLE, D15S1, D24S8, D24X8,
// D24X4S4 and D32; hardware rasterisation without hardware T&L (software vertex processing:
// fixed function with 8 lights and 4 clip planes, vs.1.1 with 96 constants); four stages;
// no pixel shaders; DefaultRasterThreads() raster threads.
AdapterProfile DefaultAdapterProfile();

} // namespace d3d8_internal
