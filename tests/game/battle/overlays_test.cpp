// The battle's overlays through the draw recorder: explosions, the boss with its shadow and
// after-image, the radar, the gauges and their numbers, the hit flash, the stage clear, the
// game over and the pause menu.

#include "game/battle/overlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "battle_fixture.h"
#include "draw_calls.h"
#include "frame/math_table.h"
#include "game/battle/view.h"
#include "game/draw.h"

namespace {

using battle_test::BattleTest;
using battle_test::KeysOf;

// Each test sets up the battle's state, draws through Redraw and reads back the recorded pictures,
// rectangles, angles and colours. Anything placed on the player at (400, 400) appears around the
// centre of the screen, which is where the expected rectangles come from.
class OverlaysTest : public BattleTest {
protected:
    OverlaysTest() {
        InitializeMathTable();
        game.objectCount = 50;
        PlacePlayer(1, 400, 400);
        // The view point (0, 800 k) at the screen's (320, 240).
        game.cameraX = -320;
        // Taken from ViewPoint so that the vertical scale k need not be repeated here. The view
        // follows the player, who therefore has to be placed first.
        game.cameraY = ViewPoint().y - 240;
    }
    const std::vector<DrawCall>& Draws() const { return fixture.draws.draws; }
    // Empties the recorder, its texts included, before drawing, so indexes into Draws() count from
    // the first call of this drawing. It takes a plain function pointer, so a lambda passed to it
    // cannot capture anything.
    void Redraw(void (*draw)()) {
        fixture.draws.Clear();
        draw();
    }
    // The draws of one overlay: those of `key` from the recorded overlays.
    std::vector<DrawCall> Of(const char* key) const {
        // Copies the matching calls in the order they were drawn. The copies stay valid after the
        // next Redraw, unlike what Draws() refers to.
        std::vector<DrawCall> calls;
        for (const DrawCall& call : Draws()) {
            if (std::string(call.key) == key) calls.push_back(call);
        }
        return calls;
    }
};

// Checks the picture by age for both ids, then the turning, the culling distance and an id that
// draws nothing.
TEST_F(OverlaysTest, ExplosionsShowAFrameForEveryFiveFramesOfAge) {
    struct Case {
        int id, age;
        const char* key;
        RECT src;
    };
    // The frame is age / 5, held at 5. For id 0, age 24 gives frame 4 at x 256 and age 25 gives
    // frame 5 at 320; age 30 would give 6 but stays at 320. Id 1 steps through its picture in the
    // same way, by 32 px.
    const Case cases[] = {
        {0, 0, "bomb1", {0, 0, 64, 64}},     {0, 4, "bomb1", {0, 0, 64, 64}},
        {0, 5, "bomb1", {64, 0, 128, 64}},   {0, 24, "bomb1", {256, 0, 320, 64}},
        {0, 25, "bomb1", {320, 0, 384, 64}}, {0, 30, "bomb1", {320, 0, 384, 64}},
        {1, 9, "bomb2", {32, 0, 64, 32}},    {1, 29, "bomb2", {160, 0, 192, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at age " << c.age);
        BattleObject& explosion = Place(5, kObjectExplosion, c.id, 400, 400);
        explosion.age = c.age;
        explosion.heading = 0;
        Redraw([] { DrawExplosion(5); });
        ASSERT_EQ(Draws().size(), 1u);
        EXPECT_EQ(std::string(Draws()[0].key), c.key);
        EXPECT_EQ(Draws()[0].src, c.src);
        // Explosions are drawn at twice their source size: 64 px becomes 128 and 32 px becomes 64.
        const int half = c.id == 0 ? 64 : 32;
        EXPECT_EQ(Draws()[0].dst, (RECT{320 - half, 240 - half, 320 + half, 240 + half}));
        EXPECT_EQ(Draws()[0].angle, 0);
    }
    // Turned by its heading; culled strictly 480 and 360 map pixels from the player; ids
    // other than 0 and 1 are no explosion.
    BattleObject& explosion = Place(5, kObjectExplosion, 0, 400, 400);
    explosion.heading = 3.14f;
    Redraw([] { DrawExplosion(5); });
    ASSERT_EQ(Draws().size(), 1u);
    // 3.14 counts as a full 180 degrees here.
    EXPECT_EQ(Draws()[0].angle, DegreeToAngle(180));
    // Each limit is tried one pixel inside and right on it: x 879 is 479 px from the player and
    // drawn, 880 is 480 px and not. The same holds for 359 and 360 px in y.
    const float places[][2] = {{879, 400}, {880, 400}, {-80, 400}, {400, 759}, {400, 760}};
    const bool drawn[] = {true, false, false, true, false};
    for (int i = 0; i < 5; ++i) {
        explosion.x = places[i][0];
        explosion.y = places[i][1];
        Redraw([] { DrawExplosion(5); });
        EXPECT_EQ(Draws().size(), drawn[i] ? 1u : 0u) << places[i][0] << ", " << places[i][1];
    }
    explosion.id = 2;
    // Back on the player, so that only the id can be the reason for an empty screen.
    explosion.x = explosion.y = 400;
    Redraw([] { DrawExplosion(5); });
    EXPECT_TRUE(Draws().empty());
}

// Goes through the phases with and without the flash, checking pictures, blends, sizes and angles,
// and then the shadow's alpha over a range of heights.
TEST_F(OverlaysTest, TheBossShowsItsPhasesPicturesOverAShadowThatFadesWithHeight) {
    struct Case {
        int phase;
        int flash;
        std::vector<std::string> keys;
        // Runs parallel to keys, with one blend for each picture.
        std::vector<int> blends;
        int shadowHalf;
    };
    // The flash draws the body a second time with blend 2, right after the first; in phase 0 that
    // puts it before ene_53000. Phase 3 draws nothing, not even a shadow.
    const Case cases[] = {
        {0, 0, {"ene_shade", "ene_51000", "ene_53000"}, {1, 1, 1}, 110},
        {0, 1, {"ene_shade", "ene_51000", "ene_51000", "ene_53000"}, {1, 1, 2, 1}, 110},
        {1, 0, {"ene_shade", "ene_53000"}, {1, 1}, 80},
        {1, 1, {"ene_shade", "ene_53000", "ene_53000"}, {1, 1, 2}, 80},
        {2, 1, {"ene_shade", "ene_54000", "ene_54000"}, {1, 1, 2}, 40},
        {3, 0, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << " flash " << c.flash);
        BattleObject& boss = PlaceEnemy(5, 50000, 400, 400);
        boss.phase = c.phase;
        boss.flash = c.flash;
        // Half faded in, so widths are halved while heights stay full: the 256 px body becomes 128
        // px wide.
        boss.alpha = 0.5f;
        boss.z = -20;
        // Angle and heading have opposite signs, so a picture turned by the wrong one of the two
        // would be noticed.
        boss.angle = 1.0f;
        boss.heading = -1.0f;
        // Without spin there is no after-image to add to the expected pictures.
        boss.spin = 0;
        Redraw(DrawBoss);
        EXPECT_EQ(KeysOf(Draws()), c.keys);
        if (c.keys.empty()) continue;
        for (std::size_t i = 0; i < Draws().size(); ++i)
            EXPECT_EQ(Draws()[i].blend, c.blends[i]);
        // The shadow: as wide as the fade-in, on the ground 16 px under the boss's point.
        const int w = c.shadowHalf / 2;
        // For a shadowHalf of 110 this is 55 px to either side and 110 px up and down. The boss's
        // height does not enter, as the shadow stays on the ground.
        const RECT shadow = {320 - w, 224 - c.shadowHalf, 320 + w, 224 + c.shadowHalf};
        EXPECT_EQ(Draws()[0].dst, shadow);
        EXPECT_EQ(Draws()[0].src, (RECT{0, 0, 256, 256}));
        // The body: 256 px tall and as wide as the fade-in, raised by its height.
        EXPECT_EQ(Draws()[1].dst, (RECT{320 - 64, 224 - 128 - 20, 320 + 64, 224 + 128 - 20}));
        // One radian is a little over 57 degrees. Cut toward zero, -57.3 becomes -57; rounding
        // down would give -58.
        EXPECT_EQ(Draws().back().angle, DegreeToAngle(-57)) << "the heading, truncated";
        if (c.phase == 0) {
            EXPECT_EQ(Draws()[1].angle, DegreeToAngle(57)) << "the angle";
        }
    }

    // The shadow's alpha byte: (trunc(max(z / 2, -200)) - 56) mod 256.
    const float heights[] = {0, -100, -112, -399, -400, -1000, 30};
    // At z -100 this is -50 - 56 = -106, which wraps to 150; at -399 it is -199 - 56 = -255, which
    // wraps to 1. From -400 on the limit holds it at -256, so 0. Without the limit, -1000 would
    // wrap round to 212 and the shadow would come back.
    const unsigned alphas[] = {200, 150, 144, 1, 0, 0, 215};
    for (int i = 0; i < 7; ++i) {
        BattleObject& boss = PlaceEnemy(5, 50000, 400, 400);
        boss.phase = 1;
        boss.z = heights[i];
        Redraw(DrawBoss);
        ASSERT_FALSE(Draws().empty());
        EXPECT_EQ(Draws()[0].colour >> 24, alphas[i]) << "z " << heights[i];
        // Only the alpha changes with height; the colour itself stays white.
        EXPECT_EQ(Draws()[0].colour & 0xFFFFFF, 0xFFFFFFu);
    }
}

// The after-image needs phase 0, one of certain steps, a fast enough spin and the right age, all
// at once.
TEST_F(OverlaysTest, TheFastSpinOfPhaseZeroLeavesAnAfterImage) {
    struct Case {
        int subState;
        float spin;
        int age;
        bool shown;
    };
    // Steps 0, 1, 3 and 4 show it, 2 and 5 do not. The spin must be beyond 0.03 in either
    // direction, and 0.03 itself is too slow. By age it flickers: shown at 0 and 1, gone at 2 and
    // 3, shown again at 4 and 5.
    const Case cases[] = {
        {0, 0.031f, 0, true}, {1, -0.031f, 1, true}, {3, 0.5f, 4, true},   {4, 0.5f, 5, true},
        {2, 0.5f, 0, false},  {5, 0.5f, 0, false},   {0, 0.03f, 0, false}, {0, -0.03f, 0, false},
        {0, 0.5f, 2, false},  {0, 0.5f, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "step " << c.subState << " spin " << c.spin << " age " << c.age);
        BattleObject& boss = PlaceEnemy(5, 50000, 400, 400);
        boss.phase = 0;
        boss.subState = c.subState;
        boss.spin = c.spin;
        boss.age = c.age;
        boss.heading = 0.5f;
        Redraw(DrawBoss);
        const std::vector<DrawCall> after = Of("ene_50000");
        ASSERT_EQ(after.size(), c.shown ? 1u : 0u);
        if (!c.shown) continue;
        // Being last, it lies over the body.
        EXPECT_EQ(Draws().back().key, after[0].key) << "drawn last";
        EXPECT_EQ(after[0].colour, 0x64FFFFFFu);
        // The heading of 0.5 is about 28.7 degrees, cut to 28.
        EXPECT_EQ(after[0].angle, DegreeToAngle(28));
        // Draws()[1] is the body, after the shadow at 0; the after-image covers the same
        // rectangle.
        EXPECT_EQ(after[0].dst, Draws()[1].dst);
    }
    // The same spin in phase 1 leaves none.
    BattleObject& boss = PlaceEnemy(5, 50000, 400, 400);
    boss.phase = 1;
    boss.spin = 0.5f;
    boss.age = 0;
    Redraw(DrawBoss);
    EXPECT_TRUE(Of("ene_50000").empty());
}

// Places one enemy at an offset from the player and looks for its dot around the radar's centre at
// (576, 62).
TEST_F(OverlaysTest, TheRadarTurnsEnemiesByTheViewsQuarterAndHoldsThemToItsRim) {
    struct Case {
        float dx, dy;
        double x, y; // the dot's centre
    };
    const double r = 47.5;
    // Twenty map pixels make one on the radar, and the direction is turned by 0.785, an eighth of
    // a circle. An offset of (0, -400) is 20 px straight up, turned to about (590, 48). 2000 would
    // be 100 px and is held to 47.5, while 950 lands on the rim by itself.
    const Case cases[] = {
        {0, 0, 576, 62},
        {2000, 0, 576 + r * std::cos(0.785), 62 + r * std::sin(0.785)}, // far: on the rim
        {0, -400, 576 + 20 * std::cos(-1.57 + 0.785), 62 + 20 * std::sin(-1.57 + 0.785)},
        {-950, 0, 576 + r * std::cos(3.14159 + 0.785), 62 + r * std::sin(3.14159 + 0.785)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        game.objects[5].alive = 0;
        PlaceEnemy(7, 1000, 400 + c.dx, 400 + c.dy);
        Place(8, kObjectTower, 1101, 900, 900); // only enemies show
        Redraw(DrawBattleOverlays);
        ASSERT_GE(Draws().size(), 2u);
        EXPECT_EQ(std::string(Draws()[0].key), "meter");
        EXPECT_EQ(Draws()[0].src, (RECT{288, 0, 432, 140}));
        EXPECT_EQ(Draws()[0].dst, (RECT{501, 0, 645, 140}));
        const DrawCall& dot = Draws()[1];
        EXPECT_EQ(dot.src, (RECT{432, 0, 434, 2}));
        EXPECT_EQ(dot.dst.right - dot.dst.left, 4);
        EXPECT_EQ(dot.dst.bottom - dot.dst.top, 4);
        // The dot sits on whole pixels, hence the tolerance of one.
        EXPECT_NEAR(dot.dst.left, c.x - 2, 1.0);
        EXPECT_NEAR(dot.dst.top, c.y - 2, 1.0);
        // The gauge coming right after a single dot shows that the tower got none.
        EXPECT_EQ(std::string(Draws()[2].key), "meter") << "the MP gauge follows";
        EXPECT_EQ(Draws()[2].src, (RECT{153, 283, 288, 512}));
    }
}

// The fill is 229 px times value / max, cut to whole pixels and kept between 0 and 229. The
// numbers beside it are not limited in that way.
TEST_F(OverlaysTest, GaugesFillUpwardsWithinTheirFrameWhateverTheValues) {
    struct Case {
        float value, max;
        int n;
        const char* text;
    };
    // 500 of 1000 is 114.5, so 114 px. 999.7 stays one pixel short of full and reads 999. 2500
    // fills no more than the frame but is printed as it is. A maximum of zero or less gives an
    // empty gauge.
    const Case cases[] = {
        {1000, 1000, 229, "1000/1000"},   {500, 1000, 114, " 500/1000"},
        {999.7f, 1000, 228, " 999/1000"}, {0, 1000, 0, "   0/1000"},
        {-40, 1000, 0, " -40/1000"},      {2500, 1000, 229, "2500/1000"},
        {10, 0, 0, "  10/   0"},          {0, 0, 0, "   0/   0"},
        {5, -3, 0, "   5/  -3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " of " << c.max);
        BattleObject& player = PlacePlayer(1, 400, 400);
        // Both gauges get the same values, so one expected text serves for all four.
        player.hp = player.mp = c.value;
        player.maxHp = player.maxMp = c.max;
        Redraw(DrawBattleOverlays);
        // Radar frame, MP frame and fill, HP frame and fill.
        ASSERT_EQ(Draws().size(), 5u);
        const DrawCall& mpFill = Draws()[2];
        // The bottom edge is fixed and the top moves: for 114 px the source starts at 512 - 114 =
        // 398 and the target at 480 - 114 = 366.
        EXPECT_EQ(mpFill.src, (RECT{9, 512 - c.n, 144, 512}));
        EXPECT_EQ(mpFill.dst, (RECT{505, 480 - c.n, 640, 480}));
        EXPECT_EQ(Draws()[3].src, (RECT{144, 27, 279, 256}));
        EXPECT_EQ(Draws()[3].dst, (RECT{0, 251, 135, 480}));
        const DrawCall& hpFill = Draws()[4];
        EXPECT_EQ(hpFill.src, (RECT{0, 256 - c.n, 135, 256}));
        EXPECT_EQ(hpFill.dst, (RECT{0, 480 - c.n, 135, 480}));
        const std::vector<TextCall>& texts = fixture.draws.texts;
        ASSERT_EQ(texts.size(), 4u);
        // Each number is drawn twice, first its shadow 2 px right and down, then the white text
        // over it. The MP pair comes before the HP pair.
        const int at[4][2] = {{534, 454}, {532, 452}, {14, 454}, {12, 452}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(texts[i].x, at[i][0]);
            EXPECT_EQ(texts[i].y, at[i][1]);
            EXPECT_EQ(texts[i].colour, i % 2 == 0 ? kTextShadow : kWhite);
            EXPECT_EQ(texts[i].text, c.text);
        }
    }
}

// The flash needs both the invulnerable state and a count from 1 to 3. Count 0, count 4 and a
// count without the state all leave the screen alone.
TEST_F(OverlaysTest, TheHitFlashLightsTheFirstThreeFramesAfterAHit) {
    for (int count = 0; count <= 4; ++count) {
        for (int invulnerable : {0, 1}) {
            Player().invulnerable = invulnerable;
            Player().invulnerableCount = count;
            Redraw(DrawBattleOverlays);
            const std::vector<DrawCall> flash = Of("white_black");
            const bool lit = invulnerable == 1 && count >= 1 && count <= 3;
            ASSERT_EQ(flash.size(), lit ? 1u : 0u) << invulnerable << " " << count;
            if (!lit) continue;
            EXPECT_EQ(flash[0].src, (RECT{0, 0, 640, 480}));
            EXPECT_EQ(flash[0].dst, (RECT{0, 0, 640, 480}));
            EXPECT_EQ(flash[0].colour, 0x80FFFFFFu);
        }
    }
}

TEST_F(OverlaysTest, TheStageClearFadesInThenShowsBothExperiences) {
    game.stageCleared = 1;
    game.difficulty = 1;
    game.stage = 3; // clear experience 600 + 2 x 30 = 660
    game.stageExp = 12345;
    struct Case {
        int timer;
        unsigned alpha;
        bool details;
    };
    // The alpha rises by 5 a frame: 250 at timer 50 and the full 255 at 51, where it stays. The
    // experience appears only after timer 150, so first at 151.
    for (const Case& c :
         {Case{0, 0, false}, Case{1, 5, false}, Case{50, 250, false}, Case{51, 255, false},
          Case{150, 255, false}, Case{151, 255, true}, Case{600, 255, true}}) {
        SCOPED_TRACE(c.timer);
        game.clearTimer = c.timer;
        Redraw(DrawBattleOverlays);
        const std::vector<DrawCall> message = Of("mission_message");
        ASSERT_EQ(message.size(), c.details ? 2u : 1u);
        EXPECT_EQ(message[0].src, (RECT{0, 0, 480, 192}));
        EXPECT_EQ(message[0].dst, (RECT{80, 64, 560, 224}));
        EXPECT_EQ(message[0].colour, c.alpha << 24 | 0xFFFFFFu);
        const std::vector<DrawCall> digits = Of("title");
        if (!c.details) {
            EXPECT_TRUE(digits.empty());
            continue;
        }
        EXPECT_EQ(message[1].src, (RECT{0, 384, 369, 484}));
        EXPECT_EQ(message[1].dst, (RECT{177, 308, 546, 408}));
        // The second message has no fade of its own; by the time it appears the shared alpha is
        // already full.
        EXPECT_EQ(message[1].colour, message[0].colour);
        // 12345 shows its lowest four digits, 660 three; the lowest digit at x 507.
        const int values[7] = {5, 4, 3, 2, 0, 6, 6};
        const int lefts[7] = {507, 478, 449, 420, 507, 478, 449};
        const int tops[7] = {366, 366, 366, 366, 308, 308, 308};
        ASSERT_EQ(digits.size(), 7u);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(digits[i].src, (RECT{32 * values[i], 720, 32 * values[i] + 32, 752}));
            EXPECT_EQ(digits[i].dst, (RECT{lefts[i], tops[i], lefts[i] + 32, tops[i] + 32}));
            EXPECT_EQ(digits[i].colour, kWhite);
        }
    }
    // One digit below 10, two below 100.
    game.clearTimer = 200;
    // Zero still shows one digit, and 1000 is the first value with four.
    const std::pair<int, unsigned> sizes[] = {{0, 1},  {9, 1},   {10, 2},
                                              {99, 2}, {100, 3}, {1000, 4}};
    for (const auto& [exp, count] : sizes) {
        game.stageExp = exp;
        game.stage = 1;
        game.difficulty = 0; // 500
        Redraw(DrawBattleOverlays);
        // The 3 stands for the digits of the clear experience of 500.
        EXPECT_EQ(Of("title").size(), count + 3) << exp;
    }
}

TEST_F(OverlaysTest, TheGameOverFadesInOverItsFirst255Frames) {
    game.gameOver = 1;
    // The alpha equals the timer up to 255, a fifth of the speed at which the stage clear fades
    // in.
    const std::pair<int, unsigned> alphas[] = {{0, 0},     {1, 1},     {200, 200},
                                               {255, 255}, {256, 255}, {999, 255}};
    for (const auto& [timer, alpha] : alphas) {
        game.gameOverTimer = timer;
        Redraw(DrawBattleOverlays);
        const std::vector<DrawCall> message = Of("mission_message");
        ASSERT_EQ(message.size(), 1u);
        // The lower part of the picture that the stage clear uses, shown in the same place on the
        // screen.
        EXPECT_EQ(message[0].src, (RECT{0, 192, 480, 384}));
        EXPECT_EQ(message[0].dst, (RECT{80, 64, 560, 224}));
        EXPECT_EQ(message[0].colour, alpha << 24 | 0xFFFFFFu) << timer;
    }
}

// Tries the cursor on each of the three entries and checks all three every time, so an entry left
// lit by mistake would show.
TEST_F(OverlaysTest, ThePauseMenuLightsTheChosenEntryAndPointsAtIt) {
    game.paused = 1;
    // The tops are 49 and 47 px apart, so the places cannot be worked out from one step and are
    // listed.
    const RECT entries[3] = {{276, 166, 404, 230}, {276, 215, 404, 279}, {276, 262, 404, 326}};
    const RECT cursors[3] = {{235, 175, 267, 207}, {235, 227, 267, 259}, {235, 275, 267, 307}};
    for (int cursor = 0; cursor < 3; ++cursor) {
        SCOPED_TRACE(cursor);
        game.pauseCursor = cursor;
        Redraw(DrawBattleOverlays);
        const std::vector<DrawCall> dim = Of("white_black");
        ASSERT_EQ(dim.size(), 1u);
        // The dimming uses the half of the picture below the one that the hit flash takes, with
        // the same alpha.
        EXPECT_EQ(dim[0].src, (RECT{0, 480, 640, 960}));
        EXPECT_EQ(dim[0].dst, (RECT{0, 0, 640, 480}));
        EXPECT_EQ(dim[0].colour, 0x80FFFFFFu);
        const std::vector<DrawCall> menu = Of("pause");
        // The heading, the three entries and the cursor, in that order.
        ASSERT_EQ(menu.size(), 5u);
        EXPECT_EQ(menu[0].src, (RECT{0, 0, 192, 64}));
        EXPECT_EQ(menu[0].dst, (RECT{223, 63, 415, 127}));
        for (int entry = 0; entry < 3; ++entry) {
            // The lit version of an entry lies 128 px to the right of the plain one in the same
            // row.
            const int left = entry == cursor ? 128 : 0;
            EXPECT_EQ(menu[1 + entry].src,
                      (RECT{left, 64 * (entry + 1), left + 128, 64 * (entry + 2)}));
            EXPECT_EQ(menu[1 + entry].dst, entries[entry]);
        }
        EXPECT_EQ(menu[4].src, (RECT{192, 0, 224, 32}));
        EXPECT_EQ(menu[4].dst, cursors[cursor]);
    }
}

// Turns on everything that DrawBattleOverlays can show, so the whole sequence is recorded at once.
// Later draws cover earlier ones, which puts the pause menu on top of all the others.
TEST_F(OverlaysTest, TheOverlaysComeInTheirFixedOrder) {
    PlaceEnemy(7, 1000, 500, 500);
    Player().invulnerable = 1;
    // A count of 2 is inside the frames that flash.
    Player().invulnerableCount = 2;
    game.stageCleared = 1;
    // Past 150, so that the stage clear brings its second message and the digits as well.
    game.clearTimer = 160;
    game.gameOver = 1;
    game.gameOverTimer = 10;
    game.paused = 1;
    Redraw(DrawBattleOverlays);
    const std::vector<std::string> expected = {
        "meter", "meter",                   // radar and its dot
        "meter", "meter", "meter", "meter", // MP, HP
        "white_black",                      // hit flash
        "mission_message", "mission_message", "title", "title", "title",
        "title",           // clear:
                           // stage experience 0, clear experience 500
        "mission_message", // game over
        "white_black", "pause", "pause", "pause", "pause", "pause", // pause menu
    };
    EXPECT_EQ(KeysOf(Draws()), expected);
}

} // namespace
