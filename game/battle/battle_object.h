// One record of the battle object table: the player, an enemy, a shot or an enemy bullet, a
// tower or wall, an explosion, a ruin or an item. Plain data, copied whole (the depth sort
// swaps whole records). A spawn sets `alive`, `type`, `id` and the fields its kind lists;
// every other field keeps what the record held, so nothing here has a constructor or
// default values: the table is zero at program start because it is static.
#pragma once

#include <cstdint>

// `type`
enum BattleObjectType : std::int32_t {
    kObjectPlayer = 0,
    kObjectEnemy = 1,
    kObjectShot = 2,  // player shots and enemy bullets
    kObjectTower = 4, // towers and walls
    kObjectExplosion = 5,
    kObjectRuin = 6,
    kObjectItem = 7,
};

inline constexpr int kWeaponFields = 11;

// 62 fields of 32 bits; map positions in map pixels, 32 to a tile.
struct BattleObject {
    std::int32_t alive; // 1 in use, 0 free
    std::int32_t type;
    std::int32_t id;    // character, enemy id, shot or bullet id, tower id, explosion 0/1, item 0-3
    std::int32_t phase; // enemy phase (the boss); 0 at spawn
    std::int32_t reserved0;
    std::int32_t card1; // the player's cards on Z and X
    std::int32_t card2;
    std::int32_t subState; // enemy sub-state or spawn count
    std::int32_t age;      // frames since spawn (shots, bullets, items, explosions)
    std::int32_t timer;    // enemy timer
    std::int32_t invulnerable;
    std::int32_t invulnerableCount;
    std::int32_t dashGauge;
    std::int32_t flash; // hit flash of enemies and towers (3 frames)
    std::int32_t flashCount;
    std::int32_t hurtsEnemies;
    std::int32_t hurtsTowers;
    std::int32_t hurtsPlayer;
    std::int32_t diesOnHit;
    std::int32_t stun;      // one frame after a knock-back
    std::int32_t airborne;  // 1 while in the air
    std::int32_t reserved1; // 0 at spawn, not used otherwise
    std::int32_t reserved2;
    float x;
    float y;
    float vx; // map pixels per frame
    float vy;
    float z; // height above the ground; negative is up
    float vz;
    float heading;     // direction of motion, radians
    float headingStep; // radians a turning shot adds per frame
    float angle;       // the boss's angle and its speed
    float spin;
    float facing;  // 0-7, eighths of a turn
    float screenX; // (x - y) and (x + y) times the projection scale
    float screenY;
    float targetX; // an enemy's wander target
    float targetY;
    float hp;
    float maxHp;
    float mp;
    float maxMp;
    float walkPhase; // the player's walk animation counter
    float sizeA;     // growing size of some shots
    float sizeB;
    float alpha;                        // enemy opacity 0-1
    std::int32_t damage;                // to enemies (a shot) or to the player (a bullet)
    std::int32_t towerDamage;           // to towers
    std::int32_t burstCount;            // pieces of a burst
    std::int32_t radius;                // hit radius
    std::int32_t life;                  // in units of 4 frames
    std::int32_t weapon[kWeaponFields]; // the player's copy of the card's WeaponRecord
};
static_assert(sizeof(BattleObject) == 248, "62 fields of 32 bits");
