// A worker thread's command ring, the one design of the sound, music and audio threads:
// posters on any thread queue fixed-size command records into a ring of slots, and the
// worker carries them out one at a time, in the order they were posted, each with the ring's
// lock held.
//
// - No command is lost: a poster whose slot still holds a command waits until the worker
//   has taken it.
// - A command's target is held: Post takes a reference (AddRef) and the worker drops it
//   (Release) after carrying the command out, both with the ring's lock held. An owner may
//   therefore release its object while commands for it still wait. CListBase's count is not
//   atomic, so a target class takes the ring's lock in its own AddRef and Release (the lock
//   is recursive, so the ring's own calls pass).
// - The drained event is set while no posted command waits or runs and no extra event is
//   signalled: WaitDrained returns once every command posted before it has been carried out
//   (and an extra event that was set before those commands were done has been served).
// - The last command (PostLast, the quit) is queued behind the others; posts after it, and
//   posts while the ring is not open, are dropped.
// - Extra events (the sound thread's loop notify) are waited on after the slots: one is
//   served only when no command waits.
//
// A ring lives in static storage for the whole process: its lock and events are made once
// (the events at the first Open) and never destroyed, so a late wait or SetEvent on them
// stays harmless after the worker has gone.
//
//   worker:  ring.Open(); ... ring.Serve(CarryOut, OnExtra); ring.Lock(); ring.Close(); ...
//   posters: RingCommand c; c.code = ...; PutRingParameter(c, 0, value); ring.Post(c);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/list_base.h"
#include "win32/win32.h"

inline constexpr std::size_t kRingParameterBytes = 256;

// One command: its code, the object it acts on (null for none) and a parameter area that
// posters leave zero except for their own values.
struct RingCommand {
    std::uint32_t valid = 0; // 1 while the record waits in its slot (Post sets it)
    std::uint32_t code = 0;
    CListBase* target = nullptr;
    std::uint8_t parameters[kRingParameterBytes] = {};
};

// Copies a value into, or out of, the parameter area at `offset`.
template <class T> void PutRingParameter(RingCommand& command, std::size_t offset, const T& value) {
    static_assert(sizeof(T) <= kRingParameterBytes);
    std::memcpy(command.parameters + offset, &value, sizeof value);
}
template <class T> T GetRingParameter(const RingCommand& command, std::size_t offset) {
    T value;
    std::memcpy(&value, command.parameters + offset, sizeof value);
    return value;
}

class CCommandRing {
public:
    // Slots and extra events share one wait.
    static constexpr int kMaxEvents = static_cast<int>(MAXIMUM_WAIT_OBJECTS);

    // 1 to kMaxEvents slots, and extra events so that both together are at most kMaxEvents.
    CCommandRing(int slots, int extraEvents);
    CCommandRing(const CCommandRing&) = delete;
    CCommandRing& operator=(const CCommandRing&) = delete;

    // The ring's lock (recursive), held by the worker while it carries out a command and by
    // everything that must not meet a command half done: play-state queries, the targets'
    // AddRef and Release, their list.
    void Lock();
    void Unlock();

    // ---- The worker's side.

    // Empties the ring and accepts posts. 1, or 0 when its events cannot be made.
    int Open();
    // The extra event `index` (0-based, manual reset), null before the first Open.
    HANDLE GetExtraEvent(int index);

    // Carries out one command; 0 when it was the last (Serve then returns).
    using CarryOutProc = int (*)(const RingCommand& command);
    // Serves one signalled extra event (reset before the call).
    using ExtraEventProc = void (*)(int index);
    // Serves until `carryOut` returns 0 or the wait fails. Both procedures run with the lock
    // held; `onExtraEvent` may be null.
    void Serve(CarryOutProc carryOut, ExtraEventProc onExtraEvent);

    // Stops accepting posts, drops the commands still queued (releasing their targets),
    // sets the drained event and wakes waiting posters, which then drop their commands.
    void Close();

    // ---- The posters' side. A full ring makes Post wait for the worker, which needs the
    // lock: post with the lock held only where the ring cannot be full.

    // Queues a copy of `command` (valid is set here). 1 when queued, 0 when dropped.
    int Post(const RingCommand& command);
    // Queues the last command: every later post is dropped. 0 when dropped (also when a last
    // command was posted before).
    int PostLast(const RingCommand& command);
    // 1 once every command posted so far has been carried out (at once when none waits, or
    // the ring was never opened or is closed), 0 when `milliseconds` passed first.
    int WaitDrained(DWORD milliseconds);
    // 1 between Open and Close.
    int IsOpen();
    // How many posters wait for a free slot (for tests and diagnostics).
    int CountWaitingPosters();

private:
    int Queue(const RingCommand& command, bool last);
    // Sets the drained event when no command and no extra event waits (lock held).
    void SetDrainedWhenIdle();
    int EventCount() const { return slots_ + extras_; }

    const int slots_;
    const int extras_;
    CRITICAL_SECTION lock_;
    std::array<RingCommand, kMaxEvents> ring_{};
    // Event i is set while slot i holds a command; the extra events follow the slots'.
    std::array<HANDLE, kMaxEvents> events_{};
    HANDLE drained_ = nullptr; // manual reset: nothing posted waits or runs
    HANDLE freed_ = nullptr;   // manual reset: a slot was taken or the ring closed
    int write_ = 0;            // the slot of the next post
    int read_ = 0;             // the oldest command still waiting
    int waitingPosters_ = 0;
    bool open_ = false;
    bool lastPosted_ = false;
};
