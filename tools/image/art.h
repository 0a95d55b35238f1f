// The painters of the game's pictures, one per family of images. Each draws a whole
// image onto a transparent canvas of the image's size.
#pragma once

#include "image/canvas.h"

namespace velkan::image {

// A tiny transparent picture for keys the game loads but never draws.
void DrawPlaceholder(Canvas& canvas);

// Title sheet: two opening pictures, the title screen, loading label, prompt and digits.
void DrawTitleSheet(Canvas& canvas);
// Tile sheet of tile set n (see tile_codes.h).
void DrawTileSheet(Canvas& canvas, int tileSet);
// Tower, wall and ruin sheet n.
void DrawTowerSheet(Canvas& canvas, int sheet);
// Menu parts and the menu background.
void DrawMenuSheet(Canvas& canvas);
void DrawMenuBackground(Canvas& canvas);
// Battle overlays.
void DrawMissionMessage(Canvas& canvas);
void DrawMeter(Canvas& canvas);
void DrawItemSet(Canvas& canvas);
void DrawWhiteBlack(Canvas& canvas);
void DrawPauseSheet(Canvas& canvas);
// Player character c (0-7): 4 walk frames x 8 facing rows and the game-over cell.
void DrawCharacterSheet(Canvas& canvas, int character);
// Shot sheet "tama_0<c+1>_<n>".
void DrawShotSheet(Canvas& canvas, int character, int sheet);
// Explosion strip of six frames of `cell` x `cell`.
void DrawExplosionStrip(Canvas& canvas, int cell);
// Enemy sheet of enemy image id (1000, 1500, ... 31000).
void DrawEnemySheet(Canvas& canvas, int id);
// The boss's layers (50000, 51000, 53000, 54000) and its shadow.
void DrawBossLayer(Canvas& canvas, int id);
void DrawBossShadow(Canvas& canvas);
// Enemy bullets and blasts.
void DrawEnemyShots(Canvas& canvas);
// Spell-card pictures of character c.
void DrawCardSheet(Canvas& canvas, int character);
// Stage icons: cleared or not cleared (with the closed-stage icon).
void DrawStageIcons(Canvas& canvas, bool cleared);
// Ending sheet n (1-3): two full-screen pictures stacked.
void DrawEndingSheet(Canvas& canvas, int n);

} // namespace velkan::image
