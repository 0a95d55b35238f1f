// A graph's events: queued for GetEvent and, once a window is set, announced to it by a
// posted message. Thread-safe; Post may run on the mixer's thread (it never blocks for long
// and calls nothing but PostMessageA).
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include "dshow/dshow.h"

namespace dshow_internal {

class EventQueue {
public:
    void Post(LONG code, LONG_PTR parameter1, LONG_PTR parameter2);
    // The oldest event; false when none came within `milliseconds`.
    bool Take(LONG* code, LONG_PTR* parameter1, LONG_PTR* parameter2, LONG milliseconds);
    void SetWindow(HWND window, UINT message, LONG_PTR instanceData);

private:
    struct Event {
        LONG code;
        LONG_PTR parameter1;
        LONG_PTR parameter2;
    };

    std::mutex lock_;
    std::condition_variable posted_;
    std::deque<Event> events_;
    HWND window_ = nullptr;
    UINT message_ = 0;
    LONG_PTR instanceData_ = 0;
};

} // namespace dshow_internal
