// The whole program's run as the entry makes it (ApplicationMain with the game's hooks), on
// SDL's dummy drivers and the game's own data: start-up, the loading frame, main-loop frames,
// then Esc and the stop sequence. Frames are counted by the frame pacing's sleeps on a clock
// that only moves when the program sleeps.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/app_main.h"
#include "dsound/dsound_testing.h"
#include "engine/frame/program_folder.h"
#include "frame/app_settings.h"
#include "game/state.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "win32/win32_testing.h"

namespace {

// Time moves by the sleeps; each sleep of the main thread is the end of a frame.
class FrameClock final : public win32_testing::Clock {
public:
    explicit FrameClock(std::function<void(int frame)> endOfFrame)
        : endOfFrame_(std::move(endOfFrame)), mainThread_(std::this_thread::get_id()) {}
    std::uint64_t NowNanoseconds() override { return now_.load(); }
    void SleepMilliseconds(DWORD milliseconds) override {
        now_ += std::uint64_t{milliseconds} * 1000000;
        if (std::this_thread::get_id() == mainThread_) {
            endOfFrame_(frames_++);
        }
    }
    int Frames() const { return frames_; }

private:
    std::function<void(int)> endOfFrame_;
    std::thread::id mainThread_;
    std::atomic<std::uint64_t> now_{0};
    int frames_ = 0;
};

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(GameRunTest, StartsLoadsRunsAndEndsOnEscWithItsLogWhole) {
    test_support::ProgramFolder folder;
    for (const char* name : {"image", "sound", "music", "data", "stage"}) {
        std::filesystem::create_directory_symlink(std::filesystem::path(VELKAN_PROGRAM_FOLDER) /
                                                      name,
                                                  std::filesystem::path(folder.Path()) / name);
    }
    std::filesystem::copy_file(std::filesystem::path(VELKAN_PROGRAM_FOLDER) / "Game.conf",
                               folder.File("Game.conf"));
    test_support::TempDir locks;
    win32_testing::SetMutexFolder(locks.Path());
    dsound_testing::SetOutputKind(dsound_testing::OutputKind::Memory);

    constexpr int kEscFrame = 30;
    int stateAtEsc = -1;
    FrameClock clock([&](int frame) {
        if (frame == kEscFrame) {
            stateAtEsc = game.currentState;
            PostMessageA(GetWindowHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
        }
    });
    win32_testing::SetClock(&clock);
    const int exitCode = ApplicationMain(nullptr);
    win32_testing::SetClock(nullptr);
    win32_testing::SetMutexFolder("");
    dsound_testing::Reset();

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(stateAtEsc, 1) << "the main loop ran after the loading frame";
    // Esc's frame, the finalising state's two frames, the frame that takes the close.
    EXPECT_EQ(clock.Frames(), kEscFrame + 4);
    const std::string log = test_support::ReadFileBytes(folder.File("debug.log")).value_or("");
    EXPECT_EQ(Count(log, ">> Start Application <<"), 1u);
    EXPECT_EQ(Count(log, ">> Exit Application <<"), 1u);
    EXPECT_GE(Count(log, "○ CreateTexture"), 127u);
    EXPECT_EQ(Count(log, "rror") + Count(log, "エラー"), 0u) << log;
    EXPECT_EQ(Count(log, "Game.conf"), 0u) << "the shipped Game.conf reads whole";
    EXPECT_NE(log.find("Destroy DirectSound"), std::string::npos);
}

} // namespace
