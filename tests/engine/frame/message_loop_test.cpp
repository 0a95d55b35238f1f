/*
 * Checks frame pacing, the per-second counters, message pumping and the timer against clocks the
 * tests control, so hours of stall take no real time. A test installs a clock with ScopedClock,
 * starts the frame clock, moves time on, and then reads the recorded sleeps or the counters. The
 * settings and the message state belong to the process, so the fixture restores the frame rate and
 * FPS display, while tests that create windows or quit run in a child process.
 */
#include "frame/message_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/timer.h"
#include "frame/window_proc.h"
#include "program_folder.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "win32/win32_testing.h"

namespace {

using win32_testing::FakeClock;
using win32_testing::ScopedClock;

class FrameClockTest : public testing::Test {
protected:
    FrameClockTest() : scopedClock_(clock_) {}
    void TearDown() override {
        // The parameterised tests change the rate in the test process itself, and the setting
        // would otherwise carry over into whichever test runs next.
        SetFrameRate(60);
        SetShowFps(0);
    }

    // Must stay declared before scopedClock_: members are built in this order and destroyed in
    // reverse, so the clock exists for as long as it is installed.
    FakeClock clock_{5'000'000'000};
    ScopedClock scopedClock_;
};

struct PacingCase {
    // Frames per second; 0 means no limit, so WaitFrame does not sleep.
    int rate;
    std::uint64_t elapsedMilliseconds;
    DWORD expectedSleep; // 0: no sleep at all
};

void PrintTo(const PacingCase& row, std::ostream* out) {
    *out << "rate " << row.rate << ", elapsed " << row.elapsedMilliseconds;
}

class FramePacingTest : public FrameClockTest, public testing::WithParamInterface<PacingCase> {};

TEST_P(FramePacingTest, SleepsOutTheRestOfTheFrame) {
    const PacingCase& row = GetParam();
    SetFrameRate(row.rate);
    // The elapsed time is measured from here, so the clock may only be advanced after this call.
    StartFrameClock();
    clock_.AdvanceMilliseconds(row.elapsedMilliseconds);

    WaitFrame();

    if (row.expectedSleep == 0) {
        EXPECT_TRUE(clock_.Sleeps().empty());
    } else {
        ASSERT_EQ(clock_.Sleeps().size(), 1u);
        EXPECT_EQ(clock_.Sleeps()[0], row.expectedSleep);
    }
    // The frame is measured after the sleep.
    const std::uint64_t frameMilliseconds = row.elapsedMilliseconds + row.expectedSleep;
    // The result is in seconds. At rate 60 with 5 ms elapsed, the sleep is 11 ms and the frame
    // time is (5 + 11) * 0.001 = 0.016.
    EXPECT_FLOAT_EQ(GetFrameTime(),
                    static_cast<float>(static_cast<DWORD>(frameMilliseconds)) * 0.001f);
}

// The expected sleep is the frame length in whole milliseconds less the elapsed time. Rate 60
// gives 1000 / 60 = 16, so 5 ms elapsed leaves 11; rate 30 gives 33, so 10 ms leaves 23. At 16 ms
// the frame is already used up, and at 17 ms the difference must not go below zero and turn into a
// huge unsigned sleep.
INSTANTIATE_TEST_SUITE_P(Rates, FramePacingTest,
                         testing::Values(PacingCase{60, 0, 16}, PacingCase{60, 5, 11},
                                         PacingCase{60, 16, 0}, PacingCase{60, 17, 0},
                                         PacingCase{0, 0, 0}, PacingCase{30, 10, 23},
                                         // elapsed x rate beyond 32 bits (a stall of about 10
                                         // hours, and one of 40 days): no sleep, not an overflow.
                                         PacingCase{60, 36'000'000, 0},
                                         PacingCase{60, 3'456'000'000, 0}));

TEST_F(FrameClockTest, CountsFramesAndPrimitivesOfEachSecondIntoTheCaption) {
    // The window class, window handle and application name set here end with the child. A result
    // of 0 means that the checks inside it passed.
    EXPECT_EQ(test_support::RunInChildProcess([&] {
                  WNDCLASSA windowClass{};
                  windowClass.lpfnWndProc = WindowProc;
                  windowClass.lpszClassName = "FpsCaption";
                  ASSERT_NE(RegisterClassA(&windowClass), 0);
                  const HWND window =
                      CreateWindowExA(0, "FpsCaption", "Korvath", WS_POPUP | WS_CAPTION, 0, 0, 640,
                                      480, nullptr, nullptr, nullptr, nullptr);
                  ASSERT_NE(window, nullptr);
                  SetWindowHandle(window);
                  SetApplicationName("Korvath");
                  SetShowFps(1);
                  // Without a rate limit WaitFrame adds no sleep, so only the explicit advances
                  // below move the clock and the totals come out exact.
                  SetFrameRate(0);
                  const DWORD framesBefore = GetFrameCount();
                  StartFrameClock();
                  WaitFrame(); // opens the first one-second window
                  char caption[256] = {};

                  for (int frame = 0; frame < 60; ++frame) {
                      AddFrameCount(1);
                      AddPrimitiveCount(10);
                      // 59 steps of 16 ms make 944 ms, and the last step is 1000 - 944 - 1 = 55
                      // ms, which brings the total to 999 ms.
                      clock_.AdvanceMilliseconds(frame < 59 ? 16 : 1000 - 16 * 59 - 1);
                      WaitFrame();
                  }
                  // 999 ms: the second is not over yet.
                  EXPECT_EQ(GetFps(), 0u);
                  GetWindowTextA(window, caption, sizeof caption);
                  EXPECT_STREQ(caption, "Korvath");

                  // The 1000th millisecond closes the second: 60 frames, 60 * 10 = 600 primitives,
                  // and 600 / 60 = 10 primitives per frame.
                  clock_.AdvanceMilliseconds(1);
                  WaitFrame();
                  EXPECT_EQ(GetFps(), 60u);
                  EXPECT_EQ(GetPps(), 600u);
                  GetWindowTextA(window, caption, sizeof caption);
                  EXPECT_STREQ(caption, "Korvath  FPS[60] PPS[600] PPF[10]");
                  // GetFrameCount follows the WaitFrame calls, not AddFrameCount: one opening
                  // call, 60 in the loop and one closing call make 62.
                  EXPECT_EQ(GetFrameCount() - framesBefore, 62u);

                  // A second with no present: FPS 0 and PPF = PPS.
                  AddPrimitiveCount(7);
                  clock_.AdvanceMilliseconds(1000);
                  WaitFrame();
                  GetWindowTextA(window, caption, sizeof caption);
                  EXPECT_STREQ(caption, "Korvath  FPS[0] PPS[7] PPF[7]");
                  DestroyWindow(window);
              }),
              0);
}

// A clock that moves on by a millisecond at every reading.
class TickingClock final : public win32_testing::Clock {
public:
    // Two readings within one frame differ, so code that reads the clock twice where it should
    // reuse one value shows up here. With a FakeClock both readings would be equal.
    std::uint64_t NowNanoseconds() override { return now_ += 1'000'000; }
    void SleepMilliseconds(DWORD milliseconds) override { now_ += milliseconds * 1'000'000ull; }

private:
    std::uint64_t now_ = 0;
};

TEST(FrameClockWindowTest, TheFirstSecondStartsAtTheFramesOwnReading) {
    EXPECT_EQ(test_support::RunInChildProcess([] {
                  TickingClock clock;
                  ScopedClock scoped(clock);
                  SetFrameRate(0);
                  StartFrameClock();
                  AddFrameCount(5);
                  // A window start read after `now` would make now - start wrap and close
                  // the first second at once.
                  WaitFrame();
                  EXPECT_EQ(GetFps(), 0u);
                  // Adding 0 reads the running count without changing it. The 5 frames are still
                  // there, which shows that the second was not closed.
                  EXPECT_EQ(AddFrameCount(0), 5u);
              }),
              0);
}

TEST(MessageLoopTest, QuitWhileInactiveEndsTheLoopForGood) {
    EXPECT_EQ(test_support::RunInChildProcess([] {
                  FakeClock clock;
                  ScopedClock scoped(clock);
                  // Calling the window procedure directly makes the program inactive without a
                  // window or a queued message.
                  WindowProc(nullptr, WM_ACTIVATEAPP, 0, 0);
                  ASSERT_EQ(IsApplicationActive(), 0);
                  PostQuitMessage(4);

                  EXPECT_EQ(MessageLoop(), 0);
                  // The loop marks the program active again on quitting, although no activation
                  // message came.
                  EXPECT_EQ(IsApplicationActive(), 1);
                  // WM_QUIT carries the exit code given to PostQuitMessage in its wParam.
                  EXPECT_EQ(GetLastMessage()->wParam, 4u);
                  // One more frame wait came after the quit.
                  EXPECT_EQ(clock.Sleeps().size(), 1u);
                  // WM_QUIT was already taken from the queue by the first call, so this 0 has to
                  // come from a remembered quit state. That state would end the loops of later
                  // tests too, hence the child process.
                  EXPECT_EQ(MessageLoop(), 0);
              }),
              0);
}

TEST(MessageLoopTest, DispatchesEveryWaitingMessageThenWaitsTheFrame) {
    EXPECT_EQ(test_support::RunInChildProcess([] {
                  FakeClock clock;
                  ScopedClock scoped(clock);
                  // Static, so that the lambda below can use it without a capture.
                  static std::string trace;
                  AddMessageCallback(WM_USER + 3, [](DWORD wParam, LONG) -> LONG {
                      // Appending the posted number records the order of dispatch as well as the
                      // count.
                      trace += std::to_string(wParam);
                      return 0;
                  });
                  WNDCLASSA windowClass{};
                  windowClass.lpfnWndProc = WindowProc;
                  windowClass.lpszClassName = "LoopTest";
                  ASSERT_NE(RegisterClassA(&windowClass), 0);
                  const HWND window = CreateWindowExA(0, "LoopTest", "", WS_POPUP, 0, 0, 64, 64,
                                                      nullptr, nullptr, nullptr, nullptr);
                  ASSERT_NE(window, nullptr);
                  StartFrameClock();
                  for (int i = 1; i <= 3; ++i) {
                      PostMessageA(window, WM_USER + 3, static_cast<WPARAM>(i), 0);
                  }

                  EXPECT_EQ(MessageLoop(), 1);
                  EXPECT_EQ(trace, "123");
                  // The clock did not move while the messages were handled, so the frame still has
                  // its full 16 ms left. A single entry shows one wait for the whole batch, not
                  // one per message.
                  EXPECT_EQ(clock.Sleeps(), std::basic_string<DWORD>({16}));
                  DestroyWindow(window);
              }),
              0);
}

TEST(MessageLoopTest, KeepsPumpingInTheBackgroundUntilActivated) {
    EXPECT_EQ(test_support::RunInChildProcess([] {
                  FakeClock clock;
                  ScopedClock scoped(clock);
                  // These objects are static so that the lambdas, which capture nothing, can reach
                  // them.
                  static std::thread activator;
                  static std::atomic<bool> activationDispatched{false};
                  WNDCLASSA windowClass{};
                  windowClass.lpfnWndProc = WindowProc;
                  windowClass.lpszClassName = "BackgroundTest";
                  ASSERT_NE(RegisterClassA(&windowClass), 0);
                  static HWND window = CreateWindowExA(0, "BackgroundTest", "", WS_POPUP, 0, 0, 64,
                                                       64, nullptr, nullptr, nullptr, nullptr);
                  ASSERT_NE(window, nullptr);
                  // Deactivation starts a thread that activates the program again, once the
                  // queue may already have run empty.
                  AddMessageCallback(WM_ACTIVATEAPP, [](DWORD active, LONG) -> LONG {
                      if (active == 0) {
                          activator =
                              std::thread([] { PostMessageA(window, WM_ACTIVATEAPP, 1, 0); });
                      } else {
                          activationDispatched = true;
                      }
                      return 0;
                  });
                  PostMessageA(window, WM_ACTIVATEAPP, 0, 0);

                  // This one call has to deal with both messages: the deactivation posted above
                  // and the activation that the thread posts later. Returning when the queue first
                  // ran empty would leave activationDispatched false.
                  EXPECT_EQ(MessageLoop(), 1);
                  // A std::thread that is still joinable when destroyed ends the process. The join
                  // is valid because the thread was started by the deactivation callback during
                  // the loop.
                  activator.join();
                  EXPECT_TRUE(activationDispatched);
                  EXPECT_EQ(IsApplicationActive(), 1);
                  DestroyWindow(window);
              }),
              0);
}

TEST(TimerTest, InitializeTimerLogsTheCounterFrequencyAndRestartsTheFrameClock) {
    // The log name given below is relative; the file is read back from this folder.
    test_support::ProgramFolder folder;
    FakeClock clock(7'000'000);
    ScopedClock scoped(clock);
    ASSERT_EQ(SetLogFile("debug.log"), 1);
    // 7'000'000 ns on the fake clock are 7 ms.
    EXPECT_EQ(GetTimerCount(), 7u); // the millisecond clock until the counter is chosen

    EXPECT_EQ(InitializeTimer(), 1);
    EXPECT_EQ(IsPerformanceCounterUsed(), 1);
    EXPECT_EQ(GetTimerFrequency(), 1'000'000'000u);
    // At 1'000'000'000 counts a second one count is one nanosecond, so the same instant that read
    // 7 now reads 7'000'000.
    EXPECT_EQ(GetTimerCount(), 7'000'000u);
    EXPECT_EQ(test_support::ReadFileBytes(folder.File("debug.log")),
              "\n============================================== Initialize MultiMediaTimer\n"
              "  ■ Performance Counter : 1000000000/s\n");
    // The frame clock started at the timer's start: a frame after 5 ms sleeps 11.
    SetFrameRate(60);
    clock.AdvanceMilliseconds(5);
    WaitFrame();
    EXPECT_EQ(clock.Sleeps(), std::basic_string<DWORD>({11}));
    DestroyTimer();
    DestroyTimer(); // a second stop, like one without a start, does nothing
}

} // namespace
