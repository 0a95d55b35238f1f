// The data the build wrote into the programs' folder (VELKAN_PROGRAM_DIR): the validator finds
// nothing, and every table read with the game's formats holds exactly the shipped values.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "tables/data_build.h"
#include "tables/data_check.h"
#include "tables/stage_files.h"
#include "tables/table_files.h"

namespace velkan::tables {
namespace {

// The environment variable wins over the path compiled in. Only an unset variable falls back to
// that default: one set to an empty text gives an empty path.
std::string ProgramFolder() {
    const char* folder = std::getenv("VELKAN_PROGRAM_DIR");
    return folder != nullptr ? folder : VELKAN_DEFAULT_PROGRAM_DIR;
}

TEST(ShippedDataTest, ValidatorFindsNothing) {
    Problems problems;
    EXPECT_TRUE(CheckProgramFolder(ProgramFolder(), problems));
    for (const auto& p : problems)
        ADD_FAILURE() << p;
}

TEST(ShippedDataTest, TablesReadExactlyTheShippedValues) {
    GameTables tables;
    SaveTables save;
    KeyConfigFile config;
    Problems problems;
    // The streamed problems.front() is evaluated only when the assertion fails, so a successful
    // read never touches the front of an empty list.
    ASSERT_TRUE(ReadGameTables(ProgramFolder(), tables, problems)) << problems.front();
    ASSERT_TRUE(ReadSaveTables(ProgramFolder(), save, problems)) << problems.front();
    ASSERT_TRUE(ReadKeyConfig(ProgramFolder(), config, problems)) << problems.front();
    EXPECT_TRUE(tables == MakeGameTables());
    EXPECT_TRUE(save == MakeInitialSaveTables());
    EXPECT_TRUE(config == MakeDefaultKeyConfig());
    for (const Stage& designed : DesignedStages()) {
        // A fresh Stage for each number, so nothing read for the stage before can make this
        // comparison pass.
        Stage stage;
        ASSERT_TRUE(ReadStage(ProgramFolder(), designed.number, stage, problems));
        EXPECT_TRUE(stage == designed) << designed.number;
    }
}

TEST(ShippedDataTest, StageContactSheetsExist) {
    // Steps up from the programs' folder by path text alone: /build/programs gives
    // /build/contact_sheets/stages.
    const auto sheets =
        std::filesystem::absolute(ProgramFolder()).lexically_normal().parent_path() /
        "contact_sheets" / "stages";
    for (int n = 1; n <= kStageCount; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "stage%02d.png", n);
        // file_size throws when the sheet is missing, which fails the test at that stage without
        // trying the later ones.
        EXPECT_GT(std::filesystem::file_size(sheets / name), 100u) << name;
    }
}

} // namespace
} // namespace velkan::tables
