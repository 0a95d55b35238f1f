// The launch of a card's shot.

#include "game/battle/card_shot.h"

#include <cmath>

#include "game/battle/spawn.h"
#include "game/state.h"

namespace {

constexpr double kLaunchDistance = 16.0;

} // namespace

BattleObject* SpawnCardShot(int id, double angleOffset, bool burst) {
    const BattleObject& player = game.objects[game.playerIndex];
    const int* weapon = player.weapon;
    BattleObject* shot = SpawnObject(kObjectShot, id);
    if (shot == nullptr) return nullptr;
    // Facing 2 points along +x and each step turns by 45 degrees: facing 4 with no offset gives 2
    // x 3.14 / 4 = 1.57, so the shot starts 16 px further along y.
    const double a = (player.facing - 2) * 3.14 / 4 + angleOffset;
    const double speed = weapon[1];
    shot->hurtsEnemies = 1;
    shot->hurtsTowers = 1;
    shot->hurtsPlayer = 0;
    shot->diesOnHit = 1;
    shot->age = 0;
    shot->x = static_cast<float>(player.x + kLaunchDistance * std::cos(a));
    shot->y = static_cast<float>(player.y + kLaunchDistance * std::sin(a));
    shot->vx = static_cast<float>(speed * std::cos(a));
    shot->vy = static_cast<float>(speed * std::sin(a));
    shot->heading = static_cast<float>(a);
    shot->damage = weapon[2];
    shot->towerDamage = weapon[3];
    shot->radius = weapon[6];
    shot->life = weapon[5];
    // The burst values travel in the shot's own record because SpawnHitPiece reads them from there
    // at the hit, so a later change to the player's weapon does not alter the piece.
    if (burst) {
        shot->burstCount = weapon[4];
        shot->weapon[7] = weapon[7];
        shot->weapon[8] = weapon[8];
        shot->weapon[9] = weapon[9];
    }
    return shot;
}
