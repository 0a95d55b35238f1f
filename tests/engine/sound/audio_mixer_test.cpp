// The MCI module's mixer volumes on our mixer's lines: the scan and its log, volumes read,
// set and clamped, the starting values restored at the module's stop, and the failures.

#include "sound/audio_mixer.h"

#include <string>

#include <gtest/gtest.h>

#include "dsound/dsound_stream.h"
#include "dsound/dsound_testing.h"
#include "engine/frame/program_folder.h"
#include "frame/log.h"
#include "sound/mci.h"
#include "support/file_text.h"
#include "winmm/winmm_testing.h"

namespace {

using dsound_stream::Line;

// Runs the mixer module on simulated lines whose gains the tests set and read back directly, with
// a program folder of its own for the log.
class AudioMixerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SetLogFile("debug.log"), 1); }
    // DestroyMci can write the starting volumes back to the lines, so it has to come before the
    // resets; the other way round, one test's gains could leak into the next.
    void TearDown() override {
        DestroyMci();
        winmm_testing::Reset();
        dsound_testing::Reset();
    }

    std::string LogText() const {
        return test_support::ReadFileBytes(folder_.File("debug.log")).value_or("");
    }
    // Gains run from 0 to 1. Call this before the mixer is initialized, since the module takes the
    // values it finds then as the starting volumes.
    static void SetGains(float master, float wave, float synth, float cd) {
        dsound_stream::SetLineGain(Line::Master, master);
        dsound_stream::SetLineGain(Line::Wave, wave);
        dsound_stream::SetLineGain(Line::Synthesizer, synth);
        dsound_stream::SetLineGain(Line::CompactDisc, cd);
    }

    // A member, so it exists before SetUp opens the log in it and is still there while TearDown
    // runs.
    test_support::ProgramFolder folder_;
};

TEST_F(AudioMixerTest, FindsTheFourVolumesAndLogsTheDevice) {
    SetGains(1.0f, 0.5f, 0.25f, 0.0f);
    ASSERT_EQ(InitializeAudioMixer(), 1);
    EXPECT_EQ(LogText(), "\n============================================== Initialize Audio Mixer\n"
                         "  ■ ミキサーデバイス数 1\n"
                         "    ○デバイスNo.00 \"Master Volume\" [Master]\n"
                         "       スピーカーに接続\n"
                         "       ライン出力をサポート\n"
                         "            ・WAVE OUTボリュームコントロールをサポート\n"
                         "            ・SYNTHESIZERボリュームコントロールをサポート\n"
                         "            ・ANALOG-CDAUDIOボリュームコントロールをサポート\n");
    // Volumes are the gain times 65535, rounded: 0.5 gives 32767.5 and so 32768, 0.25 gives
    // 16383.75 and so 16384. Indices outside the four entries read as 0.
    EXPECT_EQ(GetMixerStartVolume(kMixerSpeaker), 65535);
    EXPECT_EQ(GetMixerStartVolume(kMixerWaveOut), 32768);
    EXPECT_EQ(GetMixerStartVolume(kMixerSynthesizer), 16384);
    EXPECT_EQ(GetMixerStartVolume(kMixerCdAudio), 0);
    EXPECT_EQ(GetMixerStartVolume(4), 0);
    EXPECT_EQ(GetMixerStartVolume(-1), 0);
}

TEST_F(AudioMixerTest, SetsClampedVolumesAndTheModuleStopRestoresTheStartingOnes) {
    SetGains(0.75f, 0.5f, 0.25f, 0.125f);
    // Starts the whole module, not just the mixer, because it is the module's stop that has to
    // restore the volumes.
    ASSERT_EQ(InitializeMci(), 1);
    struct Case {
        int value;
        int k;
        int result;
        Line line;
        float gain;
    };
    // The rows run in order on the same lines. 70000 is clamped to 65535 and -5 to 0, while 32768
    // gives about 0.500008, within the tolerance. The last two rows expect 1.0 because the first
    // row left the wave line there.
    const Case cases[] = {
        {70000, kMixerWaveOut, 1, Line::Wave, 1.0f},
        {-5, kMixerSynthesizer, 1, Line::Synthesizer, 0.0f},
        {32768, kMixerSpeaker, 1, Line::Master, 0.5f},
        {65535, kMixerCdAudio, 1, Line::CompactDisc, 1.0f},
        {1000, 4, 0, Line::Wave, 1.0f}, // no such entry: nothing changes
        {1000, -1, 0, Line::Wave, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetMixerVolume(c.value, c.k), c.result) << c.value << " " << c.k;
        EXPECT_NEAR(dsound_stream::GetLineGain(c.line), c.gain, 1e-4f) << c.value << " " << c.k;
    }
    DestroyMci();
    EXPECT_NEAR(dsound_stream::GetLineGain(Line::Master), 0.75f, 1e-4f);
    EXPECT_NEAR(dsound_stream::GetLineGain(Line::Wave), 0.5f, 1e-4f);
    EXPECT_NEAR(dsound_stream::GetLineGain(Line::Synthesizer), 0.25f, 1e-4f);
    EXPECT_NEAR(dsound_stream::GetLineGain(Line::CompactDisc), 0.125f, 1e-4f);
    // Once restored, the mixer is let go of.
    EXPECT_EQ(SetMixerVolume(0, kMixerWaveOut), 0);
    EXPECT_NEAR(dsound_stream::GetLineGain(Line::Wave), 0.5f, 1e-4f);
}

TEST_F(AudioMixerTest, AControlThatCannotBeFoundAgainIsAFailure) {
    ASSERT_EQ(InitializeAudioMixer(), 1);
    // Forced after a successful start, so the scan finds the control and just the new lookup made
    // when setting the volume fails. The gain must stay at its initial 1.0.
    winmm_testing::FailCall(winmm_testing::Call::MixerGetLineControls);
    EXPECT_EQ(SetMixerVolume(1000, kMixerWaveOut), 0);
    EXPECT_EQ(dsound_stream::GetLineGain(Line::Wave), 1.0f);
}

TEST_F(AudioMixerTest, FailuresOfTheDeviceAreLoggedAndLeaveEveryEntryUnsupported) {
    struct Case {
        winmm_testing::Call call;
        int result;
        const char* line;
    };
    // Without a device or an open mixer the start fails with 0. The later two failures still
    // return 1, but leave no volume to control; the last one logs no error, so its speaker line is
    // looked for instead.
    const Case cases[] = {
        {winmm_testing::Call::MixerGetNumDevs, 0, "  エラー : ミキサーデバイスがありません\n"},
        {winmm_testing::Call::MixerOpen, 0, "  エラー : ミキサーデバイスのオープンに失敗\n"},
        {winmm_testing::Call::MixerGetDevCaps, 1, "  ミキサーデバイス情報の取得に失敗\n"},
        {winmm_testing::Call::MixerGetControlDetails, 1, "       スピーカーに接続\n"},
    };
    for (const Case& c : cases) {
        // Drops the failure forced for the previous case, so that each case runs with one failing
        // call.
        winmm_testing::Reset();
        ASSERT_EQ(SetLogFile("debug.log"), 1);
        winmm_testing::FailCall(c.call);
        EXPECT_EQ(InitializeAudioMixer(), c.result) << c.line;
        EXPECT_NE(LogText().find(c.line), std::string::npos) << c.line;
        // The word searched for is part of each line that reports a usable volume, so its absence
        // shows that none of the four was accepted.
        EXPECT_EQ(LogText().find("サポート"), std::string::npos) << c.line;
        EXPECT_EQ(SetMixerVolume(1000, kMixerSpeaker), 0) << c.line;
        // Lets go of the mixer before the next case initializes it again; no module stop does it
        // here, as the mixer was started on its own.
        RestoreMixerVolumes();
    }
}

} // namespace
