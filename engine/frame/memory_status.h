// The machine's physical memory.
#pragma once

#include <cstddef>

// Total and available physical memory in bytes; either output may be null.
void GetMemoryStatus(std::size_t* total, std::size_t* available);
