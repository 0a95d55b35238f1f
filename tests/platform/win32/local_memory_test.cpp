/*
 * Checks the Local and process heap calls through their results, their error codes and a count of
 * live local blocks. Blocks are followed from allocation through locking to release, then handles
 * that are foreign or already freed are offered and must be refused. Allocation failures are
 * forced by switches in win32_testing; these are shared by the whole process, so the test that
 * sets them also clears them.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

TEST(LocalMemory, FixedAndMoveableBlocksAreZeroedLockedAndFreed) {
    // Counts are compared with this starting value, so blocks that were live before the test do
    // not matter.
    const int before = win32_testing::LiveLocalBlocks();
    const HLOCAL fixed = LocalAlloc(LMEM_FIXED, 10);
    // A size of 0 still yields a real handle that can be locked and must be freed.
    const HLOCAL moveable = LocalAlloc(LHND, 0);
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(moveable, nullptr);
    EXPECT_EQ(win32_testing::LiveLocalBlocks(), before + 2);
    EXPECT_EQ(LocalSize(fixed), 10u);
    EXPECT_EQ(LocalSize(moveable), 0u);

    // A fixed handle is its address; locks are not counted.
    auto* bytes = static_cast<unsigned char*>(LocalLock(fixed));
    EXPECT_EQ(static_cast<void*>(bytes), fixed);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    // Locking a fixed block leaves nothing to undo, so unlocking reports ERROR_NOT_LOCKED even
    // right after LocalLock.
    EXPECT_EQ(LocalUnlock(fixed), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);

    // A moveable handle is not an address; its locks are counted down to the last.
    void* address = LocalLock(moveable);
    ASSERT_NE(address, nullptr);
    EXPECT_NE(address, moveable);
    // The second lock gives the same address and raises the count to 2. Unlocking then returns
    // TRUE with one lock left, and FALSE with ERROR_SUCCESS at zero. One unlock too many also
    // returns FALSE, so only the error code tells the two apart.
    EXPECT_EQ(LocalLock(moveable), address);
    EXPECT_EQ(LocalUnlock(moveable), TRUE);
    EXPECT_EQ(LocalUnlock(moveable), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(LocalUnlock(moveable), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);

    EXPECT_EQ(LocalFree(fixed), nullptr);
    EXPECT_EQ(LocalFree(moveable), nullptr);
    EXPECT_EQ(win32_testing::LiveLocalBlocks(), before);
    EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(LocalMemory, HandlesFromElsewhereAreRefusedNotFollowed) {
    int notLocal = 0;
    // Nothing is allocated after this block is freed, so its handle cannot have been given out
    // again when the loop tries it.
    const HLOCAL freed = LocalAlloc(LHND, 4);
    ASSERT_EQ(LocalFree(freed), nullptr);
    for (const HLOCAL handle : {static_cast<HLOCAL>(&notLocal), freed}) {
        EXPECT_EQ(LocalLock(handle), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_EQ(LocalSize(handle), 0u);
        EXPECT_EQ(LocalUnlock(handle), FALSE);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        // LocalFree reports failure by returning the handle it was given, and success by returning
        // null.
        EXPECT_EQ(LocalFree(handle), handle);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
}

TEST(LocalMemory, AllocationFailuresReportNoMemory) {
    win32_testing::SetLocalAllocFails(true);
    EXPECT_EQ(LocalAlloc(LHND, 16), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    win32_testing::SetLocalAllocFails(false);
    win32_testing::SetHeapAllocFails(true);
    EXPECT_EQ(HeapAlloc(GetProcessHeap(), 0, 16), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    win32_testing::SetHeapAllocFails(false);
}

TEST(ProcessHeap, GivesZeroedBlocksAndTakesBackOnlyItsOwn) {
    auto* block = static_cast<unsigned char*>(HeapAlloc(GetProcessHeap(), 0, 64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(block[i], 0) << i;
    // Writing all 64 bytes shows that the whole block is usable, not just readable.
    std::memset(block, 0xA5, 64);
    int notHeap = 0;
    EXPECT_EQ(HeapFree(GetProcessHeap(), 0, &notHeap), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    int otherHeap = 0;
    EXPECT_EQ(HeapAlloc(&otherHeap, 0, 8), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The refused call must leave the block alive, because the next line frees it successfully; a
    // second free is refused, while freeing null succeeds.
    EXPECT_EQ(HeapFree(&otherHeap, 0, block), FALSE);
    EXPECT_EQ(HeapFree(GetProcessHeap(), 0, block), TRUE);
    EXPECT_EQ(HeapFree(GetProcessHeap(), 0, block), FALSE);
    EXPECT_EQ(HeapFree(GetProcessHeap(), 0, nullptr), TRUE);
}

} // namespace
