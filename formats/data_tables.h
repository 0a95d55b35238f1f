// The game's data tables and save tables under data/, and the key configuration Game.conf:
// their files, record counts and layouts (see text_table.h for the notation).
#pragma once

#include "formats/text_table.h"

namespace formats::data_tables {

inline constexpr int kCharacterCount = 8;
inline constexpr int kCardsPerCharacter = 16;
inline constexpr int kCardCount = kCharacterCount * kCardsPerCharacter; // character x 16 + card
inline constexpr int kLevelCount = 99;                                  // level indices 0..98
inline constexpr int kExpCount = 100;
inline constexpr int kDescriptionLines = 4;
inline constexpr int kWeaponFields = 11;
inline constexpr int kStageCount = 50;
inline constexpr int kDifficultyCount = 4;
inline constexpr int kKeyCount = 9; // Up, Down, Left, Right, Z, X, LShift, C, P

// The eleven integers of a `WeaponRecord`, in file order.
inline constexpr const char* kWeaponFieldNames[kWeaponFields] = {
    "interval", "speed",       "damage",           "towerDamage", "burstCount", "life",
    "radius",   "burstDamage", "burstTowerDamage", "burstRadius", "mpCost"};
inline constexpr const char* kEquippedFieldNames[2] = {"equippedCard1", "equippedCard2"};
inline constexpr const char* kKeyFieldNames[2] = {"kind", "code"};

using text_table::FieldForm;
using text_table::File;

// Data tables (read only).
inline constexpr File kExpTable = {"data/exp.dat",
                                   {FieldForm::Value, true, {{{kExpCount, 1, "expTable"}}}}};
inline constexpr File kCharacterNames = {
    "data/name_nakama.dat", {FieldForm::Word, true, {{{kCharacterCount, 1, "characterNames"}}}}};
inline constexpr File kCardNames = {"data/name_weapon.dat",
                                    {FieldForm::Word, true, {{{kCardCount, 1, "cardNames"}}}}};
inline constexpr File kCardDescriptions = {
    "data/weapon_setsumei.dat",
    {FieldForm::Word, true, {{{kCardCount * kDescriptionLines, 1, "cardDescriptions"}}}}};
// Line c: the unlock levels of character c's cards.
inline constexpr File kCardUnlockLevels = {
    "data/weapon_lv.dat",
    {FieldForm::Value, true, {{{kCharacterCount, kCardsPerCharacter, "cardUnlockLevel"}}}}};
// Line L: level L of every character.
inline constexpr File kHpTable = {
    "data/char_hp.dat", {FieldForm::Value, true, {{{kLevelCount, kCharacterCount, "hpTable"}}}}};
inline constexpr File kMpTable = {
    "data/char_mp.dat", {FieldForm::Value, true, {{{kLevelCount, kCharacterCount, "mpTable"}}}}};
inline constexpr File kWeaponTable = {
    "data/weapon.dat",
    {FieldForm::Value, true, {{{kCardCount, kWeaponFields, "weaponTable", kWeaponFieldNames}}}}};

// Save tables (read and written by the game).
inline constexpr File kCharacterUnlocked = {
    "data/sys1.dat", {FieldForm::Value, false, {{{1, kCharacterCount, "characterUnlocked"}}}}};
inline constexpr File kCardUnlocked = {
    "data/sys2.dat",
    {FieldForm::Value, true, {{{kCharacterCount, kCardsPerCharacter, "cardUnlocked"}}}}};
inline constexpr File kEquippedCards = {
    "data/sys3.dat",
    {FieldForm::Value, true, {{{kCharacterCount, 2, "equipped", kEquippedFieldNames}}}}};
inline constexpr File kCharacterProgress = {
    "data/sys4.dat",
    {FieldForm::Value,
     true,
     {{{kCharacterCount, 1, "characterExp"}, {kCharacterCount, 1, "characterLevel"}}}}};
inline constexpr File kStageOpen = {"data/sys5.dat",
                                    {FieldForm::Value, false, {{{1, kStageCount, "stageOpen"}}}}};
// Line d: difficulty d of every stage.
inline constexpr File kClearRecord = {
    "data/sys6.dat", {FieldForm::Value, true, {{{kDifficultyCount, kStageCount, "clearRecord"}}}}};

// Game.conf: `windowed`, then the kind and code of each key, 19 integers.
inline constexpr File kKeyConfig = {
    "Game.conf",
    {FieldForm::Integer, true, {{{1, 1, "windowed"}, {kKeyCount, 2, "keys", kKeyFieldNames}}}}};

} // namespace formats::data_tables
