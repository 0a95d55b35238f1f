// A shot of the player's equipped card, launched the way every card launches one: from the
// player's record and its copy of the card's weapon record. The cards' own firing calls it;
// until they exist, tests and the battle benchmark fire through it.
#pragma once

#include "game/battle/battle_object.h"

// A shot `id` in the lowest free record, or null when none is free. Its angle is the player's
// facing direction, (facing - 2) x 3.14 / 4, plus `angleOffset`; it starts 16 px ahead of the
// player with the weapon's speed along that angle, and takes the weapon's damage, tower
// damage, radius and life. A card with a second phase (`burst`) also hands on its burst count
// and the burst's damage, tower damage and radius. It hurts enemies and towers, never the
// player, and ends at its first hit.
BattleObject* SpawnCardShot(int id, double angleOffset, bool burst);
