// The enemy kinds the stages place, by name. Each value is the id an actor grid holds, plus
// the wave digit (formats/stage_files.h). Ids ending in 500 are the larger kinds.
#pragma once

#include <array>

namespace velkan::tables {

namespace enemy {
inline constexpr int kImp = 1000;
inline constexpr int kRaider = 2000;
inline constexpr int kOgre = 2500;
inline constexpr int kSlime = 3000;
inline constexpr int kGreatSlime = 3500;
inline constexpr int kBeast = 4000;
inline constexpr int kGreatBeast = 4500;
inline constexpr int kGunner = 5000;
inline constexpr int kHeavyGunner = 5500;
inline constexpr int kBat = 6000;
inline constexpr int kGreatBat = 6500;
inline constexpr int kWisp = 7000;
inline constexpr int kGreatWisp = 7500;
inline constexpr int kKnight = 8000;
inline constexpr int kChampion = 8500;
inline constexpr int kEye = 9000;
inline constexpr int kGreatEye = 9500;
inline constexpr int kDart = 10000;
inline constexpr int kGreatDart = 10500;
inline constexpr int kBomber = 11000;
inline constexpr int kTurret = 12000;
inline constexpr int kBombTurret = 13000;
inline constexpr int kGolem = 14000; // the mini-boss
inline constexpr int kNest = 20000;  // summons imps
inline constexpr int kWarlock = 30000;
inline constexpr int kHunter = 31000;
inline constexpr int kBoss = 50000;
} // namespace enemy

// Every enemy id the game makes from an actor grid.
inline constexpr std::array<int, 27> kEnemyIds = {
    enemy::kImp,         enemy::kRaider,     enemy::kOgre,       enemy::kSlime,
    enemy::kGreatSlime,  enemy::kBeast,      enemy::kGreatBeast, enemy::kGunner,
    enemy::kHeavyGunner, enemy::kBat,        enemy::kGreatBat,   enemy::kWisp,
    enemy::kGreatWisp,   enemy::kKnight,     enemy::kChampion,   enemy::kEye,
    enemy::kGreatEye,    enemy::kDart,       enemy::kGreatDart,  enemy::kBomber,
    enemy::kTurret,      enemy::kBombTurret, enemy::kGolem,      enemy::kNest,
    enemy::kWarlock,     enemy::kHunter,     enemy::kBoss};

constexpr bool IsEnemyId(int id) {
    for (const int known : kEnemyIds) {
        if (known == id) return true;
    }
    return false;
}

constexpr bool IsLargeKind(int id) {
    return id % 1000 == 500;
}

} // namespace velkan::tables
