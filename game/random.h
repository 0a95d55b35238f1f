// The game's random numbers: the C runtime's rand (0 to 32767, the Windows generator), drawn
// in a fixed order that is part of the game's behaviour. Tests seed it (crt_srand) or script
// it.
#pragma once

inline constexpr int kGameRandMax = 32767;

int GameRand();

// Tests: every later GameRand returns `source()` instead (null: the C runtime again).
void SetGameRandSource(int (*source)());
