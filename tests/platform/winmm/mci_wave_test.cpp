// Wave files played through the mixer: what is heard, positions, pause and resume, and the
// notifications of plays that end, are interrupted or are superseded.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dsound/dsound_stream.h"
#include "mci_fixture.h"

namespace {

using mci_test::MciTest;
using mci_test::Notification;
using mci_test::Peak;

class MciWaveTest : public MciTest {
protected:
    void SetUp() override {
        MciTest::SetUp();
        // 0.25 s at half scale.
        ASSERT_EQ(Send("open \"" + WriteTone("tone.wav", 0.25) + "\" type waveaudio alias w"), 0u);
    }
};

TEST_F(MciWaveTest, PlaysTheFileOnTheWaveLineAndReportsItsEnd) {
    ASSERT_EQ(Send("play w notify"), 0u);
    EXPECT_EQ(Reply("status w mode"), "playing");
    const std::vector<float> first = Render(0.1);
    EXPECT_NEAR(Peak(first, 0.01), 0.5f, 0.01f);
    EXPECT_TRUE(TakeNotifications().empty());

    // The wave line's gain applies to it.
    dsound_stream::SetLineGain(dsound_stream::Line::Wave, 0.5f);
    const std::vector<float> rest = Render(0.3);
    EXPECT_NEAR(Peak(rest, 0.01, 0.14), 0.25f, 0.01f);
    EXPECT_EQ(Peak(rest, 0.16), 0.0f); // after its end: silence
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{MCI_NOTIFY_SUCCESSFUL, 1}}));
    EXPECT_EQ(Reply("status w mode"), "stopped");
    EXPECT_EQ(Reply("status w position"), "250");

    // A play at the end is done at once; after a seek to the start it plays again.
    ASSERT_EQ(Send("play w notify"), 0u);
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{MCI_NOTIFY_SUCCESSFUL, 1}}));
    ASSERT_EQ(Send("seek w to start"), 0u);
    ASSERT_EQ(Send("play w"), 0u);
    EXPECT_GT(Peak(Render(0.1), 0.01), 0.2f);
}

TEST_F(MciWaveTest, PlaysARangeAndPausesAndResumesWhereItWas) {
    ASSERT_EQ(Send("play w from 50 to 150 notify"), 0u);
    Render(0.06);
    ASSERT_EQ(Send("pause w"), 0u);
    EXPECT_EQ(Reply("status w mode"), "paused");
    const int paused = std::stoi(Reply("status w position"));
    // The mixer reads a little ahead of what it has played.
    EXPECT_GE(paused, 110);
    EXPECT_LE(paused, 120);
    EXPECT_EQ(Peak(Render(0.05)), 0.0f);
    EXPECT_EQ(Reply("status w position"), std::to_string(paused));

    ASSERT_EQ(Send("resume w notify"), 0u);
    EXPECT_EQ(Reply("status w mode"), "playing");
    const std::vector<float> resumed = Render(0.1);
    EXPECT_GT(Peak(resumed, 0, 0.02), 0.4f);
    EXPECT_EQ(Peak(resumed, 0.05), 0.0f); // it ended at 150 ms, not at the file's end
    EXPECT_EQ(Reply("status w position"), "150");
    // The pause aborted the play's notification; the resume's reports the end.
    EXPECT_EQ(TakeNotifications(),
              (std::vector<Notification>{{MCI_NOTIFY_ABORTED, 1}, {MCI_NOTIFY_SUCCESSFUL, 1}}));
}

TEST_F(MciWaveTest, InterruptedPlaysAreAbortedAndLaterRequestsSupersede) {
    struct Step {
        const char* command;
        std::vector<Notification> posted;
    };
    const std::vector<Step> steps = {
        {"play w notify", {}},
        {"stop w", {{MCI_NOTIFY_ABORTED, 1}}},
        {"play w notify", {}},
        {"play w from 0 notify", {{MCI_NOTIFY_ABORTED, 1}}},
        {"status w mode notify", {{MCI_NOTIFY_SUPERSEDED, 1}, {MCI_NOTIFY_SUCCESSFUL, 1}}},
        {"play w from 0 notify", {}},
        {"seek w to start", {{MCI_NOTIFY_ABORTED, 1}}},
        {"play w notify", {}},
        {"play w to 999 notify", {}}, // refused: the play and its notification go on
        {"status w mode", {}},
        {"close w", {{MCI_NOTIFY_ABORTED, 1}}},
    };
    for (const Step& step : steps) {
        const MCIERROR result = Send(step.command);
        EXPECT_EQ(result == 0, std::string(step.command).find("999") == std::string::npos)
            << step.command;
        EXPECT_EQ(TakeNotifications(), step.posted) << step.command;
    }
}

TEST_F(MciWaveTest, EndsAreReportedByMciItselfWithoutBeingAskedFor) {
    ASSERT_EQ(Send("play w notify"), 0u);
    dsound_testing::Render(winmm_testing::PlaybackDirectSound(), mci_test::Frames(0.3));
    // MCI's own thread posts the end at once; the bound only keeps a broken watcher from
    // hanging the test.
    MSG message{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool posted = false;
    while (!posted && std::chrono::steady_clock::now() < deadline) {
        posted = PeekMessageA(&message, window_, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE) != 0;
        std::this_thread::yield();
    }
    ASSERT_TRUE(posted);
    EXPECT_EQ(message.wParam, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(message.lParam, 1);
}

TEST_F(MciWaveTest, ReadsEightBitAndStereoFiles) {
    // Stereo 16-bit: left loud, right quiet.
    std::vector<std::int16_t> stereo;
    for (std::size_t i = 0; i < mci_test::Frames(0.1); ++i) {
        stereo.push_back(16000);
        stereo.push_back(-4000);
    }
    ASSERT_EQ(Send("open \"" + WriteWave("stereo.wav", stereo, mci_test::kRate, 2) +
                   "\" type waveaudio alias s"),
              0u);
    ASSERT_EQ(Send("play s"), 0u);
    const std::vector<float> heard = Render(0.05);
    EXPECT_NEAR(heard[2 * 1000], 16000 / 32768.0f, 1e-3f);
    EXPECT_NEAR(heard[2 * 1000 + 1], -4000 / 32768.0f, 1e-3f);

    // 8-bit mono at 22050 Hz: unsigned samples around 128, resampled to the output.
    std::vector<std::uint8_t> chunks;
    test_support::PutChunk(chunks, "fmt ", test_support::PcmFormatChunk(22050, 1, 8));
    test_support::PutChunk(chunks, "data", std::vector<std::uint8_t>(2205, 192));
    test_support::WriteBytes(folder_.File("eight.wav"), test_support::RiffWave(chunks));
    ASSERT_EQ(Send("close s"), 0u);
    ASSERT_EQ(Send("open \"" + folder_.WindowsFile("eight.wav") + "\" type waveaudio alias e"), 0u);
    EXPECT_EQ(Reply("status e length"), "100");
    ASSERT_EQ(Send("play e"), 0u);
    EXPECT_NEAR(Render(0.05)[2 * 1000], 0.5f, 1e-3f);
}

} // namespace
