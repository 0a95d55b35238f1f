// The progress and key configuration a new player starts with.
#include "tables/game_tables.h"
#include "tables/spell_cards.h"

namespace velkan::tables {

SaveTables MakeInitialSaveTables() {
    SaveTables save;
    // zaruk and melfi are open from the start: no clear ever unlocks them.
    save.characterUnlocked[0] = 1;
    save.characterUnlocked[1] = 1;
    // Cards 0 and 6 on Z and X, except melfi and pellow (0 and 5) and gribb (fan 6 on Z,
    // slash 0 on X).
    constexpr std::array<int, kCharacterCount> kCard1 = {0, 0, 0, 6, 0, 0, 0, 0};
    constexpr std::array<int, kCharacterCount> kCard2 = {6, 5, 6, 0, 5, 6, 6, 6};
    save.equippedCard1 = kCard1;
    save.equippedCard2 = kCard2;
    // Every card of unlock level 0 (which includes both equipped ones) is open already.
    const auto& cards = SpellCards();
    for (int i = 0; i < kCardCount; ++i) {
        if (cards[i].present && cards[i].unlockLevel == 0) {
            save.cardUnlocked[i % kCardsPerCharacter][i / kCardsPerCharacter] = 1;
        }
    }
    save.stageOpen[0] = 1;
    return save;
}

KeyConfigFile MakeDefaultKeyConfig() {
    KeyConfigFile config;
    config.windowed = 1;
    // Keyboard scan codes: arrows, Z, X, left Shift, C, P.
    config.keys = {
        {{1, 200}, {1, 208}, {1, 203}, {1, 205}, {1, 44}, {1, 45}, {1, 42}, {1, 46}, {1, 25}}};
    return config;
}

} // namespace velkan::tables
