// The six save tables under ".\data\": the player's progress. They are read when the main
// menu is entered with a load request, and each writer rewrites its whole table from memory
// so that it cannot be lost (game/safe_save.h): a failed save is logged and leaves the old
// table. A table that is missing or does not read whole is logged and not used: the
// progress in memory stays as it was. Levels and equipped cards index tables, so values read
// outside their ranges are held to them (levels 0-98, cards 0-15).
#pragma once

#include "game/state.h"

inline constexpr int kHighestLevel = kLevels - 1; // level indices run 0-98

// sys1: characterUnlocked, one line of 8 values without a line end.
int ReadUnlockedCharacters();
int WriteUnlockedCharacters();
// sys2: cardUnlocked, line c holds the 16 cards of character c.
int ReadUnlockedCards();
int WriteUnlockedCards();
// sys3: equippedCard1 and equippedCard2, line c those of character c.
int ReadEquippedCards();
int WriteEquippedCards();
// sys4: characterExp of the eight characters, then characterLevel, one value a line.
int ReadCharacterProgress();
int WriteCharacterProgress();
// sys5: stageOpen by stage - 1, one line of 50 values without a line end.
int ReadOpenStages();
int WriteOpenStages();
// sys6: clearRecord, line d holds the 50 stages on difficulty d.
int ReadClearRecords();
int WriteClearRecords();

// sys1 to sys6 in this order; 1 when all six read whole.
int ReadSaveTables();
