// Making ID3DXBuffer objects.
#pragma once

#include <cstddef>

#include "d3dx8/d3dx8.h"

namespace d3dx8_internal {

// A buffer holding a copy of `size` bytes at `data` (zeros when data is null), with one
// reference; null when the memory cannot be had.
ID3DXBuffer* CreateBuffer(const void* data, std::size_t size);

} // namespace d3dx8_internal
