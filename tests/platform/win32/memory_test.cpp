#include <algorithm>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>
#include <unistd.h>

#include "win32/win32.h"

namespace {

const std::size_t kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

bool AllBytesAre(const unsigned char* bytes, std::size_t count, unsigned char value) {
    return std::all_of(bytes, bytes + count, [value](unsigned char b) { return b == value; });
}

TEST(VirtualMemory, GivesZeroedWholePages) {
    auto* bytes = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, kPage + 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % kPage, 0u);
    // Two whole pages, all zero and all writable.
    EXPECT_TRUE(AllBytesAre(bytes, 2 * kPage, 0));
    std::memset(bytes, 0xA5, 2 * kPage);
    EXPECT_TRUE(VirtualFree(bytes, 0, MEM_RELEASE));

    void* committed = VirtualAlloc(nullptr, 1, MEM_COMMIT, PAGE_READWRITE);
    ASSERT_NE(committed, nullptr);
    EXPECT_TRUE(VirtualFree(committed, 0, MEM_RELEASE));
}

TEST(VirtualMemory, RefusesBadRequests) {
    int local = 0;
    struct {
        void* address;
        SIZE_T size;
        DWORD type;
        DWORD protect;
        DWORD error;
    } const cases[] = {
        {&local, kPage, MEM_COMMIT, PAGE_READWRITE, ERROR_INVALID_PARAMETER},
        {nullptr, 0, MEM_COMMIT, PAGE_READWRITE, ERROR_INVALID_PARAMETER},
        {nullptr, kPage, 0, PAGE_READWRITE, ERROR_INVALID_PARAMETER},
        {nullptr, kPage, MEM_RELEASE, PAGE_READWRITE, ERROR_INVALID_PARAMETER},
        {nullptr, kPage, MEM_COMMIT, 0x40, ERROR_INVALID_PARAMETER},
        {nullptr, SIZE_MAX, MEM_COMMIT, PAGE_READWRITE, ERROR_NOT_ENOUGH_MEMORY},
        {nullptr, SIZE_MAX / 2, MEM_COMMIT, PAGE_READWRITE, ERROR_NOT_ENOUGH_MEMORY},
    };
    for (const auto& c : cases) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(VirtualAlloc(c.address, c.size, c.type, c.protect), nullptr) << c.size;
        EXPECT_EQ(GetLastError(), c.error) << c.size;
    }
}

TEST(VirtualMemory, ReleaseNeedsTheExactBaseAndSizeZero) {
    auto* bytes =
        static_cast<unsigned char*>(VirtualAlloc(nullptr, 3 * kPage, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(bytes, nullptr);
    int local = 0;

    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(VirtualFree(bytes, 3 * kPage, MEM_RELEASE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(VirtualFree(bytes + kPage, 0, MEM_RELEASE));
    EXPECT_FALSE(VirtualFree(&local, 0, MEM_RELEASE));
    EXPECT_FALSE(VirtualFree(nullptr, 0, MEM_RELEASE));
    EXPECT_FALSE(VirtualFree(bytes, 0, 0));
    EXPECT_FALSE(VirtualFree(bytes, 0, MEM_RELEASE | MEM_DECOMMIT));
    // The block survived every refused call.
    bytes[3 * kPage - 1] = 1;

    EXPECT_TRUE(VirtualFree(bytes, 0, MEM_RELEASE));
    // A second release of the same block is refused, not a double unmap.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(VirtualFree(bytes, 0, MEM_RELEASE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(VirtualMemory, DecommitZeroesOnlyThePagesTouched) {
    auto* bytes =
        static_cast<unsigned char*>(VirtualAlloc(nullptr, 4 * kPage, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(bytes, nullptr);
    std::memset(bytes, 0x5A, 4 * kPage);

    // Two bytes straddling the border of pages 1 and 2 take both pages.
    EXPECT_TRUE(VirtualFree(bytes + 2 * kPage - 1, 2, MEM_DECOMMIT));
    EXPECT_TRUE(AllBytesAre(bytes, kPage, 0x5A));
    EXPECT_TRUE(AllBytesAre(bytes + kPage, 2 * kPage, 0));
    EXPECT_TRUE(AllBytesAre(bytes + 3 * kPage, kPage, 0x5A));

    // Size 0 runs to the end of the block; the pages stay usable.
    std::memset(bytes, 0x5A, 4 * kPage);
    EXPECT_TRUE(VirtualFree(bytes + 3 * kPage, 0, MEM_DECOMMIT));
    EXPECT_TRUE(AllBytesAre(bytes, 3 * kPage, 0x5A));
    EXPECT_TRUE(AllBytesAre(bytes + 3 * kPage, kPage, 0));

    // A range running past the block, or memory that is no block, is refused.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(VirtualFree(bytes + kPage, 4 * kPage, MEM_DECOMMIT));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(AllBytesAre(bytes, 3 * kPage, 0x5A));
    int local = 0;
    EXPECT_FALSE(VirtualFree(&local, 4, MEM_DECOMMIT));

    EXPECT_TRUE(VirtualFree(bytes, 0, MEM_RELEASE));
    EXPECT_FALSE(VirtualFree(bytes, kPage, MEM_DECOMMIT));
}

} // namespace
