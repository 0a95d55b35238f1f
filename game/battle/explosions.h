// Explosions (type 5): a flash of id 0 (large) or 1 (small) that lives 30 frames; and the
// blast 23001 that a dying large enemy or a bursting tower leaves, an enemy bullet at rest
// that hurts everything near it (its motion and drawing are the enemy bullets').
#pragma once

#include "game/battle/battle_object.h"

inline constexpr int kExplosionLarge = 0;
inline constexpr int kExplosionSmall = 1;
inline constexpr int kBlastId = 23001;

// An explosion of `id` at (x, y) in the lowest free record, or null when none is free.
BattleObject* SpawnExplosion(int id, float x, float y);

// The blast 23001 at rest at (x, y): it hurts the player, enemies and towers, with damage
// trunc(150 x D), radius 96, the given tower damage, and a fresh age and heading. Null when
// no record is free.
BattleObject* SpawnBlast(float x, float y, int towerDamage);

// Ages every explosion and frees it when its age reaches 31.
void UpdateExplosions();
