// What every character's spell cards share: the firing test (trigger, interval, MP cost), the
// launch of a shot from the player's record and its weapon copy, the common motion (straight
// flight, the life test, homing), the burst that throws pieces and the pieces themselves, and
// the drawing of a shot's quad in the view.
//
// A card block is a table of 16 CardRows, one per card; FireCardBlock tests them in ascending
// order. Motion and drawing are dispatched on the shot's id (shot_dispatch.h), never on the
// character in play: a zaruk burst (71) can fall from a tower in any battle.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/battle/battle_object.h"
#include "graphics/texture.h"

// Pi as every card formula writes it.
inline constexpr double kShotPi = 3.14;
// Degrees to radians as the cards convert them.
inline constexpr double kShotRadiansPerDegree = kShotPi / 180;
// The launch point of a shot, ahead of the player (map pixels).
inline constexpr double kLaunchDistance = 16;

// ---------------------------------------------------------------------------------------
// Firing.

// The player's record.
BattleObject& ShotPlayer();

// The launch angle of the player's facing: (facing - 2) x 3.14 / 4; facing 2 is +x.
double LaunchAngle();

// How a card's firing is tested.
enum class CardTrigger : std::uint8_t {
    kNone,     // an empty cell: fires nothing, costs nothing
    kHeld,     // an interval card: fires while its key is held, by the interval test
    kHeldByFrameCounter, // zaruk's card 0: the interval test on frameCounter
    kPress,    // a press card: fires once per new press
};

struct CardRow {
    CardTrigger trigger;
    int effect;        // played once per firing
    void (*fire)(int); // makes the firing's shots (its argument: the card, 0-15)
};

// The fire block of a character (the fire step runs it from battle frame 10 on, before a
// game over). Tests the block's cards in ascending order; a card fires when it is triggered (card 1 on Z; card
// 2 on X while Z is not held), a held card passes the interval test, a record is free for its
// first shot and the MP is above its cost. Then the MP is spent, framesSinceShot restarts
// (held cards), the effect plays once, and the row's fire function makes the shots.
void FireCardBlock(const CardRow (&cards)[16]);

// Pieces of the firing test, for the blocks and the tests.
bool IsCardTriggered(int card, CardTrigger trigger);
// A held card's interval test on framesSinceShot, or with `byFrameCounter` frameCounter mod
// interval = 0 in place of its first condition. An interval below 1 counts as 1.
bool IsIntervalDue(bool byFrameCounter);

// What a shot takes from the player's weapon copy besides its launch.
enum ShotCarry : unsigned {
    kCarryDamage = 1,      // damage, towerDamage
    kCarryRadius = 2,      // radius
    kCarryLife = 4,        // life
    kCarryBurstCount = 8,  // burstCount
    kCarryBurstValues = 16, // weapon[7], weapon[8], weapon[9]
    kCarryDefault = kCarryDamage | kCarryRadius | kCarryLife,
    kCarrySecondPhase = kCarryDefault | kCarryBurstCount | kCarryBurstValues,
};

// A shot `id` in the lowest free record of the table, or null when none is free: `alive` 1,
// `type` 2, it hurts enemies and towers and not the player, ends at its first hit, age 0;
// launched at `angle` 16 px ahead of the player with the weapon's speed along it, `heading`
// `angle`; and the weapon values `carry` names. Nothing else of the record is written.
BattleObject* SpawnShot(int id, double angle, unsigned carry);
// Places a shot `distance` px from the player at `at`, flying at `speed` along `along`.
void LaunchShot(BattleObject& shot, double at, double distance, double along, double speed);

// ---------------------------------------------------------------------------------------
// Motion.

// x += vx, y += vy.
void MoveShot(BattleObject& shot);
// heading = atan2(vy, vx).
void FaceFlight(BattleObject& shot);
// The life test: frees the record when life x 4 < age; true when it did.
bool EndByLife(BattleObject& shot);
// The motion of an id no card gives a rule of its own: straight on, then the life test.
void MoveCommonShot(BattleObject& shot);
// The homing rule: steers toward the nearest enemy nearer than 1000 px (of equal distances
// the lower record), then moves. Without such an enemy the shot flies straight on, unsteered
// and undamped (it never steers at whatever record 0 holds).
void HomeShot(BattleObject& shot);
// The nearest enemy nearer than 1000 px to the shot, or -1.
int HomingTarget(const BattleObject& shot);

// A burst's frame: throws `burstCount` pieces (id + 1, all but the last 100 records, effect
// 29 for each piece made), then moves, and ends once its age exceeds 5.
void MoveBurst(BattleObject& burst);
// One piece of `burst` in the lowest free record below objectCount - 100, or null: harmless,
// at rest, heading 0, the burst's damage, tower damage and radius, placed (rand() mod
// burstCount) x 10 px from it in the direction of (rand() mod 360) degrees, the angle drawn
// first. Plays effect 29 when made.
BattleObject* ThrowPiece(const BattleObject& burst);
// A piece's frame: it strikes (enemies and towers, and the player when `hurtsPlayerToo`) only
// in the frame of age 10, and ends once its age exceeds 20.
void MovePiece(BattleObject& piece, bool hurtsPlayerToo);

// The phase of a shot: id + 1 in the lowest free record of the table at the shot's place,
// with the shot's burst values (damage weapon[7], tower damage weapon[8], radius weapon[9],
// burstCount), never hurting the player, not ending on a hit, age 0; velocity `velocityScale`
// times the shot's and the hurt flags given. Null when none is free.
BattleObject* SpawnBurst(const BattleObject& shot, float velocityScale, int hurts);

// ---------------------------------------------------------------------------------------
// Drawing.

// True when the record lies strictly within 600 px (x) and 500 px (y) of the player.
bool InShotDrawReach(const BattleObject& shot);

// The rotation DegreeToAngle(trunc(heading x 180 / 3.14 + plusDegrees)).
int HeadingAngle(float heading, double plusDegrees);

// One quad of a shot: its picture and cell, half-width and half-height about the shot's
// screen point (moved by `shiftX`, `shiftY` screen px), rotation, colour and blend.
struct ShotQuad {
    int image;
    RECT src;
    double halfWidth;
    double halfHeight;
    int angle;
    D3DCOLOR colour;
    int blend;
    double shiftX = 0;
    double shiftY = 0;
};

// A row of a character's draw table: an id drawn from one fixed cell, rotated by its heading
// + 135 degrees, in white with the Normal blend.
struct ShotCell {
    int id;
    int image;
    RECT src;
    double half;
};

// The row of `id`, or null.
template <std::size_t N> const ShotCell* FindShotCell(const ShotCell (&cells)[N], int id) {
    for (const ShotCell& cell : cells) {
        if (cell.id == id) return &cell;
    }
    return nullptr;
}

// The quad of a fixed-cell row (the shot's heading + 135 degrees, white, Normal).
ShotQuad QuadOfCell(const BattleObject& shot, const ShotCell& cell);

// Draws the quad about the shot's screen point, P(x, y) less the camera, each destination
// edge computed in double and truncated toward zero by itself.
void DrawShotQuad(const BattleObject& shot, const ShotQuad& quad);
// The quad at an explicit destination, in projected pixels before the camera is taken off.
void DrawShotQuadAt(double left, double top, double right, double bottom, const ShotQuad& quad);
// The shot's projected point (before the camera).
void ShotScreenPoint(const BattleObject& shot, double* sx, double* sy);
