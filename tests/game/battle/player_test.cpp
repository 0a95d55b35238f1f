// Player control over frames: the direction table, the slow and shift factors, the dash, the
// friction on ordinary and slippery ground, the pause, the weapon copy, MP regeneration, the
// end of invulnerability, the game-over countdown and the towers' flash.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "game/battle/battle.h"
#include "game/sound_recorder.h"

namespace {

using battle_test::BattleTest;
using battle_test::Controls;

constexpr double kSingle = 0.8761017;
constexpr double kRight = 0.7071136;

class PlayerTest : public BattleTest {
protected:
    PlayerTest() {
        game.tileSet = 1;
        PlacePlayer(1, 500, 500).facing = 3.5f;
    }
    // The velocity after one frame from rest: the step of m times (dx, dy), then the free
    // player's friction of 0.7.
    static float AfterStep(double d, float m) {
        return static_cast<float>(static_cast<float>(0 + d * m) * 0.7);
    }
};

TEST_F(PlayerTest, TheFirstMatchingDirectionRowMovesThePlayer) {
    struct Case {
        std::vector<int> keys;
        int character;
        float facing;
        double dx, dy;
        float m;
    };
    const Case cases[] = {
        {{kInputUp, kInputRight}, 0, 0, 0, -1, 1},
        {{kInputRight, kInputDown}, 0, 2, 1, 0, 1},
        {{kInputDown, kInputLeft}, 0, 4, 0, 1, 1},
        {{kInputLeft, kInputUp}, 0, 6, -1, 0, 1},
        {{kInputUp}, 0, 7, -kSingle, -kSingle, 1},
        {{kInputRight}, 0, 1, kRight, -kRight, 1},
        {{kInputDown}, 0, 3, kSingle, kSingle, 1},
        {{kInputLeft}, 0, 5, -kSingle, kSingle, 1},
        {{kInputUp, kInputDown}, 0, 7, -kSingle, -kSingle, 1},             // as Up
        {{kInputRight, kInputLeft}, 0, 1, kRight, -kRight, 1},             // as Right
        {{kInputUp, kInputRight, kInputDown}, 0, 0, 0, -1, 1},             // Up and Right
        {{kInputLeft, kInputUp, kInputDown}, 0, 4, 0, 1, 1},               // Down and Left
        {{kInputUp, kInputRight, kInputDown, kInputLeft}, 0, 0, 0, -1, 1}, // Up and Right
        {{kInputUp, kInputShift}, 0, 3.5f, -kSingle, -kSingle, 0.6f},      // strafing
        {{kInputUp, kInputShift}, 2, 7, -kSingle, -kSingle, 1},            // LShift ignored
        {{kInputRight}, 5, 1, kRight, -kRight, 1.5f},                      // sanvee's speed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case facing " << c.facing << " character "
                                        << c.character << " keys " << c.keys.size());
        game.character = c.character;
        game.characterSpeed = c.character == 5 ? 1.5f : 1.0f;
        BattleObject& player = PlacePlayer(1, 500, 500);
        game.characterSpeed = c.character == 5 ? 1.5f : 1.0f;
        player.facing = 3.5f;
        game.input = InputRecord{};
        for (int key : c.keys)
            game.input.pairs[key].now = game.input.pairs[key].prev = 1;

        UpdatePlayer();

        EXPECT_EQ(player.facing, c.facing);
        EXPECT_EQ(player.vx, AfterStep(c.dx, c.m));
        EXPECT_EQ(player.vy, AfterStep(c.dy, c.m));
        EXPECT_EQ(player.x, 500 + player.vx);
        EXPECT_EQ(player.y, 500 + player.vy);
        EXPECT_EQ(game.shiftFactor, c.character != 2 && c.keys.back() == kInputShift ? 0.6f : 1.0f);
    }
}

// Below 20 % MP the character slows to 0.7 (character 0) or 0.5, and a dash by the square.
TEST_F(PlayerTest, LowMpSlowsTheMoveAndTheDashBySquare) {
    struct Case {
        int character;
        float mp;
        float maxMp;
        float moveFactor;
    };
    // A maximum of 0 (a data table's) counts as out of MP, with no division.
    const Case cases[] = {{0, 99, 500, 0.7f},  {1, 99, 500, 0.5f},  {4, 99, 500, 0.5f},
                          {1, 100, 500, 1.0f}, {0, 500, 500, 1.0f}, {0, 0, 0, 0.7f},
                          {2, 40, 0, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.character << " with mp " << c.mp << " of " << c.maxMp);
        game.character = c.character;
        BattleObject& player = PlacePlayer(1, 0, 0, 1000, c.maxMp);
        player.mp = c.mp;
        player.dashGauge = 61;
        Controls({kInputC});
        UpdatePlayer();
        EXPECT_EQ(game.moveFactor, c.moveFactor);
        // At rest the dash goes along +x; the gauge is back at 1, so it slides (x 0.96).
        const float dash = 1.0f * 3.0f * c.moveFactor * c.moveFactor * 1.0f;
        EXPECT_EQ(player.vx, static_cast<float>(dash * 0.96));
        EXPECT_EQ(player.vy, 0);
        EXPECT_EQ(player.dashGauge, 1);
    }
}

TEST_F(PlayerTest, TheDashNeedsAGaugeAboveSixty) {
    BattleObject& player = Player();
    // The stage load's gauge of 60 cannot dash: the frame raises it to 61, so the next press
    // dashes.
    Controls({kInputC});
    UpdatePlayer();
    EXPECT_EQ(player.dashGauge, 61);
    EXPECT_EQ(player.vx, 0);
    EXPECT_TRUE(fixture.sounds.Numbers(SoundRequest::kEffect).empty());

    // Along the motion, five times for gribb, with LShift's factor.
    game.character = 3;
    player.vx = 1;
    player.vy = 1;
    Controls({kInputC}, {kInputShift});
    UpdatePlayer();
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect), std::vector<int>{48});
    const float a = std::atan2(1.0f, 1.0f);
    EXPECT_EQ(player.vx, static_cast<float>(std::cos(a) * 5.0f * 1.0f * 1.0f * 0.6f * 0.96));
    EXPECT_EQ(player.vy, static_cast<float>(std::sin(a) * 5.0f * 1.0f * 1.0f * 0.6f * 0.96));

    // Held, C does not dash again; the gauge frees the player once it reaches 9.
    for (int frame = 0; frame < 70; ++frame) {
        Controls({}, {kInputC});
        UpdatePlayer();
    }
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kEffect).size(), 1u);
}

// On ice (tile sets 3, 13, 23) a slow player glides; quenby and a fast player do not.
TEST_F(PlayerTest, SlipperyGroundKeepsASlowPlayerGliding) {
    struct Case {
        int tileSet;
        int character;
        float speed;
        int gauge; // 9 and more: free
        bool keyHeld;
        double friction;
        bool walks;
    };
    const Case cases[] = {
        {3, 0, 1.0f, 60, false, 0.99, false}, {13, 0, 2.0f, 60, false, 0.99, false},
        {13, 0, 1.0f, 60, true, 0.99, true},  {23, 0, 1.0f, 3, true, 0.96, true},
        {3, 0, 2.5f, 60, false, 0.7, true},   {3, 0, 2.5f, 3, false, 0.96, false},
        {3, 7, 1.0f, 60, false, 0.7, true},   {1, 0, 1.0f, 60, false, 0.7, true},
        {1, 0, 1.0f, 3, false, 0.96, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile set " << c.tileSet << " character " << c.character
                                        << " speed " << c.speed << " gauge " << c.gauge);
        game.tileSet = c.tileSet;
        game.character = c.character;
        BattleObject& player = PlacePlayer(1, 0, 0);
        player.walkPhase = 0;
        // Moving along +y; a held Right+Down adds 1 along x (the speed, measured after it,
        // stays at most 2 in those cases).
        player.vy = c.speed;
        player.dashGauge = c.gauge - 1;
        Controls({}, c.keyHeld ? std::initializer_list<int>{kInputRight, kInputDown}
                               : std::initializer_list<int>{});
        UpdatePlayer();
        EXPECT_EQ(player.vy, static_cast<float>(c.speed * c.friction));
        EXPECT_EQ(player.walkPhase != 0, c.walks);
    }
}

TEST_F(PlayerTest, AStunnedOrDefeatedPlayerDoesNotMove) {
    BattleObject& player = Player();
    game.shiftFactor = 0.6f;
    player.vx = 2;
    player.stun = 1;
    Controls({kInputC}, {kInputUp});
    UpdatePlayer();
    EXPECT_EQ(player.vx, 2);
    EXPECT_EQ(player.x, 500);
    EXPECT_EQ(player.dashGauge, 60);
    EXPECT_EQ(game.shiftFactor, 0.6f); // kept while stunned

    player.stun = 0;
    game.gameOver = 1;
    UpdatePlayer();
    EXPECT_EQ(player.x, 500);
}

TEST_F(PlayerTest, PPausesOnlyWhileTheBattleIsOpen) {
    struct Case {
        int gameOver, stageCleared, paused;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{1, 0, 0}, Case{0, 1, 0}}) {
        game.gameOver = c.gameOver;
        game.stageCleared = c.stageCleared;
        game.paused = 0;
        game.pauseCursor = 2;
        Controls({kInputP}, {kInputUp});
        const float x = Player().x;
        UpdatePlayer();
        EXPECT_EQ(game.paused, c.paused);
        EXPECT_EQ(game.pauseCursor, c.paused == 1 ? 0 : 2);
        if (c.paused == 1) {
            EXPECT_NE(Player().x, x); // the rest of the frame ran
        }
    }
}

TEST_F(PlayerTest, ZCopiesCardOneOverXsCardTwo) {
    game.character = 2;
    BattleObject& player = PlacePlayer(1, 0, 0);
    player.card1 = 3;
    player.card2 = 12;
    for (int card = 0; card < kCards; ++card)
        game.weaponTable[card].interval = card;

    Controls({}, {kInputZ, kInputX});
    UpdatePlayer();
    EXPECT_EQ(player.weapon[0], 2 * 16 + 3);
    Controls({}, {kInputX});
    UpdatePlayer();
    EXPECT_EQ(player.weapon[0], 2 * 16 + 12);
    player.weapon[0] = -5;
    Controls({});
    UpdatePlayer();
    EXPECT_EQ(player.weapon[0], -5);
}

TEST_F(PlayerTest, MpComesBackEveryThirdFrameWithoutACardKey) {
    BattleObject& player = PlacePlayer(1, 0, 0, 1000, 720);
    struct Case {
        int character;
        int frameCounter;
        std::vector<int> keys;
        float speed;
        float gain;
    };
    const Case cases[] = {
        {0, 9, {}, 0, 2},    {0, 10, {}, 0, 0},   {0, 9, {kInputZ}, 0, 0}, {0, 9, {kInputX}, 0, 0},
        {4, 9, {}, 0.5f, 4}, {4, 9, {}, 1.5f, 2}, {1, 0, {}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.character << " frame " << c.frameCounter);
        game.character = c.character;
        game.frameCounter = c.frameCounter;
        player.mp = 100;
        player.vx = c.speed / 0.7f; // what friction leaves of it is the speed
        player.vy = 0;
        game.input = InputRecord{};
        for (int key : c.keys)
            game.input.pairs[key].now = game.input.pairs[key].prev = 1;
        UpdatePlayer();
        EXPECT_FLOAT_EQ(player.mp, 100 + c.gain);
    }
    player.mp = 719.5f;
    game.frameCounter = 3;
    UpdatePlayer();
    EXPECT_EQ(player.mp, 720);
}

TEST_F(PlayerTest, InvulnerabilityEndsAtItsThirtyFirstCount) {
    BattleObject& player = Player();
    player.invulnerable = 1;
    player.invulnerableCount = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        UpdatePlayer();
        ASSERT_EQ(player.invulnerable, 1) << frame;
        ASSERT_EQ(player.invulnerableCount, frame);
    }
    UpdatePlayer();
    EXPECT_EQ(player.invulnerable, 0);
    EXPECT_EQ(player.invulnerableCount, 0);
}

TEST_F(PlayerTest, GameOverReturnsToTheMenuOnThe401stFrameAndSavesTheProgress) {
    game.characterExp[0] = 1234;
    game.characterLevel[0] = 7;
    game.gameOver = 1;
    game.gameOverTimer = 0;
    for (int frame = 1; frame <= 400; ++frame) {
        UpdatePlayer();
        ASSERT_EQ(game.scene, kSceneBattle) << frame;
    }
    EXPECT_EQ(File("data/sys4.dat"), "<missing>");
    game.menuRow = 1;
    UpdatePlayer();
    EXPECT_EQ(game.scene, kSceneMainMenu);
    EXPECT_EQ(game.menuRow, 0);
    EXPECT_EQ(game.loadRequest, 1);
    EXPECT_EQ(fixture.sounds.Numbers(SoundRequest::kMusic), std::vector<int>{1});
    EXPECT_EQ(File("data/sys4.dat").substr(0, 7), "1234,\n0");
    EXPECT_NE(File("data/sys4.dat").find("7,\n0,\n"), std::string::npos);
}

TEST_F(PlayerTest, TowersFlashForThreeFramesAndTheFactorsFollowTheDifficulty) {
    BattleObject& tower = Place(5, kObjectTower, 1101, 0, 0);
    tower.flash = 1;
    tower.flashCount = 0;
    BattleObject& stale = Place(6, kObjectTower, 1101, 0, 0);
    stale.flash = 1;
    stale.flashCount = 40; // left by an earlier use of the record: ends all the same
    game.difficulty = 3;
    UpdatePlayer();
    UpdatePlayer();
    EXPECT_EQ(tower.flash, 1);
    EXPECT_EQ(stale.flash, 0);
    UpdatePlayer();
    EXPECT_EQ(tower.flash, 0);
    EXPECT_EQ(tower.flashCount, 0);
    EXPECT_EQ(game.difficultyFactor, 4.0f);
    EXPECT_EQ(game.speedFactor, static_cast<float>(0.3 * 3 + 1.4));
}

} // namespace
