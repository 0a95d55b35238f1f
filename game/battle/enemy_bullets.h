// Enemy bullets: the type-2 records with ids from 12000 to 60001 that enemies and the boss
// make. Each id moves by its own rule in the shot pass, ends at its own age and may turn into
// a later phase record (a flash, a ground zone, a blast, a ring); all are drawn from the one
// picture "tama_ene". Their hits on the player, enemies and towers are the hit passes'.
#pragma once

#include "game/battle/battle_object.h"

inline constexpr int kFirstEnemyBulletId = 12000; // the player's shots lie below 10000

constexpr bool IsEnemyBulletId(int id) {
    return id >= kFirstEnemyBulletId;
}

// The rule of bullet `index` for this frame (the shot pass has advanced its age). A phase
// record written into this same record runs its own rule in the same visit, at age 0.
void UpdateEnemyBullet(int index);

// Ends bullet `parent` and makes its phase `id` in the lowest free record (possibly the
// parent's own): at rest at the parent's position, with damage trunc(D x damageConstant),
// `radius`, the three hurt flags given, and the heading of the parent's facing. Null when no
// record is free (the parent is gone all the same).
BattleObject* SpawnBulletPhase(int parent, int id, int damageConstant, int radius, int hurtsPlayer,
                               int hurtsEnemies, int hurtsTowers);

// Draws bullet `index` when it is within 600 x 500 px of the player; ids outside the enemy
// range draw nothing here.
void DrawEnemyBullet(int index);
