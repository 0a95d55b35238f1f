// The battle view: the map turned by 45 degrees (its x axis runs down to the right, its y axis
// down to the left), the player at the centre of the screen. DrawBattle (battle.h) draws the
// background and tiles, the ruins, the shot shadows, every object in table order (the table is
// kept sorted by x + y, so later records stand in front), the boss and the overlays.
#pragma once

#include "game/battle/battle_object.h"

// A projected point, in the screen pixels of the whole map (the camera not yet taken off).
struct ScreenPoint {
    float x;
    float y;
};

// P(x, y) = (x k - y k, x k + y k) with k = kIsoScale: each product in double, each
// coordinate stored as float.
ScreenPoint Project(float x, float y);
// P of the player's record: the point every visibility test of the view compares with (the
// camera carries the shake, the view point does not).
ScreenPoint ViewPoint();

// The camera of the frame, set before anything is drawn (in every scene, following whatever
// record `playerIndex` names): P of the player less (320, 240), lowered by the screen shake,
// whose counter then counts down to 0. The only writer of the counter besides this sets 20,
// one past the 20-entry table: that first frame adds nothing, then the table plays from
// entry 19 down to 0 (a larger counter counts as 20, a negative one as 0).
void SetBattleCamera();

// A destination edge computed in double, truncated toward zero; a value no int holds (never
// on the map) gives 0.
int ScreenEdge(double value);
// DegreeToAngle of trunc(degrees), the rotation of a picture; 0 for a value no int holds.
int AngleOfDegrees(double degrees);

// One item (type 7): blinking over its last 100 frames, raised by its height.
void DrawItem(int index);
// The player (type 0): its character's cell by facing and walk, blinking while invulnerable,
// the fallen cell after the game over.
void DrawPlayer(int index);
