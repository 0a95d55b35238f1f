/*
 * Checks the debug window, a list box that receives formatted lines, and the separate debug output
 * to stderr. Tests write through DebugWindowPrintf and read the lines back from the control with
 * ListLines, so they see what the list really holds. There is one window per process, reached
 * through GetDebugWindowHandle, and the fixture closes it after each test so that no lines carry
 * over.
 */
#include "frame/debug_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> ListLines(HWND list) {
    std::vector<std::string> lines;
    const auto count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // LB_GETTEXTLEN does not count the terminator but LB_GETTEXT writes it, so the buffer
        // needs one byte more, which the resize below drops again.
        std::string line(static_cast<std::size_t>(length) + 1, '\0');
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(line.data()));
        line.resize(static_cast<std::size_t>(length));
        lines.push_back(line);
    }
    return lines;
}

class DebugWindowTest : public testing::Test {
protected:
    // Also runs after a failed ASSERT, and after tests that have already closed the window, so
    // closing twice must be harmless.
    void TearDown() override { CloseDebugWindow(); }
};

TEST_F(DebugWindowTest, LinesAreAddedInOrderAndClearEmptiesTheList) {
    ASSERT_EQ(CreateDebugWindow(), 1);
    const HWND list = GetDebugWindowHandle();
    ASSERT_NE(list, nullptr);
    char title[32] = {};
    GetWindowTextA(list, title, sizeof title);
    EXPECT_STREQ(title, "DebugWindow");

    DebugWindowPrintf("frame %d", 12);
    DebugWindowPrintf("%s : %08X", "敵", 0xBEEFu);
    EXPECT_EQ(ListLines(list), (std::vector<std::string>{"frame 12", "敵 : 0000BEEF"}));

    ClearDebugWindow();
    EXPECT_TRUE(ListLines(list).empty());
    DebugWindowPrintf("again");
    EXPECT_EQ(ListLines(list), std::vector<std::string>{"again"});
}

// A long line is cut to 255 bytes, and never inside a double-byte character.
TEST_F(DebugWindowTest, LongLinesAreCutAtAWholeCharacter) {
    ASSERT_EQ(CreateDebugWindow(), 1);
    const std::string ascii(300, 'x');
    std::string kanji;
    for (int i = 0; i < 200; ++i) {
        kanji += "字";
    }
    DebugWindowPrintf("%s", ascii.c_str());
    DebugWindowPrintf("x%s", kanji.c_str()); // 1 + 2k bytes: 255 would split a character
    const auto lines = ListLines(GetDebugWindowHandle());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], ascii.substr(0, 255));
    // 1 + 127 x 2 = 255 bytes: the kept text fills the limit exactly and ends on a whole
    // character.
    EXPECT_EQ(lines[1], "x" + kanji.substr(0, 254));
}

// Every step is harmless without a window, and a second open keeps the first window.
TEST_F(DebugWindowTest, StepsWithoutAWindowDoNothing) {
    CloseDebugWindow();
    DebugWindowPrintf("lost %d", 1);
    ClearDebugWindow();
    EXPECT_EQ(GetDebugWindowHandle(), nullptr);

    ASSERT_EQ(CreateDebugWindow(), 1);
    const HWND first = GetDebugWindowHandle();
    DebugWindowPrintf("kept");
    // Opening again reports success although no new window is made; the handle and the line
    // already written show that the first one survives.
    ASSERT_EQ(CreateDebugWindow(), 1);
    EXPECT_EQ(GetDebugWindowHandle(), first);
    EXPECT_EQ(ListLines(first), std::vector<std::string>{"kept"});

    CloseDebugWindow();
    EXPECT_EQ(GetDebugWindowHandle(), nullptr);
    // Asks the system about the old handle, since a null from GetDebugWindowHandle would not prove
    // that the window was destroyed.
    EXPECT_FALSE(IsWindow(first));
    CloseDebugWindow();
}

TEST_F(DebugWindowTest, DebugOutputGoesToStderrWithinItsBuffer) {
    testing::internal::CaptureStderr();
    DebugOutputPrintf("value %d\n", -7);
    // The limit applies to each call: the first text arrives whole, and this one is cut to
    // kDebugOutputBytes - 1 characters, leaving a byte for the terminator.
    DebugOutputPrintf("%s", std::string(5000, 'y').c_str());
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(output, "value -7\n" + std::string(kDebugOutputBytes - 1, 'y'));
}

} // namespace
