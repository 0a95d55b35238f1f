// The pieces and blasts that bursts leave where their card chooses: on the burst, jittered
// around it, scattered or in a line. Every one is a new record of id burst id + 1 that stands
// still, strikes only when its motion says so, and never hurts the player unless its card makes
// it (a record reused from an enemy bullet keeps no `hurtsPlayer`).
#pragma once

#include "game/battle/battle_object.h"

// Search ends: the whole visited table, or all but its last 100 records.
int WholeTableEnd();
int AllButLastHundredEnd();

// A piece of `burst` in the lowest free record below `end`, or null when none is free:
// id burst id + 1, type 2, harmless (`hurtsEnemies`, `hurtsTowers`, `hurtsPlayer` and
// `diesOnHit` 0), age 0, at rest, `heading` and `headingStep` 0, the burst's `damage`,
// `towerDamage` and `radius`, at the burst's place. Plays `effect` when made. The caller then
// moves it to its own place (drawing its random numbers only once a record was found).
BattleObject* MakePiece(const BattleObject& burst, int end, int effect);

// Moves the piece by (rand() mod 16) - 8 in x, then the same in y.
void JitterPiece(BattleObject& piece, const BattleObject& burst);

// A burst that leaves one piece: made in the first frame a record is free below `end`, on the
// burst or (`jitter`) within [-8, 7] px of it; the burst then ends. While none is free, the
// burst moves when `movesWhileWaiting` and ends once its age exceeds `lastAge`. Returns the
// piece, or null.
BattleObject* LeaveOnePiece(BattleObject& burst, int end, int effect, bool jitter,
                            bool movesWhileWaiting, int lastAge);

// A piece's or blast's frame: it strikes enemies and towers (and the player with
// `hurtsPlayerToo`) only in the frame of age 10 (age mod 20 = 10), and ends once its age
// exceeds `lastAge`.
void MovePieceUntil(BattleObject& piece, bool hurtsPlayerToo, int lastAge);
