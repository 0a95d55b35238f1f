// The shot pass: the player's shots and the enemy bullets move in one walk in index order, so
// a record made during the pass above the current index moves in the same pass, one below it
// in the next frame.

#include "game/battle/battle.h"
#include "game/battle/enemy_bullets.h"
#include "game/battle/shots/shot_dispatch.h"
#include "game/battle/spawn.h"
#include "game/state.h"

void MoveShots() {
    for (int i = 0; i < VisitedRecords(); ++i) {
        BattleObject& shot = game.objects[i];
        if (shot.alive != 1 || shot.type != kObjectShot) continue;
        shot.age += 1;
        if (IsEnemyBulletId(shot.id)) {
            UpdateEnemyBullet(i);
        } else {
            DispatchShot(i);
        }
    }
}
