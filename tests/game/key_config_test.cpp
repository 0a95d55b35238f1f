// The key configuration (Game.conf) and the input record built from it.

#include "game/key_config.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "game/input_record.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace {

using test_support::TempDir;

// The record is zeroed before SetDefaultKeys fills it, so a field left unset would show as 0 in
// the comparisons.
KeyConfig Defaults() {
    KeyConfig config{};
    SetDefaultKeys(config);
    return config;
}

// Every field, for comparing whole records.
std::string Describe(const KeyConfig& config) {
    // windowed comes first, then kind:code for each binding in array order with a space before it,
    // so the defaults begin "1 1:200 1:208".
    std::string text = std::to_string(config.windowed);
    for (const KeyBinding& key : config.keys) {
        text += " " + std::to_string(key.kind) + ":" + std::to_string(key.code);
    }
    return text;
}

TEST(KeyConfigTest, DefaultsAreTheArrowsZXShiftCAndPInAWindow) {
    // The bindings run up, down, left, right, Z, X, Shift, C, P. The file uses the same order, but
    // the input record's pairs start left, up, right, down.
    EXPECT_EQ(Describe(Defaults()), "1 1:200 1:208 1:203 1:205 1:44 1:45 1:42 1:46 1:25");
}

struct LoadCase {
    const char* name;
    const char* text; // Game.conf's bytes
    // Counts single integers, not lines: a full file has 1 + 9 x 2 = 19. The short file's 2, 0,
    // 33, 0 makes 4, so its last 0 replaces the second binding's kind while the code stays at the
    // default 208.
    int valuesRead;
    // For the low-byte row, 300 - 256 gives 44, -1 gives 255 and 512 gives 0.
    const char* loaded; // Describe() after loading over the defaults
};

// GoogleTest picks this up to print a parameter; without it a failure would show the struct's raw
// bytes.
void PrintTo(const LoadCase& row, std::ostream* out) {
    *out << row.name;
}

// A file that ends early or holds a value that is no integer keeps the defaults from there on;
// codes keep their low 8 bits; a kind other than 0 and 1 is kept (it binds nothing).
const LoadCase kLoadCases[] = {
    {"Complete", "0\n1 17\n1 31\n1 30\n1 32\n0 0\n0 1\n1 42\n0 2\n2 25\n", 19,
     "0 1:17 1:31 1:30 1:32 0:0 0:1 1:42 0:2 2:25"},
    {"CodesKeepTheirLowByte", "1 1 300 1 -1 1 512", 7,
     "1 1:44 1:255 1:0 1:205 1:44 1:45 1:42 1:46 1:25"},
    {"ShortFileKeepsTheRest", "2\n0 33\n0", 4, "2 0:33 0:208 1:203 1:205 1:44 1:45 1:42 1:46 1:25"},
    {"DamagedValueStopsTheReading", "1\n1 57\n1 x8\n1 16\n", 4,
     "1 1:57 1:208 1:203 1:205 1:44 1:45 1:42 1:46 1:25"},
    {"WindowsLineEnds", "0\r\n1 17\r\n1 31\r\n", 5,
     "0 1:17 1:31 1:203 1:205 1:44 1:45 1:42 1:46 1:25"},
    {"Empty", "", 0, "1 1:200 1:208 1:203 1:205 1:44 1:45 1:42 1:46 1:25"},
};

class KeyConfigLoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(KeyConfigLoadTest, ReadsInFileOrderAndKeepsWhatItCannotRead) {
    TempDir dir;
    ASSERT_TRUE(test_support::WriteFileBytes(dir.File("Game.conf"), GetParam().text));
    // Starting from the defaults makes every value the file did not supply recognisable in the
    // result.
    KeyConfig config = Defaults();
    // No row expects -1, so even the empty file's count of 0 has to be written by the load.
    int read = -1;
    // Success does not depend on how much was read: empty and damaged files also return true, and
    // only the count tells them from a complete one.
    EXPECT_TRUE(LoadKeyConfig(config, dir.File("Game.conf").c_str(), &read));
    EXPECT_EQ(read, GetParam().valuesRead);
    EXPECT_EQ(Describe(config), GetParam().loaded);
}

// The row's name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, KeyConfigLoadTest, testing::ValuesIn(kLoadCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(KeyConfigTest, MissingFileFailsAndLeavesTheRecord) {
    TempDir dir;
    KeyConfig config{};
    // 7 is neither the default nor zero, so both a reset to the defaults and a clearing of the
    // record would be noticed.
    config.windowed = 7;
    int read = -1;
    EXPECT_FALSE(LoadKeyConfig(config, dir.File("Game.conf").c_str(), &read));
    // The count is set to 0 on failure too, replacing the -1 from above.
    EXPECT_EQ(read, 0);
    EXPECT_EQ(Describe(config), "7 0:0 0:0 0:0 0:0 0:0 0:0 0:0 0:0 0:0");
}

TEST(KeyConfigTest, SaveWritesOneLinePerBindingAndLoadReadsItBack) {
    TempDir dir;
    KeyConfig config = Defaults();
    config.windowed = 0;
    config.keys[kKeyZ] = {kBindJoystick, 3};
    // Kind 5 binds nothing, yet it must survive saving and loading unchanged. 255 is the largest
    // code that the low-byte rule leaves as it is.
    config.keys[kKeyP] = {5, 255};
    ASSERT_TRUE(SaveKeyConfig(config, dir.File("Game.conf").c_str()));
    EXPECT_EQ(test_support::ReadFileBytes(dir.File("Game.conf")).value_or(""),
              "0\n1 200\n1 208\n1 203\n1 205\n0 3\n1 45\n1 42\n1 46\n5 255\n");
    // Starts zeroed rather than from the defaults, so each nonzero value compared below must have
    // come from the file.
    KeyConfig loaded{};
    int read = 0;
    ASSERT_TRUE(LoadKeyConfig(loaded, dir.File("Game.conf").c_str(), &read));
    EXPECT_EQ(read, kKeyConfigValues);
    EXPECT_EQ(Describe(loaded), Describe(config));
    // Saving does not create a missing folder; it reports failure instead.
    EXPECT_FALSE(SaveKeyConfig(config, dir.File("missing/Game.conf").c_str()));
}

// ---------------------------------------------------------------------------------------
// The input record.

struct Devices {
    std::uint8_t keys[kKeyTableSize] = {};
    JoystickState joystick{};
};

InputRecord Resolve(const InputRecord& previous, const Devices& devices,
                    const KeyConfig& config = Defaults()) {
    // Returns a new record and leaves previous as it was, so a test can chain frames by passing
    // one result into the next call.
    return ResolveInput(previous, config, devices.keys, devices.joystick);
}

// The held controls as letters (L U R D Z X S C P), and a check that pairs 9-22 stay 0.
std::string Held(const InputRecord& input) {
    static constexpr char kNames[] = "LURDZXSCP";
    std::string held;
    for (int i = 0; i < 9; ++i) {
        // Only exactly 1 counts as held, so a record that carried over some other nonzero device
        // value would lose its letter here.
        if (input.pairs[i].now == 1) held += kNames[i];
    }
    for (int i = 9; i < kInputPairs; ++i) {
        // No expected string contains "!", so one stray value in the other pairs fails whichever
        // test is running.
        if (input.pairs[i].now != 0 || input.pairs[i].prev != 0) held += "!";
    }
    return held;
}

TEST(InputRecordTest, KeysSetTheirPairsAndTheLastFrameBecomesPrevious) {
    Devices devices;
    devices.keys[200] = 1; // Up
    devices.keys[44] = 1;  // Z
    devices.keys[25] = 1;  // P
    const InputRecord first = Resolve(InputRecord{}, devices);
    EXPECT_EQ(Held(first), "UZP");
    EXPECT_TRUE(IsNewlyPressed(first, kInputZ));
    devices.keys[25] = 0;
    devices.keys[208] = 1; // Down with Up: both held, no rule for them
    const InputRecord second = Resolve(first, devices);
    EXPECT_EQ(Held(second), "UDZ");
    EXPECT_TRUE(IsHeld(second, kInputZ));
    // Z is down in both frames, so its prev is 1 and the press is no longer new, although it is
    // still held.
    EXPECT_FALSE(IsNewlyPressed(second, kInputZ));
    // A release reads as prev 1 with now 0, and it lasts for this one frame.
    EXPECT_EQ(second.pairs[kInputP].prev, 1);
    EXPECT_EQ(second.pairs[kInputP].now, 0);
}

// Left and Right together: the side already held wins, Right when both were; from rest both
// stay held.
struct LeftRightCase {
    const char* name;
    int leftBefore, rightBefore; // the previous frame's resolved state
    const char* held;
};

void PrintTo(const LeftRightCase& row, std::ostream* out) {
    *out << row.name;
}

// Holding both keys from rest therefore gives LR for one frame; that result is the BothHeldBefore
// state, so the next frame gives R, and R then stays as the side held before.
const LeftRightCase kLeftRightCases[] = {
    {"LeftHeldThenRight", 1, 0, "L"},
    {"RightHeldThenLeft", 0, 1, "R"},
    {"BothFromRest", 0, 0, "LR"},
    {"BothHeldBefore", 1, 1, "R"},
};

class LeftRightTest : public testing::TestWithParam<LeftRightCase> {};

TEST_P(LeftRightTest, TheSideHeldBeforeWins) {
    InputRecord previous{};
    // The rule looks at the previous frame's resolved now values, not at its raw keys, so setting
    // these two is enough to stage each case.
    previous.pairs[kInputLeft].now = GetParam().leftBefore;
    previous.pairs[kInputRight].now = GetParam().rightBefore;
    Devices devices;
    devices.keys[203] = 1;
    devices.keys[205] = 1;
    EXPECT_EQ(Held(Resolve(previous, devices)), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftRightTest, testing::ValuesIn(kLeftRightCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(InputRecordTest, BindingsOfOneKeyAllHoldAndOtherKindsNever) {
    KeyConfig config = Defaults();
    config.keys[kKeyX] = {kBindKeyboard, 44};     // X on the Z key too
    config.keys[kKeyC] = {kBindJoystick, 40};     // no such joystick code
    config.keys[kKeyP] = {2, 46};                 // kind 2 binds nothing
    config.keys[kKeyShift] = {kBindJoystick, 16}; // a button the record does not carry
    Devices devices;
    devices.keys[44] = 1;
    // Key 46 is C's default and is also P's code here. C has moved to the joystick and P has kind
    // 2, so neither letter may appear.
    devices.keys[46] = 1;
    // Button 15 is the neighbour of code 16. It is pressed so that an off-by-one in the button
    // range would make Shift show up as held.
    devices.joystick.button[15] = 0x80;
    EXPECT_EQ(Held(Resolve(InputRecord{}, devices, config)), "ZX");
}

struct JoystickCase {
    const char* name;
    int code;
    // x and y go to position[0] and position[1]; button is the index of the one pressed button, or
    // -1 for none.
    int x, y, button;
    bool down;
};

void PrintTo(const JoystickCase& row, std::ostream* out) {
    *out << row.name;
}

// Axis / 256 truncates toward zero: 129 x 256 = 33024 is the first deflection that counts.
const JoystickCase kJoystickCases[] = {
    {"YBelowThreshold", 32, 0, 33023, -1, false},
    {"YDown", 32, 0, 33024, -1, true},
    {"YUp", 33, 0, -33024, -1, true},
    {"YUpShort", 33, 0, -33023, -1, false},
    {"XRight", 34, 33024, 0, -1, true},
    {"XLeft", 35, -33024, 0, -1, true},
    {"XLeftIsNotRight", 34, -65535, 0, -1, false},
    {"Button0", 0, 0, 0, 0, true},
    {"Button15", 15, 0, 0, 15, true},
    {"Button15Released", 15, 0, 0, -1, false},
    {"Code16", 16, 0, 0, 15, false},
    {"Code36", 36, 65535, 65535, 15, false},
};

class JoystickCodeTest : public testing::TestWithParam<JoystickCase> {};

// Truncation matters on the negative side: -33023 / 256 is -128 and does not count, while rounding
// down would give -129 and press the direction 255 units too early.
TEST_P(JoystickCodeTest, PressedFromItsThreshold) {
    JoystickState joystick{};
    joystick.position[0] = GetParam().x;
    joystick.position[1] = GetParam().y;
    // The check keeps -1 from being used as an array index.
    if (GetParam().button >= 0) joystick.button[GetParam().button] = 1;
    EXPECT_EQ(IsJoystickCodeDown(GetParam().code, joystick), GetParam().down);
}

INSTANTIATE_TEST_SUITE_P(Codes, JoystickCodeTest, testing::ValuesIn(kJoystickCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(InputRecordTest, JoystickBindingsSetTheirControls) {
    KeyConfig config = Defaults();
    config.keys[kKeyUp] = {kBindJoystick, 33};
    config.keys[kKeyZ] = {kBindJoystick, 0};
    Devices devices;
    // -40000 / 256 truncates to -156, well past the -129 that code 33 needs.
    devices.joystick.position[1] = -40000;
    devices.joystick.button[0] = 1;
    EXPECT_EQ(Held(Resolve(InputRecord{}, devices, config)), "UZ");
}

} // namespace
