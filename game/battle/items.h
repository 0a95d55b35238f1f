// Items (type 7): dropped by dying enemies, they fall to the ground, blink out after 1000
// frames and heal the player who walks over them.
#pragma once

#include "game/battle/battle_object.h"

// The drop of a killed enemy: the drop test, then the item's id (two draws of the game's
// generator, in this order), then the item at the enemy's place when a record is free.
void DropItem(const BattleObject& enemy);

// Ages and drops every item, removes it at age 1001, and gives it to the player within 32 px.
void UpdateItems();
