// The game's start, headless (SDL's dummy video and audio drivers), from its own programs'
// folder: the time from main (the call of ApplicationMain) to the first title frame presented
// (all 127 pictures, the fonts, the font sheet and the 63 sounds loaded; the opening skipped
// with Z in its first frame, as a player in a hurry does), and the peak resident memory of
// the process after that frame. Each run is a process of its own (the program's state lasts a
// process); the real clock paces the frames.
//
//   <release build>/bench/bench_startup [--benchmark_repetitions=5]

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <SDL.h>

#include "app/app_main.h"
#include "frame/app_settings.h"
#include "game/state.h"
#include "game/states.h"
#include "win32/win32_testing.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

struct StartFigures {
    double secondsToTitle = -1;
    long peakKilobytes = -1;
};

// Real time and real sleeps; the main thread's sleeps are the ends of its frames, where the
// benchmark looks at the game (the frame has been presented).
class WatchingClock final : public win32_testing::Clock {
public:
    WatchingClock(SteadyClock::time_point start, int pipe) : start_(start), pipe_(pipe) {}
    std::uint64_t NowNanoseconds() override {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                              SteadyClock::now().time_since_epoch())
                                              .count());
    }
    void SleepMilliseconds(DWORD milliseconds) override {
        if (std::this_thread::get_id() == main_) EndOfFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

private:
    static void PushKey(SDL_Scancode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = key;
        event.key.keysym.sym = SDL_GetKeyFromScancode(key);
        SDL_PushEvent(&event);
    }

    void EndOfFrame() {
        if (done_ || game.currentState != kStateMainLoop) return;
        if (game.scene == kSceneOpening) {
            PushKey(SDL_SCANCODE_Z, !zDown_); // pressed for one frame, then released
            zDown_ = !zDown_;
            return;
        }
        if (game.scene != kSceneTitle) return;
        done_ = true;
        StartFigures figures;
        figures.secondsToTitle = std::chrono::duration<double>(SteadyClock::now() - start_).count();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        figures.peakKilobytes = usage.ru_maxrss;
        (void)!write(pipe_, &figures, sizeof figures);
        PostMessageA(GetWindowHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
    }

    SteadyClock::time_point start_;
    int pipe_;
    std::thread::id main_ = std::this_thread::get_id();
    bool zDown_ = false;
    bool done_ = false;
};

// One start in a child process.
StartFigures StartOnce() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The program runs from the programs' folder, with the data beside it.
        win32_testing::SetModuleFileName(std::string(VELKAN_PROGRAM_FOLDER) + "/Velkan");
        const auto start = SteadyClock::now();
        WatchingClock clock(start, fds[1]);
        win32_testing::SetClock(&clock);
        ApplicationMain(nullptr);
        win32_testing::SetClock(nullptr);
        _exit(0);
    }
    close(fds[1]);
    StartFigures figures;
    if (read(fds[0], &figures, sizeof figures) != sizeof figures) figures = {};
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return figures;
}

void BM_StartToTitle(benchmark::State& state) {
    double seconds = 0;
    long peak = 0;
    for (auto _ : state) {
        const StartFigures figures = StartOnce();
        if (figures.secondsToTitle < 0) {
            state.SkipWithError("the program did not reach the title");
            return;
        }
        state.SetIterationTime(figures.secondsToTitle);
        seconds = figures.secondsToTitle;
        peak = std::max(peak, figures.peakKilobytes);
    }
    state.counters["to_title_ms"] = seconds * 1000;
    state.counters["peak_rss_MB"] = double(peak) / 1024;
}
BENCHMARK(BM_StartToTitle)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
