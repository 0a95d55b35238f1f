/*
 * Records message boxes through a hook instead of showing them, then checks what ErrorBox and
 * YesNoBox passed on. Each test sets answer_ if the reply matters, calls a box function and reads
 * the captured calls in order.
 */
#include "frame/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/win32_testing.h"

namespace {

using win32_testing::MessageBoxCall;

class MessageBoxTest : public testing::Test {
protected:
    void SetUp() override {
        // The hook captures this, so TearDown has to replace it before the fixture is destroyed.
        win32_testing::SetMessageBoxHook([this](const MessageBoxCall& call) {
            calls_.push_back(call);
            // Read when the box is called, so a test can change the reply between calls.
            return answer_;
        });
    }
    void TearDown() override { win32_testing::SetMessageBoxHook({}); }

    std::vector<MessageBoxCall> calls_;
    int answer_ = IDOK;
};

TEST_F(MessageBoxTest, ErrorBoxShowsTheFormattedText) {
    ErrorBox(MB_ICONERROR, "Error", "2重起動は出来ません");
    ErrorBox(MB_ICONWARNING, "Warn", "%s : %d / %08X", "D3D", -3, 0xBEEFu);

    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].text, "2重起動は出来ません"); // CP932 bytes as passed
    EXPECT_EQ(calls_[0].textUtf8, reinterpret_cast<const char*>(u8"2重起動は出来ません"));
    EXPECT_EQ(calls_[0].caption, "Error");
    EXPECT_EQ(calls_[0].type, MB_ICONERROR);
    EXPECT_EQ(calls_[1].text, "D3D : -3 / 0000BEEF");
    EXPECT_EQ(calls_[1].caption, "Warn");
    EXPECT_EQ(calls_[1].type, MB_ICONWARNING);
}

TEST_F(MessageBoxTest, YesNoBoxIsOneOnlyForYes) {
    struct Case {
        int answer;
        int expected;
    };
    // A plain IDOK also counts as no: the result is 1 for IDYES alone.
    for (const Case& c : {Case{IDYES, 1}, Case{IDNO, 0}, Case{IDCANCEL, 0}, Case{IDOK, 0}}) {
        answer_ = c.answer;
        EXPECT_EQ(YesNoBox("確認", "保存しますか？ %d", 3), c.expected) << c.answer;
    }
    ASSERT_EQ(calls_.size(), 4u);
    EXPECT_EQ(calls_[0].text, "保存しますか？ 3");
    EXPECT_EQ(calls_[0].caption, "確認");
    EXPECT_EQ(calls_[0].type, MB_ICONQUESTION | MB_YESNO);
}

TEST_F(MessageBoxTest, TextsLongerThanTheBufferAreCut) {
    const std::string longText(kMessageBoxTextBytes + 500, 'x');
    ErrorBox(MB_ICONERROR, "Error", "%s", longText.c_str());
    answer_ = IDYES;
    EXPECT_EQ(YesNoBox("Q", "%s!", longText.c_str()), 1);

    ASSERT_EQ(calls_.size(), 2u);
    // One byte of the buffer goes to the terminator, so kMessageBoxTextBytes - 1 characters
    // remain. In the second box the cut also drops the "!" after the long text.
    EXPECT_EQ(calls_[0].text, longText.substr(0, kMessageBoxTextBytes - 1));
    EXPECT_EQ(calls_[1].text, longText.substr(0, kMessageBoxTextBytes - 1));
}

} // namespace
