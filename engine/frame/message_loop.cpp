/*
 * Runs the message pump between frames, paces the frames and measures their rate. In threaded mode
 * MessageLoop stays in the pump until it ends; otherwise it returns once per frame, after emptying
 * the queue and calling WaitFrame. Callers add frames and primitives to running totals in the
 * shared clock, and WaitFrame turns these into per-second figures. StartFrameClock should come
 * before the first WaitFrame, or that frame is measured from time 0.
 */
#include "frame/message_loop.h"

#include <cstdio>

#include "frame/app_settings.h"
#include "win32/win32.h"

namespace {

constexpr DWORD kMillisecondsPerSecond = 1000;
constexpr int kCaptionBytes = 256;

struct FrameClock {
    DWORD lastFrameTime = 0;
    float frameTime = 0.0f;
    std::uint32_t frameCount = 0;
    // Moved by AddFrameCount, whereas frameCount goes up by one in each WaitFrame.
    std::uint32_t framesThisSecond = 0;
    std::uint32_t primitivesThisSecond = 0;
    std::uint32_t fps = 0;
    std::uint32_t pps = 0;
    bool windowStarted = false;
    DWORD windowStart = 0;
    // Turns to 0 at WM_QUIT and is not set back, so later unthreaded calls that finish also return
    // 0.
    int loopResult = 1;
};

FrameClock g_clock;

// The whole milliseconds to sleep so that a frame lasts 1 / rate seconds, in 64 bits so that
// a long stall gives a large negative value rather than an overflow.
std::int64_t FrameWaitMilliseconds(DWORD elapsed, int rate) {
    // At rate 60, 10 ms elapsed gives (1000 - 600) / 60 = 6, and 20 ms gives -3, meaning no sleep.
    return (std::int64_t{kMillisecondsPerSecond} - std::int64_t{elapsed} * rate) / rate;
}

void ShowCountersInCaption() {
    const HWND window = GetWindowHandle();
    if (window == nullptr) {
        return;
    }
    // Before any frame has been counted fps is 0, so the division is skipped.
    const std::uint32_t perFrame = g_clock.fps != 0 ? g_clock.pps / g_clock.fps : g_clock.pps;
    char caption[kCaptionBytes];
    std::snprintf(caption, sizeof caption, "%s  FPS[%d] PPS[%d] PPF[%d]", GetApplicationName(),
                  static_cast<int>(g_clock.fps), static_cast<int>(g_clock.pps),
                  static_cast<int>(perFrame));
    SetWindowTextA(window, caption);
}

} // namespace

int MessageLoop() {
    MSG* message = GetLastMessage();
    if (IsThreadedMode() != 0) {
        // GetMessageA returns 0 for WM_QUIT and -1 on failure; both end the loop.
        while (GetMessageA(message, nullptr, 0, 0) > 0) {
            TranslateMessage(message);
            DispatchMessageA(message);
        }
        return 0;
    }
    for (;;) {
        if (PeekMessageA(message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            if (message->message == WM_QUIT) {
                SetApplicationActive(1);
                g_clock.loopResult = 0;
                break;
            }
            TranslateMessage(message);
            DispatchMessageA(message);
        } else if (IsApplicationActive() != 0) {
            break;
        }
        // In the background: keep pumping until the application is active again or quits.
    }
    WaitFrame();
    return g_clock.loopResult;
}

void WaitFrame() {
    DWORD now = timeGetTime();
    // Unsigned subtraction survives the timer's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    DWORD elapsed = now - g_clock.lastFrameTime;
    const int rate = GetFrameRate();
    if (rate != 0) {
        const std::int64_t wait = FrameWaitMilliseconds(elapsed, rate);
        if (wait > 0) {
            Sleep(static_cast<DWORD>(wait));
        }
        // Read again because Sleep can overrun; frameTime then covers the real length of the
        // frame, sleep included.
        now = timeGetTime();
        elapsed = now - g_clock.lastFrameTime;
    }
    g_clock.frameTime = static_cast<float>(elapsed) * 0.001f;
    g_clock.lastFrameTime = now;
    ++g_clock.frameCount;

    // The counting window starts at this call's own reading: a later one could lie after
    // `now` and make the difference below wrap.
    if (!g_clock.windowStarted) {
        g_clock.windowStarted = true;
        g_clock.windowStart = now;
    }
    // The totals are taken as they stand, not scaled to exactly 1000 ms, so a slow last frame
    // stretches the period they cover.
    if (now - g_clock.windowStart >= kMillisecondsPerSecond) {
        g_clock.windowStart = now;
        g_clock.fps = g_clock.framesThisSecond;
        g_clock.pps = g_clock.primitivesThisSecond;
        g_clock.framesThisSecond = 0;
        g_clock.primitivesThisSecond = 0;
        if (IsShowFps() != 0) {
            ShowCountersInCaption();
        }
    }
}

void StartFrameClock() {
    g_clock.lastFrameTime = timeGetTime();
}

// Returns the new running total, so adding 0 just reads it.
std::uint32_t AddFrameCount(std::uint32_t frames) {
    return g_clock.framesThisSecond += frames;
}

std::uint32_t AddPrimitiveCount(std::uint32_t primitives) {
    return g_clock.primitivesThisSecond += primitives;
}

// The figure of the last finished counting window, 0 until the first one closes.
std::uint32_t GetFps() {
    return g_clock.fps;
}

std::uint32_t GetPps() {
    return g_clock.pps;
}

float GetFrameTime() {
    return g_clock.frameTime;
}

std::uint32_t GetFrameCount() {
    return g_clock.frameCount;
}
