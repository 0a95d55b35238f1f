/*
 * Moves the player's progress between the game state and six text tables on the disk. Each table
 * is described by one record that pairs its path and shape with two copy functions, and the
 * exported functions hand that record to a shared Read or Write. Reading fills a local buffer and
 * touches the state only after the whole table has been accepted. Writing gathers the state into
 * such a buffer, turns it into text and leaves the replacing to SaveGameFile. The two copy
 * functions of a table must walk the values in the same order.
 */
#include "game/save_tables.h"

#include <algorithm>

#include "game/safe_save.h"
#include "game/table_text.h"

namespace {

constexpr const char* kKeptInMemory = "the table is not used: the progress in memory is kept";

// Lines, values per line, and a flag that is false for the two single-line tables stored without a
// line end. The count must agree with what gather fills and store reads, here 1 x 8.
constexpr TableShape kUnlockedCharactersShape{1, kCharacters, false};
constexpr TableShape kUnlockedCardsShape{kCharacters, kCardsPerCharacter, true};
constexpr TableShape kEquippedCardsShape{kCharacters, 2, true};
constexpr TableShape kCharacterProgressShape{2 * kCharacters, 1, true};
constexpr TableShape kOpenStagesShape{1, kStages, false};
constexpr TableShape kClearRecordsShape{kDifficulties, kStages, true};

// The largest table: sys6 and sys2 hold 200 and 128 values.
constexpr int kMostValues = kStages * kDifficulties;

// A save table: `gather` copies the progress out in file order, `store` copies a table that
// read whole back in.
struct SaveTable {
    const char* path;
    TableShape shape;
    // Both are plain function pointers, so the lambdas below capture nothing and reach the
    // progress through the global `game`. gather has to fill every value of the shape, because
    // Write hands it an uninitialised buffer.
    void (*gather)(int* values);
    void (*store)(const int* values);
};

int Read(const SaveTable& table) {
    int values[kMostValues];
    const int count = table.shape.Values();
    const int read = ReadTableValues(table.path, table.shape, values);
    // A rejected table returns before store runs, so a short one cannot leave the state half
    // overwritten.
    if (ReportTableRead(table.path, read, count, kKeptInMemory) == 0) {
        return 0;
    }
    table.store(values);
    return 1;
}

// Gathers the whole table from memory each time, so a table that Read did not use is replaced by
// the progress in memory at the next successful write.
int Write(const SaveTable& table) {
    int values[kMostValues];
    table.gather(values);
    return SaveGameFile(table.path, TableText(table.shape, values));
}

int Card(int value) {
    return std::clamp(value, 0, kCardsPerCharacter - 1);
}

const SaveTable kUnlockedCharacters{
    ".\\data\\sys1.dat", kUnlockedCharactersShape,
    [](int* values) { std::copy_n(game.characterUnlocked, kCharacters, values); },
    [](const int* values) { std::copy_n(values, kCharacters, game.characterUnlocked); }};

const SaveTable kUnlockedCards{".\\data\\sys2.dat", kUnlockedCardsShape,
                               [](int* values) {
                                   for (int c = 0; c < kCharacters; ++c) {
                                       for (int k = 0; k < kCardsPerCharacter; ++k) {
                                           *values++ = game.cardUnlocked[k][c];
                                       }
                                   }
                               },
                               [](const int* values) {
                                   for (int c = 0; c < kCharacters; ++c) {
                                       for (int k = 0; k < kCardsPerCharacter; ++k) {
                                           game.cardUnlocked[k][c] = *values++;
                                       }
                                   }
                               }};

const SaveTable kEquippedCards{".\\data\\sys3.dat", kEquippedCardsShape,
                               [](int* values) {
                                   for (int c = 0; c < kCharacters; ++c) {
                                       *values++ = game.equippedCard1[c];
                                       *values++ = game.equippedCard2[c];
                                   }
                               },
                               [](const int* values) {
                                   for (int c = 0; c < kCharacters; ++c) {
                                       // Held to the range as it is stored, so a 20 in the file
                                       // becomes card 15 and a -3 becomes card 0.
                                       game.equippedCard1[c] = Card(*values++);
                                       game.equippedCard2[c] = Card(*values++);
                                   }
                               }};

const SaveTable kCharacterProgress{
    ".\\data\\sys4.dat", kCharacterProgressShape,
    [](int* values) {
        std::copy_n(game.characterExp, kCharacters, values);
        std::copy_n(game.characterLevel, kCharacters, values + kCharacters);
    },
    [](const int* values) {
        std::copy_n(values, kCharacters, game.characterExp);
        for (int c = 0; c < kCharacters; ++c) {
            // Levels follow the eight characterExp values, so character 3 has its level in value
            // 11; a 120 there is stored as 98. characterExp itself is taken as read.
            game.characterLevel[c] = std::clamp(values[kCharacters + c], 0, kHighestLevel);
        }
    }};

const SaveTable kOpenStages{
    ".\\data\\sys5.dat", kOpenStagesShape,
    [](int* values) { std::copy_n(game.stageOpen, kStages, values); },
    [](const int* values) { std::copy_n(values, kStages, game.stageOpen); }};

const SaveTable kClearRecords{".\\data\\sys6.dat", kClearRecordsShape,
                              [](int* values) {
                                  for (int d = 0; d < kDifficulties; ++d) {
                                      for (int s = 0; s < kStages; ++s) {
                                          *values++ = game.clearRecord[s][d];
                                      }
                                  }
                              },
                              [](const int* values) {
                                  for (int d = 0; d < kDifficulties; ++d) {
                                      for (int s = 0; s < kStages; ++s) {
                                          // Line d, place s: stage 8 on Hard is value 2 x 50 + 7 =
                                          // 107 and goes to clearRecord[7][2].
                                          game.clearRecord[s][d] = *values++;
                                      }
                                  }
                              }};

} // namespace

int ReadUnlockedCharacters() {
    return Read(kUnlockedCharacters);
}
int WriteUnlockedCharacters() {
    return Write(kUnlockedCharacters);
}
int ReadUnlockedCards() {
    return Read(kUnlockedCards);
}
int WriteUnlockedCards() {
    return Write(kUnlockedCards);
}
int ReadEquippedCards() {
    return Read(kEquippedCards);
}
int WriteEquippedCards() {
    return Write(kEquippedCards);
}
int ReadCharacterProgress() {
    return Read(kCharacterProgress);
}
int WriteCharacterProgress() {
    return Write(kCharacterProgress);
}
int ReadOpenStages() {
    return Read(kOpenStages);
}
int WriteOpenStages() {
    return Write(kOpenStages);
}
int ReadClearRecords() {
    return Read(kClearRecords);
}
int WriteClearRecords() {
    return Write(kClearRecords);
}

int ReadSaveTables() {
    int whole = 1;
    for (const SaveTable* table : {&kUnlockedCharacters, &kUnlockedCards, &kEquippedCards,
                                   &kCharacterProgress, &kOpenStages, &kClearRecords}) {
        // Read returns 0 or 1, and &= evaluates it for every table, so one bad table clears the
        // result without keeping the later ones from being read.
        whole &= Read(*table);
    }
    return whole;
}
