// The boss (enemy 50000): it floats about 80 px up, turns, fires rings and fans, summons
// enemies, and every 7000 frames flies high, drops a blast and comes down again. Its three
// phases change at fixed HP values (350000, 200000) and never go back.
#pragma once

#include "game/battle/battle_object.h"

// The boss's rule for one frame (run by the enemy pass when it is not stunned).
void RunBoss(int index);
