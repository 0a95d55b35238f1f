// The data tables: where each file's values land (the transposed ones included), words
// bounded to their fields, values that cannot be read, and missing files.

#include "game/data_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/state.h"
#include "game_fixture.h"

namespace {

using game_test::GameFixture;

class DataTablesTest : public ::testing::Test {
protected:
    DataTablesTest() { std::filesystem::create_directory(fixture.Folder().File("data")); }
    void Write(const std::string& name, const std::string& text) const {
        fixture.WriteFile("data/" + name, text);
    }
    GameFixture fixture;
};

// Lines of `perLine` values "%d,", the value of (line, field) given by `value`.
template <typename Value>
std::string ValueLines(int lines, int perLine, Value value, const char* lineEnd = "\n") {
    std::string text;
    for (int line = 0; line < lines; ++line) {
        for (int field = 0; field < perLine; ++field) {
            text += std::to_string(value(line, field)) + ",";
        }
        text += lineEnd;
    }
    return text;
}

std::string Words(int count, const std::string& stem) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += stem + std::to_string(i) + "\n";
    return text;
}

TEST_F(DataTablesTest, EveryTableLandsWhereItsLayoutSays) {
    Write("exp.dat", ValueLines(100, 1, [](int l, int) { return 10 * l + 5; }));
    // Line c of weapon_lv holds character c's cards: cardUnlockLevel[card][c].
    Write("weapon_lv.dat", ValueLines(8, 16, [](int c, int k) { return 100 * c + k; }));
    Write("char_hp.dat", ValueLines(99, 8, [](int l, int c) { return 1000 + 10 * l + c; }));
    Write("char_mp.dat", ValueLines(
                             99, 8, [](int l, int c) { return 2000 + 10 * l + c; }, "\r\n"));
    Write("weapon.dat", ValueLines(128, 11, [](int i, int f) { return 100 * i + f; }));
    Write("name_nakama.dat", Words(8, "名前"));
    Write("name_weapon.dat", Words(128, "card"));
    Write("weapon_setsumei.dat", Words(512, "line"));

    ReadExpTable();
    EXPECT_EQ(ReadCardUnlockLevels(), 1);
    EXPECT_EQ(ReadHpTable(), 1);
    EXPECT_EQ(ReadMpTable(), 1);
    EXPECT_EQ(ReadWeaponTable(), 1);
    EXPECT_EQ(ReadCharacterNames(), 1);
    EXPECT_EQ(ReadCardNames(), 1);
    EXPECT_EQ(ReadCardDescriptions(), 1);

    EXPECT_EQ(game.expTable[0], 5);
    EXPECT_EQ(game.expTable[99], 995);
    EXPECT_EQ(game.cardUnlockLevel[3][5], 503) << "card 3 of character 5";
    EXPECT_EQ(game.cardUnlockLevel[15][7], 715);
    EXPECT_EQ(game.hpTable[98][7], 1987);
    EXPECT_EQ(game.hpTable[4][2], 1042);
    EXPECT_EQ(game.mpTable[50][1], 2501) << "Windows line ends";
    const WeaponRecord& card = game.weaponTable[37];
    EXPECT_EQ(card.interval, 3700);
    EXPECT_EQ(card.speed, 3701);
    EXPECT_EQ(card.towerDamage, 3703);
    EXPECT_EQ(card.life, 3705);
    EXPECT_EQ(card.burstTowerDamage, 3708);
    EXPECT_EQ(card.mpCost, 3710);
    EXPECT_STREQ(game.characterNames[7], "名前7");
    EXPECT_STREQ(game.cardNames[127], "card127");
    EXPECT_STREQ(game.cardDescriptions[0][3], "line3");
    EXPECT_STREQ(game.cardDescriptions[127][3], "line511");

    // The menu's reading order takes the same files.
    game.Reset();
    EXPECT_EQ(ReadMenuDataTables(), 1);
    EXPECT_STREQ(game.cardNames[5], "card5");
    EXPECT_EQ(game.mpTable[1][0], 2010);
    EXPECT_EQ(game.expTable[1], 0) << "exp.dat is the main loop's, once a run";
    EXPECT_TRUE(fixture.LogText().empty());
}

// A word longer than its 100-byte field is cut at 99 bytes (at a whole Shift-JIS character)
// and the rest is skipped: the words after it stay on their own lines.
TEST_F(DataTablesTest, LongWordsAreCutAndTheTableStaysInStep) {
    std::string text = std::string(150, 'a') + "\n";
    // 49 two-byte characters and an 'x' are 99 bytes; a 50th character would not fit whole.
    std::string wide = "x";
    for (int i = 0; i < 60; ++i)
        wide += "あ";
    text += std::string(98, 'b') + "あ\n"; // 98 + 2 bytes: the character does not fit
    text += wide + "\n";
    text += "%s%n%d\n";
    for (int i = 4; i < 8; ++i)
        text += "name" + std::to_string(i) + "\n";
    Write("name_nakama.dat", text);
    ASSERT_EQ(ReadCharacterNames(), 1);
    EXPECT_EQ(std::string(game.characterNames[0]), std::string(99, 'a'));
    EXPECT_EQ(std::string(game.characterNames[1]), std::string(98, 'b'));
    EXPECT_EQ(std::string(game.characterNames[2]).size(), 99u);
    EXPECT_EQ(std::string(game.characterNames[2]), wide.substr(0, 99));
    EXPECT_STREQ(game.characterNames[3], "%s%n%d") << "text, never a format";
    EXPECT_STREQ(game.characterNames[4], "name4");
    EXPECT_STREQ(game.characterNames[7], "name7");
}

// A value that cannot be read ends the reading: it and every value after it keep what they
// held. A missing table is left whole. Both are logged.
TEST_F(DataTablesTest, UnreadableValuesAndMissingTablesKeepWhatTheyHeld) {
    fixture.StartLog();
    for (int l = 0; l < kLevels; ++l) {
        for (int c = 0; c < kCharacters; ++c) {
            game.hpTable[l][c] = -1;
            game.mpTable[l][c] = -2;
        }
    }
    std::string hp = ValueLines(2, 8, [](int l, int c) { return 10 * l + c; });
    hp += "20,21,2x,23,\n30,31,\n";
    Write("char_hp.dat", hp);
    Write("name_weapon.dat", Words(3, "only"));
    game.cardNames[3][0] = 'Q';
    game.cardNames[3][1] = '\0';

    EXPECT_EQ(ReadHpTable(), 0);
    EXPECT_EQ(ReadMpTable(), 0);
    EXPECT_EQ(ReadCardNames(), 0);
    EXPECT_EQ(game.hpTable[1][7], 17);
    EXPECT_EQ(game.hpTable[2][1], 21);
    EXPECT_EQ(game.hpTable[2][2], 2) << "the digits before the bad byte";
    EXPECT_EQ(game.hpTable[2][3], -1);
    EXPECT_EQ(game.hpTable[3][0], -1);
    EXPECT_EQ(game.mpTable[98][7], -2);
    EXPECT_STREQ(game.cardNames[2], "only2");
    EXPECT_STREQ(game.cardNames[3], "Q");
    const std::string log = fixture.LogText();
    EXPECT_NE(log.find("error: .\\data\\char_hp.dat : 19 of 792 values read"), std::string::npos)
        << log;
    EXPECT_NE(log.find("error: .\\data\\char_mp.dat : not found"), std::string::npos);
    EXPECT_NE(log.find("error: .\\data\\name_weapon.dat : 3 of 128 values read"),
              std::string::npos);
}

} // namespace
