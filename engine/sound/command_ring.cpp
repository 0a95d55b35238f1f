/*
 * Carries commands from posting threads to a worker in posting order, through a circle of slots
 * under a recursive lock. Open makes the events and admits posts, Queue fills the slot at write_
 * and signals its event, and Serve takes the slot at read_ and runs the callback under the lock. A
 * full ring blocks posters on freed_, while drained_ tells waiters that nothing is left. Close
 * refuses further posts and releases what is still queued.
 */
#include "sound/command_ring.h"

#include <algorithm>

// slots_ must be initialised before extras_, whose upper limit is what the clamped slots leave of
// kMaxEvents.
CCommandRing::CCommandRing(int slots, int extraEvents)
    : slots_(std::clamp(slots, 1, kMaxEvents)),
      extras_(std::clamp(extraEvents, 0, kMaxEvents - slots_)) {
    InitializeCriticalSection(&lock_);
}

void CCommandRing::Lock() {
    EnterCriticalSection(&lock_);
}

void CCommandRing::Unlock() {
    LeaveCriticalSection(&lock_);
}

int CCommandRing::Open() {
    Lock();
    // drained_ doubles as the mark that the events exist: a failed attempt sets it back to null,
    // so a later Open tries again.
    if (drained_ == nullptr) {
        // Made once; a ring that could not make them all stays unopened.
        bool made = true;
        for (int i = 0; i < EventCount(); ++i) {
            events_[i] = CreateEventA(nullptr, TRUE, FALSE, nullptr);
            made = made && events_[i] != nullptr;
        }
        freed_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        drained_ = CreateEventA(nullptr, TRUE, TRUE, nullptr);
        if (!made || freed_ == nullptr || drained_ == nullptr) {
            for (HANDLE& event : events_) {
                if (event != nullptr) {
                    CloseHandle(event);
                    event = nullptr;
                }
            }
            for (HANDLE* event : {&freed_, &drained_}) {
                if (*event != nullptr) {
                    CloseHandle(*event);
                    *event = nullptr;
                }
            }
            Unlock();
            return 0;
        }
    }
    for (int i = 0; i < EventCount(); ++i) {
        ResetEvent(events_[i]);
    }
    // Clears without releasing targets; Close is what gives queued references back.
    ring_.fill(RingCommand{});
    write_ = 0;
    read_ = 0;
    lastPosted_ = false;
    open_ = true;
    SetEvent(drained_);
    Unlock();
    return 1;
}

HANDLE CCommandRing::GetExtraEvent(int index) {
    if (index < 0 || index >= extras_) {
        return nullptr;
    }
    Lock();
    HANDLE event = events_[slots_ + index];
    Unlock();
    return event;
}

void CCommandRing::Serve(CarryOutProc carryOut, ExtraEventProc onExtraEvent) {
    for (;;) {
        // The lowest signalled event: any slot's before the extra events.
        const DWORD result = WaitForMultipleObjects(static_cast<DWORD>(EventCount()),
                                                    events_.data(), FALSE, INFINITE);
        if (result >= WAIT_OBJECT_0 + static_cast<DWORD>(EventCount())) {
            return; // nothing can be waited on any more
        }
        const int index = static_cast<int>(result - WAIT_OBJECT_0);
        if (index >= slots_) {
            // Reset before the callback, so a signal that arrives while it runs brings another
            // round.
            ResetEvent(events_[index]);
            Lock();
            if (onExtraEvent != nullptr) {
                onExtraEvent(index - slots_);
            }
            SetDrainedWhenIdle();
            Unlock();
            continue;
        }

        // Whichever slot woke the worker, the oldest command is carried out first.
        Lock();
        // With 64 slots and commands in 63 and 0, the wait reports 0 although 63 is older; read_
        // picks 63 and leaves slot 0 signalled for the next round.
        RingCommand& slot = ring_[read_];
        if (slot.valid == 0) {
            // An event whose slot is empty must be reset, or the wait would keep returning at
            // once.
            if (ring_[index].valid == 0) {
                ResetEvent(events_[index]);
            }
            Unlock();
            continue;
        }
        const RingCommand command = slot;
        slot = RingCommand{};
        ResetEvent(events_[read_]);
        read_ = (read_ + 1) % slots_;
        SetEvent(freed_);

        const int more = carryOut(command);
        // Drops the reference Queue took, after the callback, so the target outlives even a
        // command that gives up its owner's reference.
        if (command.target != nullptr) {
            command.target->Release();
        }
        SetDrainedWhenIdle();
        Unlock();
        if (more == 0) {
            return;
        }
    }
}

void CCommandRing::SetDrainedWhenIdle() {
    if (ring_[read_].valid != 0) {
        return;
    }
    // A zero timeout only polls: with two extras, 0 or 1 means one is signalled, while
    // WAIT_TIMEOUT (258) falls through.
    if (extras_ > 0 &&
        WaitForMultipleObjects(static_cast<DWORD>(extras_), events_.data() + slots_, FALSE, 0) <
            WAIT_OBJECT_0 + static_cast<DWORD>(extras_)) {
        return; // an extra event still waits: served next, then drained
    }
    SetEvent(drained_);
}

void CCommandRing::Close() {
    Lock();
    open_ = false;
    for (int i = 0; i < slots_; ++i) {
        RingCommand& slot = ring_[i];
        if (slot.valid == 0) {
            continue;
        }
        CListBase* target = slot.target;
        slot = RingCommand{};
        ResetEvent(events_[i]);
        if (target != nullptr) {
            target->Release();
        }
    }
    write_ = 0;
    read_ = 0;
    if (drained_ != nullptr) {
        SetEvent(drained_);
        // Wakes posters blocked on a full ring; they find open_ false and return 0.
        SetEvent(freed_);
    }
    Unlock();
}

int CCommandRing::Post(const RingCommand& command) {
    return Queue(command, false);
}

int CCommandRing::PostLast(const RingCommand& command) {
    return Queue(command, true);
}

int CCommandRing::Queue(const RingCommand& command, bool last) {
    for (;;) {
        Lock();
        if (!open_ || lastPosted_) {
            Unlock();
            return 0;
        }
        RingCommand& slot = ring_[write_];
        if (slot.valid == 0) {
            slot = command;
            slot.valid = 1;
            if (slot.target != nullptr) {
                // Taken under the lock, before the worker can see the command and release it.
                slot.target->AddRef();
            }
            SetEvent(events_[write_]);
            write_ = (write_ + 1) % slots_;
            ResetEvent(drained_);
            lastPosted_ = last;
            Unlock();
            return 1;
        }
        // Full: wait until the worker takes a command (or the ring closes), then try again.
        // The event is only reset while the ring is full, so no wake-up is missed.
        ResetEvent(freed_);
        HANDLE freed = freed_;
        ++waitingPosters_;
        Unlock();
        // Several posters may wake for one slot; those that find the ring full again wait once
        // more.
        WaitForSingleObject(freed, INFINITE);
        Lock();
        --waitingPosters_;
        Unlock();
    }
}

// 1 when drained, 0 on timeout; a ring whose events were never made counts as drained.
int CCommandRing::WaitDrained(DWORD milliseconds) {
    Lock();
    HANDLE drained = drained_;
    Unlock();
    if (drained == nullptr) {
        return 1;
    }
    return WaitForSingleObject(drained, milliseconds) == WAIT_OBJECT_0 ? 1 : 0;
}

int CCommandRing::IsOpen() {
    Lock();
    const int open = open_ ? 1 : 0;
    Unlock();
    return open;
}

int CCommandRing::CountWaitingPosters() {
    Lock();
    const int waiting = waitingPosters_;
    Unlock();
    return waiting;
}
