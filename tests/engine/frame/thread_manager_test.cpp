#include "frame/thread_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
// Also the durations of std::chrono: <chrono> itself does not compile with the CP932
// execution character set (its "µs" suffix).
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/message_loop.h"
#include "frame/timer.h"
#include "program_folder.h"
#include "support/file_text.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

// Real threads under the manager. Every wait of the test side has a deadline: a manager that
// hangs makes the test program abort with a message instead of waiting for ever.

namespace {

using testing::HasSubstr;

constexpr std::chrono::seconds kDeadline{30};

[[noreturn]] void GiveUp(const char* what) {
    std::fprintf(stderr, "thread manager test: gave up waiting for %s\n", what);
    std::fflush(stderr);
    std::abort();
}

// A clock for several threads: Sleep moves it on and yields, so the manager's polling
// sleeps take no real time; the test moves it to give a turn a length.
class ThreadClock final : public win32_testing::Clock {
public:
    std::uint64_t NowNanoseconds() override { return now_.load(); }
    void SleepMilliseconds(DWORD milliseconds) override {
        now_ += std::uint64_t{milliseconds} * 1000000;
        std::this_thread::yield();
    }
    void AdvanceMilliseconds(std::uint64_t milliseconds) { now_ += milliseconds * 1000000; }

private:
    std::atomic<std::uint64_t> now_{5'000'000'000};
};

ThreadClock g_clock;

// What the managed threads share. The trace is written only on turns (the turn is its lock)
// and read once the threads have stopped or while they are suspended.
struct Shared {
    std::vector<std::string> trace;
    std::atomic<int> running{0};
    std::atomic<int> mostRunning{0};
    std::atomic<int> pieces{0};
    // Set by the main thread while SuspendAllThreads holds: no piece may start then.
    std::atomic<bool> suspendedSeen{false};
    std::atomic<int> piecesWhileSuspended{0};
    std::mutex mutex;
    std::condition_variable changed;
};

Shared* g_shared = nullptr;

void AddPiece() {
    {
        std::lock_guard lock(g_shared->mutex);
        ++g_shared->pieces;
    }
    g_shared->changed.notify_all();
}

// Waits until `pieces` pieces of work have run in all.
void WaitForPieces(int pieces) {
    std::unique_lock lock(g_shared->mutex);
    if (!g_shared->changed.wait_for(lock, kDeadline,
                                    [pieces] { return g_shared->pieces.load() >= pieces; })) {
        GiveUp("pieces of work");
    }
}

struct Worker {
    explicit Worker(int slot, std::function<bool(Worker&)> work = {})
        : id(slot), piece(std::move(work)) {}
    int id;
    // One piece of work per turn, after the standard bookkeeping; false ends the loop at once
    // (ThreadEnd without being asked to stop).
    std::function<bool(Worker&)> piece;
    int pieces = 0; // touched on the thread's turns only
};

void Trace(const std::string& entry) {
    g_shared->trace.push_back(entry);
}

void InitHook(void* data) {
    Trace("i" + std::to_string(static_cast<Worker*>(data)->id));
}

void ExitHook(void* data) {
    Trace("e" + std::to_string(static_cast<Worker*>(data)->id));
}

// The manager's thread procedure shape; each piece checks that it runs alone.
DWORD WorkerProc(void* data) {
    Worker& worker = *static_cast<Worker*>(data);
    ThreadBegin(worker.id);
    while (PassThread(worker.id) != 0) {
        const int now = ++g_shared->running;
        g_shared->mostRunning = std::max(g_shared->mostRunning.load(), now);
        if (g_shared->suspendedSeen) {
            ++g_shared->piecesWhileSuspended;
        }
        ++worker.pieces;
        Trace(std::to_string(worker.id));
        --g_shared->running;
        AddPiece();
        if (worker.piece && !worker.piece(worker)) {
            break;
        }
    }
    ThreadEnd(worker.id);
    return 0;
}

DWORD ReturnAtOnce(void*) {
    return 0;
}

// A message of the test's own window: run the queued task.
constexpr UINT kTaskMessage = WM_USER + 0x100;

void PostQuit() {
    PostMessageA(nullptr, WM_QUIT, 0, 0);
}

// Runs tasks on the main thread while RunThreads pumps messages there, through a window
// whose procedure runs the task of kTaskMessage.
class MainThreadTasks {
public:
    MainThreadTasks() {
        instance_ = this;
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &MainThreadTasks::Procedure;
        windowClass.lpszClassName = "ThreadManagerTest";
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, "ThreadManagerTest", "tasks", 0, 0, 0, 10, 10, nullptr,
                                  nullptr, nullptr, nullptr);
    }
    ~MainThreadTasks() {
        DestroyWindow(window_);
        instance_ = nullptr;
    }
    MainThreadTasks(const MainThreadTasks&) = delete;
    MainThreadTasks& operator=(const MainThreadTasks&) = delete;

    bool HasWindow() const { return window_ != nullptr; }

    // From another thread: runs `task` on the main thread and returns once it has run.
    void Run(std::function<void()> task) {
        std::unique_lock lock(mutex_);
        task_ = std::move(task);
        done_ = false;
        PostMessageA(window_, kTaskMessage, 0, 0);
        if (!changed_.wait_for(lock, kDeadline, [this] { return done_; })) {
            GiveUp("a task on the main thread");
        }
    }

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != kTaskMessage || instance_ == nullptr) {
            return DefWindowProcA(window, message, wParam, lParam);
        }
        std::function<void()> task;
        {
            std::lock_guard lock(instance_->mutex_);
            task = std::move(instance_->task_);
        }
        task();
        {
            std::lock_guard lock(instance_->mutex_);
            instance_->done_ = true;
        }
        instance_->changed_.notify_all();
        return 0;
    }

    static inline MainThreadTasks* instance_ = nullptr;
    HWND window_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> task_;
    bool done_ = true;
};

class ThreadManagerTest : public testing::Test {
protected:
    void SetUp() override {
        win32_testing::SetClock(&g_clock);
        g_shared = &shared_;
        ASSERT_EQ(SetLogFile("debug.log"), 1);
        StartLogFile();
        SetUseFlags(kUseThreads);
        SetFrameRate(60);
        ASSERT_EQ(InitializeThread(), 1);
    }
    void TearDown() override {
        DestroyThread();
        win32_testing::SetCreateThreadFails(false);
        SetUseFlags(0);
        g_shared = nullptr;
        win32_testing::SetClock(nullptr);
    }

    void Register(Worker& worker, const char* name = nullptr) {
        ASSERT_EQ(RegisterThread(worker.id, InitHook, ExitHook, WorkerProc, &worker, 0, name), 1);
    }

    // RunThreads on this thread, with `controller` on another; a watchdog gives up when the
    // run does not end.
    int Run(const std::function<void()>& controller = {}) {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        std::thread watchdog([&] {
            std::unique_lock lock(mutex);
            if (!ended.wait_for(lock, kDeadline, [&] { return done; })) {
                GiveUp("RunThreads to return");
            }
        });
        std::thread control;
        if (controller) {
            control = std::thread(controller);
        }
        const int result = RunThreads();
        if (control.joinable()) {
            control.join();
        }
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        ended.notify_all();
        watchdog.join();
        return result;
    }

    // The entries of the trace that are pieces of work (thread ids), in order.
    std::vector<std::string> Pieces() const {
        std::vector<std::string> pieces;
        for (const std::string& entry : shared_.trace) {
            if (entry[0] != 'i' && entry[0] != 'e') {
                pieces.push_back(entry);
            }
        }
        return pieces;
    }
    std::size_t Position(const std::string& entry) const {
        return static_cast<std::size_t>(
            std::find(shared_.trace.begin(), shared_.trace.end(), entry) - shared_.trace.begin());
    }
    std::string LogText() const {
        return test_support::ReadFileBytes(folder_.File("debug.log")).value_or("");
    }

    test_support::ProgramFolder folder_;
    Shared shared_;
};

// ---------------------------------------------------------------------------------------
// Registration.

TEST_F(ThreadManagerTest, RegisterThreadRefusesWhatTheTableCannotHold) {
    Worker worker(3);
    struct Case {
        int id;
        LPTHREAD_START_ROUTINE procedure;
        int result;
    };
    const Case cases[] = {
        {-1, WorkerProc, 0}, {16, WorkerProc, 0}, {100, WorkerProc, 0},
        {3, nullptr, 0},     {3, WorkerProc, 1},  {3, WorkerProc, 0}, // the second is a duplicate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegisterThread(c.id, nullptr, nullptr, c.procedure, &worker, 64, nullptr),
                  c.result)
            << c.id;
    }
    const std::string log = LogText();
    EXPECT_THAT(log, HasSubstr("■ Createw New Thread No.03 / Address[0x"));
    EXPECT_THAT(log, HasSubstr("] / StackSize[64KB] / \"THREAD_03\" / Complete\n"));
    EXPECT_THAT(log, HasSubstr("■ Createw New Thread No.03 / ERROR : "
                               "このIDのスレッドはすでに存在します\n"));
    EXPECT_THAT(log, testing::Not(HasSubstr("No.16")));
    EXPECT_THAT(log, testing::Not(HasSubstr("No.-1")));
    EXPECT_EQ(IsThreadAlive(3), 0); // registered, not started
    EXPECT_EQ(UnregisterThread(3), 1);
    EXPECT_EQ(UnregisterThread(3), 0);
    EXPECT_EQ(UnregisterThread(16), 0);

    // A long name is cut within the slot's 256 bytes.
    const std::string longName(300, 'n');
    ASSERT_EQ(RegisterThread(4, nullptr, nullptr, WorkerProc, &worker, 0, longName.c_str()), 1);
    EXPECT_THAT(LogText(), HasSubstr("\"" + std::string(255, 'n') + "\" / Complete\n"));
}

TEST_F(ThreadManagerTest, OperationsOnIdsOutsideTheTableAreRefused) {
    for (const int id : {-1, 16, 1000}) {
        EXPECT_EQ(AbortThread(id), 0) << id;
        EXPECT_EQ(KillThread(id, nullptr), 0) << id;
        EXPECT_EQ(IsThreadAlive(id), 0) << id;
        EXPECT_EQ(PassThread(id), 0) << id;
        ThreadBegin(id); // nothing to wait for
        ThreadEnd(id);
    }
    EXPECT_EQ(GetThreadLoad(16), 0.0f);
    EXPECT_EQ(AbortThread(5), 0); // registered or not, nothing runs there
}

// ---------------------------------------------------------------------------------------
// The ring.

TEST_F(ThreadManagerTest, OneThreadIsItsOwnSuccessor) {
    Worker worker(0, [](Worker& self) {
        if (self.pieces == 20) PostQuit();
        return true;
    });
    Register(worker);
    EXPECT_EQ(Run(), 1);
    EXPECT_GE(worker.pieces, 20);
    ASSERT_GE(shared_.trace.size(), 3u);
    EXPECT_EQ(shared_.trace.front(), "i0");
    EXPECT_EQ(shared_.trace.back(), "e0");
    EXPECT_THAT(LogText(), HasSubstr("     [THREAD_00] -> [THREAD_00]\n"));
    EXPECT_EQ(IsThreadAlive(0), 0);
}

// Slot 0 is empty: the first turn goes to the lowest registered slot.
TEST_F(ThreadManagerTest, ThreeThreadsTakeTurnsAroundTheRingOneAtATime) {
    auto quitAt30 = [](Worker&) {
        if (g_shared->pieces == 30) PostQuit();
        return true;
    };
    Worker a(2, quitAt30);
    Worker b(5, quitAt30);
    Worker c(9, quitAt30);
    Register(a, "A");
    Register(b, "B");
    Register(c, "C");
    EXPECT_EQ(Run(), 1);

    ASSERT_GE(shared_.trace.size(), 36u);
    EXPECT_EQ(std::vector<std::string>(shared_.trace.begin(), shared_.trace.begin() + 3),
              (std::vector<std::string>{"i2", "i5", "i9"}));
    const std::vector<std::string> pieces = Pieces();
    const std::string ring[] = {"2", "5", "9"};
    for (std::size_t i = 0; i < 30; ++i) {
        EXPECT_EQ(pieces[i], ring[i % 3]) << i;
    }
    EXPECT_EQ(shared_.mostRunning, 1);
    // RunThreads stops them from 15 down; the others run on meanwhile.
    EXPECT_LT(Position("e9"), Position("e5"));
    EXPECT_LT(Position("e5"), Position("e2"));
    EXPECT_EQ(shared_.trace.back(), "e2");
    const std::string log = LogText();
    EXPECT_THAT(log, HasSubstr("■ Thread Boot [A] [0x"));
    EXPECT_THAT(log, HasSubstr("■ Create Thread List...\n     [A] -> [B]\n     [B] -> [C]\n"
                               "     [C] -> [A]\n■ Boot Thread System\n"));
    EXPECT_THAT(log, HasSubstr("] [A] Start\n"));
    EXPECT_THAT(log, HasSubstr("■ MirelThread AllThread Abort\n■ Thread Abort No.09 [0x"));
    EXPECT_THAT(log, HasSubstr("] [C] Exit\n"));
    for (const int id : {2, 5, 9}) {
        EXPECT_EQ(IsThreadAlive(id), 0) << id;
    }
}

TEST_F(ThreadManagerTest, AThreadThatEndsLeavesTheOthersRunning) {
    Worker a(1, [](Worker& self) {
        if (self.pieces == 8) PostQuit();
        return true;
    });
    Worker b(2, [](Worker& self) { return self.pieces < 3; });
    Worker c(3);
    Register(a);
    Register(b);
    Register(c);
    EXPECT_EQ(Run(), 1);

    const std::size_t exit2 = Position("e2");
    ASSERT_LT(exit2, shared_.trace.size());
    EXPECT_EQ(shared_.trace[exit2 - 1], "2");
    std::vector<std::string> after;
    for (std::size_t i = exit2 + 1; i < shared_.trace.size() && after.size() < 10; ++i) {
        after.push_back(shared_.trace[i]);
    }
    EXPECT_EQ(after, (std::vector<std::string>{"3", "1", "3", "1", "3", "1", "3", "1", "3", "1"}));
    EXPECT_EQ(b.pieces, 3);
    EXPECT_GE(a.pieces, 8);
}

// The turn holder lends its turn to the thread it stops, so the stop ends at once; the lent
// thread runs only its exit, while the caller waits.
TEST_F(ThreadManagerTest, TheTurnHolderStopsOtherThreads) {
    int abortResult = -1;
    int killResult = -1;
    Worker a(0, [&](Worker& self) {
        if (self.pieces == 2) abortResult = AbortThread(2);
        return true;
    });
    Worker b(1, [&](Worker& self) {
        if (self.pieces == 3) killResult = KillThread(0, nullptr);
        if (self.pieces == 8) PostQuit();
        return true;
    });
    Worker c(2);
    Register(a);
    Register(b);
    Register(c);
    EXPECT_EQ(Run(), 1);

    EXPECT_EQ(abortResult, 1);
    EXPECT_EQ(killResult, 1);
    EXPECT_EQ(shared_.mostRunning, 1);
    const std::size_t exit2 = Position("e2");
    const std::size_t exit0 = Position("e0");
    ASSERT_LT(exit2, shared_.trace.size());
    ASSERT_LT(exit0, shared_.trace.size());
    EXPECT_EQ(shared_.trace[exit2 - 1], "0"); // a's second piece
    EXPECT_EQ(shared_.trace[exit2 + 1], "1");
    EXPECT_EQ(shared_.trace[exit0 - 1], "1"); // b's third piece
    EXPECT_EQ(a.pieces, 3);
    EXPECT_EQ(c.pieces, 1);
    EXPECT_GE(b.pieces, 8);
    EXPECT_EQ(std::count(shared_.trace.begin() + exit0, shared_.trace.end(), "0"), 0);
    EXPECT_THAT(LogText(), HasSubstr("■ Thread Kill No.00 [0x"));
}

// A thread cannot wait for itself: it is asked to stop and ends at its next PassThread.
TEST_F(ThreadManagerTest, AThreadThatStopsItselfEndsAtItsNextPass) {
    int selfAbort = -1;
    int selfKill = -1;
    Worker a(4, [&](Worker& self) {
        if (self.pieces == 2) {
            selfAbort = AbortThread(4);
            selfKill = KillThread(4, nullptr);
        }
        return true;
    });
    Worker b(6, [](Worker& self) {
        if (self.pieces == 5) PostQuit();
        return true;
    });
    Register(a);
    Register(b);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(selfAbort, 0);
    EXPECT_EQ(selfKill, 0);
    EXPECT_EQ(a.pieces, 2);
    const std::size_t exit4 = Position("e4");
    ASSERT_LT(exit4, shared_.trace.size());
    EXPECT_EQ(shared_.trace[exit4 - 1], "4");
    EXPECT_GE(b.pieces, 5);
}

// ---------------------------------------------------------------------------------------
// Suspension.

TEST_F(ThreadManagerTest, SuspendedThreadsTakeNoTurnUntilResumed) {
    MainThreadTasks tasks;
    ASSERT_TRUE(tasks.HasWindow());
    Worker a(1);
    Worker b(2);
    Register(a);
    Register(b);
    EXPECT_EQ(Run([&] {
                  WaitForPieces(10);
                  int frozen = 0;
                  tasks.Run([&] {
                      SuspendAllThreads();
                      SuspendAllThreads(); // does not nest
                      EXPECT_EQ(AreAllThreadsSuspended(), 1);
                      // The turn holder has finished its piece: nothing runs from here on.
                      shared_.suspendedSeen = true;
                      frozen = shared_.pieces;
                  });
                  // Many rounds through the main thread while the gate is closed.
                  for (int i = 0; i < 200; ++i) {
                      tasks.Run([&] { EXPECT_EQ(shared_.pieces, frozen); });
                  }
                  tasks.Run([&] {
                      EXPECT_EQ(shared_.pieces, frozen);
                      shared_.suspendedSeen = false;
                      ResumeAllThreads(); // once resumes them all
                      EXPECT_EQ(AreAllThreadsSuspended(), 0);
                  });
                  WaitForPieces(frozen + 10);
                  tasks.Run(PostQuit);
              }),
              1);
    EXPECT_EQ(shared_.piecesWhileSuspended, 0);
    EXPECT_EQ(shared_.mostRunning, 1);
}

// While suspended the thread at the gate lends its turn to each thread that is stopped;
// the others stay suspended.
TEST_F(ThreadManagerTest, StopsEndWhileTheThreadsAreSuspended) {
    MainThreadTasks tasks;
    ASSERT_TRUE(tasks.HasWindow());
    Worker a(1);
    Worker b(2);
    Worker c(3);
    Register(a);
    Register(b);
    Register(c);
    static std::atomic<int> callbacks{0};
    callbacks = 0;
    EXPECT_EQ(Run([&] {
                  WaitForPieces(6);
                  int frozen = 0;
                  tasks.Run([&] {
                      SuspendAllThreads();
                      frozen = shared_.pieces;
                      EXPECT_EQ(AbortThread(2), 1);
                      EXPECT_EQ(KillThread(3, [](int zero) { callbacks += 1 + zero; }), 1);
                      EXPECT_EQ(IsThreadAlive(1), 1);
                      EXPECT_EQ(IsThreadAlive(2), 0);
                      EXPECT_EQ(IsThreadAlive(3), 0);
                      EXPECT_EQ(shared_.pieces, frozen);
                      EXPECT_NE(std::find(shared_.trace.begin(), shared_.trace.end(), "e2"),
                                shared_.trace.end());
                      EXPECT_NE(std::find(shared_.trace.begin(), shared_.trace.end(), "e3"),
                                shared_.trace.end());
                      ResumeAllThreads();
                  });
                  WaitForPieces(frozen + 5);
                  tasks.Run(PostQuit);
              }),
              1);
    EXPECT_GE(callbacks, 1); // at least the one after the stop
    const std::vector<std::string> pieces = Pieces();
    const std::vector<std::string> last(pieces.end() - 5, pieces.end());
    EXPECT_EQ(last, std::vector<std::string>(5, "1"));
}

TEST_F(ThreadManagerTest, SuspendWithNoThreadOnlySetsTheFlag) {
    SuspendAllThreads();
    EXPECT_EQ(AreAllThreadsSuspended(), 1);
    SuspendAllThreads();
    ResumeAllThreads();
    EXPECT_EQ(AreAllThreadsSuspended(), 0);
    ResumeAllThreads();
    EXPECT_EQ(AreAllThreadsSuspended(), 0);
}

// ---------------------------------------------------------------------------------------
// Stops before any turn, failed starts.

// Before RunThreads no thread has a turn: the main thread lends one to the thread it stops.
TEST_F(ThreadManagerTest, BootedThreadsStopBeforeTheirFirstTurn) {
    Worker a(4);
    Worker b(6);
    Worker c(7);
    Register(a);
    Register(b);
    Register(c);
    EXPECT_EQ(BootNewThreads(), 1);
    EXPECT_EQ(IsThreadAlive(6), 1);
    EXPECT_THAT(LogText(), HasSubstr("] [THREAD_06]\n"));
    EXPECT_EQ(AbortThread(6), 1);
    EXPECT_EQ(UnregisterThread(4), 1);
    EXPECT_EQ(IsThreadAlive(6), 0);
    EXPECT_EQ(shared_.trace, (std::vector<std::string>{"i6", "e6", "i4", "e4"}));
    DestroyThread(); // stops slot 7 too
    EXPECT_EQ(shared_.trace.back(), "e7");
    EXPECT_EQ(a.pieces + b.pieces + c.pieces, 0);
}

TEST_F(ThreadManagerTest, AThreadThatCannotBeCreatedIsNoticed) {
    Worker a(1);
    Register(a);
    win32_testing::SetCreateThreadFails(true);
    PostQuitMessage(0);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(IsThreadAlive(1), 0);
    EXPECT_THAT(LogText(), HasSubstr("ERROR : スレッドを作成できません No.01 [THREAD_01]\n"));
    EXPECT_TRUE(shared_.trace.empty());
}

TEST_F(ThreadManagerTest, AThreadThatEndsBeforeThreadBeginIsGivenUp) {
    Worker a(1, [](Worker& self) {
        if (self.pieces == 5) PostQuit();
        return true;
    });
    Register(a);
    ASSERT_EQ(RegisterThread(2, nullptr, nullptr, ReturnAtOnce, nullptr, 0, "early"), 1);
    EXPECT_EQ(Run(), 0);
    EXPECT_GE(a.pieces, 5);
    EXPECT_THAT(LogText(), HasSubstr("No.02 [early]\n"));
    EXPECT_THAT(LogText(), HasSubstr("     [THREAD_01] -> [THREAD_01]\n"));
}

// ---------------------------------------------------------------------------------------
// Load figures. Threaded mode starts no timer module: the load still has the timer's
// millisecond frequency.

TEST_F(ThreadManagerTest, ATurnsLoadIsItsShareOfTheFrame) {
    ASSERT_EQ(GetTimerFrequency(), 1000u);
    float load = -1.0f;
    Worker a(0, [&](Worker& self) {
        g_clock.AdvanceMilliseconds(8);
        if (self.pieces == 5) {
            load = GetThreadLoad(0);
            PostQuit();
        }
        return true;
    });
    Register(a);
    EXPECT_EQ(Run(), 1);
    EXPECT_NEAR(load, 48.0f, 0.01f); // 8 ms of a 60 Hz frame
}

TEST_F(ThreadManagerTest, WaitFrameThreadedMeasuresTheMainLoop) {
    ASSERT_EQ(InitializeThread(), 1);
    StartFrameClock();
    g_clock.AdvanceMilliseconds(4);
    // WaitFrame sleeps (1000 - 4 x 60) / 60 = 12 ms of the 16.7 ms frame.
    EXPECT_NEAR(WaitFrameThreaded(), 72.0f, 0.01f);
    EXPECT_NEAR(GetThreadLoad(-1), 24.0f, 0.01f);
}

} // namespace
