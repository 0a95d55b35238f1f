// The front scenes of the scene machine: each has an update, run in the update half of the
// main-loop frame, and a drawing, run in the draw half between BeginScene and EndScene (the
// render states set, the camera placed). They read and write the game state directly.
#pragma once

// Scene 0: two pictures faded in and out; Z skips to the title.
void UpdateOpening();
void DrawOpening();
// Scene 1: waits for Z.
void UpdateTitle();
void DrawTitle();
// Scene 3: reads the tables on a load request, unlocks cards, chooses sortie or equipment.
void UpdateMainMenu();
void DrawMainMenu();
// Scene 4: the character and its two cards.
void UpdateEquipment();
void DrawEquipment();
// Scene 5: the difficulty, then the stage.
void UpdateSortie();
void DrawSortie();
// Scene 9: six pictures in a timed cross-fade, then the opening again.
void UpdateEnding();
void DrawEnding();
