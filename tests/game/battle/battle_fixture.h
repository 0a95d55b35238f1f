// What the battle tests share: a fresh game state in a program folder of the test's own, stage
// files written from small grids, records placed by hand, and the controls of a frame.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/battle/battle_object.h"
#include "game/input_record.h"
#include "game/state.h"
#include "../game_fixture.h"

namespace battle_test {

// Rows of values, [line][column].
using Grid = std::vector<std::vector<int>>;

inline Grid Blank(int width, int height) {
    return Grid(height, std::vector<int>(width, 0));
}

// The grid as the stage files hold it: every value with its comma, a line end per line.
inline std::string GridText(const Grid& grid) {
    std::string text;
    for (const std::vector<int>& line : grid) {
        for (int value : line) text += std::to_string(value) + ",";
        text += "\n";
    }
    return text;
}

struct Stage {
    int number = 1;
    int tileSet = 1;
    Grid map;    // tile codes; blank when empty
    Grid towers; // tower and wall ids
    Grid actors; // 1 the player's start, enemy ids plus their wave digit
};

// This frame's controls: the given ones held and newly pressed; `held` held since before.
inline void Controls(std::initializer_list<int> pressed, std::initializer_list<int> held = {}) {
    game.input = InputRecord{};
    for (int control : pressed) game.input.pairs[control].now = 1;
    for (int control : held) {
        game.input.pairs[control].now = 1;
        game.input.pairs[control].prev = 1;
    }
}

class BattleTest : public ::testing::Test {
protected:
    BattleTest() {
        std::filesystem::create_directory(fixture.Folder().File("stage"));
        std::filesystem::create_directory(fixture.Folder().File("data"));
        game.objectCount = 1000;
        game.stage = 1;
        game.scene = kSceneBattle;
        game.difficultyFactor = 1;
        game.speedFactor = 1.4f;
        for (int level = 0; level < kLevels; ++level) {
            for (int c = 0; c < kCharacters; ++c) {
                game.hpTable[level][c] = 1000 + 10 * level + c;
                game.mpTable[level][c] = 500 + 10 * level + c;
            }
        }
    }

    // Writes the five files of `stage` (the size from the actor grid).
    void WriteStage(const Stage& stage) const {
        const std::string base = "stage/stage" + std::to_string(stage.number);
        const int height = static_cast<int>(stage.actors.size());
        const int width = height > 0 ? static_cast<int>(stage.actors[0].size()) : 0;
        fixture.WriteFile(base + "_etc.dat", std::to_string(stage.tileSet));
        fixture.WriteFile(base + "_size.dat",
                          std::to_string(width) + "," + std::to_string(height) + ",");
        fixture.WriteFile(base + "_map.dat",
                          GridText(stage.map.empty() ? Blank(width, height) : stage.map));
        fixture.WriteFile(base + "_tate.dat",
                          GridText(stage.towers.empty() ? Blank(width, height) : stage.towers));
        fixture.WriteFile(base + "_enemy.dat", GridText(stage.actors));
    }

    // A record made by hand (the stage load's fields for its kind, the rest as it was).
    BattleObject& Place(int index, int type, int id, float x, float y) {
        BattleObject& object = game.objects[index];
        object.alive = 1;
        object.type = type;
        object.id = id;
        object.x = x;
        object.y = y;
        object.vx = 0;
        object.vy = 0;
        return object;
    }
    BattleObject& PlacePlayer(int index, float x, float y, float hp = 1000, float mp = 500) {
        BattleObject& player = Place(index, kObjectPlayer, game.character, x, y);
        player.hp = player.maxHp = hp;
        player.mp = player.maxMp = mp;
        player.dashGauge = 60;
        game.playerIndex = index;
        game.characterSpeed = 1.0f;
        return player;
    }
    BattleObject& PlaceEnemy(int index, int id, float x, float y, float hp = 100) {
        BattleObject& enemy = Place(index, kObjectEnemy, id, x, y);
        enemy.hp = enemy.maxHp = hp;
        enemy.alpha = 1;
        return enemy;
    }
    // A shot of the player's kind: hurts enemies and towers, ends at its first hit.
    BattleObject& PlaceShot(int index, int id, float x, float y, int damage, int radius) {
        BattleObject& shot = Place(index, kObjectShot, id, x, y);
        shot.hurtsEnemies = 1;
        shot.hurtsTowers = 1;
        shot.hurtsPlayer = 0;
        shot.diesOnHit = 1;
        shot.damage = damage;
        shot.radius = radius;
        return shot;
    }
    BattleObject& Player() { return game.objects[game.playerIndex]; }
    // The first living visited record of `type` and `id`, or null.
    static BattleObject* Find(int type, int id) {
        for (int i = 0; i < game.objectCount; ++i) {
            BattleObject& object = game.objects[i];
            if (object.alive == 1 && object.type == type && object.id == id) return &object;
        }
        return nullptr;
    }

    std::string File(const std::string& name) const {
        return test_support::ReadFileBytes(fixture.Folder().File(name)).value_or("<missing>");
    }

    game_test::GameFixture fixture;
};

// A scripted generator: returns the values in order, then 0.
class ScriptedRand {
public:
    explicit ScriptedRand(std::vector<int> values) {
        values_ = std::move(values);
        next_ = 0;
        SetGameRandSource(&Next);
    }
    ~ScriptedRand() { SetGameRandSource(nullptr); }
    static int Drawn() { return static_cast<int>(next_); }

private:
    static int Next() { return next_ < values_.size() ? values_[next_++] : (++next_, 0); }
    static inline std::vector<int> values_;
    static inline std::size_t next_ = 0;
};

} // namespace battle_test
