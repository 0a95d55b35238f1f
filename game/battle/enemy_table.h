// The enemy ids a stage can place, with what each is worth: the base HP of the stage load
// (scaled by the difficulty), the damage of touching it and the experience of killing it
// (both times difficulty + 1).
#pragma once

#include <array>

struct EnemyKind {
    int id;
    int baseHp;
    int contactDamage;
    int killValue;
};

inline constexpr int kBossId = 50000;

inline constexpr std::array<EnemyKind, 27> kEnemyKinds = {{
    {1000, 600, 50, 2},       {2000, 600, 50, 2},     {2500, 6000, 150, 10},
    {3000, 800, 50, 4},       {3500, 7000, 150, 20},  {4000, 1000, 150, 3},
    {4500, 9000, 450, 15},    {5000, 750, 75, 3},     {5500, 7500, 225, 15},
    {6000, 1000, 40, 3},      {6500, 8500, 120, 15},  {7000, 600, 50, 3},
    {7500, 5000, 150, 15},    {8000, 1200, 50, 4},    {8500, 10000, 150, 20},
    {9000, 1200, 50, 4},      {9500, 10000, 150, 20}, {10000, 1600, 80, 4},
    {10500, 12000, 240, 20},  {11000, 2000, 200, 6},  {12000, 2000, 50, 5},
    {13000, 2000, 50, 8},     {14000, 15000, 500, 50}, {20000, 15000, 50, 15},
    {30000, 3000, 50, 1},     {31000, 20000, 300, 100}, {kBossId, 450000, 300, 10},
}};

// The kind of `id`, or null for a value that is no enemy.
constexpr const EnemyKind* FindEnemyKind(int id) {
    for (const EnemyKind& kind : kEnemyKinds) {
        if (kind.id == id) return &kind;
    }
    return nullptr;
}

// Ids ending in 500 are the larger twin of a kind (larger reach, other rewards).
constexpr bool IsLargeEnemy(int id) {
    return id % 1000 == 500;
}
