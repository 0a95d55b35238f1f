// The game's busiest battle, headless: stage 49 (100 x 100 cells, 260 towers and walls, the
// most enemies of a wave) on Frantic, seeded, through the real software device on one raster
// thread (the measure of the goal) and, for comparison, on the device's default number, with
// the game's own pictures, tables and stage files from the programs' folder.
// The player stands in the middle of the fight and fires a fan of card shots every third frame
// through the cards' launch (SpawnShot), turning as it goes; it is kept alive so that the
// fight lasts the whole run. Each frame is the main loop's battle frame: the update
// (UpdateBattle) and the draw half (Present of the previous picture, the clears, the scene
// with the frame's states and camera, DrawBattle). Reports per frame the median and the 99th
// percentile of the update, the draw and both, their share of a 60 Hz frame (16.7 ms), the
// slowest frame, and the quads drawn in a frame.
//
//   <release build>/bench/bench_battle [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "battle_support.h"
#include "bench_support.h"
#include "bench_timing.h"
#include "d3d8/d3d8_testing.h"
#include "game/battle/battle.h"
#include "game/battle/shots/shot_common.h"
#include "game/draw.h"
#include "game/random.h"
#include "game/state.h"
#include "graphics/device.h"

namespace {

using bench_support::Clock;
using bench_support::kFrameMs;
using bench_support::Milliseconds;
using bench_support::Percentile;

constexpr int kFrames = 400;
constexpr int kWarmUpFrames = 10;
constexpr int kFanEvery = 3; // frames
constexpr int kFanShots = 5;
constexpr int kShotId = 60; // a first phase that leaves a moving piece on every hit

// The weapon record of the fired card: interval, speed, damage, tower damage, burst count,
// life (x 4 frames), radius, burst damage, burst tower damage, burst radius, MP cost.
constexpr int kWeapon[kWeaponFields] = {3, 6, 120, 60, 3, 15, 12, 60, 30, 20, 0};

// A program folder of its own (the log goes there) with the shipped image, data and stage
// folders linked into it, the device headless at 640 x 480 with the 2D and font modules,
// and the game's pictures and fonts loaded as its first state loads them.
class Battlefield {
public:
    // `rasterThreads` 0 keeps the device's default.
    explicit Battlefield(int rasterThreads)
        : folder_("battle", VELKAN_PROGRAM_FOLDER, {"image", "data", "stage"}) {
        ready_ = folder_.Ready() && bench_support::StartDevice(kModules) == 1;
        if (!ready_) return;
        if (rasterThreads > 0) d3d8_testing::SetRasterThreads(GetDevice(), rasterThreads);
        rasterThreads_ = d3d8_testing::RasterThreads(GetDevice());
        ready_ = bench_support::LoadBattleData() == 1;
    }
    ~Battlefield() {
        game.Reset();
        bench_support::StopDevice(kModules);
    }
    bool Ready() const { return ready_; }
    int RasterThreads() const { return rasterThreads_; }

    // The sortie's start of the stage, and its first frame (the stage load).
    void Start() {
        bench_support::StartBusiestBattle(0);
        Frame();
        BattleObject& player = game.objects[game.playerIndex];
        player.hp = player.maxHp = 1.0e9f;
        for (int k = 0; k < kWeaponFields; ++k)
            player.weapon[k] = kWeapon[k];
    }

    // One battle frame as the main loop plays it; the update and draw times.
    void Frame(double* updateMs = nullptr, double* drawMs = nullptr) {
        game.frameRandom = GameRand();
        if (game.battleFrame % kFanEvery == 0 && game.loadRequest == 0) Fire();
        const Clock::time_point start = Clock::now();
        UpdateBattle();
        const Clock::time_point updated = Clock::now();
        bench_support::DrawBattleFrame();
        const Clock::time_point drawn = Clock::now();
        if (updateMs != nullptr) *updateMs = Milliseconds(updated - start);
        if (drawMs != nullptr) *drawMs = Milliseconds(drawn - updated);
    }

    int Living(int type) const {
        int count = 0;
        for (int i = 0; i < game.objectCount; ++i) {
            count += game.objects[i].alive == 1 && game.objects[i].type == type ? 1 : 0;
        }
        return count;
    }

private:
    // A fan of shots around the player's facing, which turns by one eighth each time.
    void Fire() {
        BattleObject& player = game.objects[game.playerIndex];
        player.facing = static_cast<float>((game.battleFrame / kFanEvery) % 8);
        for (int k = 0; k < kFanShots; ++k) {
            SpawnShot(kShotId, LaunchAngle() + (k - kFanShots / 2) * 0.2, kCarrySecondPhase);
        }
    }

    static constexpr unsigned kModules = bench_support::kModules2D | bench_support::kModulesText;

    bench_support::ProgramFolder folder_;
    bool ready_ = false;
    int rasterThreads_ = 0;
};

void BM_BusiestBattle(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    if (!field.Ready()) {
        state.SkipWithError("the device, the pictures or the tables could not be started");
        return;
    }
    std::vector<double> updates, draws, totals;
    int mostObjects = 0, mostEnemies = 0, mostShots = 0;
    for (auto _ : state) {
        field.Start();
        for (int frame = 0; frame < kWarmUpFrames; ++frame)
            field.Frame();
        for (int frame = 0; frame < kFrames; ++frame) {
            double update = 0, draw = 0;
            field.Frame(&update, &draw);
            updates.push_back(update);
            draws.push_back(draw);
            totals.push_back(update + draw);
            mostEnemies = std::max(mostEnemies, field.Living(kObjectEnemy));
            mostShots = std::max(mostShots, field.Living(kObjectShot));
            int living = 0;
            for (int i = 0; i < game.objectCount; ++i)
                living += game.objects[i].alive;
            mostObjects = std::max(mostObjects, living);
        }
    }
    // One more frame, untimed, to count what it draws.
    DrawRecorder recorder;
    SetDrawRecorder(&recorder);
    field.Frame();
    SetDrawRecorder(nullptr);
    const double slowest = *std::max_element(totals.begin(), totals.end());
    state.counters["quads"] = static_cast<double>(recorder.draws.size());
    state.counters["update_median_ms"] = Percentile(updates, 0.5);
    state.counters["update_p99_ms"] = Percentile(updates, 0.99);
    state.counters["draw_median_ms"] = Percentile(draws, 0.5);
    state.counters["draw_p99_ms"] = Percentile(draws, 0.99);
    state.counters["frame_median_ms"] = Percentile(totals, 0.5);
    state.counters["frame_p99_ms"] = Percentile(totals, 0.99);
    state.counters["frame_max_ms"] = slowest;
    std::printf("stage %d, %d frames a run: at most %d objects alive (%d enemies, %d shots and "
                "bullets); %d raster thread(s)\n",
                bench_support::kBusiestStage, kFrames, mostObjects, mostEnemies, mostShots,
                field.RasterThreads());
    std::printf("%zu quads and %zu texts in the frame after the last timed one\n",
                recorder.draws.size(), recorder.texts.size());
    std::printf("update median %.3f ms, p99 %.3f ms; draw median %.3f ms, p99 %.3f ms\n",
                Percentile(updates, 0.5), Percentile(updates, 0.99), Percentile(draws, 0.5),
                Percentile(draws, 0.99));
    std::printf("update + draw median %.3f ms (%.1f%% of 16.7 ms), p99 %.3f ms (%.1f%%), "
                "slowest %.3f ms (%.1f%%)\n",
                Percentile(totals, 0.5), 100 * Percentile(totals, 0.5) / kFrameMs,
                Percentile(totals, 0.99), 100 * Percentile(totals, 0.99) / kFrameMs, slowest,
                100 * slowest / kFrameMs);
}
// Arguments: raster threads (0 = the device's default).
BENCHMARK(BM_BusiestBattle)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
