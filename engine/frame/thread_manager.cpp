#include "frame/thread_manager.h"

#include "frame/log.h"

// No managed thread is ever registered here, so suspending and resuming only keep their
// flag, and threaded mode's start and stop only log and reset it.

namespace {

struct ThreadManager {
    bool suspended = false;
};

ThreadManager g_threads;

} // namespace

int InitializeThread() {
    Log("\n============================================== Initialize Thread\n");
    g_threads = {};
    return 1;
}

void DestroyThread() {
    Log("\n============================================== Destroy Thread\n");
    g_threads = {};
}

void SuspendAllThreads() {
    // Suspending does not nest: a second call changes nothing.
    g_threads.suspended = true;
}

void ResumeAllThreads() {
    g_threads.suspended = false;
}

int AreAllThreadsSuspended() {
    return g_threads.suspended ? 1 : 0;
}
