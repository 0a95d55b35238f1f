/*
 * Loads the numeric and word tables from the data files into the global game state. Numeric tables
 * pass through ReadValues, which reads the file into one flat buffer and hands each value with its
 * line and column to a lambda that picks the destination. Word tables are read straight into the
 * state's arrays. Both ways end in ReportTableRead, whose result the readers pass on.
 */
#include "game/data_tables.h"

#include <cstdint>

#include "game/state.h"
#include "game/table_text.h"

namespace {

constexpr const char* kKept = "the rest of the table is kept";

// Stops the build when WeaponRecord and kWeaponFields disagree, for example after a field was
// added to the record alone.
static_assert(sizeof(WeaponRecord) == kWeaponFields * sizeof(std::int32_t));

// Column n of a line goes to the n-th member listed here, so this list sets the file's order:
// column 0 is interval, column 10 mpCost.
constexpr std::int32_t WeaponRecord::*kWeaponFieldOrder[kWeaponFields] = {
    &WeaponRecord::interval,    &WeaponRecord::speed,       &WeaponRecord::damage,
    &WeaponRecord::towerDamage, &WeaponRecord::burstCount,  &WeaponRecord::life,
    &WeaponRecord::radius,      &WeaponRecord::burstDamage, &WeaponRecord::burstTowerDamage,
    &WeaponRecord::burstRadius, &WeaponRecord::mpCost};

// Reads a value table and hands the values that were read, in file order, to
// store(line, field, value).
template <typename Store> int ReadValues(const char* path, const TableShape& shape, Store store) {
    // A shape with more values than this would overrun the buffer, so a larger table needs a
    // larger array.
    int values[kCards * kWeaponFields]; // the largest table
    const int read = ReadTableValues(path, shape, values);
    for (int i = 0; i < read; ++i) {
        store(i / shape.valuesPerLine, i % shape.valuesPerLine, values[i]);
    }
    return ReportTableRead(path, read, shape.Values(), kKept);
}

int ReadWords(const char* path, int count, char (*words)[kDataTextBytes]) {
    return ReportTableRead(path, ReadTableWords(path, count, words), count, kKept);
}

} // namespace

void ReadExpTable() {
    ReadValues(".\\data\\exp.dat", TableShape{kExpEntries, 1, true},
               [](int line, int, int value) { game.expTable[line] = value; });
}

int ReadCharacterNames() {
    return ReadWords(".\\data\\name_nakama.dat", kCharacters, game.characterNames);
}

int ReadCardNames() {
    return ReadWords(".\\data\\name_weapon.dat", kCards, game.cardNames);
}

int ReadCardDescriptions() {
    return ReadWords(".\\data\\weapon_setsumei.dat", kCards * kDescriptionLines,
                     &game.cardDescriptions[0][0]);
}

int ReadCardUnlockLevels() {
    // The file has one line per character, but the array is indexed by card first, hence the
    // swapped indices.
    return ReadValues(".\\data\\weapon_lv.dat", TableShape{kCharacters, kCardsPerCharacter, true},
                      [](int c, int k, int value) { game.cardUnlockLevel[k][c] = value; });
}

int ReadHpTable() {
    return ReadValues(".\\data\\char_hp.dat", TableShape{kLevels, kCharacters, true},
                      [](int level, int c, int value) { game.hpTable[level][c] = value; });
}

int ReadMpTable() {
    return ReadValues(".\\data\\char_mp.dat", TableShape{kLevels, kCharacters, true},
                      [](int level, int c, int value) { game.mpTable[level][c] = value; });
}

int ReadWeaponTable() {
    return ReadValues(".\\data\\weapon.dat", TableShape{kCards, kWeaponFields, true},
                      [](int card, int field, int value) {
                          game.weaponTable[card].*kWeaponFieldOrder[field] = value;
                      });
}

int ReadMenuDataTables() {
    int whole = 1;
    // &= does not short-circuit as && would, so the later tables are still read after one fails.
    whole &= ReadCharacterNames();
    whole &= ReadCardNames();
    whole &= ReadCardDescriptions();
    whole &= ReadCardUnlockLevels();
    whole &= ReadHpTable();
    whole &= ReadMpTable();
    return whole;
}
