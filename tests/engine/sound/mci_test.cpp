// The MCI module: wave and MIDI files played and looped through MCI's notifications as the
// window procedure hands them over, paths refused before they reach a command, and the CD,
// both on a machine without a drive and on a test's drive.

#include "sound/mci.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dmusic/dmusic_testing.h"
#include "dsound/dsound_testing.h"
#include "engine/frame/program_folder.h"
#include "frame/app_settings.h"
#include "frame/window_proc.h"
#include "sound/audio_mixer.h"
#include "support/midi_writer.h"
#include "support/wave_writer.h"
#include "win32/win32.h"
#include "win32/win32_testing.h"
#include "winmm/winmm_testing.h"

namespace {

// Both the length of the written tones and the number of frames rendered come from this rate, so
// seconds mean the same in WriteTone and in Play: 0.1 s is 4410 frames in either.
constexpr DWORD kRate = 44100;

using Commands = std::vector<std::string>;

// An empty vector gives 0, so a Play with nothing open counts as silence too.
float Peak(const std::vector<float>& stereo) {
    float peak = 0;
    for (const float sample : stereo) {
        peak = std::fmax(peak, std::fabs(sample));
    }
    return peak;
}

// Each test gets a main window with the program's own window procedure, which hands MCI
// notifications to MciNotify. What the module does in answer is read from the command strings that
// winmm_testing records.
class MciModuleTest : public testing::Test {
protected:
    void SetUp() override {
        win32_testing::ResetWindows();
        // With the memory output the tests pull the sound themselves, so time passes for a play as
        // Play renders it.
        dsound_testing::SetOutputKind(dsound_testing::OutputKind::Memory);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = WindowProc;
        windowClass.lpszClassName = "MciModuleTest";
        // A failed assertion here skips the test's body, but TearDown still runs.
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        const HWND window = CreateWindowExA(0, "MciModuleTest", "mci", WS_POPUP, 0, 0, 64, 48,
                                            nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        SetWindowHandle(window);
        SetMciNotifyHandler(&MciNotify);
    }
    void TearDown() override {
        // The module closes its devices while the window, the handler and the test devices still
        // exist. The calls after it clear state shared by the whole process, which the next test
        // would otherwise inherit.
        DestroyMci();
        SetMciNotifyHandler(nullptr);
        SetWindowHandle(nullptr);
        winmm_testing::Reset();
        dsound_testing::Reset();
        dmusic_testing::Reset();
        win32_testing::ResetWindows();
    }

    // Writes a 16-bit mono sine and returns the Windows form of its path, the form the module is
    // given.
    std::string WriteTone(const std::string& name, double seconds) {
        test_support::WriteBytes(
            folder_.File(name),
            test_support::Wave16(kRate, 1,
                                 test_support::SineSamples(
                                     440, 0.5, kRate, static_cast<std::size_t>(seconds * kRate))));
        return folder_.WindowsPath() + "\\" + name;
    }

    // MCI's sound for the next `seconds`, the ends of plays posted and the notifications
    // handed to the window procedure, as the main loop does.
    static std::vector<float> Play(double seconds) {
        // Null while no MCI device is open for playback. The result is then empty, but
        // notifications already posted are still handed over.
        IDirectSound8* directSound = winmm_testing::PlaybackDirectSound();
        std::vector<float> stereo;
        if (directSound != nullptr) {
            stereo = dsound_testing::Render(directSound, static_cast<std::size_t>(seconds * kRate));
        }
        // Comes after the rendering, so an end reached in this call is posted and answered in the
        // same call. A restart that follows is heard from the next Play on.
        winmm_testing::CheckPlays();
        MSG message{};
        // The filter takes MCI notifications alone and leaves other messages in the queue.
        while (PeekMessageA(&message, nullptr, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
        return stereo;
    }
    // The commands sent since the last call.
    static Commands Sent() {
        // Reading also clears the record, so a bare Sent() drops the commands of a set-up step
        // before the step under test.
        Commands sent = winmm_testing::SentCommands();
        winmm_testing::ClearSentCommands();
        return sent;
    }

    test_support::ProgramFolder folder_;
};

TEST_F(MciModuleTest, ALoopingWaveStartsAgainAtEachEndAndAOneShotIsClosed) {
    const std::string tone = WriteTone("tone.wav", 0.1);
    ASSERT_EQ(PlayWaveFileLoop(tone.c_str()), 0u);
    // The stop and close go out even on the first play, when no file is open yet.
    EXPECT_EQ(Sent(), (Commands{"stop wave", "close wave",
                                "open \"" + tone + "\" type waveaudio alias wave",
                                "seek wave to start", "play wave notify"}));
    for (int round = 0; round < 3; ++round) {
        EXPECT_GT(Peak(Play(0.05)), 0.4f) << round;
        // 0.05 s and 0.06 s make 0.11 s, just past the 0.1 s tone. The restart comes after this
        // block is rendered, so the next round begins at the start of the tone.
        Play(0.06); // past the end: the notification restarts it
        EXPECT_EQ(Sent(), (Commands{"status wave mode", "seek wave to start", "play wave notify"}))
            << round;
    }

    ASSERT_EQ(PlayWaveFile(tone.c_str()), 0u);
    Sent();
    EXPECT_GT(Peak(Play(0.05)), 0.4f);
    Play(0.1);
    // The same status query as for the loop, but a one-shot is then closed instead of sought to
    // its start.
    EXPECT_EQ(Sent(), (Commands{"status wave mode", "stop wave", "close wave"}));
    EXPECT_EQ(winmm_testing::PlaybackDirectSound(), nullptr); // nothing is open any more
}

TEST_F(MciModuleTest, APausedLoopingWaveStaysStoppedAndPlaysFromTheStartWhenPausedAgain) {
    const std::string tone = WriteTone("tone.wav", 0.2);
    ASSERT_EQ(PlayWaveFileLoop(tone.c_str()), 0u);
    Play(0.05);
    Sent();
    PauseWaveFile();
    // The stop aborts the play; the window procedure passes on only plays that ended.
    EXPECT_EQ(Peak(Play(0.3)), 0.0f);
    EXPECT_EQ(Sent(), (Commands{"stop wave"}));
    PauseWaveFile();
    // The second pause goes back to the start; the wave keeps no position, unlike the CD.
    EXPECT_EQ(Sent(), (Commands{"seek wave to start", "play wave notify"}));
    EXPECT_GT(Peak(Play(0.05)), 0.4f);
}

TEST_F(MciModuleTest, OnlySuccessfulNotificationsReachTheModule) {
    const std::string tone = WriteTone("tone.wav", 0.2);
    ASSERT_EQ(PlayWaveFile(tone.c_str()), 0u);
    Sent();
    for (const WPARAM flag : {MCI_NOTIFY_ABORTED, MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_FAILURE}) {
        PostMessageA(GetWindowHandle(), MM_MCINOTIFY, flag, 1);
    }
    // Zero seconds render no frames; the call just delivers the posted messages.
    Play(0);
    EXPECT_TRUE(Sent().empty());
    // The tone is 0.2 s long and none of it has been rendered. The module asks for the mode and
    // finds the wave playing, so the message alone does not close it.
    PostMessageA(GetWindowHandle(), MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 1);
    Play(0);
    EXPECT_EQ(Sent(), (Commands{"status wave mode"})); // still playing: nothing more
}

TEST_F(MciModuleTest, PathsThatCannotFormASafeCommandAreRefused) {
    // The quote inside the name would end the quoted path in the open command, and the rest would
    // be read as further words of that command.
    const std::string quoted = folder_.WindowsPath() + "\\a\" type sequencer alias wave \"b.wav";
    const std::string longPath = folder_.WindowsPath() + "\\" + std::string(240, 'x') + ".wav";
    EXPECT_EQ(PlayWaveFile(quoted.c_str()), MCIERR_INVALID_FILE);
    EXPECT_EQ(PlayMidiFileLoop(quoted.c_str()), MCIERR_INVALID_FILE);
    EXPECT_EQ(PlayWaveFileLoop(longPath.c_str()), MCIERR_PARAM_OVERFLOW);
    EXPECT_EQ(PlayWaveFile(nullptr), MCIERR_INVALID_FILE);
    // Only the closes of the old files went out; the refused plays leave nothing open.
    for (const std::string& command : Sent()) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_TRUE(command.rfind("stop ", 0) == 0 || command.rfind("close ", 0) == 0) << command;
    }
    PauseWaveFile();
    PauseMidiFile();
    EXPECT_TRUE(Sent().empty());
    // A file that MCI cannot open: its error, and nothing else is sent for it.
    EXPECT_EQ(PlayWaveFile((folder_.WindowsPath() + "\\missing.wav").c_str()),
              MCIERR_FILE_NOT_FOUND);
    // The open is the last command: no seek or play follows a failed open.
    EXPECT_EQ(Sent().back().rfind("open ", 0), 0u);
}

TEST_F(MciModuleTest, ALoopingMidiFilePlaysAgainAndAPausedOneIsLeftAloneByOthersEnds) {
    ASSERT_FALSE(dmusic_testing::DefaultSoundFontPath().empty());
    using test_support::MidiTrack;
    test_support::WriteBytes(folder_.File("note.mid"),
                             test_support::MidiFile({MidiTrack().Note(0, 48, 69).End(96)}, 96));
    const std::string midi = folder_.WindowsPath() + "\\note.mid";
    ASSERT_EQ(PlayMidiFileLoop(midi.c_str()), 0u);
    EXPECT_GT(Peak(Play(0.2)), 0.01f);
    Sent();
    Play(0.4); // the piece lasts half a second
    EXPECT_EQ(Sent(), (Commands{"status midi mode", "seek midi to start", "play midi notify"}));
    EXPECT_GT(Peak(Play(0.2)), 0.01f);

    // Paused, it is not restarted when another item's end calls the module.
    PauseMidiFile();
    const std::string tone = WriteTone("tone.wav", 0.05);
    ASSERT_EQ(PlayWaveFile(tone.c_str()), 0u);
    Sent();
    Play(0.1);
    // No status query for midi appears: a paused file is not even asked for its mode.
    EXPECT_EQ(Sent(), (Commands{"status wave mode", "stop wave", "close wave"}));
    char mode[32] = "";
    // The alias still answers, so the pause stopped the file without closing it.
    ASSERT_EQ(mciSendStringA("status midi mode", mode, sizeof(mode), nullptr), 0u);
    EXPECT_STREQ(mode, "stopped");
}

TEST_F(MciModuleTest, TheCdFailsCleanlyWithoutADrive) {
    ASSERT_EQ(InitializeMci(), 1);
    EXPECT_EQ(ReadCdStatus(), 0);
    PlayCdAll();
    PlayCdTrackLoop(1);
    PauseCd();
    StopCd();
    // The four calls after ReadCdStatus add no command, since no disc has been read.
    EXPECT_EQ(Sent(), (Commands{"open cdaudio", "status cdaudio media present"}));
    EXPECT_EQ(OpenCdDoor(), MCIERR_INVALID_DEVICE_NAME);
    // Not an MCI error code as from OpenCdDoor: 0 means that no disc was read, and with a disc the
    // result is 1.
    EXPECT_EQ(CloseCdDoor(), 0);
    EXPECT_EQ(CloseCdAudio(), MCIERR_INVALID_DEVICE_NAME);
    DestroyMci();
    DestroyMci();
}

class MciModuleCdTest : public MciModuleTest {
protected:
    // A disc of `count` tracks, track t lasting 1000 + t ms, read by the module.
    void InsertDisc(int count) {
        std::vector<DWORD> tracks;
        for (int t = 1; t <= count; ++t) {
            tracks.push_back(1000 + static_cast<DWORD>(t));
        }
        winmm_testing::InstallCdDrive(tracks);
        ASSERT_EQ(InitializeMci(), 1);
        ASSERT_EQ(ReadCdStatus(), 1);
        Sent();
    }
    // Where track t starts on such a disc.
    static int Start(int track) {
        // Sums the tracks before this one: Start(3) is 1001 + 1002 = 2003. One past the last track
        // gives the end of the disc, so Start(4) is 3006 with three tracks.
        int start = 0;
        for (int t = 1; t < track; ++t) {
            start += 1000 + t;
        }
        return start;
    }
    static std::string PlayCommand(int first, int last) {
        return "play cdaudio from " + std::to_string(Start(first)) + " to " +
               std::to_string(Start(last + 1)) + " notify";
    }
};

TEST_F(MciModuleCdTest, ADiscOfMoreThan126TracksIsReadAs126) {
    winmm_testing::InstallCdDrive(std::vector<DWORD>(130, 1000));
    ASSERT_EQ(InitializeMci(), 1);
    ASSERT_EQ(ReadCdStatus(), 1);
    const Commands sent = Sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "status cdaudio length track 126"), sent.end());
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "status cdaudio position track 127"), sent.end());
    // Track 127 is on the disc but beyond what was read, so it is refused like a track that does
    // not exist.
    PlayCdTrack(127);
    EXPECT_TRUE(Sent().empty());
    PlayCdTrack(126);
    // 125 tracks of 1000 ms lie before track 126.
    EXPECT_EQ(Sent(), (Commands{"play cdaudio from 125000 to 126000 notify"}));
}

TEST_F(MciModuleCdTest, PlaysOnlyTracksOnTheDisc) {
    InsertDisc(4);
    // Either end outside 1 to 4 is enough for a refusal, below as well as above.
    for (const auto& [first, last] : {std::pair{5, 5}, {0, 2}, {2, 0}, {1, 5}, {-1, 1}}) {
        PlayCdTracks(first, last, 0);
    }
    EXPECT_TRUE(Sent().empty());
    PlayCdRange(2, 3);
    EXPECT_EQ(Sent(), (Commands{PlayCommand(2, 3)}));
    // A new play stops the one running first.
    PlayCdAll();
    EXPECT_EQ(Sent(), (Commands{"stop cdaudio", PlayCommand(1, 4)}));
}

TEST_F(MciModuleCdTest, ALoopingRangeStartsAgainAtItsEndButAnEmptyOneDoesNot) {
    InsertDisc(3);
    PlayCdTrackLoop(1);
    Sent();
    Play(0.9);
    EXPECT_TRUE(Sent().empty());
    // 0.9 s and 0.2 s make 1.1 s, past the 1.001 s of the track.
    Play(0.2); // track 1 lasts 1001 ms
    EXPECT_EQ(Sent(), (Commands{"status cdaudio mode", "stop cdaudio", PlayCommand(1, 1)}));

    // Track 3 to track 2 is nothing, as MCI takes it: done at once, and not looped.
    PlayCdRangeLoop(3, 2);
    Play(0);
    EXPECT_EQ(Sent(), (Commands{"stop cdaudio", "play cdaudio from 2003 to 2003 notify",
                                "status cdaudio mode", "stop cdaudio"}));
    Play(0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MciModuleCdTest, PauseResumesAtTheSavedPositionAndBlocksTheLoopMeanwhile) {
    InsertDisc(3);
    PlayCdRangeLoop(2, 3);
    Play(0.5);
    Sent();
    PauseCd();
    const Commands paused = Sent();
    ASSERT_EQ(paused, (Commands{"status cdaudio position", "stop cdaudio"}));
    char position[32] = "";
    ASSERT_EQ(mciSendStringA("status cdaudio position", position, sizeof(position), nullptr), 0u);
    // The test's own query is recorded as well and must not show up in the next Sent().
    winmm_testing::ClearSentCommands();
    // Track 2 starts at 1001, so half a second into it is about 1501.
    EXPECT_NEAR(std::stoi(position), Start(2) + 500, 10);

    // Another item's end calls the module: the paused CD is not restarted.
    const std::string tone = WriteTone("tone.wav", 0.05);
    ASSERT_EQ(PlayWaveFile(tone.c_str()), 0u);
    Sent();
    Play(0.1);
    EXPECT_EQ(Sent(), (Commands{"status wave mode", "stop wave", "close wave"}));

    PauseCd();
    // The resumed play has no from part: the seek sets the start, and the end stays that of track
    // 3, 3006.
    EXPECT_EQ(Sent(), (Commands{std::string("seek cdaudio to ") + position,
                                "play cdaudio to " + std::to_string(Start(4)) + " notify"}));
    ASSERT_EQ(mciSendStringA("status cdaudio position", position, sizeof(position), nullptr), 0u);
    // Nothing has been rendered since the resume, so the position is still the saved one.
    EXPECT_NEAR(std::stoi(position), Start(2) + 500, 10);
    char mode[32] = "";
    ASSERT_EQ(mciSendStringA("status cdaudio mode", mode, sizeof(mode), nullptr), 0u);
    EXPECT_STREQ(mode, "playing");
}

TEST_F(MciModuleCdTest, AStoppedLoopingCdIsNotRestartedByOtherItemsEnds) {
    InsertDisc(2);
    PlayCdAllLoop();
    StopCd();
    const std::string tone = WriteTone("tone.wav", 0.05);
    ASSERT_EQ(PlayWaveFile(tone.c_str()), 0u);
    Sent();
    Play(0.1);
    // No cdaudio command appears, so the stop has ended the loop as well as the sound.
    EXPECT_EQ(Sent(), (Commands{"status wave mode", "stop wave", "close wave"}));
}

TEST_F(MciModuleCdTest, TheDoorTakesTheDiscAndClosingItReadsTheDiscAgain) {
    InsertDisc(2);
    PlayCdAll();
    Sent();
    ASSERT_EQ(OpenCdDoor(), 0u);
    EXPECT_EQ(Sent(), (Commands{"stop cdaudio", "set cdaudio door open"}));
    PlayCdAll();
    // With the door open the tracks read earlier no longer count, and the play sends nothing.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(CloseCdDoor(), 1);
    PlayCdTrack(2);
    const Commands sent = Sent();
    // Reading the disc again sends commands of its own, so just the last one is compared: from
    // 1001 to 2003.
    EXPECT_EQ(sent.back(), PlayCommand(2, 2));
}

} // namespace
