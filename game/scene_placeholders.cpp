// Scenes and battle passes whose own files are still being written: each definition here
// moves to its scene's or pass's file, and this file goes when it is empty. Until then these
// scenes update and draw nothing.

#include "game/battle/battle.h"

void FirePlayerCards() {}
void CollideWithTowers() {}
void HitTowers() {}
void DrawBattle() {}
