/*
 * Takes one reading from Windows and hands out whichever of the two figures the caller asked for.
 */
#include "frame/memory_status.h"

#include "win32/win32.h"

void GetMemoryStatus(std::size_t* total, std::size_t* available) {
    MEMORYSTATUS status = {};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    if (total != nullptr) {
        *total = status.dwTotalPhys;
    }
    if (available != nullptr) {
        *available = status.dwAvailPhys;
    }
}
