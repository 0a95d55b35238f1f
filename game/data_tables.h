// The game's data tables under ".\data\" (read only): read into the game state. A value that
// cannot be read leaves its entry as it was (zero at program start, else the previous
// value); a missing table leaves the whole table as it was. Both are logged.
#pragma once

// ".\data\exp.dat" into expTable; the main loop reads it once per run.
void ReadExpTable();
// ".\data\name_nakama.dat": characterNames.
int ReadCharacterNames();
// ".\data\name_weapon.dat": cardNames, card i = character x 16 + card.
int ReadCardNames();
// ".\data\weapon_setsumei.dat": the four description lines of each card.
int ReadCardDescriptions();
// ".\data\weapon_lv.dat": cardUnlockLevel, line c holds the 16 cards of character c.
int ReadCardUnlockLevels();
// ".\data\char_hp.dat" and ".\data\char_mp.dat": line L holds level L of every character.
int ReadHpTable();
int ReadMpTable();
// ".\data\weapon.dat": weaponTable, one WeaponRecord a line (read at every stage load).
int ReadWeaponTable();

// What the main menu reads after the save tables: the names, descriptions, unlock levels,
// HP and MP tables, in this order. 1 when all read whole.
int ReadMenuDataTables();
