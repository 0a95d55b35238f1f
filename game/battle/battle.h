// The battle (scene 2). Its update runs the pause menu while paused; otherwise the stage load
// when one is asked for, then the battle passes in their fixed order (UpdateBattle). Every
// pass walks the records 0 to objectCount - 1 in index order.
#pragma once

// The whole update half of scene 2.
void UpdateBattle();

// The pause menu: the only update while `paused` is 1.
void UpdatePauseMenu();
// Frees the visited records and fills the table and the map from the stage files; clears
// loadRequest first. 1 when the stage is ready; 0 when its files describe no playable stage
// (logged): the battle is not run and the game goes back to the main menu.
int LoadStage();

// The passes, in the order UpdateBattle runs them:
// player movement, dash, friction, cards and MP, invulnerability, game-over timer, tower hit
// flash, D and S;
void UpdatePlayer();
// enemy behaviour, then enemy physics;
void UpdateEnemies();
void MoveEnemies();
// player fire;
void FirePlayerCards();
// the shot pass: player shots and enemy bullets in one walk;
void MoveShots();
// player clamp and walls, enemies against towers;
void CollideWithTowers();
// enemy bullets and enemies against the player, HP below 0, waves, stage clear;
void HitPlayer();
// towers against player shots;
void HitTowers();
// enemies against player shots, items, explosions, level-up, the depth sort and the counters.
void HitEnemies();

// The drawing of scene 2: the map, the object pass, the boss and the overlays.
void DrawBattle();
