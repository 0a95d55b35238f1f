// Each character's cards: its fire block, the motion of its shot ids and their drawing. The
// dispatch (shot_dispatch.cpp) calls them by the player's character and by a shot's id.
#pragma once

// Zaruk (character 0): ids 0-142.
void FireZarukCards();
void MoveZarukShot(int index);
void DrawZarukShot(int index);

// Melfi (character 1): ids 1000-1401.
void FireMelfiCards();
void MoveMelfiShot(int index);
void DrawMelfiShot(int index);

// Tovan (character 2): ids 2000-2141.
void FireTovanCards();
void MoveTovanShot(int index);
void DrawTovanShot(int index);

// Gribb (character 3): ids 3000-3152.
void FireGribbCards();
void MoveGribbShot(int index);
void DrawGribbShot(int index);

// Pellow (character 4): ids 4000-4152.
void FirePellowCards();
void MovePellowShot(int index);
void DrawPellowShot(int index);

// Sanvee (character 5): ids 5000-5112.
void FireSanveeCards();
void MoveSanveeShot(int index);
void DrawSanveeShot(int index);

// Horvik (character 6): ids 6000-6112.
void FireHorvikCards();
void MoveHorvikShot(int index);
void DrawHorvikShot(int index);

// Quenby (character 7): ids 7000-7110.
void FireQuenbyCards();
void MoveQuenbyShot(int index);
void DrawQuenbyShot(int index);
