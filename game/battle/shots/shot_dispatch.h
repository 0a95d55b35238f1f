// The player's side of the battle frame's fire step and shot pass, and of the object pass:
// the fire block of the character in play, and the motion and drawing of every player shot
// by its id (character = id / 1000), whichever character is in play.
#pragma once

// The fire step: from battle frame 10 on and while the game is not over, the block of the
// player's character (the player record's `id`).
void FirePlayerCards();

// The motion of player shot `index` in the shot pass (which has already advanced its age).
// An id without a rule of its own flies straight and takes the life test.
void DispatchShot(int index);

// The drawing of player shot `index` in the object pass; ids that are not the player's (the
// enemy bullets) and ids of no card draw nothing.
void DrawPlayerShot(int index);
