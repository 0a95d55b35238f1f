// Gribb's spell cards (character 3): sparks and slashes that hug the character (cards 0-5),
// fans of bolts (6-10) and shells that burst into debris or a blast (11-15).

#include <algorithm>
#include <cmath>

#include "frame/math_table.h"
#include "game/battle/shots/character_cards.h"
#include "game/battle/shots/shot_common.h"
#include "game/battle/spawn.h"
#include "game/draw.h"
#include "game/image_list.h"
#include "game/sound_lists.h"
#include "game/state.h"

namespace {

constexpr double kCloseDistance = 32;
constexpr float kSpin = 0.19625f;
constexpr int kEffectBlast = 7;
constexpr D3DCOLOR kAlpha200 = 0xC8FFFFFF;

// What a gribb shot takes of the weapon: no life unless its row says so.
constexpr unsigned kCarryNoLife = kCarryDamage | kCarryRadius;

// A shot of gribb's spawn rule (headingStep 0), or null.
BattleObject* SpawnGribbShot(int id, double angle, unsigned carry) {
    BattleObject* shot = SpawnShot(id, angle, carry);
    if (shot != nullptr) shot->headingStep = 0;
    return shot;
}

// Cards 0-5: piercing sparks and slashes around the character.
void FireClose(int card) {
    const double a = LaunchAngle();
    const int id = 3000 + card * 10;
    const BattleObject& player = ShotPlayer();
    const double at = card == 0 ? a + 0.785 : card == 1 ? a + 1.0467 : a;
    BattleObject* shot = SpawnGribbShot(id, at, kCarryNoLife);
    if (shot == nullptr) return;
    shot->diesOnHit = 0;
    switch (card) {
    case 0:
    case 1: {
        // A slash swept across the front, carried along with the player.
        const double speed = card == 0 ? 2 : 2.5;
        LaunchShot(*shot, at, kCloseDistance, a - 1.57, speed);
        shot->vx += player.vx;
        shot->vy += player.vy;
        return;
    }
    case 3:
        LaunchShot(*shot, a, kCloseDistance, a, player.weapon[1]);
        return;
    case 5:
        shot->x = player.x;
        shot->y = player.y;
        shot->headingStep = kSpin;
        return;
    default: // 2, 4
        return;
    }
}

// Cards 6-10: fans with their picture columns; card 7 turns around the compass by
// frameCounter, a sixteenth of a turn each interval, whatever the facing.
void FireFan(int card) {
    const double a = LaunchAngle();
    const int id = 3000 + card * 10;
    struct FanShot {
        int k;
        int phase;
    };
    static constexpr FanShot kFour[] = {{-2, 0}, {-1, 2}, {1, 4}, {2, 6}};
    static constexpr FanShot kTenths[] = {{-4, 0}, {-3, 1}, {-2, 2}, {-1, 3},
                                          {1, 4},  {2, 5},  {3, 6},  {4, 0}};
    static constexpr FanShot kSixths[] = {{-5, 0}, {-4, 6}, {-2, 0}, {-1, 1},
                                          {1, 2},  {2, 3},  {4, 4},  {5, 5}};
    auto fan = [&](const auto& shots, double step, bool withPhase, unsigned carry) {
        for (const FanShot& f : shots) {
            BattleObject* shot = SpawnGribbShot(id, a + f.k * step, carry);
            if (shot != nullptr && withPhase) shot->phase = f.phase;
        }
    };
    switch (card) {
    case 6: fan(kFour, kShotPi / 8, true, kCarryDefault); return;
    case 7: {
        const int interval = std::max(ShotPlayer().weapon[0], 1);
        const int n = game.frameCounter / interval;
        BattleObject* shot =
            SpawnGribbShot(id, (n % 16) * kShotPi / 8 + 0.785, kCarryDefault);
        if (shot != nullptr) shot->phase = n % 7;
        return;
    }
    case 8: fan(kTenths, kShotPi / 10, true, kCarryDefault); return;
    case 9: fan(kSixths, kShotPi / 6, true, kCarryDefault); return;
    default: fan(kFour, kShotPi / 8, false, kCarryNoLife); return; // 10
    }
}

// Cards 11-15: shells with the burst values; card 14's mine harms nothing while it lies.
void FireShell(int card) {
    const int id = 3000 + card * 10;
    const unsigned burstCount = card == 15 ? 0u : unsigned{kCarryBurstCount};
    const unsigned damage = card == 14 ? 0u : unsigned{kCarryDamage};
    BattleObject* shell =
        SpawnGribbShot(id, LaunchAngle(), damage | kCarryRadius | burstCount | kCarryBurstValues);
    if (shell == nullptr) return;
    if (card == 14) {
        shell->hurtsEnemies = 0;
        shell->hurtsTowers = 0;
    }
}

constexpr CardRow kCardRows[16] = {
    {CardTrigger::kPress, 46, FireClose}, {CardTrigger::kPress, 46, FireClose},
    {CardTrigger::kPress, 10, FireClose}, {CardTrigger::kPress, 10, FireClose},
    {CardTrigger::kPress, 10, FireClose}, {CardTrigger::kPress, 10, FireClose},
    {CardTrigger::kHeld, 10, FireFan},    {CardTrigger::kHeld, 10, FireFan},
    {CardTrigger::kHeld, 10, FireFan},    {CardTrigger::kHeld, 10, FireFan},
    {CardTrigger::kHeld, 20, FireFan},    {CardTrigger::kHeld, 15, FireShell},
    {CardTrigger::kHeld, 15, FireShell},  {CardTrigger::kPress, 15, FireShell},
    {CardTrigger::kHeld, 15, FireShell},  {CardTrigger::kPress, 15, FireShell},
};

// The shell becomes its burst where it is, at rest and harmless itself; with no free record
// nothing is made. The shell ends either way.
void BurstShell(BattleObject& shell) {
    SpawnBurst(shell, 0, 0);
    RemoveObject(shell);
}

void MoveShell(BattleObject& shell) {
    if (shell.id == 3140 && shell.age > 5) { // the mine settles
        shell.vx = 0;
        shell.vy = 0;
    }
    MoveShot(shell);
    switch (shell.id) {
    case 3120:
        if (shell.age > 200) RemoveObject(shell);
        return;
    case 3140:
        if (shell.age > 200) BurstShell(shell);
        return;
    default: // 3110, 3130, 3150
        if (shell.age > 20) BurstShell(shell);
        return;
    }
}

// 3151: one blast 3152 at its place in the first frame a record is free, else it retries
// until its age exceeds 5.
void MoveBlastBurst(BattleObject& burst) {
    BattleObject* blast = SpawnObject(kObjectShot, 3152);
    if (blast != nullptr) {
        PlayEffect(kEffectBlast);
        blast->x = burst.x;
        blast->y = burst.y;
        blast->vx = 0;
        blast->vy = 0;
        blast->hurtsEnemies = 0;
        blast->hurtsTowers = 0;
        // Not left stale: the blast is the player's, and strikes from its own age 10.
        blast->hurtsPlayer = 0;
        blast->age = 0;
        blast->diesOnHit = 0;
        blast->damage = burst.damage;
        blast->towerDamage = burst.towerDamage;
        blast->radius = burst.radius;
        RemoveObject(burst);
        return;
    }
    if (burst.age > 5) RemoveObject(burst);
}

void MoveGribbId(BattleObject& shot) {
    const BattleObject& player = ShotPlayer();
    const int id = shot.id;
    switch (id) {
    case 3000: case 3010: case 3020: case 3040:
        MoveShot(shot);
        if (shot.age > 15) RemoveObject(shot);
        return;
    case 3030: {
        const double a = LaunchAngle();
        shot.x = static_cast<float>(player.x + kCloseDistance * std::cos(a));
        shot.y = static_cast<float>(player.y + kCloseDistance * std::sin(a));
        shot.heading = static_cast<float>(a);
        if (shot.age > 24) RemoveObject(shot);
        return;
    }
    case 3050:
        shot.x = player.x;
        shot.y = player.y;
        shot.heading += shot.headingStep;
        if (shot.age > 24) RemoveObject(shot);
        return;
    case 3060: case 3070: case 3080: case 3090:
        MoveShot(shot);
        FaceFlight(shot);
        EndByLife(shot);
        return;
    case 3100:
        MoveShot(shot);
        FaceFlight(shot);
        if (shot.age > 35) RemoveObject(shot);
        return;
    case 3110: case 3120: case 3130: case 3140: case 3150:
        MoveShell(shot);
        return;
    case 3111: case 3121: case 3131: case 3141:
        MoveBurst(shot);
        return;
    case 3151:
        MoveBlastBurst(shot);
        return;
    case 3112: case 3122: case 3132: case 3142: case 3152:
        MovePiece(shot, false);
        return;
    default:
        MoveCommonShot(shot);
        return;
    }
}

constexpr int kSheet1 = ImageOf("tama_04_1");
constexpr int kSheet2 = ImageOf("tama_04_2");
constexpr int kSheet3 = ImageOf("tama_04_3");
constexpr int kSheet4 = ImageOf("tama_04_4");

// A cell of 16 x 16 (or `size`) at column f of row `top`.
RECT Column(int f, int top, int size = 16) {
    return {size * f, top, size * f + size, top + size};
}

// The shell animation: (age mod 16) / 4.
int ShellFrame(int age) {
    return (age % 16) / 4;
}

// 3152: four copies of its 64 x 64 frame meeting at its point, turned by quarters.
void DrawBlast(const BattleObject& blast) {
    double sx = 0;
    double sy = 0;
    ShotScreenPoint(blast, &sx, &sy);
    const RECT src = blast.age % 4 < 2 ? RECT{0, 48, 64, 112} : RECT{64, 48, 128, 112};
    struct Corner {
        double left, top, right, bottom;
        int degrees;
    };
    const Corner corners[4] = {{-64, -64, 1, 1, 0},
                               {-1, -64, 64, 1, 90},
                               {-1, -1, 64, 64, 180},
                               {-64, -1, 1, 64, 270}};
    for (const Corner& c : corners) {
        DrawShotQuadAt(sx + c.left, sy + c.top, sx + c.right, sy + c.bottom,
                       {kSheet4, src, 0, 0, DegreeToAngle(c.degrees), kWhite, kBlendNormal});
    }
}

} // namespace

void FireGribbCards() {
    FireCardBlock(kCardRows);
}

void MoveGribbShot(int index) {
    MoveGribbId(game.objects[index]);
}

void DrawGribbShot(int index) {
    const BattleObject& shot = game.objects[index];
    if (!InShotDrawReach(shot)) return;
    const int age = shot.age;
    const int turned = HeadingAngle(shot.heading, 135);
    const int upright = DegreeToAngle(0);
    auto quad = [&](int image, RECT src, double half, int angle, D3DCOLOR colour) {
        DrawShotQuad(shot, {image, src, half, half, angle, colour, kBlendNormal});
    };
    switch (shot.id) {
    case 3000:
    case 3010: {
        const int f = age < 5 ? 0 : age < 10 ? 1 : 2;
        quad(kSheet3, Column(f, 176), 16, HeadingAngle(shot.heading, 180), kWhite);
        return;
    }
    case 3020: quad(kSheet1, {0, 48, 16, 64}, 16, turned, kAlpha200); return;
    case 3030: {
        const int f = age < 8 ? 0 : age < 16 ? 1 : 2;
        // Drawn ahead of its point on the screen, toward the slash's sweep.
        const double turn = shot.heading + 0.785;
        DrawShotQuad(shot, {kSheet3, Column(f, 112, 48), 48, 48, turned, kAlpha200,
                            kBlendNormal, -32 * std::cos(turn), -32 * std::sin(turn)});
        return;
    }
    case 3040:
        DrawShotQuad(shot, {kSheet1, {16, 48, 48, 64}, 32, 16, turned, kAlpha200, kBlendNormal});
        return;
    case 3050: quad(kSheet2, {0, 0, 48, 48}, 48, turned, kAlpha200); return;
    case 3060:
    case 3070: quad(kSheet1, Column(shot.phase, 0), 16, turned, kWhite); return;
    case 3080: quad(kSheet1, Column(shot.phase, 32), 16, turned, kWhite); return;
    case 3090: quad(kSheet1, Column(shot.phase, 16), 16, turned, kWhite); return;
    case 3100: quad(kSheet3, Column(age < 30 ? age / 5 : 6, 160), 16, turned, kWhite); return;
    case 3110: quad(kSheet3, Column(ShellFrame(age), 16), 16, turned, kWhite); return;
    case 3120: quad(kSheet3, Column(ShellFrame(age), 0), 16, turned, kWhite); return;
    case 3130: quad(kSheet3, Column(ShellFrame(age), 32), 16, upright, kWhite); return;
    case 3140: quad(kSheet3, Column(ShellFrame(age), 48), 16, turned, kWhite); return;
    case 3150: {
        const int f = ShellFrame(age);
        quad(kSheet3, {48 * f, 64, 48 * f + 48, 112}, 48, upright, kWhite);
        return;
    }
    case 3112:
    case 3122:
    case 3132:
    case 3142: {
        const int f = age < 5 ? 0 : age < 10 ? 1 : age < 15 ? 2 : 3;
        quad(kSheet4, Column(f, 16), 16, turned, kWhite);
        return;
    }
    case 3152: DrawBlast(shot); return;
    default: return;
    }
}
