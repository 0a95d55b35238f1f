// The six save tables: their exact text, the round trip through the game state, tables that
// are missing, short or damaged, and saves that cannot be lost (a failed rename, a process
// killed in the middle of a save).

#include "game/save_tables.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/safe_save.h"
#include "game/state.h"
#include "game_fixture.h"
#include "support/child_process.h"

namespace {

using game_test::GameFixture;

class SaveTablesTest : public ::testing::Test {
protected:
    SaveTablesTest() { std::filesystem::create_directory(fixture.Folder().File("data")); }
    std::string Table(int n) const {
        return test_support::ReadFileBytes(
                   fixture.Folder().File("data/sys" + std::to_string(n) + ".dat"))
            .value_or("<missing>");
    }
    void WriteTable(int n, const std::string& text) const {
        fixture.WriteFile("data/sys" + std::to_string(n) + ".dat", text);
    }
    GameFixture fixture;
};

// A distinct value in every field, so that each place of every table shows in the text.
void FillProgress() {
    for (int c = 0; c < kCharacters; ++c) {
        game.characterUnlocked[c] = c % 2;
        game.equippedCard1[c] = c;
        game.equippedCard2[c] = 15 - c;
        game.characterExp[c] = 1000 * c + 7;
        game.characterLevel[c] = 10 + c;
        for (int k = 0; k < kCardsPerCharacter; ++k) {
            game.cardUnlocked[k][c] = (k + c) % 3 == 0 ? 1 : 0;
        }
    }
    for (int s = 0; s < kStages; ++s) {
        game.stageOpen[s] = s < 12 ? 1 : 0;
        for (int d = 0; d < kDifficulties; ++d) {
            game.clearRecord[s][d] = (s + d) % 5 == 0 ? 1 : 0;
        }
    }
}

// The progress the save tables hold, for comparisons.
struct Progress {
    int characterUnlocked[kCharacters];
    int cardUnlocked[kCardsPerCharacter][kCharacters];
    int equippedCard1[kCharacters];
    int equippedCard2[kCharacters];
    int characterExp[kCharacters];
    int characterLevel[kCharacters];
    int stageOpen[kStages];
    int clearRecord[kStages][kDifficulties];
    bool operator==(const Progress&) const = default;

    static Progress Of(const GameState& state) {
        Progress p;
        std::memcpy(p.characterUnlocked, state.characterUnlocked, sizeof p.characterUnlocked);
        std::memcpy(p.cardUnlocked, state.cardUnlocked, sizeof p.cardUnlocked);
        std::memcpy(p.equippedCard1, state.equippedCard1, sizeof p.equippedCard1);
        std::memcpy(p.equippedCard2, state.equippedCard2, sizeof p.equippedCard2);
        std::memcpy(p.characterExp, state.characterExp, sizeof p.characterExp);
        std::memcpy(p.characterLevel, state.characterLevel, sizeof p.characterLevel);
        std::memcpy(p.stageOpen, state.stageOpen, sizeof p.stageOpen);
        std::memcpy(p.clearRecord, state.clearRecord, sizeof p.clearRecord);
        return p;
    }
};

int WriteAll() {
    return WriteUnlockedCharacters() & WriteUnlockedCards() & WriteEquippedCards() &
           WriteCharacterProgress() & WriteOpenStages() & WriteClearRecords();
}

TEST_F(SaveTablesTest, TablesAreWrittenInTheLayoutsTheReadersRead) {
    FillProgress();
    ASSERT_EQ(WriteAll(), 1);
    // sys1 and sys5 are one line without a line end.
    EXPECT_EQ(Table(1), "0,1,0,1,0,1,0,1,");
    EXPECT_EQ(Table(3), "0,15,\n1,14,\n2,13,\n3,12,\n4,11,\n5,10,\n6,9,\n7,8,\n");
    EXPECT_EQ(Table(4), "7,\n1007,\n2007,\n3007,\n4007,\n5007,\n6007,\n7007,\n"
                        "10,\n11,\n12,\n13,\n14,\n15,\n16,\n17,\n");
    std::string open;
    for (int s = 0; s < kStages; ++s)
        open += s < 12 ? "1," : "0,";
    EXPECT_EQ(Table(5), open);
    // sys2 and sys6 are transposed: a line per character, a line per difficulty.
    const std::string sys2 = Table(2);
    EXPECT_EQ(sys2.substr(0, 33), "1,0,0,1,0,0,1,0,0,1,0,0,1,0,0,1,\n") << "character 0";
    EXPECT_EQ(sys2.substr(33, 33), "0,0,1,0,0,1,0,0,1,0,0,1,0,0,1,0,\n") << "character 1";
    EXPECT_EQ(std::count(sys2.begin(), sys2.end(), '\n'), kCharacters);
    const std::string sys6 = Table(6);
    EXPECT_EQ(std::count(sys6.begin(), sys6.end(), '\n'), kDifficulties);
    EXPECT_EQ(sys6.substr(0, 20), "1,0,0,0,0,1,0,0,0,0,") << "difficulty 0";
    EXPECT_EQ(sys6.substr(101, 10), "0,0,0,0,1,") << "difficulty 1 starts at stage 1";
    EXPECT_TRUE(fixture.LogText().empty());
}

TEST_F(SaveTablesTest, WhatIsWrittenReadsBackWhole) {
    FillProgress();
    ASSERT_EQ(WriteAll(), 1);
    const Progress saved = Progress::Of(game);
    game.Reset();
    ASSERT_EQ(ReadSaveTables(), 1);
    EXPECT_TRUE(Progress::Of(game) == saved);
}

// Tables made elsewhere: line ends of Windows, blanks, no final line end.
TEST_F(SaveTablesTest, WindowsLineEndsAndBlanksReadTheSame) {
    WriteTable(3, "1,2,\r\n3,4,\r\n5,6,\r\n7,8,\r\n9,10,\r\n11,12,\r\n13,14,\r\n15,0,");
    WriteTable(4, "5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8,");
    ASSERT_EQ(ReadEquippedCards(), 1);
    ASSERT_EQ(ReadCharacterProgress(), 1);
    EXPECT_EQ(game.equippedCard1[7], 15);
    EXPECT_EQ(game.equippedCard2[6], 14);
    EXPECT_EQ(game.characterExp[0], 5);
    EXPECT_EQ(game.characterLevel[7], 8);
}

// A table that is missing or does not read whole is not used: the progress in memory stays
// as it was, and the log says why.
TEST_F(SaveTablesTest, MissingShortOrDamagedTablesLeaveTheProgressInMemory) {
    fixture.StartLog();
    struct Case {
        int table;
        const char* text; // null: no file
        const char* logged;
    };
    const Case cases[] = {
        {1, nullptr, "error: .\\data\\sys1.dat : not found"},
        {2, "1,1,1,1,\n", "error: .\\data\\sys2.dat : 4 of 128 values read"},
        {4, "5,\n6,\nseven,\n8,\n", "error: .\\data\\sys4.dat : 2 of 16 values read"},
        {5, "", "error: .\\data\\sys5.dat : 0 of 50 values read"},
        {6, "x", "error: .\\data\\sys6.dat : 0 of 200 values read"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.table);
        if (row.text != nullptr) WriteTable(row.table, row.text);
    }
    for (int c = 0; c < kCharacters; ++c) {
        game.characterUnlocked[c] = 1;
        game.cardUnlocked[3][c] = 1;
        game.characterExp[c] = 99;
        game.characterLevel[c] = 3;
    }
    game.stageOpen[0] = 1;
    game.clearRecord[4][2] = 1;
    const Progress before = Progress::Of(game);

    EXPECT_EQ(ReadUnlockedCharacters(), 0);
    EXPECT_EQ(ReadUnlockedCards(), 0);
    EXPECT_EQ(ReadCharacterProgress(), 0);
    EXPECT_EQ(ReadOpenStages(), 0);
    EXPECT_EQ(ReadClearRecords(), 0);
    EXPECT_TRUE(Progress::Of(game) == before) << "nothing of a bad table is used";
    const std::string log = fixture.LogText();
    for (const Case& row : cases) {
        EXPECT_NE(log.find(row.logged), std::string::npos) << row.logged << "\n" << log;
    }
    // ReadSaveTables goes on past a bad table and reports it.
    WriteTable(3, "1,2,\n3,4,\n5,6,\n7,8,\n9,10,\n11,12,\n13,14,\n15,0,\n");
    EXPECT_EQ(ReadSaveTables(), 0);
    EXPECT_EQ(game.equippedCard2[6], 14);
}

// Levels and equipped cards index tables: values from outside their ranges are held to them.
TEST_F(SaveTablesTest, LevelsAndCardsAreHeldToTheirTables) {
    WriteTable(3, "99,-1,\n16,15,\n0,0,\n0,0,\n0,0,\n0,0,\n0,0,\n0,0,\n");
    WriteTable(4, "0,\n0,\n0,\n0,\n0,\n0,\n0,\n-50,\n"
                  "98,\n99,\n-1,\n500,\n0,\n0,\n0,\n0,\n");
    ASSERT_EQ(ReadEquippedCards(), 1);
    ASSERT_EQ(ReadCharacterProgress(), 1);
    EXPECT_EQ(game.equippedCard1[0], 15);
    EXPECT_EQ(game.equippedCard2[0], 0);
    EXPECT_EQ(game.equippedCard1[1], 15);
    EXPECT_EQ(game.characterExp[7], -50) << "experience is no index";
    EXPECT_EQ(game.characterLevel[0], 98);
    EXPECT_EQ(game.characterLevel[1], 98);
    EXPECT_EQ(game.characterLevel[2], 0);
    EXPECT_EQ(game.characterLevel[3], 98);
}

TEST_F(SaveTablesTest, AFailedSaveLeavesTheOldTableAndNoTemporaryFile) {
    fixture.StartLog();
    FillProgress();
    ASSERT_EQ(WriteUnlockedCards(), 1);
    const std::string old = Table(2);
    game.cardUnlocked[5][5] = 7;

    win32_testing::SetMoveFileFails(true);
    EXPECT_EQ(WriteUnlockedCards(), 0);
    win32_testing::SetMoveFileFails(false);
    EXPECT_EQ(Table(2), old);
    EXPECT_FALSE(std::filesystem::exists(fixture.Folder().File("data/sys2.dat.tmp")));
    EXPECT_NE(fixture.LogText().find("error: .\\data\\sys2.dat : not saved (it could not be "
                                     "replaced"),
              std::string::npos)
        << fixture.LogText();

    // A folder in the temporary file's place: the new table cannot even be written.
    std::filesystem::create_directory(fixture.Folder().File("data/sys2.dat.tmp"));
    EXPECT_EQ(WriteUnlockedCards(), 0);
    EXPECT_EQ(Table(2), old);
    EXPECT_NE(fixture.LogText().find("not saved (the new table could not be written)"),
              std::string::npos);
    std::filesystem::remove(fixture.Folder().File("data/sys2.dat.tmp"));

    // A missing data folder: nothing is made, nothing claimed.
    std::filesystem::remove_all(fixture.Folder().File("data"));
    EXPECT_EQ(WriteUnlockedCards(), 0);
    EXPECT_FALSE(std::filesystem::exists(fixture.Folder().File("data")));
}

// The process is killed at each moment of a save: the table is the old one or the new one,
// whole, never anything between.
SaveMoment killAt;
void KillAt(SaveMoment moment, const char*) {
    if (moment == killAt) {
        raise(SIGKILL);
    }
}

TEST_F(SaveTablesTest, AKillAtAnyMomentOfASaveLeavesTheOldOrTheNewTableWhole) {
    FillProgress();
    ASSERT_EQ(WriteClearRecords(), 1);
    const std::string old = Table(6);
    for (int s = 0; s < kStages; ++s)
        game.clearRecord[s][3] = 1;
    ASSERT_EQ(WriteClearRecords(), 1);
    const std::string next = Table(6);
    WriteTable(6, old);
    ASSERT_NE(next, old);

    struct Case {
        SaveMoment moment;
        bool replaced;
    };
    for (const Case& row : {Case{SaveMoment::kWritten, false}, Case{SaveMoment::kCommitted, false},
                            Case{SaveMoment::kReplaced, true}}) {
        SCOPED_TRACE(static_cast<int>(row.moment));
        killAt = row.moment;
        const int status = test_support::RunInChildProcess([] {
            SetSaveMomentHook(&KillAt);
            WriteClearRecords();
        });
        EXPECT_EQ(status, 128 + SIGKILL);
        EXPECT_EQ(Table(6), row.replaced ? next : old);
        ASSERT_EQ(WriteClearRecords(), 1) << "a later save goes through";
        EXPECT_EQ(Table(6), next);
        WriteTable(6, old);
    }
}

// A child saves two different tables by turns without end and is killed at whatever point
// it has reached; every table found afterwards is one of the two, whole.
TEST_F(SaveTablesTest, AProcessKilledWhileSavingNeverLeavesAPartialTable) {
    FillProgress();
    ASSERT_EQ(WriteUnlockedCards(), 1);
    const std::string first = Table(2);
    for (int c = 0; c < kCharacters; ++c)
        for (int k = 0; k < kCardsPerCharacter; ++k)
            game.cardUnlocked[k][c] = 1;
    ASSERT_EQ(WriteUnlockedCards(), 1);
    const std::string second = Table(2);

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            for (long n = 0;; ++n) {
                for (int c = 0; c < kCharacters; ++c)
                    for (int k = 0; k < kCardsPerCharacter; ++k)
                        game.cardUnlocked[k][c] = n % 2 == 0 ? (k + c) % 3 == 0 : 1;
                WriteUnlockedCards();
                const char saved = 's';
                if (write(ready[1], &saved, 1) != 1) _exit(2);
            }
        }
        close(ready[1]);
        // Let it finish a few saves (and be in the middle of another), then kill it.
        char saved = 0;
        for (int n = 0; n < 3 + round * 7; ++n) {
            pollfd wait{ready[0], POLLIN, 0};
            ASSERT_EQ(poll(&wait, 1, 10000), 1) << "the child saves";
            ASSERT_EQ(read(ready[0], &saved, 1), 1);
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(ready[0]);
        const std::string found = Table(2);
        EXPECT_TRUE(found == first || found == second) << found;
    }
}

} // namespace
