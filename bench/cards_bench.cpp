// The spell cards at their heaviest, headless: for each of the eight characters, the card that
// keeps the most shot records in flight at once, fired without pause in the game's busiest
// battle (stage 49 on Frantic, seeded) through the real software device on one raster thread,
// with the game's own pictures, tables and stage files from the programs' folder.
//
// Two ways of firing: with the MP of the top level, which the cards spend and the battle
// regenerates as in play (the busiest a player can make it), and with the MP kept full (the
// cards' rules alone limit the fire, and the press cards fill the table). A first, untimed
// pass finds each character's heaviest card: every card of its row is held (a press card is
// pressed anew every other frame) for kProbeFrames update frames and the peak of living player
// shots (pieces, bursts, beams and fields included) is kept. The timed run then fires that
// card the same way for kFrames whole frames (the main loop's update and its draw half); the
// player is kept alive. Reports per character the card, the peak in flight, and the median
// and 99th percentile of update + draw over the busiest frames (those with at least 3/4 of the
// peak in flight), with their share of a 60 Hz frame (16.7 ms); and, for comparison, the same
// battle with nothing fired.
//
//   <release build>/bench/bench_cards [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "battle_support.h"
#include "bench_support.h"
#include "bench_timing.h"
#include "d3d8/d3d8_testing.h"
#include "game/battle/battle.h"
#include "game/battle/enemy_bullets.h"
#include "game/data_tables.h"
#include "game/random.h"
#include "game/state.h"
#include "graphics/device.h"

namespace {

using bench_support::Clock;
using bench_support::kFrameMs;
using bench_support::Milliseconds;
using bench_support::Percentile;

constexpr int kProbeFrames = 240;
constexpr int kFrames = 360;
constexpr double kBusyShare = 0.75; // of the peak in flight
constexpr float kPlenty = 1.0e7f;   // HP and MP kept at this
constexpr int kNoCardCost = 9999;   // the cost that the table gives the cards a character lacks

const char* const kNames[kCharacters] = {"zaruk",  "melfi",  "tovan",  "gribb",
                                         "pellow", "sanvee", "horvik", "quenby"};

// The living player shots (every type-2 record that is not an enemy bullet).
int PlayerShotsInFlight() {
    int count = 0;
    for (int i = 0; i < game.objectCount; ++i) {
        const BattleObject& object = game.objects[i];
        count += object.alive == 1 && object.type == kObjectShot && !IsEnemyBulletId(object.id);
    }
    return count;
}

// A program folder of its own (the log goes there) with the shipped image, data and stage
// folders linked into it, the device headless at 640 x 480 with the 2D and font modules, and
// the game's pictures, fonts and tables loaded as its first state loads them.
class CardField {
public:
    CardField() : folder_("cards", VELKAN_PROGRAM_FOLDER, {"image", "data", "stage"}) {
        ready_ = folder_.Ready() && bench_support::StartDevice(kModules) == 1;
        if (!ready_) return;
        d3d8_testing::SetRasterThreads(GetDevice(), 1);
        ready_ = bench_support::LoadBattleData() == 1 && ReadWeaponTable() == 1;
    }
    ~CardField() {
        game.Reset();
        bench_support::StopDevice(kModules);
    }
    bool Ready() const { return ready_; }

    // The sortie's start of the stage with `card` of `character` on Z, its first frame (the
    // stage load), and the frames up to the first that may fire.
    void Start(int character, int card) {
        game.characterLevel[character] = kLevels - 1;
        game.equippedCard1[character] = card;
        game.equippedCard2[character] = card;
        bench_support::StartBusiestBattle(character);
        frame_ = 0;
        Frame(false);
        while (game.battleFrame < 10) Frame(false);
    }

    // One battle frame as the main loop plays it, with Z held (or, for a press card, pressed
    // anew every other frame); with `draw` also the draw half. The update and draw times.
    void Frame(bool draw, double* updateMs = nullptr, double* drawMs = nullptr) {
        BattleObject& player = game.objects[game.playerIndex];
        player.hp = player.maxHp = kPlenty;
        if (fullMp_) player.mp = player.maxMp = kPlenty;
        for (InputPair& pair : game.input.pairs) {
            pair.prev = pair.now;
            pair.now = 0;
        }
        if (fire_) game.input.pairs[kInputZ].now = frame_ % 2 == 0 || !press_ ? 1 : 0;
        frame_ += 1;
        game.frameRandom = GameRand();
        const Clock::time_point start = Clock::now();
        UpdateBattle();
        const Clock::time_point updated = Clock::now();
        if (draw) {
            bench_support::DrawBattleFrame();
        } else {
            game.frameCounter += 1;
        }
        const Clock::time_point drawn = Clock::now();
        if (updateMs != nullptr) *updateMs = Milliseconds(updated - start);
        if (drawMs != nullptr) *drawMs = Milliseconds(drawn - updated);
    }

    // Press cards are re-pressed; held cards held.
    void SetPress(bool press) { press_ = press; }
    // The MP kept full, or the top level's spent and regenerated.
    void SetFullMp(bool full) { fullMp_ = full; }
    // Z pressed (or held), or nothing fired.
    void SetFire(bool fire) { fire_ = fire; }

private:
    static constexpr unsigned kModules = bench_support::kModules2D | bench_support::kModulesText;

    bench_support::ProgramFolder folder_;
    bool ready_ = false;
    bool press_ = false;
    bool fullMp_ = false;
    bool fire_ = true;
    int frame_ = 0;
};

// Started by the first benchmark, stopped by main before the program's statics go.
CardField* theField = nullptr;

CardField& Field() {
    if (theField == nullptr) theField = new CardField;
    return *theField;
}

// A card is pressed anew when holding it does not repeat it: probed both ways, the way that
// fires more is the card's.
struct Heaviest {
    int card = -1;
    bool press = false;
    int peak = 0;
};

int ProbePeak(int character, int card, bool press) {
    CardField& field = Field();
    field.SetPress(press);
    field.Start(character, card);
    int peak = 0;
    for (int f = 0; f < kProbeFrames; ++f) {
        field.Frame(false);
        peak = std::max(peak, PlayerShotsInFlight());
    }
    return peak;
}

Heaviest FindHeaviest(int character) {
    Heaviest best;
    for (int card = 0; card < kCardsPerCharacter; ++card) {
        if (game.weaponTable[character * kCardsPerCharacter + card].mpCost >= kNoCardCost) continue;
        for (const bool press : {false, true}) {
            const int peak = ProbePeak(character, card, press);
            if (peak > best.peak) best = {card, press, peak};
        }
    }
    return best;
}

// The timed frames of one run: update + draw, and the shots in flight, per frame.
struct Run {
    std::vector<double> totals, updates, draws;
    std::vector<int> inFlight;
    int peak = 0;
};

void TimeFrames(Run* run) {
    CardField& field = Field();
    for (int f = 0; f < kFrames; ++f) {
        double update = 0, draw = 0;
        field.Frame(true, &update, &draw);
        const int living = PlayerShotsInFlight();
        run->peak = std::max(run->peak, living);
        run->totals.push_back(update + draw);
        run->updates.push_back(update);
        run->draws.push_back(draw);
        run->inFlight.push_back(living);
    }
}

void BM_NoCards(benchmark::State& state) {
    CardField& field = Field();
    if (!field.Ready()) {
        state.SkipWithError("the device, the pictures or the tables could not be started");
        return;
    }
    Run run;
    for (auto _ : state) {
        field.SetFire(false);
        field.Start(0, 0);
        TimeFrames(&run);
        field.SetFire(true);
    }
    const double median = Percentile(run.totals, 0.5);
    const double p99 = Percentile(run.totals, 0.99);
    state.counters["frame_median_ms"] = median;
    state.counters["frame_p99_ms"] = p99;
    std::printf("nothing fired: update + draw median %.3f ms (%.1f%% of 16.7 ms), p99 %.3f ms "
                "(%.1f%%); update median %.3f ms, draw median %.3f ms\n",
                median, 100 * median / kFrameMs, p99, 100 * p99 / kFrameMs,
                Percentile(run.updates, 0.5), Percentile(run.draws, 0.5));
}
BENCHMARK(BM_NoCards)->Unit(benchmark::kMillisecond)->Iterations(2);

// Arguments: the character, and 1 for the MP kept full (0: the top level's MP).
void BM_HeaviestCard(benchmark::State& state) {
    const int character = static_cast<int>(state.range(0));
    const bool fullMp = state.range(1) != 0;
    CardField& field = Field();
    if (!field.Ready()) {
        state.SkipWithError("the device, the pictures or the tables could not be started");
        return;
    }
    field.SetFullMp(fullMp);
    const Heaviest heaviest = FindHeaviest(character);
    if (heaviest.card < 0) {
        state.SkipWithError("no card fired");
        return;
    }
    Run run;
    for (auto _ : state) {
        field.SetPress(heaviest.press);
        field.Start(character, heaviest.card);
        TimeFrames(&run);
    }
    const std::vector<double>& totals = run.totals;
    const std::vector<double>& updates = run.updates;
    const std::vector<double>& draws = run.draws;
    const std::vector<int>& inFlight = run.inFlight;
    const int peak = run.peak;
    // The busiest frames: those with at least kBusyShare of the peak in flight.
    std::vector<double> busy, busyUpdates, busyDraws;
    for (std::size_t i = 0; i < totals.size(); ++i) {
        if (inFlight[i] >= kBusyShare * peak) {
            busy.push_back(totals[i]);
            busyUpdates.push_back(updates[i]);
            busyDraws.push_back(draws[i]);
        }
    }
    const double median = Percentile(busy, 0.5);
    const double p99 = Percentile(busy, 0.99);
    state.counters["card"] = heaviest.card;
    state.counters["peak_shots"] = peak;
    state.counters["busy_frames"] = static_cast<double>(busy.size());
    state.counters["frame_median_ms"] = median;
    state.counters["frame_p99_ms"] = p99;
    state.counters["update_median_ms"] = Percentile(busyUpdates, 0.5);
    state.counters["draw_median_ms"] = Percentile(busyDraws, 0.5);
    std::printf("%-6s %s card %2d (%s): peak %4d shots in flight; %zu busiest frames: update + draw "
                "median %.3f ms (%.1f%% of 16.7 ms), p99 %.3f ms (%.1f%%); update median %.3f "
                "ms, draw median %.3f ms\n",
                kNames[character], fullMp ? "MP full " : "top MP  ", heaviest.card, heaviest.press ? "pressed" : "held", peak,
                busy.size(), median, 100 * median / kFrameMs, p99, 100 * p99 / kFrameMs,
                Percentile(busyUpdates, 0.5), Percentile(busyDraws, 0.5));
}
BENCHMARK(BM_HeaviestCard)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kCharacters - 1, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    delete theField;
    theField = nullptr;
    benchmark::Shutdown();
    return 0;
}
