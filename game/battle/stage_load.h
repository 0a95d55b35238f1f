// The stage load: the table and the map from the stage files, when a battle starts or
// restarts; and the enemies of a stage file, which the waves read again.
#pragma once

#include "game/battle/battle_object.h"

// Characters' speeds on the map (`characterSpeed`).
inline constexpr float kCharacterSpeeds[8] = {1.0f, 1.3f, 1.1f, 1.1f, 0.8f, 1.5f, 1.2f, 1.4f};

// The level of a character as the tables may be indexed with it: the saved value held to
// 0..98.
int TableLevel(int character);
// A card slot from the saves held to the character's 16 cards.
int TableCard(int card);

// Writes the fields of an enemy placed by the stage files (the stage load and the waves) into
// a record that was just taken: everything the stage load lists, and also its motion, height,
// timer, age and flash, so that an enemy starts the same whatever the record held before.
void PlaceStageEnemy(BattleObject& enemy, int id, int column, int line, float alpha);

// Reads ".\stage\stage%d_enemy.dat" of the current stage in the shape of the current map and
// calls visit(column, line, value) for each value, line by line and left to right (a value
// that cannot be read is 0). 0 when the file cannot be opened (logged).
int ReadStageEnemies(void (*visit)(int column, int line, int value, void* context),
                     void* context);
