// velkan_playthrough: plays the game's stages headless with a simple player policy and
// reports, for each stage, character and difficulty, whether the policy clears it, in how many
// frames and with how much HP left.
//
//   velkan_playthrough [--data DIR] [--report FILE] [--stages LIST] [--characters LIST]
//                      [--difficulties LIST] [--workers N] [--seed N] [--frames N]
//                      [--level N] [--no-draw] [--trace N]
//
// LIST is numbers and ranges ("1-10,15"); characters 0-7, difficulties 0-3 (Easy to Frantic).
// DIR defaults to the programs' folder beside this command (../apps). --trace N prints the
// course of each battle every N frames on stderr (one worker). Exit status: 0 when
// every check passes, 1 when a check fails, 2 on a usage or data error.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "play/report.h"
#include "play/runner.h"

namespace {

using velkan::play::RunOptions;

// Reads a list such as "3,1-3" into 3, 1, 2, 3: order and duplicates are kept, so a stage named
// twice is played twice. On false, values may hold the parts read before the bad one.
bool ParseList(const std::string& text, int low, int high, std::vector<int>& values) {
    values.clear();
    std::size_t at = 0;
    // The <= lets a trailing comma give one more, empty part, which the strtol check then rejects;
    // an empty text fails the same way.
    while (at <= text.size()) {
        const std::size_t comma = text.find(',', at);
        const std::string part = text.substr(at, comma == std::string::npos ? comma : comma - at);
        const std::size_t dash = part.find('-');
        char* end = nullptr;
        const long first = std::strtol(part.c_str(), &end, 10);
        long last = first;
        if (end == part.c_str()) return false;
        if (dash != std::string::npos) {
            const std::string tail = part.substr(dash + 1);
            last = std::strtol(tail.c_str(), &end, 10);
            if (end == tail.c_str() || *end != '\0') return false;
        } else if (*end != '\0') {
            return false;
        }
        // Checked before the loop below, so a huge range is refused without being expanded. With
        // low 1, "-3" fails here: it reads as first -3 and last 3.
        if (first < low || last > high || first > last) return false;
        for (long v = first; v <= last; ++v)
            values.push_back(static_cast<int>(v));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return !values.empty();
}

// Accepts the whole text or nothing: "12x" stops strtol at the x and fails. A number too big for
// long comes back as the limit of the type, which the range check refuses as long as high is
// smaller. *value is overwritten even on false.
bool ParseNumber(const char* text, long low, long high, long* value) {
    char* end = nullptr;
    *value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && *value >= low && *value <= high;
}

std::string DefaultDataFolder(const char* argv0) {
    std::error_code error;
    // The link gives the real place of the program even when it was started through PATH, where
    // argv[0] may hold a bare name. A program at /x/bin/tool gets /x/apps.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) self = argv0;
    return (self.parent_path().parent_path() / "apps").string();
}

// Returns the exit status for a usage error, so that main can print and leave in one statement.
int Usage(const char* message) {
    std::fprintf(stderr,
                 "velkan_playthrough: %s\nusage: velkan_playthrough [--data DIR] [--report FILE] "
                 "[--stages LIST] [--characters LIST] [--difficulties LIST] [--workers N] "
                 "[--seed N] [--frames N] [--level N] [--no-draw] [--trace N]\n",
                 message);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    RunOptions options;
    options.folder = DefaultDataFolder(argv[0]);
    std::string reportPath = "play_report.md";
    ParseList("1-50", 1, 50, options.stages);
    ParseList("0-7", 0, 7, options.characters);
    ParseList("0-3", 0, 3, options.difficulties);
    // hardware_concurrency may return 0 when it can't tell, hence the floor of 1.
    options.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int traceEvery = 0;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The one option without a value, so it is handled before the next argument is taken as
        // one.
        if (arg == "--no-draw") {
            options.draw = false;
            continue;
        }
        if (i + 1 >= argc) return Usage(("missing value of " + arg).c_str());
        const char* value = argv[++i];
        long number = 0;
        if (arg == "--data") {
            options.folder = value;
        } else if (arg == "--report") {
            reportPath = value;
        } else if (arg == "--stages") {
            if (!ParseList(value, 1, 50, options.stages)) return Usage("bad --stages");
        } else if (arg == "--characters") {
            if (!ParseList(value, 0, 7, options.characters)) return Usage("bad --characters");
        } else if (arg == "--difficulties") {
            if (!ParseList(value, 0, 3, options.difficulties)) return Usage("bad --difficulties");
        } else if (arg == "--workers") {
            if (!ParseNumber(value, 1, 256, &number)) return Usage("bad --workers");
            options.workers = static_cast<int>(number);
        } else if (arg == "--seed") {
            if (!ParseNumber(value, 0, 0x7FFFFFFF, &number)) return Usage("bad --seed");
            options.seed = static_cast<std::uint32_t>(number);
        } else if (arg == "--frames") {
            if (!ParseNumber(value, 1, 10000000, &number)) return Usage("bad --frames");
            options.frameLimit = static_cast<int>(number);
        } else if (arg == "--trace") {
            if (!ParseNumber(value, 1, 1000000, &number)) return Usage("bad --trace");
            traceEvery = static_cast<int>(number);
        } else if (arg == "--level") {
            // The range starts at 0, so the career level is chosen by leaving the option out, not
            // by passing -1.
            if (!ParseNumber(value, 0, 98, &number)) return Usage("bad --level");
            options.level = static_cast<int>(number);
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }

    // Done after parsing so that --trace wins over --workers in either order; one process keeps
    // the trace lines of different battles from mixing.
    if (traceEvery > 0) options.workers = 1;
    const auto start = std::chrono::steady_clock::now();
    std::vector<velkan::play::BattleSetup> setups;
    std::string error;
    if (!velkan::play::PlanBattles(options, setups, error)) {
        std::fprintf(stderr, "velkan_playthrough: %s\n", error.c_str());
        return 2;
    }
    for (velkan::play::BattleSetup& setup : setups)
        setup.traceEvery = traceEvery;
    std::vector<velkan::play::BattleResult> results;
    // A failure here doesn't stop the run: battles lost with a worker are marked in results, and
    // the report is still written before the status becomes 2.
    const bool played = velkan::play::PlayBattles(options, setups, results, error);
    if (!played) std::fprintf(stderr, "velkan_playthrough: %s\n", error.c_str());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::string report = velkan::play::ReportText(options, results, seconds);
    std::FILE* file = std::fopen(reportPath.c_str(), "wb");
    // The tests run in this order: the null check guards the write, and fclose is checked because
    // buffered bytes may fail to reach the disk only then.
    if (file == nullptr || std::fwrite(report.data(), 1, report.size(), file) != report.size() ||
        std::fclose(file) != 0) {
        std::fprintf(stderr, "velkan_playthrough: cannot write %s\n", reportPath.c_str());
        return 2;
    }
    std::fputs(velkan::play::SummaryText(options, results, seconds).c_str(), stdout);
    std::printf("report: %s\n", reportPath.c_str());
    // Comes before the checks, so a dead worker gives 2 even if the checks would pass.
    if (!played) return 2;
    return velkan::play::CheckResults(options, results).AllPass() ? 0 : 1;
}
