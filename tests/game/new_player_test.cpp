// The new player's progress: the built-in state equals the save tables the data build ships,
// and a missing or damaged table leaves its part of that state, so the game stays playable.

#include "game/new_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/save_tables.h"
#include "game/state.h"
#include "game_fixture.h"

namespace {

using game_test::GameFixture;

// The progress members of the game state, as one comparable value.
struct Progress {
    int characterUnlocked[kCharacters];
    // The card is the first index and the character the second, as in the game state.
    int cardUnlocked[kCardsPerCharacter][kCharacters];
    int equippedCard1[kCharacters];
    int equippedCard2[kCharacters];
    int characterExp[kCharacters];
    int characterLevel[kCharacters];
    int stageOpen[kStages];
    int clearRecord[kStages][kDifficulties];
    // The defaulted comparison goes through all members and array elements, so a new member is
    // compared by itself, but Current must also be taught to copy it.
    bool operator==(const Progress&) const = default;
};

Progress Current() {
    Progress p{};
    std::copy_n(game.characterUnlocked, kCharacters, p.characterUnlocked);
    // The table is copied as one run from its first element, which relies on both arrays having
    // the same dimensions in the same order.
    std::copy_n(&game.cardUnlocked[0][0], kCardsPerCharacter * kCharacters, &p.cardUnlocked[0][0]);
    std::copy_n(game.equippedCard1, kCharacters, p.equippedCard1);
    std::copy_n(game.equippedCard2, kCharacters, p.equippedCard2);
    std::copy_n(game.characterExp, kCharacters, p.characterExp);
    std::copy_n(game.characterLevel, kCharacters, p.characterLevel);
    std::copy_n(game.stageOpen, kStages, p.stageOpen);
    std::copy_n(&game.clearRecord[0][0], kStages * kDifficulties, &p.clearRecord[0][0]);
    return p;
}

TEST(NewPlayerTest, EqualsTheShippedSaveTables) {
    GameFixture fixture;
    fixture.LinkShippedFolder("data");
    SetNewPlayerProgress();
    const Progress builtIn = Current();
    // Clears the built-in progress before the read, so the second snapshot cannot match merely
    // because the old values were still there.
    game.Reset();
    // 1 means that all the tables were read; a single bad one gives 0, as the next test shows.
    ASSERT_EQ(ReadSaveTables(), 1);
    EXPECT_TRUE(Current() == builtIn) << "the shipped sys*.dat differ from the built-in state";
    // Playable: a character, its equipped cards open, a stage.
    EXPECT_EQ(builtIn.characterUnlocked[0], 1);
    EXPECT_EQ(builtIn.stageOpen[0], 1);
    for (int c = 0; c < kCharacters; ++c) {
        // An equipped card is a card index, so it goes first here. The rule holds for every
        // character, including those still locked.
        EXPECT_EQ(builtIn.cardUnlocked[builtIn.equippedCard1[c]][c], 1) << c;
        EXPECT_EQ(builtIn.cardUnlocked[builtIn.equippedCard2[c]][c], 1) << c;
        EXPECT_NE(builtIn.equippedCard1[c], builtIn.equippedCard2[c]) << c;
    }
}

// A veteran's saves with one table missing or damaged: that table's part stays the new
// player's, the rest is the veteran's, and the failure is logged.
TEST(NewPlayerTest, AMissingOrDamagedTableLeavesItsPartOfTheNewPlayer) {
    // Six tables, each once missing and once damaged, make 12 runs. Every run builds its own
    // fixture, so no file, log or state carries over.
    for (int table = 1; table <= 6; ++table) {
        for (const bool missing : {true, false}) {
            SCOPED_TRACE("sys" + std::to_string(table) + (missing ? " missing" : " damaged"));
            GameFixture fixture;
            std::filesystem::create_directory(fixture.Folder().File("data"));
            fixture.StartLog();
            // The veteran: everything open, level 50, cards 3 and 4.
            for (int c = 0; c < kCharacters; ++c) {
                game.characterUnlocked[c] = 1;
                for (int k = 0; k < kCardsPerCharacter; ++k)
                    game.cardUnlocked[k][c] = 1;
                // Cards 3 and 4 are open because the loop above opened them all.
                game.equippedCard1[c] = 3;
                game.equippedCard2[c] = 4;
                game.characterExp[c] = 90000;
                game.characterLevel[c] = 50;
            }
            for (int s = 0; s < kStages; ++s) {
                game.stageOpen[s] = 1;
                for (int d = 0; d < kDifficulties; ++d)
                    game.clearRecord[s][d] = 1;
            }
            // The writers stand in the order of the files, sys1 to sys6, which is also the order
            // of the switch below.
            for (int (*write)() : {WriteUnlockedCharacters, WriteUnlockedCards, WriteEquippedCards,
                                   WriteCharacterProgress, WriteOpenStages, WriteClearRecords}) {
                ASSERT_EQ(write(), 1);
            }
            // Taken after saving and before the reset, so it describes just what the files
            // contain.
            const Progress veteran = Current();
            const std::string name = "data/sys" + std::to_string(table) + ".dat";
            if (missing) {
                std::filesystem::remove(fixture.Folder().File(name));
            } else {
                // Two values are too few for any of the tables. The whole table must then be
                // refused, without keeping the values that could be read.
                fixture.WriteFile(name, "1,0,"); // cut short
            }

            game.Reset();
            // The new player's state must be in place before the read: good tables overwrite their
            // part and a failed one leaves it alone. In the other order it would wipe out the
            // saved progress.
            SetNewPlayerProgress();
            const Progress newPlayer = Current();
            // One failed table makes the result 0, but the other five are still read, as the
            // comparison below requires.
            EXPECT_EQ(ReadSaveTables(), 0);
            // Starts as the full veteran; the switch then puts back the new player's values for
            // the one table that failed.
            Progress expected = veteran;
            switch (table) {
            case 1:
                std::copy_n(newPlayer.characterUnlocked, kCharacters, expected.characterUnlocked);
                break;
            case 2:
                std::copy_n(&newPlayer.cardUnlocked[0][0], kCardsPerCharacter * kCharacters,
                            &expected.cardUnlocked[0][0]);
                break;
            // sys3 holds both equipped cards, so they fall back together; a mix of one new and one
            // saved card would be wrong. sys4 does the same with experience and level.
            case 3:
                std::copy_n(newPlayer.equippedCard1, kCharacters, expected.equippedCard1);
                std::copy_n(newPlayer.equippedCard2, kCharacters, expected.equippedCard2);
                break;
            case 4:
                std::copy_n(newPlayer.characterExp, kCharacters, expected.characterExp);
                std::copy_n(newPlayer.characterLevel, kCharacters, expected.characterLevel);
                break;
            case 5:
                std::copy_n(newPlayer.stageOpen, kStages, expected.stageOpen);
                break;
            // The loop ends at 6, so this branch is sys6, the clear records.
            default:
                std::copy_n(&newPlayer.clearRecord[0][0], kStages * kDifficulties,
                            &expected.clearRecord[0][0]);
                break;
            }
            EXPECT_TRUE(Current() == expected);
            // The log has to name the file that failed, not merely report a failure.
            EXPECT_NE(fixture.LogText().find("sys" + std::to_string(table) + ".dat"),
                      std::string::npos)
                << fixture.LogText();
        }
    }
}

} // namespace
