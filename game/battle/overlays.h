// What the battle shows besides the map and its ordinary objects: the explosions (inside the
// object pass), the boss (in its own pass after every other object), and the screen-fixed
// overlays. Everything is drawn from the current state; nothing here changes it.
#pragma once

// Explosion `index` (type 5) when it is near the player: its frame by age band, turned by its
// heading.
void DrawExplosion(int index);

// Every living boss in table order: its shadow, fading with its height, and its body pictures
// by phase, each flashing from a hit, with the after-image of its fast spin.
void DrawBoss();

// The radar, the MP and HP gauges with their numbers, the hit flash, the stage clear, the game
// over and the pause menu, in this order.
void DrawBattleOverlays();
