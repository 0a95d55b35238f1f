// One battle played headless by the policy: the game state prepared as a player with the
// character's career level and its best unlocked cards would have it, the sortie's own
// update starting the stage, then battle frames (input, frame random, the battle update,
// the frame counter, the camera and the battle's drawing without pictures, as the main
// loop runs them) until the stage is cleared, the player falls or the frame limit.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace velkan::play {

enum class Outcome : std::int32_t {
    kCleared = 0,
    kLost = 1,
    kTimeUp = 2,
    kNotStarted = 3, // the stage did not load
    kCrashed = 4,    // the worker playing it died
};

struct BattleSetup {
    int stage = 1;      // 1-50
    int character = 0;  // 0-7
    int difficulty = 0; // 0-3
    int level = 0;      // level index 0-98
    int experience = 0; // the character's experience before the stage
    std::uint32_t seed = 1;
    int frameLimit = 36000;
    bool draw = true;   // run the battle's drawing (its rand draws belong to the game's order)
    int traceEvery = 0; // > 0: a line on stderr every so many frames (one battle's course)
};

// Plain data, so that worker processes can hand it back through shared memory.
struct BattleResult {
    std::int32_t stage;
    std::int32_t character;
    std::int32_t difficulty;
    Outcome outcome;
    std::int32_t frames; // battle frames until the clear, the fall or the limit
    std::int32_t hp;     // left at the end (0 after a fall)
    std::int32_t maxHp;
    std::int32_t level; // level index at the start
    std::int32_t card1;
    std::int32_t card2;
    std::int32_t enemiesLeft;
    std::int32_t wave;
};

// The two cards a character equips at `level`, among the unlocked ones ranked by unlock level
// (the data tunes a card's power by it), then reach from a distance, then the lower card: on Z
// the best card whose shots fly at least 96 px (the policy fights from a distance; the best
// card when none does), on X the best of the rest. Reads cardUnlockLevel and weaponTable.
void BestCards(int character, int level, int* card1, int* card2);

// Plays one battle with the game's files under `folder` (its data/ and stage/). The game
// state is reset first and left as the battle ended.
BattleResult PlayBattle(const std::string& folder, const BattleSetup& setup);

} // namespace velkan::play
