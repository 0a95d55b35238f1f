// The thread manager: up to 16 program threads that run cooperatively. Each registered thread
// is a real thread, but only the one that holds the turn runs program code; it hands the turn
// to the next thread of the ring by releasing that thread's semaphore and waiting on its own.
// The turn is the only lock the threads need between them.
//
// A thread procedure written for the manager has this shape:
//     ThreadBegin(id);
//     while (PassThread(id)) { one piece of work }
//     ThreadEnd(id);
//
// Suspension is a gate, never a forced stop: a suspended thread stops only where it would
// hand the turn on or take it up (in PassThread and ThreadBegin), so it never stops while it
// holds a lock of the heap, of stdio or of the engine.
#pragma once

#include "win32/win32.h"

inline constexpr int kMaxThreads = 16; // ids 0 to 15
inline constexpr int kThreadNameBytes = 256;

// The init and exit functions of a thread, called on it with its user data.
using ThreadHookProc = void (*)(void* data);
// KillThread's wait callback, called with 0 while it waits and once more at the end.
using ThreadWaitProc = void (*)(int);

// Threaded mode's start and stop in place of the module order. InitializeThread logs its
// banner and clears the manager; DestroyThread logs its banner, unregisters ids 15 down to 0
// (stopping the threads that run) and clears it again.
int InitializeThread();
void DestroyThread();

// Registers a thread in slot `id` (0-15); it starts with RunThreads or BootNewThreads.
// `name` null gives "THREAD_<id>" (two digits); longer names are cut to 255 bytes. 0 for an
// id outside 0-15, a null procedure or a slot already registered ("ERROR : ..." in the log).
int RegisterThread(int id, ThreadHookProc init, ThreadHookProc exit,
                   LPTHREAD_START_ROUTINE procedure, void* data, DWORD stackSize, const char* name);
// 0 when the slot is not registered; otherwise stops its thread (AbortThread) and empties
// the slot. 0 too when the thread cannot be stopped from here (see AbortThread).
int UnregisterThread(int id);

// Main thread: starts every registered thread that is not running, gives the first turn to
// the lowest slot that runs, pumps messages until the quit message, then resumes and stops
// every thread (ids 15 down to 0). 1 when every registered thread started, 0 when one could
// not be created or ended before ThreadBegin (the others still ran).
int RunThreads();
// Starts the registered threads that are not running yet and rebuilds the ring; they get
// their turns from the ring. Called by the turn holder or, before RunThreads, by the main
// thread. 1 when all started, 0 when one could not.
int BootNewThreads();

// The first call of a thread procedure: waits for the thread's first turn, then calls its
// init function.
void ThreadBegin(int id);
// Hands the turn on and waits for it to come back. Returns the run flag: 1 to go on, 0 when
// the thread is asked to stop. A thread already asked to stop keeps the turn and gets 0 at
// once, so that ThreadEnd passes it on.
int PassThread(int id);
// The last call of a thread procedure: calls the exit function, leaves the ring and passes
// the turn on (or back to the thread that lent it for the stop).
void ThreadEnd(int id);

// Asks the thread in slot `id` to stop, waits until it has ended, and empties the slot: 1.
// The wait ends also while the threads are suspended and when the turn holder calls it (the
// caller lends its turn to the stopping thread). 0 for an id outside 0-15, a slot without a
// running thread, and when the caller is that thread itself or is being waited for by it (the
// thread is then only asked to stop: its next PassThread returns 0).
int AbortThread(int id);
// AbortThread that waits by polling: between polls `callback` (may be null) is called with
// 0, and once more after the slot was emptied. 0 also while RunThreads stops all threads, and
// when that stop begins during the wait.
int KillThread(int id, ThreadWaitProc callback);

// 1 while the thread of slot `id` takes part in the ring.
int IsThreadAlive(int id);
// Percent of one frame that the thread's last turn took; a negative id gives the main loop's
// load measured by WaitFrameThreaded; 0 for an id of 16 or more.
float GetThreadLoad(int id);
// WaitFrame for a main loop that measures its own load: returns the percent of the frame
// spent waiting.
float WaitFrameThreaded();

// Closes the gate: once every call has returned, no managed thread runs program code until
// ResumeAllThreads (the turn holder finishes its piece of work and waits in PassThread; the
// main thread's call waits for that). Does not nest: a second call changes nothing. The
// window procedure calls it on WM_CLOSE and on deactivation, ToggleScreenMode around the
// device reset; with no thread running it only sets the flag.
void SuspendAllThreads();
// Opens the gate again when SuspendAllThreads closed it; otherwise nothing.
void ResumeAllThreads();
// 1 between SuspendAllThreads and ResumeAllThreads.
int AreAllThreadsSuspended();
