// The rule of each enemy kind: how far it sees the player, how it moves, when and what it
// fires, and what it makes. The enemy pass runs it for every enemy that is not stunned.
#pragma once

// Runs the rule of enemy `index`'s id (the boss's too); an id without a rule does nothing.
void RunEnemyRule(int index);
