#include "frame/thread_manager.h"

#include <array>
// Also the durations of std::chrono: <chrono> itself does not compile with the CP932
// execution character set (its "µs" suffix).
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/message_loop.h"
#include "frame/timer.h"
#include "win32/cp932.h"

// The turn is a token: at any time one managed thread holds it (runs program code, or waits
// at the closed gate), or exactly one semaphore of the ring holds it on its way to the next
// thread, or nobody has it (before the first turn and once the ring is empty). Every step
// below keeps that count at one at most.
//
// A thread that must stop while it waits for its turn gets a turn lent to it: the lender
// (the turn holder, or the main thread before any turn was given) releases the stopping
// thread's semaphore and waits on its own; the stopping thread runs its exit function and
// releases the lender's semaphore instead of its successor's. This is how AbortThread ends
// when the turn holder calls it and while the threads are suspended, where the thread that
// waits at the gate lends its turn to every thread asked to stop.

namespace {

constexpr int kNobody = -1;
constexpr int kMainThread = kMaxThreads; // the lender before any turn was given
constexpr std::uint64_t kDefaultTimerFrequency = 1000;
constexpr DWORD kKillPollMilliseconds = 1;
// The longest SuspendAllThreads waits for the turn holder to finish its piece of work.
constexpr std::chrono::seconds kRestTimeout{10};

struct ThreadSlot {
    ThreadHookProc init = nullptr;
    ThreadHookProc exit = nullptr;
    LPTHREAD_START_ROUTINE procedure = nullptr; // registered when not null
    DWORD stackSize = 0;
    void* data = nullptr;
    int run = 0;
    HANDLE handle = nullptr;
    HANDLE nextHandle = nullptr;
    DWORD threadId = 0;
    DWORD nextThreadId = 0;
    HANDLE semaphore = nullptr; // count 0, maximum 1: the thread's turn
    HANDLE nextSemaphore = nullptr;
    std::uint64_t turnStart = 0;
    std::uint64_t handOn = 0;
    float load = 0.0f;
    int live = 0;
    char name[kThreadNameBytes] = {};
    // Who lent this stopping thread its turn (a slot or kMainThread), kNobody when none did.
    int lentBy = kNobody;
    // Waits for the thread it lent its turn to.
    bool lending = false;
    // Claimed by an AbortThread or KillThread that waits for it.
    bool stopping = false;
};

struct ThreadManager {
    std::array<ThreadSlot, kMaxThreads> slots;
    bool suspended = false;
    bool aborting = false;
    float mainLoad = 0.0f;
    std::uint64_t mainReturn = 0;
    bool turnOut = false;     // the ring has the turn (see above)
    int parked = kNobody;     // the turn holder waiting at the closed gate
    bool mainLending = false; // the main thread waits for a thread it lent the turn to
    HANDLE mainSemaphore = nullptr;
};

// Guards the whole state block: slots, flags and ring. Held only for short steps, never
// across a wait for a turn or for a thread.
std::mutex g_lock;
// The thread at the closed gate waits here for ResumeAllThreads or a stop request.
std::condition_variable g_gate;
// SuspendAllThreads waits here until the turn holder has reached the gate or the ring is
// empty.
std::condition_variable g_rest;
ThreadManager g_threads;
// The slot of the calling thread, kNobody on threads the manager did not start.
thread_local int t_slot = kNobody;

bool IsValidId(int id) {
    return id >= 0 && id < kMaxThreads;
}

unsigned Low32(const void* pointer) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(pointer));
}

// Frames of the frame rate that `ticks` of the timer make; the timer's frequency is 1000
// when InitializeTimer never ran (threaded mode starts no module).
float TicksToFrames(std::uint64_t ticks) {
    std::uint64_t frequency = GetTimerFrequency();
    if (frequency == 0) {
        frequency = kDefaultTimerFrequency;
    }
    return static_cast<float>(static_cast<double>(ticks) / static_cast<double>(frequency) *
                              GetFrameRate());
}

// The next live slot after `id`, counting cyclically from id + 1; `id` itself when it is the
// only one; kNobody when none lives.
int NextLiveLocked(int id) {
    for (int step = 1; step <= kMaxThreads; ++step) {
        const int next = (id + step) % kMaxThreads;
        if (g_threads.slots[next].live != 0) {
            return next;
        }
    }
    return kNobody;
}

int LowestLiveLocked() {
    for (int id = 0; id < kMaxThreads; ++id) {
        if (g_threads.slots[id].live != 0) {
            return id;
        }
    }
    return kNobody;
}

void BuildThreadRingLocked() {
    Log("■ Create Thread List...\n");
    for (int id = 0; id < kMaxThreads; ++id) {
        ThreadSlot& slot = g_threads.slots[id];
        if (slot.live == 0) {
            slot.nextHandle = nullptr;
            slot.nextThreadId = 0;
            slot.nextSemaphore = nullptr;
            continue;
        }
        const ThreadSlot& next = g_threads.slots[NextLiveLocked(id)];
        slot.nextHandle = next.handle;
        slot.nextThreadId = next.threadId;
        slot.nextSemaphore = next.semaphore;
        Log("     [%s] -> ", slot.name);
        Log("[%s]\n", next.name);
    }
}

// The first turn goes to the lowest slot that runs, once: later calls find it given.
void GiveFirstTurnLocked() {
    if (g_threads.turnOut) {
        return;
    }
    const int first = LowestLiveLocked();
    if (first != kNobody) {
        g_threads.turnOut = true;
        ReleaseSemaphore(g_threads.slots[first].semaphore, 1, nullptr);
    }
}

HANDLE LenderSemaphoreLocked(int lender) {
    return lender == kMainThread ? g_threads.mainSemaphore : g_threads.slots[lender].semaphore;
}

// Lends the turn of `lender` (the calling turn holder, or kMainThread while no turn is out)
// to `target`, a live thread that is asked to stop and waits for its turn, and waits until the
// target gives it back from ThreadEnd. False (nothing done) when the target cannot take it.
bool LendTurn(int lender, int target) {
    HANDLE targetSemaphore = nullptr;
    HANDLE ownSemaphore = nullptr;
    {
        std::lock_guard lock(g_lock);
        ThreadSlot& slot = g_threads.slots[target];
        if (slot.live == 0 || slot.run != 0 || slot.lentBy != kNobody || slot.lending ||
            slot.semaphore == nullptr || target == lender) {
            return false;
        }
        if (lender == kMainThread) {
            if (g_threads.turnOut || g_threads.mainLending) {
                return false;
            }
            if (g_threads.mainSemaphore == nullptr) {
                g_threads.mainSemaphore = CreateSemaphoreA(nullptr, 0, 1, nullptr);
                if (g_threads.mainSemaphore == nullptr) {
                    return false;
                }
            }
            g_threads.mainLending = true;
        } else {
            g_threads.slots[lender].lending = true;
        }
        slot.lentBy = lender;
        targetSemaphore = slot.semaphore;
        ownSemaphore = LenderSemaphoreLocked(lender);
    }
    ReleaseSemaphore(targetSemaphore, 1, nullptr);
    WaitForSingleObject(ownSemaphore, INFINITE);
    std::lock_guard lock(g_lock);
    if (lender == kMainThread) {
        g_threads.mainLending = false;
    } else {
        g_threads.slots[lender].lending = false;
    }
    return true;
}

// A live thread other than `self` that is asked to stop and waits for a turn.
int FindStopRequestLocked(int self) {
    for (int id = 0; id < kMaxThreads; ++id) {
        const ThreadSlot& slot = g_threads.slots[id];
        if (id != self && slot.live != 0 && slot.run == 0 && slot.lentBy == kNobody &&
            !slot.lending && slot.semaphore != nullptr) {
            return id;
        }
    }
    return kNobody;
}

// The gate, passed by the thread that holds the turn: while the threads are suspended it
// waits here, lending its turn to every thread asked to stop. A thread asked to stop passes.
void PassGate(int id) {
    std::unique_lock lock(g_lock);
    ThreadSlot& slot = g_threads.slots[id];
    for (;;) {
        if (!g_threads.suspended || slot.run == 0) {
            break;
        }
        const int stopping = FindStopRequestLocked(id);
        if (stopping != kNobody) {
            if (g_threads.parked == id) {
                g_threads.parked = kNobody;
            }
            lock.unlock();
            LendTurn(id, stopping);
            lock.lock();
            continue;
        }
        if (g_threads.parked != id) {
            g_threads.parked = id;
            g_rest.notify_all();
        }
        g_gate.wait(lock);
    }
    if (g_threads.parked == id) {
        g_threads.parked = kNobody;
    }
}

int RunFlag(int id) {
    std::lock_guard lock(g_lock);
    return g_threads.slots[id].run;
}

// The thread of a slot has ended: its handles are closed and the slot is empty.
void ClearStoppedSlot(int id, HANDLE handle) {
    std::lock_guard lock(g_lock);
    ThreadSlot& slot = g_threads.slots[id];
    CloseHandle(handle);
    if (slot.semaphore != nullptr) {
        CloseHandle(slot.semaphore);
    }
    slot = ThreadSlot{};
}

// The part AbortThread and KillThread share: checks, the log line, the run flag, and the
// claim on the slot. The thread's handle, or null when the caller must not wait for it (0).
HANDLE ClaimForStop(int id, bool kill) {
    std::lock_guard lock(g_lock);
    ThreadSlot& slot = g_threads.slots[id];
    if ((kill && g_threads.aborting) || slot.handle == nullptr) {
        return nullptr;
    }
    if (kill) {
        Log("■ Thread Kill No.%02d [0x%08X] [%s]\n", id, Low32(slot.handle), slot.name);
    } else {
        Log("■ Thread Abort No.%02d [0x%08X] [%s]\n", id, Low32(slot.handle), slot.name);
    }
    slot.run = 0;
    // A thread cannot wait for itself, nor for the thread that lent it the turn it runs on:
    // it is only asked to stop, and ends at its next PassThread.
    if (id == t_slot || (IsValidId(t_slot) && g_threads.slots[t_slot].lentBy == id) ||
        slot.stopping) {
        return nullptr;
    }
    slot.stopping = true;
    return slot.handle;
}

// Lets the stopping thread reach ThreadEnd: the turn holder lends it its turn; before any
// turn was given the main thread does; a thread waiting at the gate does it on its own.
void LetThreadStop(int id) {
    g_gate.notify_all();
    if (IsValidId(t_slot)) {
        LendTurn(t_slot, id);
    } else {
        LendTurn(kMainThread, id);
    }
}

// Starts every registered slot without a thread; the semaphore exists before the thread
// does. 1 when all started.
int StartNewThreads(bool bootNewThreads) {
    int result = 1;
    for (int id = 0; id < kMaxThreads; ++id) {
        LPTHREAD_START_ROUTINE procedure = nullptr;
        void* data = nullptr;
        DWORD stackSize = 0;
        {
            std::lock_guard lock(g_lock);
            ThreadSlot& slot = g_threads.slots[id];
            if (slot.procedure == nullptr || slot.handle != nullptr) {
                continue;
            }
            slot.semaphore = CreateSemaphoreA(nullptr, 0, 1, nullptr);
            if (slot.semaphore == nullptr) {
                Log("ERROR : スレッドのセマフォを作成できません No.%02d [%s]\n", id, slot.name);
                result = 0;
                continue;
            }
            slot.run = 0;
            procedure = slot.procedure;
            data = slot.data;
            stackSize = slot.stackSize;
        }
        DWORD threadId = 0;
        const HANDLE handle = CreateThread(nullptr, stackSize, procedure, data, 0, &threadId);
        std::unique_lock lock(g_lock);
        ThreadSlot& slot = g_threads.slots[id];
        if (handle == nullptr) {
            Log("ERROR : スレッドを作成できません No.%02d [%s]\n", id, slot.name);
            CloseHandle(slot.semaphore);
            slot.semaphore = nullptr;
            result = 0;
            continue;
        }
        slot.handle = handle;
        slot.threadId = threadId;
        if (bootNewThreads) {
            Log("■ Thread Boot [0x%08X] [0x%08X] [%s]\n", static_cast<unsigned>(threadId),
                Low32(handle), slot.name);
        } else {
            Log("■ Thread Boot [%s] [0x%08X] [0x%08X]\n", slot.name,
                static_cast<unsigned>(threadId), Low32(handle));
        }
        // Until the thread has set its run flag in ThreadBegin; a thread that ended before
        // it is given up.
        while (slot.run == 0) {
            lock.unlock();
            const bool ended = WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
            if (!ended) {
                Sleep(bootNewThreads ? 0 : 1);
            }
            lock.lock();
            if (ended && slot.run == 0) {
                Log("ERROR : スレッドが開始前に終了しました No.%02d [%s]\n", id, slot.name);
                CloseHandle(slot.handle);
                CloseHandle(slot.semaphore);
                slot.handle = nullptr;
                slot.semaphore = nullptr;
                slot.threadId = 0;
                slot.live = 0;
                result = 0;
                break;
            }
        }
        // It joins the ring only now: a live thread with its run flag at 0 is one asked to
        // stop.
        if (slot.run != 0) {
            slot.live = 1;
        }
    }
    return result;
}

void ResetManagerLocked() {
    const HANDLE mainSemaphore = g_threads.mainSemaphore;
    g_threads = ThreadManager{};
    g_threads.mainSemaphore = mainSemaphore;
    g_threads.mainReturn = GetTimerCount();
}

} // namespace

int InitializeThread() {
    Log("\n============================================== Initialize Thread\n");
    std::lock_guard lock(g_lock);
    ResetManagerLocked();
    return 1;
}

void DestroyThread() {
    Log("\n============================================== Destroy Thread\n");
    for (int id = kMaxThreads - 1; id >= 0; --id) {
        UnregisterThread(id);
    }
    std::lock_guard lock(g_lock);
    ResetManagerLocked();
}

int RegisterThread(int id, ThreadHookProc init, ThreadHookProc exit,
                   LPTHREAD_START_ROUTINE procedure, void* data, DWORD stackSize,
                   const char* name) {
    if (!IsValidId(id)) {
        return 0;
    }
    Log("■ Createw New Thread No.%02d / ", id);
    std::lock_guard lock(g_lock);
    ThreadSlot& slot = g_threads.slots[id];
    if (slot.procedure != nullptr) {
        Log("ERROR : このIDのスレッドはすでに存在します\n");
        return 0;
    }
    if (procedure == nullptr) {
        Log("ERROR : スレッド関数がありません\n");
        return 0;
    }
    slot = ThreadSlot{};
    slot.procedure = procedure;
    slot.init = init;
    slot.exit = exit;
    slot.stackSize = stackSize;
    slot.data = data;
    if (name != nullptr) {
        cp932::CopyCut(slot.name, sizeof slot.name, name);
    } else {
        std::snprintf(slot.name, sizeof slot.name, "THREAD_%02d", id);
    }
    Log("Address[0x%08X] / StackSize[%uKB] / \"%s\" / Complete\n",
        Low32(reinterpret_cast<const void*>(procedure)), static_cast<unsigned>(stackSize),
        slot.name);
    return 1;
}

int UnregisterThread(int id) {
    if (!IsValidId(id)) {
        return 0;
    }
    bool running = false;
    {
        std::lock_guard lock(g_lock);
        const ThreadSlot& slot = g_threads.slots[id];
        if (slot.procedure == nullptr) {
            return 0;
        }
        running = slot.handle != nullptr;
    }
    if (running && AbortThread(id) == 0) {
        return 0;
    }
    std::lock_guard lock(g_lock);
    g_threads.slots[id] = ThreadSlot{};
    return 1;
}

int RunThreads() {
    {
        std::lock_guard lock(g_lock);
        g_threads.suspended = false;
        g_threads.aborting = false;
        g_threads.mainReturn = GetTimerCount();
    }
    g_gate.notify_all();
    const int started = StartNewThreads(false);
    {
        std::lock_guard lock(g_lock);
        BuildThreadRingLocked();
        Log("■ Boot Thread System\n");
        GiveFirstTurnLocked();
    }
    // In threaded mode MessageLoop blocks until the quit message; otherwise it pumps once a
    // frame.
    while (MessageLoop() != 0) {
    }
    ResumeAllThreads();
    Log("■ MirelThread AllThread Abort\n");
    {
        std::lock_guard lock(g_lock);
        g_threads.aborting = true;
    }
    for (int id = kMaxThreads - 1; id >= 0; --id) {
        AbortThread(id);
    }
    std::lock_guard lock(g_lock);
    g_threads.aborting = false;
    return started;
}

int BootNewThreads() {
    const int started = StartNewThreads(true);
    std::lock_guard lock(g_lock);
    BuildThreadRingLocked();
    return started;
}

void ThreadBegin(int id) {
    if (!IsValidId(id)) {
        return;
    }
    t_slot = id;
    HANDLE own = nullptr;
    {
        std::lock_guard lock(g_lock);
        ThreadSlot& slot = g_threads.slots[id];
        slot.run = 1;
        own = slot.semaphore;
    }
    WaitForSingleObject(own, INFINITE);
    Sleep(0);
    PassGate(id);
    ThreadHookProc init = nullptr;
    void* data = nullptr;
    {
        std::lock_guard lock(g_lock);
        const ThreadSlot& slot = g_threads.slots[id];
        Log("■ Thread [0x%08X] [%s] Start\n", static_cast<unsigned>(slot.threadId), slot.name);
        init = slot.init;
        data = slot.data;
    }
    if (init != nullptr) {
        init(data);
    }
    std::lock_guard lock(g_lock);
    g_threads.slots[id].turnStart = GetTimerCount();
}

int PassThread(int id) {
    if (!IsValidId(id) || RunFlag(id) == 0) {
        return 0;
    }
    PassGate(id);
    HANDLE next = nullptr;
    HANDLE own = nullptr;
    {
        std::lock_guard lock(g_lock);
        ThreadSlot& slot = g_threads.slots[id];
        if (slot.run == 0) {
            return 0;
        }
        own = slot.semaphore;
        next = slot.nextSemaphore != nullptr ? slot.nextSemaphore : own;
        slot.handOn = GetTimerCount();
    }
    ReleaseSemaphore(next, 1, nullptr);
    WaitForSingleObject(own, INFINITE);
    Sleep(0);
    PassGate(id);
    std::lock_guard lock(g_lock);
    ThreadSlot& slot = g_threads.slots[id];
    slot.load = TicksToFrames(slot.handOn - slot.turnStart);
    slot.turnStart = GetTimerCount();
    return slot.run;
}

void ThreadEnd(int id) {
    if (!IsValidId(id)) {
        return;
    }
    ThreadHookProc exit = nullptr;
    void* data = nullptr;
    {
        std::lock_guard lock(g_lock);
        exit = g_threads.slots[id].exit;
        data = g_threads.slots[id].data;
    }
    if (exit != nullptr) {
        exit(data);
    }
    HANDLE handTo = nullptr;
    {
        std::lock_guard lock(g_lock);
        ThreadSlot& slot = g_threads.slots[id];
        Log("■ Thread [0x%08X] [%s] Exit\n", static_cast<unsigned>(slot.threadId), slot.name);
        // The successor is found after the exit function, which may have changed the ring.
        if (slot.lentBy != kNobody) {
            handTo = LenderSemaphoreLocked(slot.lentBy);
            slot.lentBy = kNobody;
        } else {
            const int next = NextLiveLocked(id);
            if (next != kNobody && next != id) {
                handTo = g_threads.slots[next].semaphore;
            }
        }
        slot.live = 0;
        BuildThreadRingLocked();
        if (LowestLiveLocked() == kNobody) {
            g_threads.turnOut = false;
            g_rest.notify_all();
        }
    }
    t_slot = kNobody;
    if (handTo != nullptr) {
        ReleaseSemaphore(handTo, 1, nullptr);
    }
}

int AbortThread(int id) {
    if (!IsValidId(id)) {
        return 0;
    }
    const HANDLE handle = ClaimForStop(id, false);
    if (handle == nullptr) {
        return 0;
    }
    LetThreadStop(id);
    WaitForSingleObject(handle, INFINITE);
    ClearStoppedSlot(id, handle);
    return 1;
}

int KillThread(int id, ThreadWaitProc callback) {
    if (!IsValidId(id)) {
        return 0;
    }
    const HANDLE handle = ClaimForStop(id, true);
    if (handle == nullptr) {
        return 0;
    }
    LetThreadStop(id);
    // With a callback each poll only looks; without one it waits a little, never spinning.
    while (WaitForSingleObject(handle, callback != nullptr ? 0 : kKillPollMilliseconds) !=
           WAIT_OBJECT_0) {
        {
            std::lock_guard lock(g_lock);
            if (g_threads.aborting) {
                // RunThreads stops every thread now; it waits for this one too.
                g_threads.slots[id].stopping = false;
                return 0;
            }
        }
        if (callback != nullptr) {
            callback(0);
        }
    }
    ClearStoppedSlot(id, handle);
    if (callback != nullptr) {
        callback(0);
    }
    return 1;
}

int IsThreadAlive(int id) {
    if (!IsValidId(id)) {
        return 0;
    }
    std::lock_guard lock(g_lock);
    return g_threads.slots[id].live;
}

float GetThreadLoad(int id) {
    std::lock_guard lock(g_lock);
    if (id < 0) {
        return g_threads.mainLoad * 100.0f;
    }
    return id < kMaxThreads ? g_threads.slots[id].load * 100.0f : 0.0f;
}

float WaitFrameThreaded() {
    const std::uint64_t before = GetTimerCount();
    WaitFrame();
    const std::uint64_t after = GetTimerCount();
    std::lock_guard lock(g_lock);
    g_threads.mainLoad = TicksToFrames(before - g_threads.mainReturn);
    g_threads.mainReturn = after;
    return TicksToFrames(after - before) * 100.0f;
}

void SuspendAllThreads() {
    std::unique_lock lock(g_lock);
    if (g_threads.suspended) {
        return;
    }
    g_threads.suspended = true;
    if (IsValidId(t_slot)) {
        return; // the caller holds the turn: it stops at its own next PassThread
    }
    // Wait until the turn holder has finished its piece of work and stands at the gate.
    const bool rested = g_rest.wait_for(lock, kRestTimeout, [] {
        return !g_threads.turnOut || g_threads.parked != kNobody || !g_threads.suspended;
    });
    if (!rested) {
        Log("ERROR : スレッドが停止位置に来ません\n");
    }
}

void ResumeAllThreads() {
    {
        std::lock_guard lock(g_lock);
        if (!g_threads.suspended) {
            return;
        }
        g_threads.suspended = false;
    }
    g_gate.notify_all();
}

int AreAllThreadsSuspended() {
    std::lock_guard lock(g_lock);
    return g_threads.suspended ? 1 : 0;
}
