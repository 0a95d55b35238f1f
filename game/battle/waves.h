// The course of a battle after its hits on the player: the enemy waves, the stage clear with
// its reward, and the clear's save writes and scene switch 601 frames later.
#pragma once

inline constexpr int kLastWave = 10;

// The living enemies among the visited records.
int CountEnemies();

// With no enemy left and `wave` below 10: the next wave, read again from the stage's enemy
// file (values whose last digit is the wave), its enemies fading in.
void RunWaves();

// The experience a clear of the current stage gives: base + (stage - 1) x step by difficulty.
int ClearExperience();

// With no enemy left after the last wave re-read (`wave` 10), neither cleared nor lost yet:
// the clear and its experience. While cleared, the clear timer; at its 601st frame the saves
// and the switch to the main menu, or after stage 50 to the ending.
void RunStageClear();
