// What the tests of enemies, the boss and enemy bullets share: a scripted generator that
// counts its draws, the enemy half of a battle frame, and lists of the records made.
#pragma once

#include <cstddef>
#include <vector>

#include "battle_fixture.h"
#include "game/battle/battle.h"
#include "game/random.h"
#include "game/state.h"

namespace battle_test {

// Returns the values in order, then `fill` (1 by default: no "1 in N" chance comes up), and
// counts every draw.
class RandScript {
public:
    explicit RandScript(std::vector<int> values, int fill = 1) {
        values_ = std::move(values);
        fill_ = fill;
        drawn_ = 0;
        SetGameRandSource(&Next);
    }
    ~RandScript() { SetGameRandSource(nullptr); }
    RandScript(const RandScript&) = delete;
    RandScript& operator=(const RandScript&) = delete;

    static int Drawn() { return static_cast<int>(drawn_); }
    // More values after those not yet drawn.
    static void Append(std::vector<int> values) {
        values_.insert(values_.end(), values.begin(), values.end());
    }

private:
    static int Next() {
        const int value = drawn_ < values_.size() ? values_[drawn_] : fill_;
        ++drawn_;
        return value;
    }
    static inline std::vector<int> values_;
    static inline int fill_ = 1;
    static inline std::size_t drawn_ = 0;
};

// The enemy pass, the enemy physics and the shot pass, as the battle frame runs them; the
// frame counter moves on so that the sound recorder tells frames apart.
inline void EnemyFrame() {
    UpdateEnemies();
    MoveEnemies();
    MoveShots();
    game.frameCounter += 1;
}

// The living visited records of `type` and `id`, in index order.
inline std::vector<BattleObject*> Living(int type, int id) {
    std::vector<BattleObject*> found;
    for (int i = 0; i < game.objectCount; ++i) {
        BattleObject& object = game.objects[i];
        if (object.alive == 1 && object.type == type && object.id == id) found.push_back(&object);
    }
    return found;
}

inline int CountLiving(int type, int id) {
    return static_cast<int>(Living(type, id).size());
}

// Takes every visited record from `first` on (a full table).
inline void FillFrom(int first) {
    for (int i = first; i < game.objectCount; ++i) {
        BattleObject& object = game.objects[i];
        if (object.alive == 1) continue;
        object.alive = 1;
        object.type = kObjectRuin; // inert in every pass here
        object.id = 0;
        object.x = object.y = -10000;
    }
}

} // namespace battle_test
