// The table files round-trip through their layouts, and the readers report the faults the game
// would swallow: short files and lines, missing commas, numbers beyond an int, a byte order mark,
// extra data, oversized maps, a folder in place of a file.
#include "tables/table_files.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/file_text.h"
#include "support/temp_dir.h"
#include "tables/stage_files.h"

namespace velkan::tables {
namespace {

using test_support::ReadFileBytes;
using test_support::TempDir;
using test_support::WriteFileBytes;

// Writes the three sets of files into one folder, reads them into fresh objects and compares those
// with the originals. Some raw bytes are compared too, since a writer and a reader that shared one
// mistake would still agree with each other.
TEST(TableFilesTest, TablesReadBackAsWritten) {
    TempDir dir;
    std::string error;
    const GameTables tables = MakeGameTables();
    const SaveTables save = MakeInitialSaveTables();
    ASSERT_TRUE(WriteGameTables(dir.Path(), tables, error)) << error;
    ASSERT_TRUE(WriteSaveTables(dir.Path(), save, error)) << error;
    ASSERT_TRUE(WriteKeyConfig(dir.Path(), MakeDefaultKeyConfig(), error)) << error;
    GameTables readTables;
    SaveTables readSave;
    KeyConfigFile readConfig;
    Problems problems;
    EXPECT_TRUE(ReadGameTables(dir.Path(), readTables, problems));
    EXPECT_TRUE(ReadSaveTables(dir.Path(), readSave, problems));
    EXPECT_TRUE(ReadKeyConfig(dir.Path(), readConfig, problems));
    // problems.front() is only evaluated when the check fails, so the empty list of a good run is
    // not read.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_TRUE(readTables == tables);
    EXPECT_TRUE(readSave == save);
    EXPECT_TRUE(readConfig == MakeDefaultKeyConfig());
    // The layouts byte for byte where they are easy to state.
    EXPECT_EQ(ReadFileBytes(dir.File("data/sys1.dat")), "1,1,0,0,0,0,0,0,");
    EXPECT_EQ(ReadFileBytes(dir.File("data/sys3.dat")),
              "0,6,\n0,5,\n0,6,\n6,0,\n0,5,\n0,6,\n0,6,\n0,6,\n");
    EXPECT_EQ(ReadFileBytes(dir.File("Game.conf")),
              "1\n1 200\n1 208\n1 203\n1 205\n1 44\n1 45\n1 42\n1 46\n1 25\n");
    // Three lines of four characters and a line end make the 15 bytes compared.
    EXPECT_EQ(ReadFileBytes(dir.File("data/exp.dat"))->substr(0, 15), "128,\n312,\n552,\n");
}

// Each fault is named by its file, line and field; the game itself would wrap a number, skip
// a line end or read on into the next line.
TEST(TableFilesTest, ReadersReportEachFaultAtItsLineAndField) {
    struct Case {
        const char* file;
        const char* bytes; // null: a folder in place of the file
        const char* fault;
    } cases[] = {
        {"data/exp.dat",
         "\xEF\xBB\xBF"
         "135,\n",
         "line 1, field 1 (expTable): \"\xEF\xBB\xBF"
         "135\" is not a number"},
        {"data/exp.dat", "135,\n340,\n", "line 3: missing, the file ends before it"},
        {"data/exp.dat", "4294967346,\n",
         "line 1, field 1 (expTable): 4294967346 does not fit in an int"},
        {"data/exp.dat", "135\n", "line 1, field 1 (expTable): no comma after 135"},
        {"data/exp.dat", " 135,\n", "line 1, field 1 (expTable): \" 135\" is not a number"},
        {"data/exp.dat", "135,\r\n", "line 1: ends in a carriage return"},
        {"data/sys1.dat", "1,1,0,0,0,0,0,0",
         "line 1, field 8 (characterUnlocked): no comma after 0"},
        {"data/sys1.dat", "1,1,0,0,0,0,0,0,0,", "line 1: more than 8 values"},
        {"data/sys1.dat", "1,1,0,0,0,0,0,0,\n", "holds more than the table after line 1"},
        {"data/sys3.dat", "0,6,", "line 1: no line end"},
        {"data/sys3.dat", "0,6,\n0,\n0,6,\n", "line 2, field 2 (equippedCard2): missing"},
        {"data/sys4.dat", "0,\n0,\n0,\n0,\n0,\n0,\n0,\n0,\n0,\n,\n",
         "line 10, field 1 (characterLevel): empty"},
        {"data/weapon.dat", "8,4,40,10,0,20,16,0,0,0,\n", "line 1, field 11 (mpCost): missing"},
        {"data/name_nakama.dat", "one\ntwo\n", "line 3: missing, the file ends before it"},
        {"data/name_nakama.dat", "one two\n",
         "line 1 (characterNames): holds a blank, which ends a word"},
        {"data/name_nakama.dat", "one\n\n", "line 2 (characterNames): no word"},
        {"Game.conf", "1\n1 200\n", "line 3: missing, the file ends before it"},
        {"Game.conf", "1\n1\n", "line 2, field 2 (code): missing"},
        {"data/sys2.dat", nullptr, "not a regular file"},
    };
    for (const Case& c : cases) {
        // Each case starts from a full set of good files in a new folder and spoils one, so a
        // report about another file would also fail it.
        TempDir dir;
        std::string error;
        ASSERT_TRUE(WriteGameTables(dir.Path(), MakeGameTables(), error));
        ASSERT_TRUE(WriteSaveTables(dir.Path(), MakeInitialSaveTables(), error));
        ASSERT_TRUE(WriteKeyConfig(dir.Path(), MakeDefaultKeyConfig(), error));
        if (c.bytes != nullptr) {
            ASSERT_TRUE(WriteFileBytes(dir.File(c.file), c.bytes));
        } else {
            // The file has to go first, as a folder cannot be made under a name already taken.
            std::filesystem::remove(dir.File(c.file));
            std::filesystem::create_directory(dir.File(c.file));
        }
        GameTables tables;
        SaveTables save;
        KeyConfigFile config;
        Problems problems;
        // The three results are dropped because just one of the readers meets the spoiled file;
        // what counts is the list they share.
        ReadGameTables(dir.Path(), tables, problems);
        ReadSaveTables(dir.Path(), save, problems);
        ReadKeyConfig(dir.Path(), config, problems);
        // Exactly one line is expected even where a file has more wrong with it: the first case
        // has a byte order mark and is short of lines as well, yet only the mark is reported. The
        // ASSERT also guards the index below.
        ASSERT_EQ(problems.size(), 1u) << c.file << " " << c.fault;
        EXPECT_EQ(problems[0], std::string(c.file) + ": " + c.fault);
    }
    // A word as long as the game's 100-byte field leaves no room for its zero.
    TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteGameTables(dir.Path(), MakeGameTables(), error));
    GameTables tables = MakeGameTables();
    tables.characterNames[7] = std::string(99, 'a');
    ASSERT_TRUE(WriteGameTables(dir.Path(), tables, error));
    Problems problems;
    EXPECT_TRUE(ReadGameTables(dir.Path(), tables, problems)) << problems.front();
    tables.characterNames[7] += 'a';
    // The writer takes the word of 100 letters without complaint; it is the reader that refuses
    // it.
    ASSERT_TRUE(WriteGameTables(dir.Path(), tables, error));
    EXPECT_FALSE(ReadGameTables(dir.Path(), tables, problems));
    EXPECT_EQ(problems.back(), "data/name_nakama.dat: line 8 (characterNames): 100 bytes, more "
                               "than the 99 the game's field holds");

    TempDir empty;
    // The list still holds the line about the long word, which would otherwise stand at the front.
    problems.clear();
    EXPECT_FALSE(ReadGameTables(empty.Path(), tables, problems));
    EXPECT_EQ(problems.front(), "data/exp.dat: missing");
}

TEST(TableFilesTest, StagesRoundTripAndBadSizesAndShortLinesAreRefused) {
    TempDir dir;
    Stage stage;
    stage.number = 7;
    stage.tileSet = 13;
    // Width and height differ so that a swap of the two would show, and the first value set below
    // sits in the last cell, (30, 44).
    stage.Resize(31, 45);
    stage.Tile(30, 44) = 1215;
    stage.Tower(0, 3) = 13701;
    stage.Enemy(16, 16) = 1;
    stage.Enemy(17, 28) = 10503;
    std::string error;
    ASSERT_TRUE(WriteStage(dir.Path(), stage, error)) << error;
    EXPECT_EQ(ReadFileBytes(dir.File("stage/stage7_size.dat")), "31,45,");
    EXPECT_EQ(ReadFileBytes(dir.File("stage/stage7_etc.dat")), "13");
    EXPECT_EQ(ReadFileBytes(dir.File("stage/stage7_map.dat"))->substr(0, 7), "0,0,0,0");
    Stage read;
    Problems problems;
    EXPECT_TRUE(ReadStage(dir.Path(), 7, read, problems));
    EXPECT_TRUE(read == stage);

    struct Case {
        const char* size;
        Problems expected;
    } cases[] = {
        {"101,45,", {"stage/stage7_size.dat: size 101 x 45 is not within 1..100"}},
        // 4294967346 is 2^32 + 50: read with "%d" it would pass as 50.
        {"4294967346,45,",
         {"stage/stage7_size.dat: line 1, field 1 (mapWidth): 4294967346 does not fit in an int"}},
        {"31,", {"stage/stage7_size.dat: line 1, field 2 (mapHeight): missing"}},
        {"31,46,",
         {"stage/stage7_map.dat: line 46: missing, the file ends before it",
          "stage/stage7_tate.dat: line 46: missing, the file ends before it",
          "stage/stage7_enemy.dat: line 46: missing, the file ends before it"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileBytes(dir.File("stage/stage7_size.dat"), c.size));
        problems.clear();
        EXPECT_FALSE(ReadStage(dir.Path(), 7, read, problems)) << c.size;
        EXPECT_EQ(problems, c.expected) << c.size;
    }

    // A value missing in the middle of the map is reported at its own line, not at the end.
    ASSERT_TRUE(WriteStage(dir.Path(), stage, error)) << error;
    // The last case left a height of 46 behind, so the stage was written anew before its map is
    // spoiled here.
    std::string map = *ReadFileBytes(dir.File("stage/stage7_map.dat"));
    const std::size_t line12 = 11 * 63; // each line before: 31 times "0," and a line end
    ASSERT_EQ(map.substr(line12 + 60, 3), "0,\n");
    map.erase(line12 + 60, 2);
    ASSERT_TRUE(WriteFileBytes(dir.File("stage/stage7_map.dat"), map));
    problems.clear();
    EXPECT_FALSE(ReadStage(dir.Path(), 7, read, problems));
    EXPECT_EQ(problems, Problems{"stage/stage7_map.dat: line 12, field 31 (tileMap): missing"});
}

} // namespace
} // namespace velkan::tables
