// A graph's events.

#include "event_queue.h"

#include <chrono>

namespace dshow_internal {

// Queues events under the lock and hands them out oldest first. Post copies the window settings
// while it holds the lock, then wakes waiters and posts the message after letting go. The message
// carries only the instance data, so the receiver still has to call Take for the event itself.
void EventQueue::Post(LONG code, LONG_PTR parameter1, LONG_PTR parameter2) {
    HWND window = nullptr;
    UINT message = 0;
    LONG_PTR instanceData = 0;
    {
        std::lock_guard lock(lock_);
        events_.push_back({code, parameter1, parameter2});
        window = window_;
        message = message_;
        instanceData = instanceData_;
    }
    posted_.notify_all();
    if (window != nullptr) {
        PostMessageA(window, message, 0, instanceData);
    }
}

bool EventQueue::Take(LONG* code, LONG_PTR* parameter1, LONG_PTR* parameter2, LONG milliseconds) {
    std::unique_lock lock(lock_);
    const auto waiting = [this] { return !events_.empty(); };
    // Any negative time waits without limit, while 0 takes only what is already queued.
    if (milliseconds < 0) {
        posted_.wait(lock, waiting); // INFINITE
    } else if (!posted_.wait_for(lock, std::chrono::milliseconds(milliseconds), waiting)) {
        return false;
    }
    const Event event = events_.front();
    events_.pop_front();
    *code = event.code;
    *parameter1 = event.parameter1;
    *parameter2 = event.parameter2;
    return true;
}

void EventQueue::SetWindow(HWND window, UINT message, LONG_PTR instanceData) {
    std::lock_guard lock(lock_);
    window_ = window;
    message_ = message;
    instanceData_ = instanceData;
}

} // namespace dshow_internal
