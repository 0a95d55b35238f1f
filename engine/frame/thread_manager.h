// The thread manager: up to 16 program threads that take turns. What stands here is what the
// frame calls: threaded mode's start and stop, and the suspension of every managed thread;
// registering and running threads (and so the slot table) join the manager later.
#pragma once

inline constexpr int kMaxThreads = 16;

// Threaded mode's start and stop in place of the module order: log their banners and reset
// the manager.
int InitializeThread();
void DestroyThread();

// Suspends every running managed thread, once: a second call does nothing until
// ResumeAllThreads. The window procedure calls it on WM_CLOSE and on deactivation.
void SuspendAllThreads();
// Resumes them again when SuspendAllThreads suspended them; otherwise nothing.
void ResumeAllThreads();
// 1 between SuspendAllThreads and ResumeAllThreads.
int AreAllThreadsSuspended();
