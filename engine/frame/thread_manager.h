// The thread manager, as far as the frame calls it: threaded mode's start and stop, and the
// suspension of every managed thread around a window switch or while the window is closing.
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
