// The table files round-trip through the game's formats, and the readers report the faults the
// game would swallow: short files, missing commas, a byte order mark, extra data, oversized maps.
#include "tables/table_files.h"

#include <gtest/gtest.h>

#include "support/file_text.h"
#include "support/temp_dir.h"
#include "tables/stage_files.h"

namespace velkan::tables {
namespace {

using test_support::ReadFileBytes;
using test_support::TempDir;
using test_support::WriteFileBytes;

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
    EXPECT_EQ(ReadFileBytes(dir.File("data/exp.dat"))->substr(0, 15), "135,\n340,\n615,\n");
}

TEST(TableFilesTest, ReadersReportWhatTheGameWouldPassOver) {
    struct Case {
        const char* file;
        const char* bytes;
        const char* fault;
    } cases[] = {
        {"data/exp.dat",
         "\xEF\xBB\xBF"
         "135,\n",
         "value 1 cannot be read"},
        {"data/exp.dat", "135,\n340,\n", "value 3 cannot be read"},
        {"data/sys1.dat", "1,1,0,0,0,0,0,0", "value 8 has no comma"},
        {"data/sys1.dat", "1,1,0,0,0,0,0,0,0,", "holds more than the table"},
        {"data/weapon.dat", "8,4,40,10,0,20,16,0,0,0,1,\n", "value 12 cannot be read"},
        {"data/name_nakama.dat", "one\ntwo\n", "word 3 cannot be read"},
        {"Game.conf", "1\n1 200\n", "integer 4 cannot be read"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string error;
        ASSERT_TRUE(WriteGameTables(dir.Path(), MakeGameTables(), error));
        ASSERT_TRUE(WriteSaveTables(dir.Path(), MakeInitialSaveTables(), error));
        ASSERT_TRUE(WriteKeyConfig(dir.Path(), MakeDefaultKeyConfig(), error));
        ASSERT_TRUE(WriteFileBytes(dir.File(c.file), c.bytes));
        GameTables tables;
        SaveTables save;
        KeyConfigFile config;
        Problems problems;
        ReadGameTables(dir.Path(), tables, problems);
        ReadSaveTables(dir.Path(), save, problems);
        ReadKeyConfig(dir.Path(), config, problems);
        ASSERT_EQ(problems.size(), 1u) << c.file << " " << c.bytes;
        EXPECT_EQ(problems[0], std::string(c.file) + ": " + c.fault);
    }
    TempDir empty;
    GameTables tables;
    Problems problems;
    EXPECT_FALSE(ReadGameTables(empty.Path(), tables, problems));
    EXPECT_EQ(problems.front(), "data/exp.dat: missing");
}

TEST(TableFilesTest, StagesRoundTripAndOversizedMapsAreRefused) {
    TempDir dir;
    Stage stage;
    stage.number = 7;
    stage.tileSet = 13;
    stage.Resize(31, 45);
    stage.Tile(30, 44) = 1215;
    stage.Tower(0, 3) = 13701;
    stage.Enemy(16, 16) = 1;
    stage.Enemy(17, 28) = 10503;
    std::string error;
    ASSERT_TRUE(WriteStage(dir.Path(), stage, error)) << error;
    EXPECT_EQ(ReadFileBytes(dir.File("stage/stage7_size.dat")), "31,45,");
    EXPECT_EQ(ReadFileBytes(dir.File("stage/stage7_etc.dat")), "13");
    Stage read;
    Problems problems;
    EXPECT_TRUE(ReadStage(dir.Path(), 7, read, problems));
    EXPECT_TRUE(read == stage);

    ASSERT_TRUE(WriteFileBytes(dir.File("stage/stage7_size.dat"), "101,45,"));
    EXPECT_FALSE(ReadStage(dir.Path(), 7, read, problems));
    EXPECT_EQ(problems.back(), "stage/stage7_size.dat: size 101 x 45 is not within 1..100");

    ASSERT_TRUE(WriteFileBytes(dir.File("stage/stage7_size.dat"), "31,46,"));
    problems.clear();
    EXPECT_FALSE(ReadStage(dir.Path(), 7, read, problems));
    const Problems expected = {"stage/stage7_map.dat: value 0 of line 45 cannot be read",
                               "stage/stage7_tate.dat: value 0 of line 45 cannot be read",
                               "stage/stage7_enemy.dat: value 0 of line 45 cannot be read"};
    EXPECT_EQ(problems, expected);
}

} // namespace
} // namespace velkan::tables
