/*
 * Checks events, semaphores and multi-object waits against the results and error codes a Win32
 * caller relies on. Most waits pass a timeout of 0, which polls: they answer at once and take the
 * signal of an auto-reset event or one semaphore count when they succeed. The tests therefore read
 * as sequences, where each wait changes what the next one finds. Events supplies a contiguous
 * handle array, so an index into it is also the index a wait reports.
 */
#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "win32/win32.h"
#include "win32/win32_sync.h"

namespace {

// A bound for waits that must end: a failed test times out here, never hangs.
constexpr DWORD kLongWaitMilliseconds = 10000;

// Events closed at the end of a test.
class Events {
public:
    // Events start unsignalled and keep creation order, which lets a test compare WAIT_OBJECT_0 +
    // i with events[i].
    Events(std::size_t count, BOOL manualReset) {
        for (std::size_t i = 0; i < count; ++i) {
            handles_.push_back(CreateEventA(nullptr, manualReset, FALSE, nullptr));
        }
    }
    ~Events() {
        for (HANDLE handle : handles_) {
            CloseHandle(handle);
        }
    }
    // A copy would close the same handles a second time.
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    HANDLE operator[](std::size_t i) const { return handles_[i]; }
    const HANDLE* data() const { return handles_.data(); }
    DWORD size() const { return static_cast<DWORD>(handles_.size()); }

private:
    std::vector<HANDLE> handles_;
};

TEST(EventTest, ManualResetStaysSignalledAutoResetLetsOneWaitThrough) {
    Events manual(1, TRUE);
    Events automatic(1, FALSE);
    ASSERT_NE(manual[0], nullptr);
    ASSERT_NE(automatic[0], nullptr);
    EXPECT_EQ(WaitForSingleObject(manual[0], 0), WAIT_TIMEOUT); // created unsignalled

    ASSERT_TRUE(SetEvent(manual[0]));
    ASSERT_TRUE(SetEvent(automatic[0]));
    // Polling twice tells the two kinds apart: the manual-reset event answers both times, the
    // automatic one is used up by its first wait.
    EXPECT_EQ(WaitForSingleObject(manual[0], 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual[0], 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic[0], 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic[0], 0), WAIT_TIMEOUT);

    ASSERT_TRUE(ResetEvent(manual[0]));
    EXPECT_EQ(WaitForSingleObject(manual[0], 0), WAIT_TIMEOUT);

    HANDLE initiallySet = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(initiallySet, 0), WAIT_OBJECT_0);
    CloseHandle(initiallySet);
}

TEST(EventTest, NamesAndClosedHandlesAreRefused) {
    EXPECT_EQ(CreateEventA(nullptr, TRUE, FALSE, "shared"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);

    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(CloseHandle(event));
    // The closed handle value is used on purpose; each call has to report failure.
    EXPECT_FALSE(SetEvent(event));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
}

TEST(WaitForMultipleObjectsTest, WaitAnyTakesTheLowestSignalledIndexOf64) {
    // 64 is the Win32 limit for one wait (MAXIMUM_WAIT_OBJECTS), so index 63 is the highest that
    // can be reported.
    Events events(64, FALSE);
    for (const std::size_t i : {63u, 17u, 40u, 5u}) {
        ASSERT_TRUE(SetEvent(events[i]));
    }
    // Auto-reset: each wait takes the lowest one left, whatever the order of setting.
    for (const DWORD expected : {5u, 17u, 40u, 63u}) {
        EXPECT_EQ(WaitForMultipleObjects(events.size(), events.data(), FALSE, 0),
                  WAIT_OBJECT_0 + expected);
    }
    // The four waits above used up the four signals.
    EXPECT_EQ(WaitForMultipleObjects(events.size(), events.data(), FALSE, 0), WAIT_TIMEOUT);

    Events manual(64, TRUE);
    ASSERT_TRUE(SetEvent(manual[63]));
    ASSERT_TRUE(SetEvent(manual[62]));
    // A manual-reset event is not consumed, so 62 is reported twice and 63 never gets its turn.
    EXPECT_EQ(WaitForMultipleObjects(64, manual.data(), FALSE, 0), WAIT_OBJECT_0 + 62);
    EXPECT_EQ(WaitForMultipleObjects(64, manual.data(), FALSE, 0), WAIT_OBJECT_0 + 62);
}

TEST(WaitForMultipleObjectsTest, WaitAllTakesEverythingAtOnceOrNothing) {
    Events events(2, FALSE);
    // Starts at count 0 with room for 2, so it is unsignalled until released.
    HANDLE semaphore = CreateSemaphoreA(nullptr, 0, 2, nullptr);
    const HANDLE all[3] = {events[0], events[1], semaphore};

    ASSERT_TRUE(SetEvent(events[0]));
    ASSERT_TRUE(ReleaseSemaphore(semaphore, 1, nullptr));
    // events[1] is still unset, so two ready objects out of three do not satisfy the wait.
    EXPECT_EQ(WaitForMultipleObjects(3, all, TRUE, 0), WAIT_TIMEOUT);
    // Nothing was taken by the wait that could not be satisfied.
    EXPECT_EQ(WaitForSingleObject(events[0], 0), WAIT_OBJECT_0);
    // The check above consumed this auto-reset signal, so it is set again for the wait that should
    // succeed.
    ASSERT_TRUE(SetEvent(events[0]));

    ASSERT_TRUE(SetEvent(events[1]));
    // The semaphore still has the count released before the failed wait, which again shows that
    // wait took nothing.
    EXPECT_EQ(WaitForMultipleObjects(3, all, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(3, all, FALSE, 0), WAIT_TIMEOUT); // all were taken
    CloseHandle(semaphore);
}

TEST(WaitForMultipleObjectsTest, RefusesBadCountsHandlesAndRepeatsInWaitAll) {
    // 65 real handles, so the case with count 65 is refused for its count and not for a bad
    // handle.
    Events events(65, TRUE);
    struct Case {
        DWORD count;
        const HANDLE* handles;
        BOOL waitAll;
        DWORD error;
    };
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    const HANDLE repeated[2] = {events[0], events[0]};
    const HANDLE withMutex[2] = {events[0], mutex};
    const HANDLE withNull[2] = {events[0], nullptr};
    const Case cases[] = {
        {0, events.data(), FALSE, ERROR_INVALID_PARAMETER},
        {65, events.data(), FALSE, ERROR_INVALID_PARAMETER},
        {1, nullptr, FALSE, ERROR_INVALID_PARAMETER},
        {2, repeated, TRUE, ERROR_INVALID_PARAMETER},
        {2, withMutex, FALSE, ERROR_INVALID_HANDLE},
        {2, withNull, FALSE, ERROR_INVALID_HANDLE},
    };
    // With the first event signalled, a call that skipped its argument checks could return
    // WAIT_OBJECT_0 instead of WAIT_FAILED. The wait-any on the repeated handle below needs this
    // signal too.
    ASSERT_TRUE(SetEvent(events[0]));
    for (const Case& c : cases) {
        // Cleared each time so that an error left by the previous case cannot pass for this one's.
        SetLastError(0);
        EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, c.waitAll, 0), WAIT_FAILED) << c.count;
        EXPECT_EQ(GetLastError(), c.error) << c.count;
    }
    // The same handle twice is fine for wait-any.
    EXPECT_EQ(WaitForMultipleObjects(2, repeated, FALSE, 0), WAIT_OBJECT_0);
    CloseHandle(mutex);
}

TEST(WaitForMultipleObjectsTest, TimesOutAfterItsTime) {
    Events events(3, TRUE);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForMultipleObjects(events.size(), events.data(), FALSE, 30), WAIT_TIMEOUT);
    // Only the lower bound is checked, because a loaded machine may wake the thread much later.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

TEST(WaitForMultipleObjectsTest, WakesWhenAnotherThreadSetsAnEvent) {
    Events events(64, TRUE);
    // Starts at a value the successful wait cannot return.
    std::atomic<DWORD> result{WAIT_FAILED};
    std::thread waiter(
        [&] { result = WaitForMultipleObjects(64, events.data(), FALSE, kLongWaitMilliseconds); });
    // The waiter may not be waiting yet. The event is manual-reset and stays set, so either order
    // ends with index 41.
    ASSERT_TRUE(SetEvent(events[41]));
    waiter.join();
    EXPECT_EQ(result.load(), WAIT_OBJECT_0 + 41);
}

TEST(SemaphoreTest, CountsBetweenZeroAndItsMaximum) {
    HANDLE semaphore = CreateSemaphoreA(nullptr, 1, 2, nullptr);
    ASSERT_NE(semaphore, nullptr);
    LONG previous = -1;
    // The count goes from 1 to its maximum of 2, and previous receives the 1. The next release
    // would make 3 and is refused without changing the count, so exactly two polls succeed before
    // the third times out.
    ASSERT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
    EXPECT_EQ(previous, 1);
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, &previous));
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    CloseHandle(semaphore);

    // In turn: a maximum of zero, an initial count above the maximum, and a negative initial
    // count.
    for (const auto& [initial, maximum] : {std::pair{0, 0}, {2, 1}, {-1, 1}}) {
        EXPECT_EQ(CreateSemaphoreA(nullptr, initial, maximum, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(CreateSemaphoreA(nullptr, 0, 1, "named"), nullptr);
}

} // namespace
