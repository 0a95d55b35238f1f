// The 128 spell-card cells: one source for weapon.dat, weapon_lv.dat, name_weapon.dat and
// weapon_setsumei.dat, so that a description's power and MP always match the record.
#pragma once

#include <array>
#include <string>

#include "tables/game_tables.h"

namespace velkan::tables {

struct SpellCard {
    bool present = false; // false for the empty cells past a character's card count
    WeaponRecord record;
    int unlockLevel = kNeverUnlocks; // 0-based character level
    std::string name;                // Shift-JIS
    std::array<std::string, kDescriptionLines> description;
};

// Cells in table order: character x 16 + card.
const std::array<SpellCard, kCardCount>& SpellCards();

// The record every empty cell carries: a harmless interval, no damage, an unpayable cost.
inline constexpr WeaponRecord kEmptyCardRecord{30, 0, 0, 0, 0, 1, 0, 0, 0, 0, 9999};

// The number written with full-width digits (Shift-JIS), e.g. 120 -> "１２０".
std::string WideNumber(int value);

// The eight characters' names (Shift-JIS).
const std::array<std::string, kCharacterCount>& CharacterNames();

} // namespace velkan::tables
