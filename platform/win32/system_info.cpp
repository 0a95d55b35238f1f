// What the engine logs about the machine: memory, the system version, the user and the
// boot mode.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include "win32/platform_text.h"
#include "win32/win32.h"
#include "window_metrics.h"

namespace {

// The kernel's estimate of memory available without swapping, in bytes; 0 if unknown.
std::uint64_t MemAvailableBytes() {
    std::FILE* file = std::fopen("/proc/meminfo", "r");
    if (file == nullptr) {
        return 0;
    }
    std::uint64_t kilobytes = 0;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        unsigned long long value = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &value) == 1) {
            kilobytes = value;
            break;
        }
    }
    std::fclose(file);
    return kilobytes * 1024;
}

// Bytes of address space this process has mapped.
std::uint64_t MappedBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) {
        return 0;
    }
    unsigned long long pages = 0;
    const bool read = std::fscanf(file, "%llu", &pages) == 1;
    std::fclose(file);
    return read ? pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// The user address space of an x86-64 process (47 bits), or a lower RLIMIT_AS.
std::uint64_t AddressSpaceBytes() {
    std::uint64_t total = std::uint64_t{1} << 47;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < total) {
        total = limit.rlim_cur;
    }
    return total;
}

} // namespace

void GlobalMemoryStatus(MEMORYSTATUS* status) {
    if (status == nullptr) {
        return;
    }
    *status = MEMORYSTATUS{};
    status->dwLength = sizeof(MEMORYSTATUS);
    struct sysinfo info {};
    if (sysinfo(&info) != 0) {
        return;
    }
    const std::uint64_t unit = info.mem_unit != 0 ? info.mem_unit : 1;
    const std::uint64_t total = static_cast<std::uint64_t>(info.totalram) * unit;
    std::uint64_t available = MemAvailableBytes();
    if (available == 0 || available > total) {
        available = static_cast<std::uint64_t>(info.freeram) * unit;
    }
    const std::uint64_t swapTotal = static_cast<std::uint64_t>(info.totalswap) * unit;
    const std::uint64_t swapFree = static_cast<std::uint64_t>(info.freeswap) * unit;
    const std::uint64_t virtualTotal = AddressSpaceBytes();
    const std::uint64_t mapped = MappedBytes();

    status->dwMemoryLoad = total != 0 ? static_cast<DWORD>((total - available) * 100 / total) : 0;
    status->dwTotalPhys = total;
    status->dwAvailPhys = available;
    // The commit limit: memory and swap together.
    status->dwTotalPageFile = total + swapTotal;
    status->dwAvailPageFile = available + swapFree;
    status->dwTotalVirtual = virtualTotal;
    status->dwAvailVirtual = mapped < virtualTotal ? virtualTotal - mapped : 0;
}

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Both layouts are understood and refused alike: see win32.h.
    const DWORD size = info->dwOSVersionInfoSize;
    const bool known = size == sizeof(OSVERSIONINFOA) || size == sizeof(OSVERSIONINFOEXA);
    SetLastError(known ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
    return FALSE;
}

BOOL GetUserNameA(LPSTR buffer, DWORD* size) {
    if (size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> scratch(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    while ((error = getpwuid_r(geteuid(), &entry, scratch.data(), scratch.size(), &found)) ==
               ERANGE &&
           scratch.size() < (1u << 20)) {
        scratch.resize(scratch.size() * 2);
    }
    if (error != 0 || found == nullptr || found->pw_name == nullptr) {
        // No entry for this user in the system's user database.
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const std::string name = win32_internal::Utf8ToCp932(found->pw_name);
    const auto needed = static_cast<DWORD>(name.size() + 1);
    if (buffer == nullptr || *size < needed) {
        *size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), needed);
    *size = needed;
    return TRUE;
}

int GetSystemMetrics(int index) {
    int value = 0;
    if (win32_internal::WindowMetric(index, &value)) {
        return value; // screen and frame metrics of the window layer
    }
    switch (index) {
    case SM_CLEANBOOT:
        return 0; // a normal boot
    default:
        return 0;
    }
}
