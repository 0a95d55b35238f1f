// The world-space vertex of the 3D batches and the scene models (24 bytes, format 0x142),
// and what the two batch classes share: their memory blocks and log figures.
#pragma once

#include <cstddef>
#include <cstdint>

#include "d3d8/d3d8.h"

struct BatchVertex {
    float x;
    float y;
    float z;
    D3DCOLOR colour; // 0xAARRGGBB
    float u;
    float v;
};
static_assert(sizeof(BatchVertex) == 24);

inline constexpr DWORD kBatchVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
inline constexpr DWORD kBatchBufferUsage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;

// Zeroed system memory in whole 4096-byte pages; null for 0 bytes or when it cannot be had.
void* AllocateBatchMemory(std::size_t bytes);
void FreeBatchMemory(void* block); // null is ignored
// The low 32 bits of an address, as the creation and release lines print it.
std::uint32_t LogAddress(const void* p);
// The video-memory counter in MB.
double VideoMemoryMegabytes();
