// Items: the drop and the pick-up.

#include "game/battle/items.h"

#include "game/battle/enemy_table.h"
#include "game/battle/spawn.h"
#include "game/random.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

// Dying enemies leave items here, and the per-frame pass ages them, lets them fall and hands them
// to the player. A drop's id is the row of the gain table that is later applied, so the two
// pickers, the table and the pick-up check must agree on ids 0 to 3.
constexpr int kLuckyCharacter = 1; // melfi finds more
constexpr int kLuckBonus = 2;
constexpr int kItemFrames = 1001;
constexpr float kPickUpReachSquared = 32.0f * 32.0f;
constexpr int kEffectPickUp = 19;

// hp and mp gains as shares of the maxima, and the halved ones of characters 5 and 6.
struct ItemGain {
    double hp;
    double mp;
    double hpHalved;
    double mpHalved;
};
constexpr ItemGain kItemGains[4] = {
    {0.02, 0, 0.01, 0},
    {0.18, 0, 0.09, 0},
    {0, 0.1, 0, 0.05},
    {0, 0.3, 0, 0.15},
};

bool HalvesItems(int character) {
    return character == 5 || character == 6;
}

// Cumulative bounds out of 92: ids 0 to 3 get 26, 5, 51 and 10 of the values, so r = 30 gives id
// 1.
int SmallKindItem(int r) {
    return r < 26 ? 0 : r < 31 ? 1 : r < 82 ? 2 : 3;
}

int LargeKindItem(int r) {
    return r < 7 ? 0 : r < 28 ? 1 : r < 37 ? 2 : 3;
}

void GiveItem(BattleObject& player, int item) {
    // The item indexes the table unchecked; the caller must keep it in 0 to 3.
    const ItemGain& gain = kItemGains[item];
    const bool halved = HalvesItems(game.character);
    const double hp = halved ? gain.hpHalved : gain.hp;
    const double mp = halved ? gain.mpHalved : gain.mp;
    if (hp != 0) player.hp = static_cast<float>(player.hp + hp * player.maxHp);
    if (mp != 0) player.mp = static_cast<float>(player.mp + mp * player.maxMp);
    // With maxHp 500, item 1 adds 90 (45 when halved); from 450 hp the sum 540 is cut to 500.
    if (player.hp > player.maxHp) player.hp = player.maxHp;
    if (player.mp > player.maxMp) player.mp = player.maxMp;
}

} // namespace

void DropItem(const BattleObject& enemy) {
    const int bonus = game.character == kLuckyCharacter ? kLuckBonus : 0;
    int item = 0;
    if (IsLargeEnemy(enemy.id)) {
        if (GameRand() % 100 >= 50 + bonus) return;
        item = LargeKindItem(GameRand() % 64);
    } else if (enemy.id % 1000 == 0) {
        // A failed test returns before the second draw. The boss id 50000 also takes this branch.
        if (GameRand() % 100 >= 20 + bonus) return;
        item = SmallKindItem(GameRand() % 92);
    } else {
        return;
    }
    BattleObject* drop = SpawnObject(kObjectItem, item);
    if (drop == nullptr) return;
    drop->age = 0;
    drop->x = enemy.x;
    drop->y = enemy.y;
    drop->z = -1;
    drop->vz = -3;
}

void UpdateItems() {
    BattleObject& player = game.objects[game.playerIndex];
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        BattleObject& item = game.objects[i];
        if (item.alive != 1 || item.type != kObjectItem) continue;
        item.age += 1;
        item.z += item.vz;
        // Negative z is up: from z -1 and vz -3 the item rises first and lands in its 32nd update.
        item.vz = static_cast<float>(item.vz + 0.2);
        if (item.z >= 0) {
            item.z = 0;
            item.vz = 0;
        }
        if (item.age >= kItemFrames) {
            RemoveObject(item);
            continue;
        }
        const float dx = player.x - item.x;
        const float dy = player.y - item.y;
        // Height is ignored, so an item still in the air can be picked up.
        if (dx * dx + dy * dy < kPickUpReachSquared) {
            PlayEffect(kEffectPickUp);
            RemoveObject(item);
            // The id is read after the removal, which must therefore leave it intact.
            if (item.id >= 0 && item.id < 4) GiveItem(player, item.id);
        }
    }
}
