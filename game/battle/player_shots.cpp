// The common motion of the player's shots.

#include "game/battle/player_shots.h"

#include "game/battle/spawn.h"
#include "game/state.h"

void MovePlayerShot(int index) {
    BattleObject& shot = game.objects[index];
    shot.x += shot.vx;
    shot.y += shot.vy;
    if (shot.life * 4 < shot.age) RemoveObject(shot);
}
