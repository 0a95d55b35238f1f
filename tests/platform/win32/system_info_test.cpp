/*
 * Checks what the memory, version and user name calls tell a program about its host. Exact memory
 * figures vary by machine, so only relations between the fields are tested. The user name is
 * compared with the system's own password entry, and its size parameter is followed through
 * success, a short buffer and a null one.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "win32/platform_text.h"
#include "win32/win32.h"

namespace {

TEST(SystemInfo, MemoryStatusReportsPhysicalMemory) {
    MEMORYSTATUS status;
    // The fill exposes a field left unwritten: dwMemoryLoad, for one, would read 0xCDCDCDCD, far
    // above 100.
    std::memset(&status, 0xCD, sizeof status);
    GlobalMemoryStatus(&status);

    EXPECT_EQ(status.dwLength, sizeof(MEMORYSTATUS));
    EXPECT_GT(status.dwAvailPhys, 0u);
    EXPECT_GE(status.dwTotalPhys, status.dwAvailPhys);
    EXPECT_LE(status.dwMemoryLoad, 100u);
    EXPECT_GE(status.dwTotalPageFile, status.dwTotalPhys);
    EXPECT_GE(status.dwTotalPageFile, status.dwAvailPageFile);
    EXPECT_GE(status.dwTotalVirtual, status.dwAvailVirtual);
    EXPECT_GT(status.dwAvailVirtual, 0u);
}

TEST(SystemInfo, VersionIsRefusedForBothLayouts) {
    struct {
        DWORD size;
        DWORD error;
    } const cases[] = {
        {sizeof(OSVERSIONINFOEXA), ERROR_NOT_SUPPORTED},
        {sizeof(OSVERSIONINFOA), ERROR_NOT_SUPPORTED},
        {0, ERROR_INVALID_PARAMETER},
        {sizeof(OSVERSIONINFOA) - 1, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        // The larger layout is used throughout, so the storage covers whichever size the case
        // claims.
        OSVERSIONINFOEXA info{};
        info.dwOSVersionInfoSize = c.size;
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) << c.size;
        EXPECT_EQ(GetLastError(), c.error) << c.size;
        // The caller's zeroed structure stays zeroed.
        EXPECT_EQ(info.dwPlatformId, 0u);
        EXPECT_EQ(info.dwMajorVersion, 0u);
    }
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(GetVersionExA(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

std::string LoginName() {
    // getpwuid returns storage that a later call may overwrite, so the name is copied into a
    // string.
    const passwd* entry = getpwuid(geteuid());
    return entry != nullptr ? entry->pw_name : "";
}

TEST(SystemInfo, UserNameIsTheLoginNameWithItsSize) {
    const std::string expected = LoginName();
    ASSERT_FALSE(expected.empty());

    char buffer[512];
    DWORD size = sizeof buffer;
    ASSERT_TRUE(GetUserNameA(buffer, &size));
    // The call answers in CP932 while the password entry is compared as UTF-8.
    EXPECT_EQ(win32_internal::Cp932ToUtf8(buffer), expected);
    EXPECT_EQ(size, std::strlen(buffer) + 1); // counts the terminating zero

    // Exactly enough room works; one byte less is refused with the size needed and no write.
    const DWORD needed = size;
    // The size is both input and output, so each call gets a fresh copy.
    DWORD exact = needed;
    EXPECT_TRUE(GetUserNameA(buffer, &exact));
    EXPECT_EQ(exact, needed);

    // The marker byte shows whether the refused call touched the buffer.
    std::memset(buffer, '#', sizeof buffer);
    DWORD small = needed - 1;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(GetUserNameA(buffer, &small));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(small, needed);
    EXPECT_EQ(buffer[0], '#');

    // A null buffer with size 0 serves as a query for the size needed.
    DWORD none = 0;
    EXPECT_FALSE(GetUserNameA(nullptr, &none));
    EXPECT_EQ(none, needed);
    EXPECT_FALSE(GetUserNameA(buffer, nullptr));
}

} // namespace
