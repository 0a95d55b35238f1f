/*
 * Turns the list of battle results into two texts, a long Markdown report and a short terminal
 * summary. Both take their averages from GroupsOf and their verdicts from CheckResults, so given
 * the same options and results they agree. CheckResults itself runs on the GroupsOf figures,
 * comparing each group's pressure with that of the group listed before it. Text is built by
 * appending formatted pieces to a string that the caller gets back; no state is kept between calls
 * and no file is written here.
 */
#include "play/report.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "game/state.h"

namespace velkan::play {
namespace {

// Indexed by character number, so the order of the names matters; the difficulty names below work
// the same way, from easiest to hardest.
constexpr const char* kCharacterNames[kCharacters] = {"zaruk",  "melfi",  "tovan",  "gribb",
                                                      "pellow", "sanvee", "horvik", "quenby"};
constexpr const char* kDifficultyNames[kDifficulties] = {"Easy", "Normal", "Hard", "Frantic"};
constexpr int kStagesPerGroup = 5;
constexpr double kFramesPerSecond = 60;

// One call adds at most 1023 characters: vsnprintf returns the full length the text wanted, and
// the min cuts that to what fits in the buffer. Longer text has to be split over several calls. A
// formatting error gives a negative length and adds nothing.
[[gnu::format(printf, 2, 3)]] void Append(std::string& out, const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length > 0)
        out.append(line, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof line - 1));
}

// Stages count from 1, hence the shift before dividing: stage 5 gives 4 / 5 + 1 = 1 and stage 6
// gives 5 / 5 + 1 = 2.
int GroupOf(int stage) {
    return (stage - 1) / kStagesPerGroup + 1;
}

// A battle cleared with 30 of 120 HP gives 0.75. Any other outcome counts as a full loss whatever
// HP was left, and so does a maximum of 0, which also avoids the division.
double HpLost(const BattleResult& r) {
    if (r.outcome != Outcome::kCleared || r.maxHp <= 0) return 1;
    return std::clamp(1.0 - static_cast<double>(r.hp) / r.maxHp, 0.0, 1.0);
}

std::string Cell(const BattleResult& r) {
    std::string cell;
    switch (r.outcome) {
    case Outcome::kCleared:
        // The percentage is cut, not rounded, so 2 of 300 HP shows as 0%.
        Append(cell, "%d f, %d%%", r.frames,
               r.maxHp > 0 ? static_cast<int>(100.0 * std::max(r.hp, 0) / r.maxHp) : 0);
        break;
    case Outcome::kLost:
        Append(cell, "lost %d f", r.frames);
        break;
    case Outcome::kTimeUp:
        Append(cell, "time, %d left", r.enemiesLeft);
        break;
    case Outcome::kNotStarted:
        cell = "no stage";
        break;
    case Outcome::kCrashed:
        cell = "CRASH";
        break;
    }
    return cell;
}

std::string Label(const BattleResult& r) {
    std::string label;
    // The clamps keep odd numbers inside the name tables; the stage is printed as it is.
    Append(label, "%d/%s/%s", r.stage, kCharacterNames[std::clamp(r.character, 0, 7)],
           kDifficultyNames[std::clamp(r.difficulty, 0, 3)]);
    return label;
}

} // namespace

std::vector<GroupFigures> GroupsOf(const std::vector<BattleResult>& results, int difficulty) {
    std::vector<GroupFigures> groups(kStages / kStagesPerGroup);
    for (std::size_t g = 0; g < groups.size(); ++g)
        groups[g].group = static_cast<int>(g) + 1;
    for (const BattleResult& r : results) {
        // The stage range must be checked before GroupOf is used as an index, or a stage past the
        // last would land outside the vector.
        if (r.difficulty != difficulty || r.stage < 1 || r.stage > kStages) continue;
        GroupFigures& group = groups[static_cast<std::size_t>(GroupOf(r.stage) - 1)];
        group.battles += 1;
        // Holds a sum until the loop below divides it: one lost battle and one cleared with 75% HP
        // left give (1 + 0.25) / 2 = 0.625.
        group.pressure += HpLost(r);
        if (r.outcome == Outcome::kCleared) {
            group.clears += 1;
            group.clearSeconds += r.frames / kFramesPerSecond;
        }
    }
    std::vector<GroupFigures> kept;
    for (GroupFigures& group : groups) {
        // Skipping empty groups avoids dividing by zero, but it means a position in the returned
        // list need not match the group number; read `group` instead.
        if (group.battles == 0) continue;
        group.pressure /= group.battles;
        if (group.clears > 0) group.clearSeconds /= group.clears;
        kept.push_back(group);
    }
    return kept;
}

ReportChecks CheckResults(const RunOptions& options, const std::vector<BattleResult>& results) {
    ReportChecks checks;
    if (!options.difficulties.empty()) {
        // Easiest means the lowest difficulty among those run, which may not be 0; easyRan records
        // whether it was.
        const int easiest =
            *std::min_element(options.difficulties.begin(), options.difficulties.end());
        checks.easyRan = easiest == 0;
        for (const int stage : options.stages) {
            // One clear by any character is enough. A stage with no result at all counts as
            // uncleared.
            const bool cleared = std::any_of(results.begin(), results.end(), [&](const auto& r) {
                return r.stage == stage && r.difficulty == easiest &&
                       r.outcome == Outcome::kCleared;
            });
            if (!cleared) checks.uncleared.push_back(stage);
        }
    }
    for (const BattleResult& r : results) {
        if (r.outcome == Outcome::kCleared && r.frames < kQuickestFairClear) {
            checks.quick.push_back(Label(r));
        }
    }
    for (const int difficulty : options.difficulties) {
        const std::vector<GroupFigures> groups = GroupsOf(results, difficulty);
        for (std::size_t g = 1; g < groups.size(); ++g) {
            // The neighbour is the previous group that had battles, so with only groups 1 and 3
            // run, 3 is compared with 1. After a pressure of 0.40, 0.36 passes and 0.34 is listed.
            if (groups[g].pressure < groups[g - 1].pressure - kRiseTolerance) {
                std::string fall;
                Append(fall, "%s: group %d (%.2f) below group %d (%.2f)",
                       kDifficultyNames[difficulty], groups[g].group, groups[g].pressure,
                       groups[g - 1].group, groups[g - 1].pressure);
                checks.falls.push_back(fall);
            }
        }
    }
    return checks;
}

std::string ReportText(const RunOptions& options, const std::vector<BattleResult>& results,
                       double seconds) {
    std::string out;
    Append(out, "# Play-through report\n\n");
    Append(out, "Data: `%s`. Seed %u, frame limit %d (%.0f s), %s, %s. %zu battles in %.1f s.\n\n",
           options.folder.c_str(), options.seed, options.frameLimit,
           options.frameLimit / kFramesPerSecond,
           options.level >= 0 ? "a fixed level for every battle" : "career levels",
           options.draw ? "battle drawing run without pictures" : "no drawing", results.size(),
           seconds);
    // Fixed prose that repeats figures set as constants in policy.cpp, such as the 25% and 60% MP
    // limits, so a change there has to be copied here by hand. It passes through a format string,
    // hence the doubled percent signs.
    Append(out, "Policy: walk the shortest way to the nearest enemy, keep a distance the card on "
                "Z reaches, face the enemy and fire Z (let go for a frame when a press card "
                "stops firing), the card on X now and then while the MP is plentiful; dodge "
                "across the course of bullets that would pass within their reach and away from "
                "enemies about to touch (a dash when a hit is a few frames off); rest below 25%% "
                "MP until 60%%. Cards: the unlocked cards of the highest unlock levels, on Z one "
                "whose shots fly at least 96 px. "
                "Career level: the level reached by clearing each earlier stage once on the "
                "same difficulty (clear reward and the kill value of every enemy the stage "
                "files place).\n\n");
    Append(out, "Cells: frames to the clear and HP left; `lost N f` the player fell at frame "
                "N; `time` the limit ran out (enemies left).\n\n");

    const ReportChecks checks = CheckResults(options, results);
    Append(out, "## Checks\n\n");
    Append(out, "- Every stage cleared by some character on the easiest difficulty run: %s",
           checks.uncleared.empty() ? "yes" : "NO, stages");
    // Completes the sentence begun above; when the answer is "yes" the list is empty and nothing
    // follows.
    for (const int stage : checks.uncleared)
        Append(out, " %d", stage);
    Append(out, "\n- No stage cleared in its first %d frames: %s", kQuickestFairClear,
           checks.quick.empty() ? "yes" : "NO:");
    for (const std::string& q : checks.quick)
        Append(out, " %s", q.c_str());
    Append(out,
           "\n- Pressure (share of HP lost, a battle not cleared counting 1) rises from "
           "group to group (tolerance %.2f): %s",
           kRiseTolerance, checks.falls.empty() ? "yes" : "NO:");
    for (const std::string& f : checks.falls)
        Append(out, " %s;", f.c_str());
    Append(out, "\n\n");

    Append(out, "## Groups\n\n| difficulty | group | stages | clears | pressure | mean clear "
                "time |\n|---|---|---|---|---|---|\n");
    for (const int difficulty : options.difficulties) {
        for (const GroupFigures& g : GroupsOf(results, difficulty)) {
            // The stage range comes from the group number (group 3 prints 11-15), even if only
            // some of those stages were run. A group without clears shows 0 s.
            Append(out, "| %s | %d | %d-%d | %d/%d | %.2f | %.0f s |\n",
                   kDifficultyNames[difficulty], g.group, 5 * g.group - 4, 5 * g.group, g.clears,
                   g.battles, g.pressure, g.clearSeconds);
        }
    }
    Append(out, "\n");

    for (const int difficulty : options.difficulties) {
        Append(out, "## %s\n\n| stage | level |", kDifficultyNames[difficulty]);
        for (const int c : options.characters)
            Append(out, " %s |", kCharacterNames[c]);
        Append(out, " clears |\n|---|---|");
        // The separator row needs as many columns as the header: stage, level, one per character,
        // clears.
        for (std::size_t c = 0; c < options.characters.size(); ++c)
            Append(out, "---|");
        Append(out, "---|\n");
        for (const int stage : options.stages) {
            int level = -1;
            int clears = 0;
            std::string cells;
            for (const int c : options.characters) {
                // Takes the first match, so a repeated battle would show only its first result.
                const auto it = std::find_if(results.begin(), results.end(), [&](const auto& r) {
                    return r.stage == stage && r.character == c && r.difficulty == difficulty;
                });
                if (it == results.end()) {
                    // The dash keeps later characters under their own headings.
                    cells += " - |";
                    continue;
                }
                // The row has a single level column, filled from the last character with a result.
                // Levels are stored from 0 and printed from 1, so a row without results shows 0.
                level = it->level;
                if (it->outcome == Outcome::kCleared) ++clears;
                Append(cells, " %s |", Cell(*it).c_str());
            }
            // The clears are out of the characters chosen, not the battles found: two clears and
            // one dash among three characters print 2/3.
            Append(out, "| %d | %d |%s %d/%zu |\n", stage, level + 1, cells.c_str(), clears,
                   options.characters.size());
        }
        Append(out, "\n");
    }
    return out;
}

std::string SummaryText(const RunOptions& options, const std::vector<BattleResult>& results,
                        double seconds) {
    std::string out;
    Append(out, "%zu battles in %.1f s\n", results.size(), seconds);
    for (const int difficulty : options.difficulties) {
        int battles = 0;
        int clears = 0;
        for (const BattleResult& r : results) {
            if (r.difficulty != difficulty) continue;
            // Counted from the results themselves, so unlike the report's stage rows, battles that
            // never ran do not enter the total.
            ++battles;
            if (r.outcome == Outcome::kCleared) ++clears;
        }
        Append(out, "%-8s cleared %d/%d; pressure by group:", kDifficultyNames[difficulty], clears,
               battles);
        for (const GroupFigures& g : GroupsOf(results, difficulty)) {
            Append(out, " %.2f", g.pressure);
        }
        Append(out, "\n");
    }
    const ReportChecks checks = CheckResults(options, results);
    Append(out, "every stage cleared on the easiest difficulty: %s\n",
           checks.uncleared.empty() ? "yes" : "no");
    Append(out, "no stage cleared in its first %d frames: %s\n", kQuickestFairClear,
           checks.quick.empty() ? "yes" : "no");
    Append(out, "pressure rises from group to group: %s\n", checks.falls.empty() ? "yes" : "no");
    return out;
}

} // namespace velkan::play
