/*
 * Checks how message boxes report their text and choose an answer, without showing a window. With
 * a hook set, the call is recorded and the hook's answer comes back. Without one, under SDL's
 * dummy video driver, the box becomes one line on stderr and a default answer. The hook is
 * process-wide, so the fixture removes it after each test.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

// "エラー" in CP932 and in UTF-8.
constexpr const char* kErrorCp932 = "\x83\x47\x83\x89\x81\x5B";
constexpr const char* kErrorUtf8 = "エラー";

// The driver is chosen through the environment before a test makes its first call.
class MessageBoxTest : public testing::Test {
protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    void TearDown() override { win32_testing::SetMessageBoxHook({}); }
};

TEST_F(MessageBoxTest, HookSeesBothEncodingsAndItsAnswerIsReturned) {
    std::vector<win32_testing::MessageBoxCall> calls;
    // The hook keeps a copy of each call, so the records can be examined after MessageBoxA has
    // returned.
    win32_testing::SetMessageBoxHook([&calls](const win32_testing::MessageBoxCall& call) {
        calls.push_back(call);
        // Only the second call below has the MB_YESNO bit, so it alone gets IDYES.
        return call.type & MB_YESNO ? IDYES : IDCANCEL;
    });

    EXPECT_EQ(MessageBoxA(nullptr, kErrorCp932, "Error", MB_ICONERROR), IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "continue?", kErrorCp932, MB_ICONQUESTION | MB_YESNO), IDYES);
    // IDCANCEL is not a button of an MB_OK box; the hook's answer is passed on without being
    // checked against the type. Null text and caption reach the hook as empty strings.
    EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OK), IDCANCEL);

    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, kErrorCp932);
    EXPECT_EQ(calls[0].textUtf8, kErrorUtf8);
    EXPECT_EQ(calls[0].caption, "Error");
    EXPECT_EQ(calls[0].captionUtf8, "Error");
    EXPECT_EQ(calls[0].type, MB_ICONERROR);
    EXPECT_EQ(calls[1].caption, kErrorCp932);
    EXPECT_EQ(calls[1].captionUtf8, kErrorUtf8);
    EXPECT_EQ(calls[1].type, MB_ICONQUESTION | MB_YESNO);
    EXPECT_EQ(calls[2].text, "");
    EXPECT_EQ(calls[2].caption, "");
}

TEST_F(MessageBoxTest, HeadlessWritesToStderrAndAnswersTheDefaultButton) {
    struct {
        UINT type;
        int answer;
    } const cases[] = {
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_OKCANCEL | MB_ICONWARNING, IDOK},
        {MB_YESNO | MB_ICONQUESTION, IDNO},
    };
    // A Yes/No box answers IDNO, the other two types IDOK. The line written is the caption, a
    // colon and a space, then the text in UTF-8.
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const int answer = MessageBoxA(nullptr, kErrorCp932, "Error", c.type);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("Error: ") + kErrorUtf8 + "\n");
        EXPECT_EQ(answer, c.answer) << c.type;
    }

    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_YESNO), IDNO);
    // With both strings null only the separator and the line end remain.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ": \n");
}

TEST_F(MessageBoxTest, RemovingTheHookRestoresTheRealBox) {
    int hookCalls = 0;
    win32_testing::SetMessageBoxHook([&hookCalls](const win32_testing::MessageBoxCall&) {
        ++hookCalls;
        return IDYES;
    });
    // An empty function removes the hook, so the next call must go to stderr and leave hookCalls
    // at 0.
    win32_testing::SetMessageBoxHook({});

    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_YESNO), IDNO);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "caption: text\n");
    EXPECT_EQ(hookCalls, 0);
}

} // namespace
