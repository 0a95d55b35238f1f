// The firing rules, the common motion, bursts and pieces, and the quads of the player's shots.

#include "game/battle/shots/shot_common.h"

#include <algorithm>
#include <cmath>

#include "game/battle/shots/burst_spawns.h"
#include "game/battle/spawn.h"
#include "game/battle/view.h"
#include "game/draw.h"
#include "game/input_record.h"
#include "game/random.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

// Carries a shot from key press to screen. FireCardBlock tests a card, takes its MP and calls its
// fire function, which makes shots through SpawnShot; the motion functions then advance a record
// each frame, and the quad functions draw it. Damage, radius and life are copied from the player's
// weapon into the shot at launch, and burst values travel in the shot's own weapon array until
// SpawnBurst reads them. The functions share the game state, above all the object table and
// framesSinceShot.
constexpr int kEffectPiece = 29;
constexpr int kBurstLastAge = 5;
constexpr int kPieceLastAge = 20;
// The square of 1000 px, compared with squared distances so that no root is needed.
constexpr float kHomingReachSquared = 1000000.0f;
constexpr double kHomingPull = 0.2;
constexpr double kHomingDamping = 0.97;
constexpr float kDrawReachX = 600;
constexpr float kDrawReachY = 500;

// Indices into a record's weapon array. Entries 7 to 9 have the same place in the player's record
// and in a shot that carries burst values.
enum WeaponField { kInterval = 0, kSpeed = 1, kDamage = 2, kTowerDamage = 3, kBurstCount = 4,
                   kLife = 5, kRadius = 6, kBurstDamage = 7, kBurstTowerDamage = 8,
                   kBurstRadius = 9, kMpCost = 10 };

bool IsIntervalCard(CardTrigger trigger) {
    return trigger == CardTrigger::kHeld || trigger == CardTrigger::kHeldByFrameCounter;
}

} // namespace

// The clamp keeps the reference inside the table: an index of -1 yields record 0.
BattleObject& ShotPlayer() {
    return game.objects[std::clamp(game.playerIndex, 0, kObjectTable - 1)];
}

double LaunchAngle() {
    return (ShotPlayer().facing - 2) * kShotPi / 4;
}

// Z outranks X: while Z is held, card 2 cannot trigger, whether it is a press card or a held one.
bool IsCardTriggered(int card, CardTrigger trigger) {
    const BattleObject& player = ShotPlayer();
    const bool zHeld = IsHeld(game.input, kInputZ);
    if (trigger == CardTrigger::kPress) {
        return (player.card1 == card && IsNewlyPressed(game.input, kInputZ)) ||
               (player.card2 == card && IsNewlyPressed(game.input, kInputX) && !zHeld);
    }
    return (player.card1 == card && zHeld) ||
           (player.card2 == card && IsHeld(game.input, kInputX) && !zHeld);
}

bool IsIntervalDue(bool byFrameCounter) {
    // A data file may hold an interval of 0 or less: it counts as 1 (every frame), never as
    // a division by zero.
    const int interval = std::max(ShotPlayer().weapon[kInterval], 1);
    // With interval 8, the framesSinceShot rhythm is due at 7, not at 8, and at every count from 9
    // on, so a card fires at once after a pause. The frameCounter rhythm is due at 0, 8, 16 and so
    // on, or likewise once framesSinceShot passes 8.
    const int rhythm = byFrameCounter ? game.frameCounter : game.framesSinceShot;
    const int due = byFrameCounter ? 0 : interval - 1;
    return rhythm % interval == due || game.framesSinceShot > interval;
}

void FireCardBlock(const CardRow (&cards)[16]) {
    for (int card = 0; card < 16; ++card) {
        const CardRow& row = cards[card];
        if (row.trigger == CardTrigger::kNone || row.fire == nullptr) continue;
        if (!IsCardTriggered(card, row.trigger)) continue;
        if (IsIntervalCard(row.trigger) &&
            !IsIntervalDue(row.trigger == CardTrigger::kHeldByFrameCounter)) {
            continue;
        }
        // A card fires only when its first shot has a record: a full table costs nothing
        // and plays nothing, and the card fires when a record is free again.
        if (FindFreeRecord(kObjectTable) < 0) continue;
        BattleObject& player = ShotPlayer();
        const int cost = std::max(player.weapon[kMpCost], 0); // a negative cost gives no MP
        // MP equal to the cost is not enough: 20 MP cannot pay 20, and even a free card needs MP
        // above 0.
        if (!(player.mp > static_cast<float>(cost))) continue;
        player.mp -= static_cast<float>(cost);
        // Press cards leave the count alone, so they do not delay a held card.
        if (IsIntervalCard(row.trigger)) game.framesSinceShot = 0;
        PlayEffect(row.effect);
        // The MP is already spent here; if the table fills up partway through a fan, the remaining
        // shots are lost without a refund.
        row.fire(card);
    }
}

// Fields whose carry flag is absent are not written here, so a caller that relies on one must pass
// its flag or set it afterwards.
BattleObject* SpawnShot(int id, double angle, unsigned carry) {
    BattleObject* shot = SpawnObject(kObjectShot, id);
    if (shot == nullptr) return nullptr;
    const BattleObject& player = ShotPlayer();
    const int* weapon = player.weapon;
    shot->hurtsEnemies = 1;
    shot->hurtsTowers = 1;
    shot->hurtsPlayer = 0;
    shot->diesOnHit = 1;
    shot->age = 0;
    LaunchShot(*shot, angle, kLaunchDistance, angle, weapon[kSpeed]);
    shot->heading = static_cast<float>(angle);
    if (carry & kCarryDamage) {
        shot->damage = weapon[kDamage];
        shot->towerDamage = weapon[kTowerDamage];
    }
    if (carry & kCarryRadius) shot->radius = weapon[kRadius];
    if (carry & kCarryLife) shot->life = weapon[kLife];
    if (carry & kCarryBurstCount) shot->burstCount = weapon[kBurstCount];
    // The burst is made later from the shot alone, so its values have to ride along in the shot.
    if (carry & kCarryBurstValues) {
        shot->weapon[7] = weapon[kBurstDamage];
        shot->weapon[8] = weapon[kBurstTowerDamage];
        shot->weapon[9] = weapon[kBurstRadius];
    }
    return shot;
}

// Position and direction have separate angles, and heading is left untouched. Calling it again
// after SpawnShot replaces the launch, which is how a card sets its own speed.
void LaunchShot(BattleObject& shot, double at, double distance, double along, double speed) {
    const BattleObject& player = ShotPlayer();
    shot.x = static_cast<float>(player.x + distance * std::cos(at));
    shot.y = static_cast<float>(player.y + distance * std::sin(at));
    shot.vx = static_cast<float>(speed * std::cos(along));
    shot.vy = static_cast<float>(speed * std::sin(along));
}

void MoveShot(BattleObject& shot) {
    shot.x += shot.vx;
    shot.y += shot.vy;
}

void FaceFlight(BattleObject& shot) {
    // A shot at rest gets heading 0, as atan2(0, 0) is 0.
    shot.heading = static_cast<float>(std::atan2(shot.vy, shot.vx));
}

bool EndByLife(BattleObject& shot) {
    // Life counts in units of four frames: a life of 10 lasts through age 40 and ends at 41. A
    // true result tells the caller to leave the record alone.
    if (!(shot.life * 4 < shot.age)) return false;
    RemoveObject(shot);
    return true;
}

void MoveCommonShot(BattleObject& shot) {
    MoveShot(shot);
    EndByLife(shot);
}

int HomingTarget(const BattleObject& shot) {
    float best = kHomingReachSquared;
    int target = -1;
    const int visited = VisitedRecords();
    for (int i = 0; i < visited; ++i) {
        const BattleObject& enemy = game.objects[i];
        if (enemy.alive != 1 || enemy.type != kObjectEnemy) continue;
        const float dx = enemy.x - shot.x;
        const float dy = enemy.y - shot.y;
        const float d = dx * dx + dy * dy;
        // The strict comparison keeps the lower record on a tie and excludes an enemy at exactly
        // 1000 px.
        if (d < best) {
            best = d;
            target = i;
        }
    }
    return target;
}

void HomeShot(BattleObject& shot) {
    const int target = HomingTarget(shot);
    if (target >= 0) {
        const BattleObject& enemy = game.objects[target];
        const double t = std::atan2(enemy.y - shot.y, enemy.x - shot.x);
        // The pull is added before the damping, so speed 5 straight at the target becomes 5.2 x
        // 0.97 = 5.044. A long straight chase settles near 6.5 px per frame. Heading is not
        // updated here.
        shot.vx = static_cast<float>(shot.vx + kHomingPull * std::cos(t));
        shot.vy = static_cast<float>(shot.vy + kHomingPull * std::sin(t));
        shot.vx = static_cast<float>(shot.vx * kHomingDamping);
        shot.vy = static_cast<float>(shot.vy * kHomingDamping);
    }
    MoveShot(shot);
}

BattleObject* ThrowPiece(const BattleObject& burst) {
    // MakePiece sets hurtsPlayer, not left stale: a piece in a freed enemy bullet's record must
    // not hurt the player outside its one striking frame.
    BattleObject* piece = MakePiece(burst, AllButLastHundredEnd(), kEffectPiece);
    // No random number is drawn for a piece that was not made.
    if (piece == nullptr) return nullptr;
    const double t = (GameRand() % 360) * kShotRadiansPerDegree;
    // Needs a burstCount of at least 1, which the loop in MoveBurst ensures; a count of 5 gives
    // distances of 0 to 40 px.
    const double d = (GameRand() % burst.burstCount) * 10;
    piece->x = static_cast<float>(burst.x + d * std::cos(t));
    piece->y = static_cast<float>(burst.y + d * std::sin(t));
    return piece;
}

void MoveBurst(BattleObject& burst) {
    // Pieces are thrown about the place before this frame's move, and the age test comes last, so
    // the frame of age 6 still throws before the burst is freed.
    for (int k = 0; k < burst.burstCount; ++k) ThrowPiece(burst);
    MoveShot(burst);
    if (burst.age > kBurstLastAge) RemoveObject(burst);
}

void MovePiece(BattleObject& piece, bool hurtsPlayerToo) {
    MovePieceUntil(piece, hurtsPlayerToo, kPieceLastAge);
}

BattleObject* SpawnBurst(const BattleObject& shot, float velocityScale, int hurts) {
    // The phase is found by id alone, so shot.id + 1 must have a motion rule that suits it.
    BattleObject* burst = SpawnObject(kObjectShot, shot.id + 1);
    if (burst == nullptr) return nullptr;
    burst->hurtsEnemies = hurts;
    burst->hurtsTowers = hurts;
    burst->hurtsPlayer = 0;
    burst->diesOnHit = 0;
    burst->age = 0;
    burst->x = shot.x;
    burst->y = shot.y;
    burst->vx = velocityScale * shot.vx;
    burst->vy = velocityScale * shot.vy;
    // Meaningful only if the shot was launched with kCarryBurstValues; burstCount likewise needs
    // kCarryBurstCount.
    burst->damage = shot.weapon[7];
    burst->towerDamage = shot.weapon[8];
    burst->burstCount = shot.burstCount;
    burst->radius = shot.weapon[9];
    return burst;
}

bool InShotDrawReach(const BattleObject& shot) {
    const BattleObject& player = ShotPlayer();
    return player.x - kDrawReachX < shot.x && shot.x < player.x + kDrawReachX &&
           player.y - kDrawReachY < shot.y && shot.y < player.y + kDrawReachY;
}

int HeadingAngle(float heading, double plusDegrees) {
    // Dividing by 3.14 undoes the cards' own pi: heading 1.57 gives 90 degrees, and with 135 added
    // 225.
    return AngleOfDegrees(heading * 180 / kShotPi + plusDegrees);
}

void ShotScreenPoint(const BattleObject& shot, double* sx, double* sy) {
    const ScreenPoint p = Project(shot.x, shot.y);
    *sx = p.x;
    *sy = p.y;
}

// Uses only the picture, cell, rotation, colour and blend of the quad; its halves and shifts are
// ignored, so callers may leave them 0.
void DrawShotQuadAt(double left, double top, double right, double bottom, const ShotQuad& quad) {
    const RECT dst = {ScreenEdge(left - game.cameraX), ScreenEdge(top - game.cameraY),
                      ScreenEdge(right - game.cameraX), ScreenEdge(bottom - game.cameraY)};
    DrawImage(quad.image, &dst, 0, &quad.src, quad.angle, quad.colour, quad.blend);
}

void DrawShotQuad(const BattleObject& shot, const ShotQuad& quad) {
    double sx = 0;
    double sy = 0;
    ShotScreenPoint(shot, &sx, &sy);
    // Added after projection, so the shift is in screen pixels and does not depend on the shot's
    // map position.
    sx += quad.shiftX;
    sy += quad.shiftY;
    DrawShotQuadAt(sx - quad.halfWidth, sy - quad.halfHeight, sx + quad.halfWidth,
                   sy + quad.halfHeight, quad);
}

ShotQuad QuadOfCell(const BattleObject& shot, const ShotCell& cell) {
    return {cell.image, cell.src, cell.half, cell.half, HeadingAngle(shot.heading, 135),
            kWhite, kBlendNormal};
}
