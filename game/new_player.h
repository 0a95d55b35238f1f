// The progress of a new player, the game's built-in state before any save table is read: a
// save table that is missing or damaged then leaves a playable game (zaruk and melfi open, the
// first cards of every character open and equipped, stage 1 open). It matches the save tables
// the data build ships.
#pragma once

// Writes the new player's progress into the selection and progress of the game state
// (characterUnlocked, cardUnlocked, equippedCard1/2, characterExp, characterLevel, stageOpen,
// clearRecord); nothing else changes.
void SetNewPlayerProgress();
