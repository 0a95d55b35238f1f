// The command ring on its own: a worker thread serving it with recording handlers. Where a
// test needs commands to pile up it holds the ring's lock, which the worker takes for every
// command (a poster on the holding thread gets in, the lock being recursive), or posts before
// any worker runs.
#include "sound/command_ring.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "win32/win32.h"

namespace {

constexpr DWORD kWaitMs = 10000;

enum Code : std::uint32_t {
    kQuit = 0,
    kRecord = 1, // records its int parameter
};

constexpr int kExtraMark = -1;

// A target that counts its references under the ring's lock, as CSound does.
class Probe : public CListBase {
public:
    explicit Probe(CCommandRing& ring, bool& destroyed) : ring_(ring), destroyed_(destroyed) {}
    ~Probe() override { destroyed_ = true; }
    std::int32_t Release() override {
        CCommandRing& ring = ring_; // the object may be gone after its Release
        ring.Lock();
        const std::int32_t count = CListBase::Release();
        ring.Unlock();
        return count;
    }
    void AddRef() override {
        ring_.Lock();
        CListBase::AddRef();
        ring_.Unlock();
    }
    int value = 42;

private:
    CCommandRing& ring_;
    bool& destroyed_;
};

// What the handlers record; written under the ring's lock.
struct Record {
    std::vector<int> served;
    std::vector<int> targetValues;
    HANDLE extraServed = nullptr;
};
Record* g_record = nullptr;

int CarryOut(const RingCommand& command) {
    if (command.code == kQuit) {
        return 0;
    }
    g_record->served.push_back(GetRingParameter<int>(command, 0));
    if (command.target != nullptr) {
        g_record->targetValues.push_back(static_cast<Probe*>(command.target)->value);
    }
    return 1;
}

void OnExtra(int index) {
    g_record->served.push_back(kExtraMark - index);
    SetEvent(g_record->extraServed);
}

RingCommand Command(std::uint32_t code, int value, CListBase* target = nullptr) {
    RingCommand command;
    command.code = code;
    command.target = target;
    PutRingParameter(command, 0, value);
    return command;
}

std::vector<int> Numbers(int first, int count) {
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) {
        numbers.push_back(first + i);
    }
    return numbers;
}

class CommandRingTest : public testing::Test {
protected:
    CommandRingTest() {
        record_.extraServed = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        g_record = &record_;
    }
    ~CommandRingTest() override {
        if (worker_.joinable()) {
            ring_.PostLast(Command(kQuit, 0));
            worker_.join();
        }
        ring_.Close();
        CloseHandle(record_.extraServed);
        g_record = nullptr;
    }

    void StartWorker() {
        if (ring_.IsOpen() == 0) {
            ASSERT_EQ(ring_.Open(), 1);
        }
        worker_ = std::thread([this] { ring_.Serve(CarryOut, OnExtra); });
    }
    void StopWorker() {
        EXPECT_EQ(ring_.PostLast(Command(kQuit, 0)), 1);
        worker_.join();
    }
    std::vector<int> Served() {
        ring_.Lock();
        std::vector<int> served = record_.served;
        ring_.Unlock();
        return served;
    }
    // Waits (up to kWaitMs of the real clock) until `count` posters wait for a free slot.
    bool WaitForWaitingPosters(int count) {
        const DWORD start = timeGetTime();
        while (ring_.CountWaitingPosters() != count) {
            if (timeGetTime() - start > kWaitMs) {
                return false;
            }
            std::this_thread::yield();
        }
        return true;
    }

    CCommandRing ring_{63, 1};
    Record record_;
    std::thread worker_;
};

// The ring is full before the worker starts: the poster must wait for free slots, lapping the
// worker again and again once it runs, and nothing is lost or served out of order.
TEST_F(CommandRingTest, ServesInPostingOrderWhileThePosterLapsASlowWorker) {
    ASSERT_EQ(ring_.Open(), 1);
    for (int i = 0; i < 63; ++i) {
        ASSERT_EQ(ring_.Post(Command(kRecord, i)), 1);
    }
    constexpr int kPosts = 300;
    std::thread poster([&] {
        for (int i = 63; i < kPosts; ++i) {
            EXPECT_EQ(ring_.Post(Command(kRecord, i)), 1);
        }
    });
    ASSERT_TRUE(WaitForWaitingPosters(1));
    EXPECT_EQ(ring_.WaitDrained(0), 0);
    StartWorker();
    poster.join();
    ASSERT_EQ(ring_.WaitDrained(kWaitMs), 1);
    EXPECT_EQ(Served(), Numbers(0, kPosts));
    EXPECT_EQ(ring_.CountWaitingPosters(), 0);
    StopWorker();
}

// Slots 60, 61, 62 and 0 hold the last commands: the ring is drained only after all of them.
TEST_F(CommandRingTest, IsDrainedOnlyWhenEveryCommandIsDoneAcrossTheWrap) {
    EXPECT_EQ(ring_.WaitDrained(0), 1); // never opened: nothing to wait for
    StartWorker();
    EXPECT_EQ(ring_.WaitDrained(0), 1); // open, nothing posted
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(ring_.Post(Command(kRecord, i)), 1);
    }
    ASSERT_EQ(ring_.WaitDrained(kWaitMs), 1);
    ring_.Lock();
    for (int i = 60; i < 64; ++i) {
        ASSERT_EQ(ring_.Post(Command(kRecord, i)), 1);
    }
    EXPECT_EQ(ring_.WaitDrained(0), 0);
    ring_.Unlock();
    ASSERT_EQ(ring_.WaitDrained(kWaitMs), 1);
    EXPECT_EQ(Served(), Numbers(0, 64));
    StopWorker();
}

TEST_F(CommandRingTest, TheLastCommandRunsAfterTheOthersAndLaterPostsAreDropped) {
    StartWorker();
    ring_.Lock();
    ASSERT_EQ(ring_.Post(Command(kRecord, 0)), 1);
    ASSERT_EQ(ring_.Post(Command(kRecord, 1)), 1);
    ASSERT_EQ(ring_.PostLast(Command(kQuit, 0)), 1);
    EXPECT_EQ(ring_.Post(Command(kRecord, 2)), 0);
    EXPECT_EQ(ring_.PostLast(Command(kQuit, 0)), 0); // a second quit
    ring_.Unlock();
    worker_.join();
    EXPECT_EQ(Served(), (std::vector<int>{0, 1}));
    ring_.Close();
    EXPECT_EQ(ring_.IsOpen(), 0);
    EXPECT_EQ(ring_.Post(Command(kRecord, 3)), 0);
    EXPECT_EQ(ring_.WaitDrained(0), 1);
    // The ring opens again for a new worker.
    StartWorker();
    ASSERT_EQ(ring_.Post(Command(kRecord, 4)), 1);
    ASSERT_EQ(ring_.WaitDrained(kWaitMs), 1);
    EXPECT_EQ(Served(), (std::vector<int>{0, 1, 4}));
    StopWorker();
}

TEST_F(CommandRingTest, ATargetReleasedByItsOwnerLivesUntilItsCommandsAreDone) {
    bool destroyed = false;
    auto* probe = new Probe(ring_, destroyed);
    StartWorker();
    ring_.Lock();
    ASSERT_EQ(ring_.Post(Command(kRecord, 1, probe)), 1);
    ASSERT_EQ(ring_.Post(Command(kRecord, 2, probe)), 1);
    EXPECT_EQ(probe->Release(), 2); // the owner lets go; the two commands hold it
    EXPECT_FALSE(destroyed);
    ring_.Unlock();
    ASSERT_EQ(ring_.WaitDrained(kWaitMs), 1);
    EXPECT_TRUE(destroyed);
    ring_.Lock();
    EXPECT_EQ(record_.targetValues, (std::vector<int>{42, 42}));
    ring_.Unlock();
    StopWorker();
}

TEST_F(CommandRingTest, CloseDropsQueuedCommandsWithTheirReferencesAndWakesAWaitingPoster) {
    bool destroyed = false;
    auto* probe = new Probe(ring_, destroyed);
    ASSERT_EQ(ring_.Open(), 1); // no worker: nothing is taken
    for (int i = 0; i < 63; ++i) {
        ASSERT_EQ(ring_.Post(Command(kRecord, i, probe)), 1);
    }
    EXPECT_EQ(probe->GetRefCount(), 64);
    int waitingResult = -1;
    std::thread poster([&] { waitingResult = ring_.Post(Command(kRecord, 63, probe)); });
    ASSERT_TRUE(WaitForWaitingPosters(1));
    ring_.Close();
    poster.join();
    EXPECT_EQ(waitingResult, 0);
    EXPECT_EQ(probe->GetRefCount(), 1);
    EXPECT_EQ(ring_.WaitDrained(0), 1);
    EXPECT_TRUE(Served().empty());
    probe->Release();
    EXPECT_TRUE(destroyed);
}

TEST_F(CommandRingTest, AnExtraEventIsServedOnlyOnceNoCommandWaits) {
    StartWorker();
    ring_.Lock();
    ASSERT_EQ(ring_.Post(Command(kRecord, 1)), 1);
    SetEvent(ring_.GetExtraEvent(0));
    ASSERT_EQ(ring_.Post(Command(kRecord, 2)), 1);
    ring_.Unlock();
    // Drained only once the extra event set before the commands were done is served too.
    ASSERT_EQ(ring_.WaitDrained(kWaitMs), 1);
    EXPECT_EQ(Served(), (std::vector<int>{1, 2, kExtraMark}));
    // Set while nothing waits, it is served on its own.
    ResetEvent(record_.extraServed);
    SetEvent(ring_.GetExtraEvent(0));
    ASSERT_EQ(WaitForSingleObject(record_.extraServed, kWaitMs), WAIT_OBJECT_0);
    EXPECT_EQ(Served(), (std::vector<int>{1, 2, kExtraMark, kExtraMark}));
    EXPECT_EQ(ring_.GetExtraEvent(1), nullptr);
    StopWorker();
}

} // namespace
