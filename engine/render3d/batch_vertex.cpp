// What the 3D batches share.

#include "render3d/batch_vertex.h"

#include "graphics/device.h"
#include "win32/win32.h"

namespace {

constexpr std::size_t kPageBytes = 4096;

} // namespace

void* AllocateBatchMemory(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    // Rounds up to whole pages: 1 byte becomes 4096, 4097 bytes become 8192.
    const std::size_t rounded = (bytes + kPageBytes - 1) / kPageBytes * kPageBytes;
    return VirtualAlloc(nullptr, rounded, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void FreeBatchMemory(void* block) {
    // MEM_RELEASE requires a size of 0 and the block's base address, so pass exactly the pointer
    // AllocateBatchMemory returned.
    if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}

std::uint32_t LogAddress(const void* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

double VideoMemoryMegabytes() {
    return static_cast<double>(GetVideoMemoryUsage()) / 1024.0 / 1024.0;
}
