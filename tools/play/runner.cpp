/*
 * Turns run options into battle setups and plays them, in several processes when more than one
 * worker is asked for. PlanBattles loads the tables and lists one setup per combination;
 * PlayBattles forks workers that take indexes from one atomic counter and write into a shared
 * mapping, then copies the results out in setup order. Planning comes first, and because fork
 * copies the parent's memory, each worker starts with the state that planning left.
 */
#include "play/runner.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "game/data_path.h"
#include "game/data_tables.h"
#include "game/state.h"
#include "play/career.h"

namespace velkan::play {
namespace {

// What the workers share with the parent: the next battle to take and every result.
struct SharedRun {
    std::atomic<int> next;
    std::atomic<int> failed;
    // results[i] is written by the one worker that took battle i; done[i] then says so.
    BattleResult* results;
    std::atomic<int>* done;
};

void WorkLoop(const RunOptions& options, const std::vector<BattleSetup>& setups,
              SharedRun& shared) {
    for (;;) {
        const int i = shared.next.fetch_add(1);
        if (i >= static_cast<int>(setups.size())) return;
        shared.results[i] = PlayBattle(options.folder, setups[static_cast<std::size_t>(i)]);
        // Set last, so a worker that dies inside PlayBattle leaves 0 here and the parent knows the
        // result is not whole.
        shared.done[i].store(1);
    }
}

} // namespace

std::uint32_t BattleSeed(std::uint32_t runSeed, int stage, int character, int difficulty) {
    std::uint32_t h = runSeed * 2654435761u;
    for (const int part : {stage, character, difficulty}) {
        h ^= static_cast<std::uint32_t>(part) + 0x9E3779B9u + (h << 6) + (h >> 2);
    }
    // Dropping the top bit keeps the seed within 0 to 0x7FFFFFFF, so it also fits a signed 32-bit
    // integer.
    return h & 0x7FFFFFFFu;
}

bool PlanBattles(const RunOptions& options, std::vector<BattleSetup>& setups, std::string& error) {
    setups.clear();
    game.Reset();
    SetDataRoot(options.folder.c_str());
    ReadExpTable();
    for (const int difficulty : options.difficulties) {
        std::array<int, kStages + 1> experience{};
        if (!CareerExperience(options.folder, difficulty, experience, error)) return false;
        for (const int stage : options.stages) {
            for (const int character : options.characters) {
                BattleSetup setup;
                setup.stage = stage;
                setup.character = character;
                setup.difficulty = difficulty;
                setup.experience = experience[static_cast<std::size_t>(stage)];
                // Level 0 is a valid choice, so it takes a negative option to select the career
                // level.
                setup.level =
                    options.level >= 0 ? options.level : LevelOfExperience(setup.experience);
                setup.seed = BattleSeed(options.seed, stage, character, difficulty);
                setup.frameLimit = options.frameLimit;
                setup.draw = options.draw;
                setups.push_back(setup);
            }
        }
    }
    return true;
}

bool PlayBattles(const RunOptions& options, const std::vector<BattleSetup>& setups,
                 std::vector<BattleResult>& results, std::string& error) {
    const std::size_t count = setups.size();
    results.assign(count, BattleResult{});
    // Leaves before std::clamp below, whose upper bound of 0 would lie under its lower bound of 1.
    if (count == 0) return true;
    // The 64 spare bytes leave room for the padding that aligns the done flags behind the results.
    const std::size_t bytes =
        sizeof(SharedRun) + count * (sizeof(BattleResult) + sizeof(std::atomic<int>)) + 64;
    // MAP_SHARED makes the workers' writes visible here; with a private mapping each child would
    // write to its own copy.
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        error = std::string("mmap: ") + std::strerror(errno);
        return false;
    }
    auto* shared = new (memory) SharedRun{};
    auto* base = static_cast<unsigned char*>(memory) + sizeof(SharedRun);
    shared->results = reinterpret_cast<BattleResult*>(base);
    base += count * sizeof(BattleResult);
    // Rounds base up to the flags' alignment: with an alignment of 4, a remainder of 3 adds 1 byte
    // and a remainder of 0 adds none.
    base += (alignof(std::atomic<int>) -
             reinterpret_cast<std::uintptr_t>(base) % alignof(std::atomic<int>)) %
            alignof(std::atomic<int>);
    shared->done = new (base) std::atomic<int>[count] {};

    const int workers = std::clamp(options.workers, 1, static_cast<int>(count));
    std::vector<pid_t> children;
    for (int w = 0; workers > 1 && w < workers; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            WorkLoop(options, setups, *shared);
            // _exit skips the exit handlers and stdio buffers inherited from the parent, which
            // would otherwise run and be flushed twice.
            _exit(0);
        }
        if (pid < 0) break; // the workers already started share out every battle
        children.push_back(pid);
    }
    // Reached with one worker, or when the very first fork fails: this process then plays
    // everything itself.
    if (children.empty()) WorkLoop(options, setups, *shared);
    bool ok = true;
    for (const pid_t child : children) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            error = "a worker ended abnormally";
            ok = false;
        }
    }
    // A battle whose worker died while playing it is reported as such (playing it again
    // here would end the same way).
    for (std::size_t i = 0; i < count; ++i) {
        if (shared->done[i].load() != 0) continue;
        BattleResult& lost = shared->results[i];
        lost = BattleResult{};
        lost.stage = setups[i].stage;
        lost.character = setups[i].character;
        lost.difficulty = setups[i].difficulty;
        lost.level = setups[i].level;
        lost.outcome = Outcome::kCrashed;
    }
    for (std::size_t i = 0; i < count; ++i)
        results[i] = shared->results[i];
    munmap(memory, bytes);
    return ok;
}

} // namespace velkan::play
