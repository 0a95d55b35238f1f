// Explosions and the 23001 blast.

#include "game/battle/explosions.h"

#include "game/battle/spawn.h"
#include "game/state.h"

namespace {

constexpr int kExplosionFrames = 31;
constexpr int kBlastRadius = 96;
constexpr int kBlastLife = 30;

} // namespace

BattleObject* SpawnExplosion(int id, float x, float y) {
    BattleObject* explosion = SpawnObject(kObjectExplosion, id);
    if (explosion == nullptr) return nullptr;
    explosion->x = x;
    explosion->y = y;
    explosion->age = 0;
    explosion->heading = 0; // drawn turned by it: a reused record's heading would show
    return explosion;
}

BattleObject* SpawnBlast(float x, float y, int towerDamage) {
    BattleObject* blast = SpawnObject(kObjectShot, kBlastId);
    if (blast == nullptr) return nullptr;
    blast->x = x;
    blast->y = y;
    blast->vx = 0;
    blast->vy = 0;
    blast->hurtsEnemies = 1;
    blast->hurtsTowers = 1;
    blast->hurtsPlayer = 1;
    blast->diesOnHit = 0;
    blast->damage = static_cast<int>(150 * game.difficultyFactor);
    blast->towerDamage = towerDamage;
    blast->radius = kBlastRadius;
    blast->life = kBlastLife;
    // Its rule ends it by age and draws it turned by its heading: a reused record's values
    // would end it at once or turn it.
    blast->age = 0;
    blast->heading = 0;
    blast->headingStep = 0;
    return blast;
}

void UpdateExplosions() {
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        BattleObject& explosion = game.objects[i];
        if (explosion.alive != 1 || explosion.type != kObjectExplosion) continue;
        if (explosion.id != kExplosionLarge && explosion.id != kExplosionSmall) continue;
        explosion.age += 1;
        if (explosion.age >= kExplosionFrames) RemoveObject(explosion);
    }
}
