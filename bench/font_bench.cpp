// Text on the software device with the installed faces: building the game's font sheet
// ("ＭＳ ゴシック", 16 pixels, cells of 18) from its own character set and from the whole
// JIS X 0208 set with the kana, letter and digit presets, and a 640 x 480 screen of text
// (40 x 30 characters of the game's menu texts) drawn through CFont::Printf and through
// CFontSprite. Ends with one line: the time of each.
//
//   <release build>/bench/bench_font [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "draw2d/font.h"
#include "draw2d/font_buffer.h"
#include "draw2d/font_sprite.h"
#include "draw2d/sprite.h"
#include "frame/game_hooks.h"
#include "frame/sjis.h"
#include "graphics/device.h"
#include "graphics/effect_blend.h"
#include "graphics/surface.h"
#include "graphics/texture.h"

namespace {

constexpr const char* kFace = "ＭＳ ゴシック";
constexpr int kSize = 16;
constexpr int kColumns = 40;
constexpr int kRows = 30;
// Holds a two-byte character among the single-byte ones, so its byte length is greater than its
// character count.
constexpr const char* kGameCharacters = "1234567890×NOWLOADING. ";

// The device headless at the game's screen size with the modules text needs.
class Engine {
public:
    Engine() { ready_ = bench_support::StartDevice(kModules) == 1; }
    // Runs even when the start failed, with the same mask as the start.
    ~Engine() { bench_support::StopDevice(kModules); }
    bool Ready() const { return ready_; }

private:
    static constexpr unsigned kModules = bench_support::kModules2D | bench_support::kModulesText;

    bool ready_ = false;
};

// The device starts on the first call and stops when the program's statics are destroyed, after
// main returns. A failed start is not tried again; callers check Ready().
Engine& TheEngine() {
    static Engine engine;
    return engine;
}

// 30 lines of 40 characters from the game's menu and equipment texts.
const std::vector<std::string>& ScreenLines() {
    // Built once, on the first call, and shared by both screen benchmarks so that they draw
    // identical text. That first call falls inside a timed loop.
    static const std::vector<std::string> lines = [] {
        const std::string source =
            "出撃するステージを選択してゲームを開始します。出撃するキャラクターと装備するスペル"
            "カードを２つ選択します。LV : 12 EX : 3400 HP : 250 MP : 80 Easy Normal Hard "
            "Frantic 1234567890×NOWLOADING. ";
        std::vector<std::string> out;
        std::size_t at = 0;
        for (int row = 0; row < kRows; ++row) {
            std::string line;
            for (int column = 0; column < kColumns; ++column) {
                // The text is shorter than the 1200 characters needed, so it starts over from the
                // beginning. `at` only moves by whole characters, so the restart never splits one.
                if (at >= source.size()) at = 0;
                std::uint16_t code = 0;
                // `step` is the character's length in bytes. Copying that many keeps two-byte
                // characters whole, so a line has exactly 40 characters but up to 80 bytes. `code`
                // is only there to receive the decoded value.
                const int step = ReadShiftJisChar(source.c_str() + at, &code);
                line.append(source, at, std::size_t(step));
                at += std::size_t(step);
            }
            out.push_back(line);
        }
        return out;
    }();
    return lines;
}

// The caller owns the returned buffer and must Release it; the same holds for AllCharacters.
CFontBuffer* GameCharacters() {
    return CreateFontBufferFromString(kGameCharacters, nullptr);
}

CFontBuffer* AllCharacters() {
    CFontBuffer* buffer = CreateFontBufferFromString(kGameCharacters, nullptr);
    // The presets go on top of the game's own characters, so this set also covers everything in
    // the smaller one.
    buffer->AddKana()->AddAlphabet()->AddNumber()->AddAllJIS();
    buffer->Normalize();
    return buffer;
}

// Times the creation and release of a font sprite for the set that `characters` builds. The set
// itself is made before the loop and stays out of the measurement.
void BuildSheet(benchmark::State& state, CFontBuffer* (*characters)()) {
    if (!TheEngine().Ready()) {
        state.SkipWithError("no device");
        return;
    }
    CFontBuffer* buffer = characters();
    int sheets = 0;
    for (auto _ : state) {
        CFontSprite* sprite = CreateFontSprite(buffer, 2048, 1, kFace, kSize, 0, nullptr);
        sheets = sprite->GetSheetCount();
        // Released within the iteration, so the time includes freeing the sheets and they do not
        // pile up across iterations.
        sprite->Release();
    }
    // Read after the loop but before the buffer is released.
    state.counters["characters"] = buffer->GetLength();
    state.counters["sheets"] = sheets;
    buffer->Release();
}

void BM_BuildGameSheet(benchmark::State& state) {
    BuildSheet(state, &GameCharacters);
}
// UseRealTime makes wall-clock time, not the thread's CPU time, decide how many iterations run.
BENCHMARK(BM_BuildGameSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildAllJisSheet(benchmark::State& state) {
    BuildSheet(state, &AllCharacters);
}
// The count is fixed at 3 because a build of the full set is far longer than one of the game's
// set.
BENCHMARK(BM_BuildAllJisSheet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ScreenThroughPrintf(benchmark::State& state) {
    if (!TheEngine().Ready()) {
        state.SkipWithError("no device");
        return;
    }
    // Made once before the loop, so creating the font is not timed; glyph work done by Printf is.
    CFont* font = CreateFontObject(kFace, kSize, 0, 0, nullptr);
    font->SetTarget(kFontTargetBackBuffer, nullptr);
    for (auto _ : state) {
        ClearTarget(0xFF000000);
        font->BeginDraw();
        int y = 0;
        for (const std::string& line : ScreenLines()) {
            // The line goes in as an argument to "%s", so a percent sign in it would not be read
            // as a format.
            font->Printf(0, y, 0xFFFFFFFF, "%s", line.c_str());
            // 30 rows of 16 pixels fill the screen's 480, as 40 full-width characters of 16 fill
            // its 640.
            y += kSize;
        }
        font->EndDraw();
    }
    state.counters["characters"] = kColumns * kRows;
    font->Release();
}
BENCHMARK(BM_ScreenThroughPrintf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScreenThroughFontSprite(benchmark::State& state) {
    if (!TheEngine().Ready()) {
        state.SkipWithError("no device");
        return;
    }
    CFontBuffer* buffer = AllCharacters();
    // The second argument is 1200, the number of characters one screen draws, where BuildSheet
    // passes 2048. The sheets are built before the loop, so only drawing is timed.
    CFontSprite* sheets = CreateFontSprite(buffer, kColumns * kRows, 1, kFace, kSize, 0, nullptr);
    // This function's reference is dropped at once, as it uses the buffer only to create the
    // sheets.
    buffer->Release();
    for (auto _ : state) {
        ClearTarget(0xFF000000);
        BeginScene();
        int y = 0;
        for (const std::string& line : ScreenLines()) {
            sheets->DrawTextFixed(line.c_str(), 0, y, 1.0f, 0xFFFFFFFF);
            y += kSize;
        }
        // One Render serves all 30 lines and must come before EndScene. Clear follows it, so each
        // iteration starts its text anew.
        sheets->Render();
        sheets->Clear();
        EndScene();
    }
    state.counters["characters"] = kColumns * kRows;
    sheets->Release();
}
BENCHMARK(BM_ScreenThroughFontSprite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console report, keeping each benchmark's time per iteration for the final line.
class TimeReporter final : public benchmark::ConsoleReporter {
public:
    // Calls the base class first so the usual console table still appears, then records the times.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Skips failed runs and aggregates such as means; the zero check also protects the
            // division below.
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) {
                continue;
            }
            // The accumulated time is in seconds over all iterations: 0.6 s over 3 gives 200 ms.
            // The key is the bare function name, without suffixes such as the iteration count, so
            // main can look it up. A repeated run overwrites the earlier one.
            milliseconds[run.run_name.function_name] =
                run.real_accumulated_time * 1000.0 / double(run.iterations);
        }
    }
    std::map<std::string, double> milliseconds;
};

} // namespace

// The program hooks the frame links against; this program starts no game.
int GameInit() {
    return 1;
}
void GameMain(int, char**) {}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Starts the device here, so that its start-up does not fall within the first benchmark.
    TheEngine();
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark that was filtered out or skipped has no entry, and its time prints as 0.
    auto ms = [&](const char* name) {
        const auto found = reporter.milliseconds.find(name);
        return found != reporter.milliseconds.end() ? found->second : 0.0;
    };
    std::printf("font sheet build: game's set %.2f ms, all of JIS %.1f ms (start-up budget 1000 "
                "ms); 40 x 30 screen: Printf %.2f ms, CFontSprite %.2f ms\n",
                ms("BM_BuildGameSheet"), ms("BM_BuildAllJisSheet"), ms("BM_ScreenThroughPrintf"),
                ms("BM_ScreenThroughFontSprite"));
    benchmark::Shutdown();
    return 0;
}
