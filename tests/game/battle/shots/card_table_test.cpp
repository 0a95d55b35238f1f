// The firing rules over every row of the game's own weapon table (data/weapon.dat of the
// programs' folder): each of the 128 cards fires by its trigger (held with its interval, or
// once per press, or not at all), spends its cost only when the MP is above it, and never
// takes the MP below zero; in either slot.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/battle/spawn.h"
#include "game/data_tables.h"
#include "shot_fixture.h"
#include "support/file_text.h"

namespace {

using shot_test::ShotTest;

// By character, card 0 to 15: h held (the interval test), f held with zaruk's frameCounter
// beat, p press, - fires nothing.
constexpr const char* kTriggers[kCharacters] = {
    "fhhhhhhhhhhhppp-", // zaruk
    "hhhhhhhhhhhppp--", // melfi
    "hhhhhhhhhhhpppp-", // tovan
    "pppppphhhhhhhphp", // gribb
    "hhhhhphhhhhhpppp", // pellow
    "hhhhhhhhhhhh----", // sanvee
    "hhhhhhhhhhhh----", // horvik
    "hhhhhhpphhhp----", // quenby
};

constexpr int kFrames = 30;

class CardTableTest : public ShotTest {
protected:
    CardTableTest() {
        const auto shipped =
            test_support::ReadFileBytes(std::filesystem::path(VELKAN_PROGRAM_FOLDER) / "data" /
                                        "weapon.dat");
        EXPECT_TRUE(shipped.has_value());
        fixture.WriteFile("data/weapon.dat", shipped.value_or(""));
    }

    // A fresh battle with `card` of `character` in `slot` (1 or 2) and `mp`.
    void Equip(int character, int card, int slot, float mp) {
        for (int i = 0; i < game.objectCount; ++i) RemoveObject(game.objects[i]);
        BattleObject& player = Hero(character);
        player.card1 = slot == 1 ? card : 0;
        player.card2 = slot == 2 ? card : 0;
        player.mp = player.maxMp = mp;
        game.framesSinceShot = 1000;
        game.frameCounter = 1;
        fixture.sounds.Clear();
        fireEffects = 0;
    }

    // One battle frame's player update, fire step and shot pass with the card's key held
    // (newly pressed in the first frame); the shots are then cleared away, so that no frame
    // lacks a record. True when the card fired (MP was spent).
    bool Frame(int slot, bool first) {
        const int key = slot == 1 ? kInputZ : kInputX;
        if (first) {
            battle_test::Controls({key});
        } else {
            battle_test::Controls({}, {key});
        }
        const float before = Player().mp;
        UpdatePlayer();
        const std::size_t sounds = fixture.sounds.Numbers(SoundRequest::kEffect).size();
        FirePlayerCards();
        // Only the fire step's effects: bursts in the shot pass play their own.
        fireEffects += static_cast<int>(fixture.sounds.Numbers(SoundRequest::kEffect).size() -
                                        sounds);
        MoveShots();
        game.battleFrame += 1;
        game.framesSinceShot += 1;
        game.frameCounter += 1;
        for (int i = 0; i < game.objectCount; ++i) {
            if (i != game.playerIndex) RemoveObject(game.objects[i]);
        }
        lowestMp = std::min(lowestMp, Player().mp);
        return Player().mp != before;
    }

    float lowestMp = 0;
    int fireEffects = 0;
};

// The frames of kFrames in which a card of this trigger and interval fires, held from rest.
std::vector<int> ExpectedFrames(char trigger, int interval) {
    std::vector<int> frames;
    const int period = std::max(interval - 1, 1);
    for (int f = 0; f < kFrames; ++f) {
        switch (trigger) {
        case 'h':
            if (f % period == 0) frames.push_back(f);
            break;
        case 'f': // frameCounter is f + 1
            if (f == 0 || (f + 1) % std::max(interval, 1) == 0) frames.push_back(f);
            break;
        case 'p':
            if (f == 0) frames.push_back(f);
            break;
        default:
            break;
        }
    }
    return frames;
}

TEST_F(CardTableTest, EveryCardOfTheGamesTableFiresByItsTriggerIntervalAndCost) {
    ASSERT_EQ(ReadWeaponTable(), 1);
    for (int character = 0; character < kCharacters; ++character) {
        for (int card = 0; card < kCardsPerCharacter; ++card) {
            const WeaponRecord row = game.weaponTable[character * kCardsPerCharacter + card];
            const char trigger = kTriggers[character][card];
            SCOPED_TRACE(testing::Message() << "character " << character << " card " << card
                                            << " (" << trigger << ", interval " << row.interval
                                            << ", cost " << row.mpCost << ")");
            ASSERT_GT(row.mpCost, 0);
            const float plenty = 100.0f * row.mpCost + 1000;

            // Held (or pressed, then held) from rest with plenty of MP.
            Equip(character, card, 1, plenty);
            std::vector<int> fired;
            for (int f = 0; f < kFrames; ++f) {
                if (Frame(1, f == 0)) fired.push_back(f);
            }
            EXPECT_EQ(fired, ExpectedFrames(trigger, row.interval));
            EXPECT_EQ(Player().mp, plenty - fired.size() * static_cast<float>(row.mpCost));
            EXPECT_EQ(static_cast<std::size_t>(fireEffects), fired.size());

            // In either slot: MP equal to the cost fires nothing; one more fires once and
            // leaves 1.
            for (const int slot : {1, 2}) {
                SCOPED_TRACE(slot);
                lowestMp = 1e9f;
                Equip(character, card, slot, static_cast<float>(row.mpCost));
                EXPECT_FALSE(Frame(slot, true));
                EXPECT_FALSE(Frame(slot, false));
                const bool fires = trigger != '-';
                Equip(character, card, slot, static_cast<float>(row.mpCost) + 1);
                int firings = 0;
                for (int f = 0; f < 4; ++f) firings += Frame(slot, f == 0) ? 1 : 0;
                EXPECT_EQ(firings, fires ? 1 : 0);
                EXPECT_EQ(Player().mp, fires ? 1 : row.mpCost + 1);
                EXPECT_GE(lowestMp, 0);
            }
        }
    }
}

} // namespace
