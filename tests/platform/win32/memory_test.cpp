#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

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

// Threads allocate, decommit and release at once through the one table of blocks; then
// every thread tries to release every block of a shared set: each is released exactly once.
// (No allocation runs during the second part: a new block could reuse a released address.)
TEST(VirtualMemory, ThreadsShareTheBlockTable) {
    constexpr int kThreads = 8;
    constexpr int kSharedBlocks = 64;
    constexpr int kOwnBlocks = 100;
    std::vector<void*> shared;
    for (int i = 0; i < kSharedBlocks; ++i) {
        shared.push_back(VirtualAlloc(nullptr, kPage, MEM_COMMIT, PAGE_READWRITE));
        ASSERT_NE(shared.back(), nullptr);
    }
    const auto onThreads = [](auto work) {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back(work, t);
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    };

    std::atomic<int> faults{0};
    onThreads([&faults](int t) {
        const auto fill = static_cast<unsigned char>(t + 1);
        for (int i = 0; i < kOwnBlocks; ++i) {
            const std::size_t size = kPage * static_cast<std::size_t>(1 + i % 3);
            auto* bytes = static_cast<unsigned char*>(
                VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE));
            if (bytes == nullptr) {
                ++faults;
                continue;
            }
            std::memset(bytes, fill, size);
            const bool kept = VirtualFree(bytes + size - kPage, kPage, MEM_DECOMMIT) &&
                              AllBytesAre(bytes, size - kPage, fill) &&
                              AllBytesAre(bytes + size - kPage, kPage, 0);
            if (!kept || !VirtualFree(bytes, 0, MEM_RELEASE)) {
                ++faults;
            }
        }
    });
    EXPECT_EQ(faults.load(), 0);

    std::atomic<int> released{0};
    onThreads([&](int t) {
        for (int i = 0; i < kSharedBlocks; ++i) {
            // Each thread walks the set from its own starting point.
            if (VirtualFree(shared[(i + t * kSharedBlocks / kThreads) % kSharedBlocks], 0,
                            MEM_RELEASE)) {
                ++released;
            }
        }
    });
    EXPECT_EQ(released.load(), kSharedBlocks);
}

} // namespace
