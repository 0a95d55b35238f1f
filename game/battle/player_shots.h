// The motion of the player's shots (type-2 records with ids below 10000) in the shot pass.
#pragma once

// The motion of shot `index` for this frame (the shot pass has advanced its age). Every card's
// own motion is dispatched here by shot id; a shot without one takes the common motion: it
// flies straight and ends when life x 4 < age.
void MovePlayerShot(int index);
