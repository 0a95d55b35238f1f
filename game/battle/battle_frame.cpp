// The update half of the battle scene: the pause menu alone while paused; otherwise the stage
// load when asked, then every pass in its fixed order.

#include "game/battle/battle.h"

#include "game/state.h"

void UpdateBattle() {
    if (game.paused == 1) {
        UpdatePauseMenu();
        return;
    }
    if (game.loadRequest == 1 && LoadStage() == 0) {
        return;
    }
    UpdatePlayer();
    UpdateEnemies();
    MoveEnemies();
    FirePlayerCards();
    MoveShots();
    CollideWithTowers();
    HitPlayer();
    HitTowers();
    HitEnemies();
}
