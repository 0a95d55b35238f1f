/*
 * Runs real threads through CreateThread and checks their handles, their hand-over by semaphores
 * and the critical section. Threads are held at a known point by an event or semaphore, so a test
 * can look at them before letting them go. Results are read only after a wait has shown that the
 * writing thread is finished with them. Waits that are expected to succeed are bounded, so a lost
 * signal ends in a failed check.
 */
#include <atomic>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "win32/win32.h"
#include "win32/win32_sync.h"

namespace {

// Ten seconds: long enough for a slow machine, but still an end.
constexpr DWORD kLongWaitMilliseconds = 10000;

// The event is manual-reset so that one SetEvent releases however many threads wait on it. runs is
// atomic because those threads may add to it at the same time. A gate must outlive the threads
// that were given its address.
struct Gate {
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> runs{0};
    ~Gate() { CloseHandle(go); }
};

DWORD WaitThenCount(LPVOID parameter) {
    auto* gate = static_cast<Gate*>(parameter);
    // A timeout leaves runs alone, so a gate that never opens shows up as a wrong count.
    if (WaitForSingleObject(gate->go, kLongWaitMilliseconds) == WAIT_OBJECT_0) {
        ++gate->runs;
    }
    return 0;
}

TEST(ThreadTest, HandleIsSignalledWhenTheProcedureHasReturned) {
    Gate gate;
    DWORD firstId = 0;
    DWORD secondId = 0;
    HANDLE first = CreateThread(nullptr, 0, WaitThenCount, &gate, 0, &firstId);
    HANDLE second = CreateThread(nullptr, 0, WaitThenCount, &gate, 0, &secondId);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(firstId, 0u);
    EXPECT_NE(firstId, secondId);
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_TIMEOUT); // still waiting for the gate

    ASSERT_TRUE(SetEvent(gate.go));
    const HANDLE both[2] = {first, second};
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, kLongWaitMilliseconds), WAIT_OBJECT_0);
    // Each thread counts before it returns, and both handles were signalled, so no increment can
    // still be pending.
    EXPECT_EQ(gate.runs.load(), 2);
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0); // stays signalled
    EXPECT_TRUE(CloseHandle(first));
    EXPECT_TRUE(CloseHandle(second));
}

TEST(ThreadTest, ClosingTheHandleLetsTheThreadRunOn) {
    Gate gate;
    // Once the thread's handle is closed it cannot be waited on, so the thread reports its end
    // through this event.
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    struct Work {
        Gate* gate;
        HANDLE done;
    } work{&gate, done};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            auto* w = static_cast<Work*>(parameter);
            // Counting comes before the signal, so whoever sees done also sees runs at 1.
            WaitThenCount(w->gate);
            SetEvent(w->done);
            return 0;
        },
        &work, 0, nullptr);
    // The gate is still shut here, so the handle is closed while the thread has work left.
    ASSERT_TRUE(CloseHandle(thread));
    ASSERT_TRUE(SetEvent(gate.go));
    EXPECT_EQ(WaitForSingleObject(done, kLongWaitMilliseconds), WAIT_OBJECT_0);
    EXPECT_EQ(gate.runs.load(), 1);
    CloseHandle(done);
}

TEST(ThreadTest, RefusesSuspendedStartsAndNullProcedures) {
    Gate gate;
    EXPECT_EQ(CreateThread(nullptr, 0, WaitThenCount, &gate, 0x4 /* CREATE_SUSPENDED */, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
}

// Threads that hand one turn along a ring of semaphores, as the cooperative thread manager
// does: every turn runs alone, in ring order.
struct Ring {
    static constexpr int kThreads = 3;
    static constexpr int kTurns = 200;
    HANDLE semaphores[kThreads];
    std::vector<int> order; // written only by the thread holding the turn
    // Neither this nor overlapped is atomic: holding the turn is what protects them, and the
    // semaphore passes them on to the next thread.
    int inside = 0;
    bool overlapped = false;
};

struct Member {
    Ring* ring;
    int index;
};

// Waits on its own semaphore, records its index, then releases its neighbour's. A timeout returns
// early and breaks the chain, which leaves order too short for the test's size check.
DWORD RingMember(LPVOID parameter) {
    const auto* member = static_cast<Member*>(parameter);
    Ring& ring = *member->ring;
    for (int turn = 0; turn < Ring::kTurns; ++turn) {
        if (WaitForSingleObject(ring.semaphores[member->index], kLongWaitMilliseconds) !=
            WAIT_OBJECT_0) {
            return 1;
        }
        // Anything but 1 means another thread is between this line and the decrement below.
        if (++ring.inside != 1) {
            ring.overlapped = true;
        }
        ring.order.push_back(member->index);
        // Must come before the release: afterwards the next thread may already be running, and
        // would count 2.
        --ring.inside;
        // The modulo closes the ring: from index 2, (2 + 1) % 3 gives 0.
        ReleaseSemaphore(ring.semaphores[(member->index + 1) % Ring::kThreads], 1, nullptr);
    }
    return 0;
}

TEST(ThreadTest, SemaphoreRingPassesOneTurnInOrder) {
    Ring ring;
    Member members[Ring::kThreads];
    HANDLE threads[Ring::kThreads];
    for (int i = 0; i < Ring::kThreads; ++i) {
        // With counts of 0 every member blocks at first. All semaphores are made before a thread
        // starts, because a member also uses its neighbour's.
        ring.semaphores[i] = CreateSemaphoreA(nullptr, 0, 1, nullptr);
        members[i] = {&ring, i};
    }
    for (int i = 0; i < Ring::kThreads; ++i) {
        threads[i] = CreateThread(nullptr, 0, RingMember, &members[i], 0, nullptr);
    }
    // Puts the single turn into the ring; from here on the members only pass it along.
    ASSERT_TRUE(ReleaseSemaphore(ring.semaphores[0], 1, nullptr));
    ASSERT_EQ(WaitForMultipleObjects(Ring::kThreads, threads, TRUE, kLongWaitMilliseconds),
              WAIT_OBJECT_0);
    EXPECT_FALSE(ring.overlapped);
    ASSERT_EQ(ring.order.size(), static_cast<std::size_t>(Ring::kThreads * Ring::kTurns));
    for (std::size_t i = 0; i < ring.order.size(); ++i) {
        // 3 threads with 200 turns make 600 entries that repeat 0, 1, 2; entry 4, for instance,
        // must be 1.
        ASSERT_EQ(ring.order[i], static_cast<int>(i % Ring::kThreads)) << i;
    }
    for (int i = 0; i < Ring::kThreads; ++i) {
        CloseHandle(threads[i]);
        CloseHandle(ring.semaphores[i]);
    }
}

TEST(CriticalSectionTest, RecursiveOwnerKeepsOthersOutUntilItsLastLeave) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section); // the same thread enters again

    struct Shared {
        CRITICAL_SECTION* section;
        HANDLE trying = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    } shared{&section};
    HANDLE other = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            auto* s = static_cast<Shared*>(parameter);
            SetEvent(s->trying);
            EnterCriticalSection(s->section);
            SetEvent(s->entered);
            LeaveCriticalSection(s->section);
            return 0;
        },
        &shared, 0, nullptr);
    // Without this wait, the timeout below could merely mean that the other thread had not
    // started.
    ASSERT_EQ(WaitForSingleObject(shared.trying, kLongWaitMilliseconds), WAIT_OBJECT_0);
    // A bounded look: the other thread cannot be inside while this one holds the section.
    EXPECT_EQ(WaitForSingleObject(shared.entered, 30), WAIT_TIMEOUT);
    LeaveCriticalSection(&section);
    // Two enters need two leaves; after the first one the section is still owned.
    EXPECT_EQ(WaitForSingleObject(shared.entered, 30), WAIT_TIMEOUT);
    LeaveCriticalSection(&section);
    EXPECT_EQ(WaitForSingleObject(shared.entered, kLongWaitMilliseconds), WAIT_OBJECT_0);
    // entered is set while the other thread is still inside. Its end has to be awaited too, or the
    // section could be deleted before that thread leaves it.
    EXPECT_EQ(WaitForSingleObject(other, kLongWaitMilliseconds), WAIT_OBJECT_0);
    CloseHandle(other);
    CloseHandle(shared.trying);
    CloseHandle(shared.entered);
    DeleteCriticalSection(&section);
}

} // namespace
