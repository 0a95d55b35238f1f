// The audio thread: its ring as the posters meet it (order, nothing lost, a release while
// commands wait, quits and late posts), and the end of a file coming back through the main
// window's queue to AudioOnGraphNotify while the thread works.
#include "sound/audio_thread.h"

#include <string>

#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "frame/app_settings.h"
#include "frame/window_proc.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

using audio_test::Level;
using audio_test::Peak;

class AudioThreadTest : public audio_test::AudioTest {};

TEST_F(AudioThreadTest, CommandsRunInPostingOrderAndNoneIsLost) {
    ASSERT_EQ(InitializeDirectShow(), 1);
    WriteTone("tone.wav", 440, 5.0);
    // With the queue lock held the thread takes nothing: the load, the play and the first
    // pauses fill the ring without waiting. Once the lock is given up the rest of the pauses
    // wait for slots behind the load.
    LockAudioQueue();
    CAudio* audio = CreateAudioFromFile("tone.wav");
    PlayAudio(audio, 1);
    constexpr int kQueuedPauses = kAudioRingSlots - 2;
    for (int i = 0; i < kQueuedPauses; ++i) {
        PauseAudio(audio);
    }
    UnlockAudioQueue();
    constexpr int kMorePauses = kAudioRingSlots + 1; // 125 pauses in all: paused
    for (int i = 0; i < kMorePauses; ++i) {
        PauseAudio(audio);
    }
    WaitAudioIdle();
    EXPECT_EQ(IsPlayAudio(audio), 1);
    EXPECT_EQ(Peak(Render(0.1)), 0.0f);
    PauseAudio(audio);
    WaitAudioIdle();
    EXPECT_NEAR(Level(Render(0.1), 440), 0.5, 0.02);
    audio->Release();
}

TEST_F(AudioThreadTest, RewindsOnTheAudioThreadMeetTheMixersPull) {
    ASSERT_EQ(InitializeDirectShow(), 1);
    WriteTone("tone.wav", 440, 1.0);
    CAudio* audio = Load("tone.wav");
    // Every play stops, rewinds and runs the graph on the audio thread while this thread
    // pulls the mixer, which decodes the same file.
    for (int i = 0; i < 40; ++i) {
        PlayAudio(audio, 1);
        SetAudioRate(audio, i % 2 == 0 ? 150.0f : 100.0f);
    }
    for (int block = 0; block < 200; ++block) {
        Render(0.005);
    }
    WaitAudioIdle();
    PlayAndWait(audio, 1);
    EXPECT_NEAR(Level(Render(0.2), 440), 0.5, 0.02);
    audio->Release();
}

TEST_F(AudioThreadTest, AnAudioReleasedWithCommandsWaitingGoesAfterThem) {
    ASSERT_EQ(InitializeDirectShow(), 1);
    WriteTone("tone.wav", 440, 1.0);
    CAudio* released = CreateAudioFromFile("tone.wav");
    PlayAudio(released, 1);
    SetAudioVolume(released, 72);
    released->Release(); // the owner lets go at once
    CAudio* posted = CreateAudioFromFile("tone.wav");
    ReleaseAudioObject(posted); // on the audio thread
    WaitAudioIdle();

    const std::string log = LogText();
    const std::size_t complete = log.find("Complete\n");
    const std::size_t gone = log.find("● ReleaseAudio");
    ASSERT_NE(complete, std::string::npos);
    ASSERT_NE(gone, std::string::npos);
    EXPECT_LT(complete, gone);
    EXPECT_NE(log.find("● ReleaseAudio", gone + 1), std::string::npos);
    EXPECT_EQ(GetAudioList()->GetCount(), 0);
}

TEST_F(AudioThreadTest, QuitsLetGoOfEverythingAndLatePostsAreHarmless) {
    // Before the start: nothing is queued and nothing waits.
    CAudio* early = CreateAudioFromFile("tone.wav");
    ASSERT_NE(early, nullptr);
    PlayAudio(early, 1);
    WaitAudioIdle();
    EXPECT_EQ(IsPlayAudio(early), 0);
    AudioOnGraphNotify();
    QuitAudioThread();
    early->Release();

    ASSERT_EQ(InitializeDirectShow(), 1);
    WriteTone("tone.wav", 440, 1.0);
    CAudio* kept = CreateAudioFromFile("tone.wav");
    kept->AddRef(); // the owner's second reference outlives the module
    CAudio* listed = CreateAudioFromFile("tone.wav");
    ASSERT_NE(listed, nullptr);
    PlayAudio(kept, 1);
    WaitAudioIdle();
    EXPECT_EQ(IsPlayAudio(kept), 1);

    DestroyDirectShow();
    EXPECT_EQ(GetAudioList()->GetCount(), 0);
    EXPECT_EQ(IsPlayAudio(kept), 0);
    PlayAudio(kept, 1); // dropped
    WaitAudioIdle();
    AudioOnGraphNotify();
    DestroyDirectShow(); // a second quit
    const std::string log = LogText();
    EXPECT_NE(log.find("Destroy DirectShow(Audio)"), std::string::npos);
    kept->Release(); // the last reference: the audio goes now
    EXPECT_NE(LogText().rfind("● ReleaseAudio"), log.rfind("● ReleaseAudio"));
    EXPECT_EQ(CreateAudioFromFile(nullptr), nullptr);
    EXPECT_EQ(CreateAudioFromFile(std::string(kAudioNameBytes, 'a').c_str()), nullptr);
}

TEST_F(AudioThreadTest, TheEndComesBackThroughTheWindowsQueue) {
    // What the program's start-up does: the window procedure of the main window reaches the
    // audio module.
    SetAudioGraphNotifyHandler(&AudioOnGraphNotify);
    win32_testing::ResetWindows();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.lpszClassName = "AudioOwner";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = CreateWindowExA(0, "AudioOwner", "audio", WS_POPUP, 0, 0, 64, 64, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SetWindowHandle(window);

    ASSERT_EQ(InitializeDirectShow(), 1);
    WriteTone("short.wav", 440, 0.2);
    CAudio* audio = CreateAudioFromFile("short.wav");
    PlayAndWait(audio, 1);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_NEAR(Level(Render(0.15), 440), 0.5, 0.02);
        Render(0.1); // the end: the graph posts its message
        EXPECT_EQ(Peak(Render(0.05)), 0.0f);
        SetAudioVolume(audio, 100); // the thread keeps working meanwhile
        MSG message{};
        int notified = 0;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            notified += message.message == kAudioGraphMessage ? 1 : 0;
            DispatchMessageA(&message);
        }
        EXPECT_EQ(notified, 1);
        WaitAudioIdle();
    }
    EXPECT_EQ(IsPlayAudio(audio), 1);
    audio->Release();
    DestroyDirectShow();
    SetWindowHandle(nullptr);
    SetAudioGraphNotifyHandler(nullptr);
    win32_testing::ResetWindows();
}

} // namespace
