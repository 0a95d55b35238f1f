// The experience curve and the HP and MP of every character by level, and the assembly of the
// data tables from them and the card list.
#include <algorithm>
#include <cmath>

#include "tables/game_tables.h"
#include "tables/spell_cards.h"

namespace velkan::tables {
namespace {

// Base HP and MP at level index 0; HP grows by a twelfth and MP by 4 % of the base per level.
constexpr std::array<int, kCharacterCount> kBaseHp = {1200, 1050, 1125, 1500, 1050, 975, 1275, 1125};
// The table's ceiling (HP values are 1..9999).
constexpr int kHighestHp = 9999;
constexpr std::array<int, kCharacterCount> kBaseMp = {200, 220, 240, 200, 260, 230, 230, 240};

int RoundToInt(double value) {
    return static_cast<int>(std::lround(value));
}

} // namespace

GameTables MakeGameTables() {
    GameTables tables;
    // Total experience at which level index L is passed: stage 1 on Easy gives about level 3,
    // an Easy run reaches the last cards (level 44) by stage 50, a Normal run about level 50,
    // level 99 is a long replay goal.
    for (int level = 0; level < kExpCount; ++level) {
        const int n = level + 1;
        tables.expTable[level] = 28 * n * n + 100 * n;
    }
    for (int level = 0; level < kLevelCount; ++level) {
        for (int c = 0; c < kCharacterCount; ++c) {
            tables.hpTable[level][c] =
                std::min(kHighestHp, RoundToInt(kBaseHp[c] * (1.0 + level / 12.0)));
            tables.mpTable[level][c] = RoundToInt(kBaseMp[c] * (1.0 + level / 25.0));
        }
    }
    tables.characterNames = CharacterNames();
    const auto& cards = SpellCards();
    for (int i = 0; i < kCardCount; ++i) {
        tables.cardNames[i] = cards[i].name;
        tables.cardDescriptions[i] = cards[i].description;
        tables.weaponTable[i] = cards[i].record;
        tables.cardUnlockLevel[i % kCardsPerCharacter][i / kCardsPerCharacter] =
            cards[i].unlockLevel;
    }
    return tables;
}

} // namespace velkan::tables
