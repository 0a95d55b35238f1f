// The hits of the battle frame: the part after the towers' pass (HitPlayer) and the part at
// its end (HitEnemies).

#include "game/battle/damage.h"

#include <algorithm>
#include <cmath>

#include "game/battle/battle.h"
#include "game/battle/depth_sort.h"
#include "game/battle/enemy_table.h"
#include "game/battle/explosions.h"
#include "game/battle/items.h"
#include "game/battle/spawn.h"
#include "game/battle/stage_load.h"
#include "game/battle/waves.h"
#include "game/save_tables.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

constexpr int kEffectPlayerHit = 47;
constexpr int kEffectEnemyHit = 45;
constexpr int kEffectBlast = 7;
constexpr int kEffectLargeDeath = 41;
constexpr int kEffectDeath = 44;

constexpr int kSteadyCharacter = 7; // quenby is not dragged
constexpr float kKnockBackLimit = 4.0f;
constexpr float kContactReach = 24.0f;
constexpr float kBossReachByPhase[3] = {120.0f, 88.0f, 40.0f};
constexpr float kBossContactByPhase[3] = {5.0f, 3.5f, 2.0f};
constexpr float kShieldSpin = 0.03f;
constexpr int kLargestEnemy = 14000;
constexpr int kDragBullets[2] = {19000, 19500};

float DistanceSquared(const BattleObject& a, const BattleObject& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

float ClampKnockBack(float v) {
    return std::clamp(v, -kKnockBackLimit, kKnockBackLimit);
}

bool CanBeHurt() {
    const BattleObject& player = game.objects[game.playerIndex];
    return player.invulnerable == 0 && game.gameOver == 0;
}

void MakeInvulnerable(BattleObject& player) {
    player.invulnerable = 1;
    player.invulnerableCount = 0;
}

// The first bullet on the player hurts it; at most one a frame.
void HitPlayerWithBullets(BattleObject& player) {
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        BattleObject& bullet = game.objects[i];
        if (bullet.alive != 1 || bullet.type != kObjectShot || bullet.hurtsPlayer != 1) continue;
        const float radius = static_cast<float>(bullet.radius);
        if (!(DistanceSquared(bullet, player) < radius * radius)) continue;
        PlayEffect(kEffectPlayerHit);
        if (bullet.diesOnHit == 1) RemoveObject(bullet);
        player.vx = ClampKnockBack(player.vx + 6 * bullet.vx);
        player.vy = ClampKnockBack(player.vy + 6 * bullet.vy);
        MakeInvulnerable(player);
        player.hp -= static_cast<float>(bullet.damage);
        return;
    }
}

void DragPlayer(BattleObject& player) {
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        const BattleObject& bullet = game.objects[i];
        if (bullet.alive != 1 || bullet.type != kObjectShot) continue;
        if (bullet.id != kDragBullets[0] && bullet.id != kDragBullets[1]) continue;
        const float reach = 3.0f * static_cast<float>(bullet.radius);
        if (!(DistanceSquared(bullet, player) < reach * reach)) continue;
        player.vx = static_cast<float>(player.vx + 0.5 * bullet.vx);
        player.vy = static_cast<float>(player.vy + 0.5 * bullet.vy);
    }
}

// Every enemy in reach hits in the same frame.
void TouchEnemies(BattleObject& player) {
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        const BattleObject& enemy = game.objects[i];
        if (enemy.alive != 1 || enemy.type != kObjectEnemy) continue;
        const float reach = kContactReach * ContactFactor(enemy);
        if (!(DistanceSquared(enemy, player) < reach * reach)) continue;
        const EnemyKind* kind = FindEnemyKind(enemy.id);
        PlayEffect(kEffectPlayerHit);
        player.vx = ClampKnockBack(player.vx + 10 * enemy.vx);
        player.vy = ClampKnockBack(player.vy + 10 * enemy.vy);
        MakeInvulnerable(player);
        player.hp -= static_cast<float>((game.difficulty + 1) *
                                        (kind != nullptr ? kind->contactDamage : 0));
    }
}

// What a hit leaves by the shot's id: a follow-up piece (moving with twice the shot's
// velocity, with its heading as well, or at rest) or a push of the enemy.
enum class FollowUp { kNone, kPieceMoving, kPieceMovingTurned, kPieceAtRest, kPush, kPieceAndPush };

FollowUp FollowUpOf(int id) {
    switch (id) {
    case 60: case 70: case 80: case 90: case 100: case 110: case 120: case 130: case 140:
    case 1000: case 1010: case 1020: case 1030: case 1040:
    case 6000: case 6020: case 6030: case 6040: case 6050:
        return FollowUp::kPieceMoving;
    case 6010:
        return FollowUp::kPieceAndPush;
    case 4000: case 4010: case 4020: case 4030: case 4040: case 4050: case 4100: case 4110:
    case 4120: case 4140:
        return FollowUp::kPieceMovingTurned;
    case 3110: case 3120: case 3130: case 3140: case 3150: case 3160:
    case 5010: case 5040: case 5050:
    case 6060: case 6070: case 6080: case 6090: case 6100: case 6110:
        return FollowUp::kPieceAtRest;
    case 5020:
        return FollowUp::kPush;
    default:
        return FollowUp::kNone;
    }
}

void FollowUpHit(const BattleObject& shot, BattleObject& enemy) {
    const FollowUp followUp = FollowUpOf(shot.id);
    switch (followUp) {
    case FollowUp::kNone:
        return;
    case FollowUp::kPush:
        enemy.vx += shot.vx / 5;
        enemy.vy += shot.vy / 5;
        return;
    case FollowUp::kPieceAndPush:
        SpawnHitPiece(shot, false, false);
        enemy.vx += 2 * shot.vx;
        enemy.vy += 2 * shot.vy;
        return;
    default:
        SpawnHitPiece(shot, followUp == FollowUp::kPieceAtRest,
                      followUp == FollowUp::kPieceMovingTurned);
        return;
    }
}

bool Hits(const BattleObject& shot, const BattleObject& enemy) {
    float k = ContactFactor(enemy);
    float extra = 0;
    if (enemy.id == kBossId) {
        k = 1;
        extra = kBossReachByPhase[std::clamp(enemy.phase, 0, 2)];
    }
    const float radius = static_cast<float>(shot.radius);
    return DistanceSquared(shot, enemy) < k * k * (radius * radius) + extra * extra;
}

// The records from `first` on that may hit an enemy, in index order. The table changes only
// where a shot hits, so the list holds from one hit to the next.
int enemyStrikers[kObjectTable];
int enemyStrikerCount = 0;

void ListEnemyStrikers(int first, int visited) {
    enemyStrikerCount = 0;
    for (int i = first; i < visited; ++i) {
        const BattleObject& shot = game.objects[i];
        if (shot.alive == 1 && shot.type == kObjectShot && shot.hurtsEnemies == 1) {
            enemyStrikers[enemyStrikerCount++] = i;
        }
    }
}

} // namespace

void SpawnHitPiece(const BattleObject& shot, bool atRest, bool turned) {
    BattleObject* piece = SpawnObject(kObjectShot, shot.id + 1);
    if (piece == nullptr) return;
    piece->hurtsEnemies = 1;
    piece->hurtsTowers = 1;
    piece->diesOnHit = 0;
    piece->age = 0;
    piece->x = shot.x;
    piece->y = shot.y;
    piece->damage = shot.weapon[7];
    piece->towerDamage = shot.weapon[8];
    piece->burstCount = shot.burstCount;
    piece->radius = shot.weapon[9];
    // A piece is the player's: a reused enemy bullet's record must not make it hurt the
    // player, nor its stale life end it early or late.
    piece->hurtsPlayer = 0;
    piece->life = shot.life;
    if (atRest) {
        piece->vx = 0;
        piece->vy = 0;
    } else {
        piece->vx = 2 * shot.vx;
        piece->vy = 2 * shot.vy;
    }
    if (turned) piece->heading = shot.heading;
}

float ContactFactor(const BattleObject& enemy) {
    if (enemy.id == kBossId) {
        if (enemy.airborne != 0) return 0;
        return kBossContactByPhase[std::clamp(enemy.phase, 0, 2)];
    }
    if (enemy.id == kLargestEnemy) return 2.0f;
    if (IsLargeEnemy(enemy.id)) return 1.5f;
    return 1.0f;
}

bool IsShielded(const BattleObject& enemy) {
    // Only the phase-0 spin cycle on the hover height shields the boss: its sub-states mean
    // other things in flight and in the later phases, which keep the last spin.
    if (enemy.id != kBossId || enemy.phase != 0 || enemy.airborne != 0) return false;
    const int step = enemy.subState;
    return (step == 0 || step == 1 || step == 3 || step == 4) && std::fabs(enemy.spin) > kShieldSpin;
}

void KillEnemy(BattleObject& enemy) {
    if (enemy.id == kLargestEnemy || enemy.id == kBossId) {
        PlayEffect(kEffectBlast);
        SpawnBlast(enemy.x, enemy.y, 0);
    }
    if (enemy.id == kBossId) {
        const int visited = VisitedRecords();
        for (int i = 0; i < visited; ++i) {
            BattleObject& other = game.objects[i];
            if (&other == &enemy || other.alive != 1 || other.type != kObjectEnemy) continue;
            RemoveObject(other);
            PlayEffect(kEffectDeath);
            SpawnExplosion(kExplosionSmall, enemy.x, enemy.y);
        }
    } else if (IsLargeEnemy(enemy.id)) {
        PlayEffect(kEffectLargeDeath);
        SpawnExplosion(kExplosionLarge, enemy.x, enemy.y);
    } else {
        PlayEffect(kEffectDeath);
        SpawnExplosion(kExplosionSmall, enemy.x, enemy.y);
    }
    DropItem(enemy);

    BattleObject& player = game.objects[game.playerIndex];
    if (game.character == 5 || game.character == 6) {
        player.hp = std::min(player.hp + 3, player.maxHp);
    }
    const EnemyKind* kind = FindEnemyKind(enemy.id);
    const int exp = (game.difficulty + 1) * (kind != nullptr ? kind->killValue : 0);
    game.characterExp[game.character] += exp;
    game.stageExp += exp;
    RemoveObject(enemy);
}

void HitEnemiesWithShots() {
    // A shot made by a hit meets the current enemy when it lands above the hitting shot, and
    // every later enemy; after a hit the rest of the current enemy's list is made again from
    // the next record on, and the next enemy starts from a whole new list.
    const int visited = VisitedRecords();
    bool listed = false;
    for (int e = 0; e < visited; ++e) {
        BattleObject& enemy = game.objects[e];
        if (enemy.alive != 1 || enemy.type != kObjectEnemy) continue;
        if (!listed) {
            ListEnemyStrikers(0, visited);
            listed = true;
        }
        for (int k = 0; k < enemyStrikerCount && enemy.alive == 1; ++k) {
            const int s = enemyStrikers[k];
            BattleObject& shot = game.objects[s];
            if (!Hits(shot, enemy)) continue;
            if (!IsShielded(enemy)) {
                PlayEffect(kEffectEnemyHit);
                enemy.flash = 1;
                enemy.flashCount = 0;
                enemy.hp -= static_cast<float>(shot.damage);
            }
            const BattleObject hit = shot;
            if (shot.diesOnHit == 1) RemoveObject(shot);
            FollowUpHit(hit, enemy);
            if (enemy.hp <= 0) KillEnemy(enemy);
            ListEnemyStrikers(s + 1, visited);
            k = -1;
            listed = false;
        }
    }
}

void LevelUp() {
    const int character = game.character;
    const int level = TableLevel(character);
    if (game.characterExp[character] >= game.expTable[level] && level < kHighestLevel) {
        game.characterLevel[character] = level + 1;
    }
}

void HitPlayer() {
    BattleObject& player = game.objects[game.playerIndex];
    if (CanBeHurt()) HitPlayerWithBullets(player);
    if (CanBeHurt() && game.character != kSteadyCharacter) DragPlayer(player);
    if (CanBeHurt()) TouchEnemies(player);
    if (player.hp < 0 && game.gameOver == 0) {
        player.hp = 0;
        if (game.stageCleared == 0) {
            game.gameOver = 1;
            game.gameOverTimer = 0;
        }
    }
    RunWaves();
    RunStageClear();
}

void HitEnemies() {
    HitEnemiesWithShots();
    UpdateItems();
    UpdateExplosions();
    LevelUp();
    SortObjectsByDepth();
    game.battleFrame += 1;
    game.framesSinceShot += 1;
}
