// What the spell-card tests share: the player of a character placed in a battle that has
// passed its first frames, its weapon copy set by hand, and the battle frame's fire step and
// shot pass run one frame at a time with the counters the frame's end advances.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "../../scene_input.h"
#include "../battle_fixture.h"
#include "frame/math_table.h"
#include "game/battle/battle.h"
#include "game/battle/shots/shot_dispatch.h"
#include "game/battle/view.h"
#include "game/draw.h"
#include "game/image_list.h"
#include "game/state.h"

namespace shot_test {

using Weapon = std::array<int, kWeaponFields>;

// The weapon record most card tests arm: interval 6, speed 5, damage 40, tower damage 10,
// burst count 3, life 20, radius 16, burst damage 12 and tower damage 11, burst radius 24,
// MP cost 2.
constexpr Weapon kCardWeapon = {6, 5, 40, 10, 3, 20, 16, 12, 11, 24, 2};

// The game's value of pi in the cards' angles.
constexpr double kPi = 3.14;

// `a` - `b` turned into (-pi, pi].
inline double AngleBetween(double a, double b) {
    return std::remainder(a - b, 2 * M_PI);
}

class ShotTest : public battle_test::BattleTest {
public:
    static constexpr int kPlayerIndex = 999;
    static constexpr float kPlayerX = 3000;
    static constexpr float kPlayerY = 3000;

protected:

    ShotTest() {
        game.battleFrame = 100;
        game.framesSinceShot = 1000; // long rested
        game.frameCounter = 1;
    }

    // The player of `character` at the middle of a large map, facing +x, with plenty of MP.
    BattleObject& Hero(int character, float facing = 2) {
        game.character = character;
        BattleObject& player = PlacePlayer(kPlayerIndex, kPlayerX, kPlayerY, 1000, 100000);
        player.facing = facing;
        player.card1 = player.card2 = -1;
        return player;
    }
    void Arm(const Weapon& weapon) {
        for (int k = 0; k < kWeaponFields; ++k) Player().weapon[k] = weapon[k];
    }

    // Card `card` in slot 1 with Z held.
    void Hold(int card) {
        Player().card1 = card;
        battle_test::Controls({}, {kInputZ});
    }

    // One frame: the fire step, the shot pass, and the counters of the frame's end.
    void Step() {
        FirePlayerCards();
        MoveShots();
        game.battleFrame += 1;
        game.framesSinceShot += 1;
        game.frameCounter += 1;
    }
    // Card `card` in slot 1, fired by a new press of Z; then `more` frames with nothing held.
    void FireOnce(int card, int more = 0) {
        Player().card1 = card;
        battle_test::Controls({kInputZ});
        Step();
        battle_test::Controls({});
        for (int i = 0; i < more; ++i) Step();
    }

    // The living records of `id`, in index order.
    static std::vector<BattleObject*> Living(int id) {
        std::vector<BattleObject*> found;
        for (int i = 0; i < game.objectCount; ++i) {
            BattleObject& object = game.objects[i];
            if (object.alive == 1 && object.type == kObjectShot && object.id == id) {
                found.push_back(&object);
            }
        }
        return found;
    }
    int Effects(int number) const {
        int count = 0;
        for (int n : fixture.sounds.Numbers(SoundRequest::kEffect)) count += n == number;
        return count;
    }
    // Every record below `end` taken by an inert object.
    static void Fill(int from, int end) {
        for (int i = from; i < end; ++i) {
            if (game.objects[i].alive == 1) continue;
            game.objects[i].alive = 1;
            game.objects[i].type = kObjectRuin;
        }
    }

    // The draws of record `index` alone.
    std::vector<DrawCall> DrawsOf(int index) {
        fixture.draws.Clear();
        DrawPlayerShot(index);
        return fixture.draws.draws;
    }
    // The draws of a shot of `id` at `age` and `phase`, heading 0, at the player's point.
    std::vector<DrawCall> DrawAt(int id, int age, int phase) {
        BattleObject& shot = PlaceShot(5, id, kPlayerX, kPlayerY, 1, 1);
        shot.age = age;
        shot.phase = phase;
        shot.heading = 0;
        return DrawsOf(5);
    }
    // Shots of these ids (placed afresh at the player's point) draw nothing.
    void ExpectNotDrawn(std::initializer_list<int> ids) {
        for (int id : ids) {
            PlaceShot(5, id, kPlayerX, kPlayerY, 1, 1);
            EXPECT_TRUE(DrawsOf(5).empty()) << id;
        }
    }
    static float Distance(const BattleObject& a, float x, float y) {
        return std::hypot(a.x - x, a.y - y);
    }
    // `shot` starts `distance` px from the player at `angle` around it and flies along
    // `angle` at `speed`.
    static void ExpectLaunchedAt(const BattleObject& shot, double angle, double speed,
                                 double distance = 16) {
        const double start = std::atan2(shot.y - kPlayerY, shot.x - kPlayerX);
        EXPECT_NEAR(AngleBetween(start, angle), 0, 1e-4);
        EXPECT_NEAR(Distance(shot, kPlayerX, kPlayerY), distance, 1e-3);
        EXPECT_NEAR(shot.vx, speed * std::cos(angle), 1e-5);
        EXPECT_NEAR(shot.vy, speed * std::sin(angle), 1e-5);
    }
};

} // namespace shot_test
