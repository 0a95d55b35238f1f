// CAudio through the audio thread: loading and its log lines, a file with video refused,
// playing, looping by rewinding at the graph's end, pausing, rate, volume and pan.
#include "sound/audio.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio_fixture.h"

namespace {

using audio_test::Level;
using audio_test::Peak;

class AudioObjectTest : public audio_test::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        ASSERT_EQ(InitializeDirectShow(), 1);
    }
};

TEST_F(AudioObjectTest, LoadsAudioFilesAndLogsTheirLine) {
    WriteTone("tone.wav", 440, 0.5);
    WriteTone("tone.ogg", 660, 0.5, "ogg", "libvorbis");
    for (const char* name : {"tone.wav", "tone.ogg"}) {
        CAudio* audio = Load(name);
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(IsPlayAudio(audio), 0);
        PlayAndWait(audio, 0);
        EXPECT_EQ(IsPlayAudio(audio), 1);
        EXPECT_GT(Peak(Render(0.1)), 0.3f);
        ReleaseAudioObject(audio);
        WaitAudioIdle();
    }
    const std::string log = LogText();
    // Setting the owner window fails for a graph without video: the load says so and goes on.
    EXPECT_NE(log.find("tone.wav / 所有者ウィンドウを指定に失敗 / Complete\n"), std::string::npos);
    EXPECT_NE(log.find("tone.ogg / 所有者ウィンドウを指定に失敗 / Complete\n"), std::string::npos);
    EXPECT_NE(log.find("○ CreateAudio   / ID [0x"), std::string::npos);
    EXPECT_NE(log.find("● ReleaseAudio / ID [0x"), std::string::npos);
    EXPECT_EQ(log.find("エラー"), std::string::npos);
}

TEST_F(AudioObjectTest, AFileWithVideoIsRefused) {
    WriteMovie("movie.avi");
    CAudio* audio = Load("movie.avi");
    PlayAndWait(audio, 1);
    EXPECT_EQ(IsPlayAudio(audio), 0);
    EXPECT_EQ(Peak(Render(0.1)), 0.0f);
    const std::string log = LogText();
    EXPECT_NE(log.find("movie.avi / エラー : 映像を含むファイルは再生できません\n"),
              std::string::npos);
    // The owner was set, so the log does not say it failed.
    EXPECT_EQ(log.find("所有者ウィンドウを指定に失敗"), std::string::npos);
    audio->Release();
}

TEST_F(AudioObjectTest, FailingStepsLogTheirLineAndLeaveTheAudioUnloaded) {
    WriteTone("tone.wav", 440, 0.5);
    struct Case {
        const char* name;
        bool fails;
        dshow_testing::Call call;
        const char* line;
    } cases[] = {
        {"tone.wav", true, dshow_testing::Call::CreateFilterGraph,
         "/ エラー : DirectShowインターフェースの生成に失敗\n"},
        {"missing.wav", false, {}, "missing.wav / エラー : ファイル読み込みに失敗\n"},
        {"tone.wav", true, dshow_testing::Call::QueryBasicAudio,
         "tone.wav / エラー : インターフェースの取得に失敗\n"},
        {"tone.wav", true, dshow_testing::Call::SetNotifyWindow,
         "tone.wav / 所有者ウィンドウを指定に失敗 / エラー : イベントの設定に失敗\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        dshow_testing::Reset();
        if (c.fails) {
            dshow_testing::FailCall(c.call);
        }
        CAudio* audio = Load(c.name);
        PlayAndWait(audio, 1);
        SetAudioVolume(audio, 50);
        WaitAudioIdle();
        EXPECT_EQ(IsPlayAudio(audio), 0);
        EXPECT_NE(LogText().find(c.line), std::string::npos);
        audio->Release();
    }
}

TEST_F(AudioObjectTest, ALoopingFileRewindsAtItsEndAndPlaysOn) {
    WriteTone("short.wav", 440, 0.3);
    CAudio* audio = Load("short.wav");
    PlayAndWait(audio, 1);
    Render(0.4); // past the end: the graph has announced it
    EXPECT_EQ(Peak(Render(0.05)), 0.0f);
    AudioOnGraphNotify(); // the window procedure's call
    EXPECT_EQ(IsPlayAudio(audio), 1);
    EXPECT_NEAR(Level(Render(0.2), 440), 0.5, 0.02);
    // A notification without a new end changes nothing: the file runs out 0.3 s after the
    // rewind, not later.
    AudioOnGraphNotify();
    Render(0.15);
    EXPECT_EQ(Peak(Render(0.05)), 0.0f);
    AudioOnGraphNotify();
    EXPECT_EQ(IsPlayAudio(audio), 1);
    EXPECT_NEAR(Level(Render(0.2), 440), 0.5, 0.02);
    audio->Release();
}

TEST_F(AudioObjectTest, AOneShotFileStopsRewoundAtItsEnd) {
    WriteTone("short.wav", 440, 0.3);
    CAudio* audio = Load("short.wav");
    PlayAndWait(audio, 0);
    Render(0.4);
    // The flag reads playing until the end has been handled.
    EXPECT_EQ(IsPlayAudio(audio), 1);
    AudioOnGraphNotify();
    EXPECT_EQ(IsPlayAudio(audio), 0);
    EXPECT_EQ(Peak(Render(0.1)), 0.0f);
    // Played again it starts from the beginning: a whole 0.3 s is heard.
    PlayAndWait(audio, 0);
    EXPECT_NEAR(Level(Render(0.25), 440), 0.5, 0.02);
    audio->Release();
}

TEST_F(AudioObjectTest, PauseTogglesWhilePlayingAndStopRewinds) {
    WriteTone("tone.wav", 440, 2.0);
    CAudio* audio = Load("tone.wav");
    PauseAudio(audio); // not playing: nothing
    WaitAudioIdle();
    EXPECT_EQ(Peak(Render(0.05)), 0.0f);
    PlayAndWait(audio, 1);
    EXPECT_GT(Peak(Render(0.1)), 0.4f);
    PauseAudio(audio);
    WaitAudioIdle();
    EXPECT_EQ(Peak(Render(0.1)), 0.0f);
    EXPECT_EQ(IsPlayAudio(audio), 1); // paused is still playing
    PauseAudio(audio);
    WaitAudioIdle();
    EXPECT_GT(Peak(Render(0.1)), 0.4f);
    // Play after a pause starts a new play that the next Pause pauses.
    PauseAudio(audio);
    PlayAndWait(audio, 1);
    PauseAudio(audio);
    WaitAudioIdle();
    EXPECT_EQ(Peak(Render(0.1)), 0.0f);
    StopAudio(audio);
    WaitAudioIdle();
    EXPECT_EQ(IsPlayAudio(audio), 0);
    EXPECT_EQ(Peak(Render(0.1)), 0.0f);
    audio->Release();
}

TEST_F(AudioObjectTest, RateVolumeAndPanReachTheGraph) {
    WriteTone("tone.wav", 440, 2.0);
    CAudio* audio = Load("tone.wav");
    PlayAndWait(audio, 1);
    struct Case {
        float rate;
        float volume;
        float pan;
        double hertz;
        double left;
        double right;
    } cases[] = {
        {100, 100, 0, 440, 0.5, 0.5},
        {200, 100, 0, 880, 0.5, 0.5},
        {50, 100, 0, 220, 0.5, 0.5},
        {100, 72, 0, 440, 0.5 * 0.40599, 0.5 * 0.40599}, // -783 hundredths of a dB
        {100, 100, -100, 440, 0.5, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.volume << " " << c.pan);
        SetAudioRate(audio, c.rate);
        SetAudioVolume(audio, c.volume);
        SetAudioPan(audio, c.pan);
        WaitAudioIdle();
        Render(0.01);
        const std::vector<float> heard = Render(0.1);
        EXPECT_NEAR(Level(heard, c.hertz, 0), c.left, 0.01);
        EXPECT_NEAR(Level(heard, c.hertz, 1), c.right, 0.01);
    }
    audio->Release();
}

TEST_F(AudioObjectTest, CodeThreeAndUnknownCodesAreTakenAndIgnored) {
    WriteTone("tone.wav", 440, 1.0);
    CAudio* audio = Load("tone.wav");
    PlayAndWait(audio, 1);
    for (std::uint32_t code : {3u, 10u, 0xFFFFFFFFu}) {
        AudioCommand command;
        command.code = code;
        command.target = audio;
        PostAudioCommand(&command);
    }
    WaitAudioIdle();
    EXPECT_EQ(IsPlayAudio(audio), 1);
    EXPECT_GT(Peak(Render(0.1)), 0.4f);
    audio->Release();
}

} // namespace
