// The hits of a battle: enemy bullets and enemies against the player, and the player's shots
// (and blasts) against enemies, with the deaths, drops and experience that follow.
#pragma once

#include "game/battle/battle_object.h"

// The contact reach factor k of an enemy (24 x k px): 2 for 14000, 1.5 for the ids ending in
// 500, 1 for the rest; the boss by phase 5, 3.5, 2 (2 above phase 2), 0 while airborne.
float ContactFactor(const BattleObject& enemy);

// Whether a hit on `enemy` does no damage: the boss spinning fast in its phase-0 cycle.
bool IsShielded(const BattleObject& enemy);

// The piece a shot leaves where it hits (it may take the shot's record): id + 1 in the lowest
// free record, hurting enemies and towers but never the player, not ending on a hit, age 0,
// at the shot's place with its weapon's burst damage, tower damage and radius, its burst count
// and its life; at rest or at twice the shot's velocity, and with `turned` its heading.
void SpawnHitPiece(const BattleObject& shot, bool atRest, bool turned);

// Player shots and everything else with `hurtsEnemies` against every enemy, both in index
// order; a removed enemy or shot is out of every later pair.
void HitEnemiesWithShots();

// The death of `enemy`: the blast of 14000 and the boss, the explosions (the boss takes every
// other enemy with it), the drop, the kill's HP and experience; the record is removed.
void KillEnemy(BattleObject& enemy);

// One level for the player's character when its experience reached the next one, below 98.
void LevelUp();
