// A spell card's row of weapon.dat: eleven integers, in file order.
#pragma once

#include <cstdint>

struct WeaponRecord {
    std::int32_t interval; // frames between shots of a held card
    std::int32_t speed;
    std::int32_t damage;
    std::int32_t towerDamage;
    std::int32_t burstCount;
    std::int32_t life; // units of 4 frames
    std::int32_t radius;
    std::int32_t burstDamage;
    std::int32_t burstTowerDamage;
    std::int32_t burstRadius;
    std::int32_t mpCost;
};
static_assert(sizeof(WeaponRecord) == 11 * 4);
