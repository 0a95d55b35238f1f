// The message pump and the frame clock. The game calls MessageLoop once a frame: it empties
// the window-message queue, holds the program while it is in the background, then waits
// out the rest of the frame. The clock also keeps the frames and primitives of each second.
#pragma once

#include <cstdint>

// 1 to go on, 0 once the quit message has arrived (and from then on). In threaded mode a
// blocking loop that returns 0 when it ends.
int MessageLoop();

// Sleeps out the rest of the frame at the set frame rate, measures the frame and closes the
// one-second counting window when a second has passed (then the caption shows the counters
// when the show-FPS setting is on).
void WaitFrame();

// Restarts the frame measurement: the last frame time becomes now.
void StartFrameClock();

// Add to this second's sums; return the new sum.
std::uint32_t AddFrameCount(std::uint32_t frames);
std::uint32_t AddPrimitiveCount(std::uint32_t primitives);

// Frames and primitives of the last completed second (0 until one has passed).
std::uint32_t GetFps();
std::uint32_t GetPps();
float GetFrameTime();          // seconds of the last frame
std::uint32_t GetFrameCount(); // number of WaitFrame calls
