// Every data table and save table the game reads from its data folder, held in memory in the
// shapes the game keeps them (card-major unlock and save tables, level-major HP and MP).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "formats/data_tables.h"

namespace velkan::tables {

// The record counts of the tables' layouts.
using formats::data_tables::kCardCount;
using formats::data_tables::kCardsPerCharacter;
using formats::data_tables::kCharacterCount;
using formats::data_tables::kDescriptionLines;
using formats::data_tables::kDifficultyCount;
using formats::data_tables::kExpCount;
using formats::data_tables::kKeyCount;
using formats::data_tables::kLevelCount; // level indices 0..98 (shown as 1..99)
using formats::data_tables::kStageCount;
using formats::data_tables::kWeaponFields;
// Unlock level of a card cell that holds no card: above every reachable level index.
inline constexpr int kNeverUnlocks = 999;

// Cards each character really has; the cells past them are empty.
inline constexpr std::array<int, kCharacterCount> kCardsOfCharacter = {15, 14, 15, 16,
                                                                       16, 12, 12, 12};

// The eleven integers of a spell card, in file order.
struct WeaponRecord {
    int interval = 0;
    int speed = 0;
    int damage = 0;
    int towerDamage = 0;
    int burstCount = 0;
    int life = 0;
    int radius = 0;
    int burstDamage = 0;
    int burstTowerDamage = 0;
    int burstRadius = 0;
    int mpCost = 0;

    // The fields of a record (const or not) in file order.
    template <typename Record> static auto FieldsOf(Record& w) {
        return std::array{&w.interval,         &w.speed,       &w.damage, &w.towerDamage,
                          &w.burstCount,       &w.life,        &w.radius, &w.burstDamage,
                          &w.burstTowerDamage, &w.burstRadius, &w.mpCost};
    }
    std::array<int, kWeaponFields> Fields() const {
        std::array<int, kWeaponFields> values{};
        const auto fields = FieldsOf(*this);
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = *fields[i];
        return values;
    }
    bool operator==(const WeaponRecord&) const = default;
};

// Texts are Shift-JIS bytes without blanks, one word each.
struct GameTables {
    std::array<int, kExpCount> expTable{};
    std::array<std::string, kCharacterCount> characterNames;
    std::array<std::string, kCardCount> cardNames;
    std::array<std::array<std::string, kDescriptionLines>, kCardCount> cardDescriptions;
    std::array<std::array<int, kCharacterCount>, kCardsPerCharacter> cardUnlockLevel{};
    std::array<std::array<int, kCharacterCount>, kLevelCount> hpTable{};
    std::array<std::array<int, kCharacterCount>, kLevelCount> mpTable{};
    std::array<WeaponRecord, kCardCount> weaponTable{};

    bool operator==(const GameTables&) const = default;
};

// The progress a new player starts with (sys1..sys6).
struct SaveTables {
    std::array<int, kCharacterCount> characterUnlocked{};
    std::array<std::array<int, kCharacterCount>, kCardsPerCharacter> cardUnlocked{};
    std::array<int, kCharacterCount> equippedCard1{};
    std::array<int, kCharacterCount> equippedCard2{};
    std::array<int, kCharacterCount> characterExp{};
    std::array<int, kCharacterCount> characterLevel{};
    std::array<int, kStageCount> stageOpen{};
    std::array<std::array<int, kDifficultyCount>, kStageCount> clearRecord{};

    bool operator==(const SaveTables&) const = default;
};

// The nine key bindings of Game.conf in file order (Up, Down, Left, Right, Z, X, LShift, C, P).
struct KeyConfigFile {
    int windowed = 1;
    std::array<std::array<int, 2>, kKeyCount> keys{}; // {kind, code}
    bool operator==(const KeyConfigFile&) const = default;
};

// The shipped contents, built from the card list, the curves and the initial progress.
GameTables MakeGameTables();
SaveTables MakeInitialSaveTables();
KeyConfigFile MakeDefaultKeyConfig();

inline int CardIndex(int character, int card) {
    return character * kCardsPerCharacter + card;
}

} // namespace velkan::tables
