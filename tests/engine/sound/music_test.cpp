/*
 * Music loaded from MIDI data is played into memory and judged by what can be heard: the tests
 * compare the strength of 440 Hz and 880 Hz in the rendered samples to tell which note sounds, and
 * so where in the piece the music stands. Loads, plays, pauses and settings are posted to the
 * music thread, so WaitMusicIdle must come between a command and any query or rendering that
 * depends on it. Rendering is also what moves the music forward, so the lengths passed to Render
 * set the position for the next step.
 */
#include "sound/music.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "music_fixture.h"

namespace {

using music_test::kA4;
using music_test::kA5;
using music_test::kQuarterSeconds;
using music_test::Level;
using music_test::OneNote;
using music_test::TwoNotes;

class MusicObjectTest : public music_test::MusicTest {
protected:
    // The base set-up has to run first: it opens the log, selects the memory output and hooks
    // message boxes, all of which must be in place before the module starts. The inherited
    // TearDown shuts the module down again.
    void SetUp() override {
        MusicTest::SetUp();
        ASSERT_EQ(InitializeDirectMusic(), 1);
        ASSERT_NE(GetMusicDirectSound(), nullptr);
    }
};

TEST_F(MusicObjectTest, AMidiResourceWinsOverTheFile) {
    WriteFile("theme.mid", OneNote(kA4));
    const std::vector<std::uint8_t> resource = OneNote(kA5);
    // The resource and the file share a name but hold different notes, so the pitch alone tells
    // which was loaded: 880 Hz for the resource, 440 Hz for the file.
    win32_testing::AddResource("theme.mid", "MIDI", resource.data(), resource.size());

    CMusic* fromResource = Load("theme.mid");
    PlayAndWait(fromResource, 0);
    const std::vector<float> first = Render(0.4);
    EXPECT_GT(Level(first, 880, 0.05, 0.4), 4 * Level(first, 440, 0.05, 0.4));
    fromResource->Release();

    win32_testing::ClearAddedResources();
    CMusic* fromFile = Load("theme.mid");
    PlayAndWait(fromFile, 0);
    const std::vector<float> second = Render(0.4);
    EXPECT_GT(Level(second, 440, 0.05, 0.4), 4 * Level(second, 880, 0.05, 0.4));
    fromFile->Release();

    const std::string log = LogText();
    EXPECT_NE(log.find("theme.mid / from Resource / 76 ByteUse / Complete!\n"), std::string::npos);
    EXPECT_NE(log.find("theme.mid / 76 ByteUse / Complete!\n"), std::string::npos);
}

TEST_F(MusicObjectTest, AOneShotEndsAndALoopGoesRound) {
    WriteFile("theme.mid", OneNote(kA4));
    CMusic* music = Load("theme.mid");
    PlayAndWait(music, 0);
    EXPECT_EQ(IsPlayMusic(music), 1);
    // The piece is two quarters of 0.5 s, the second one silent. IsPlayMusic turns 0 only once
    // rendering has passed that whole second, not when the note stops.
    Render(1.2); // past the end of the piece (1 s)
    EXPECT_EQ(IsPlayMusic(music), 0);

    PlayAndWait(music, 1);
    const std::vector<float> rounds = Render(2.4);
    EXPECT_EQ(IsPlayMusic(music), 1);
    EXPECT_GT(Level(rounds, 440, 2.02, 2.4), 0.005); // the note again in the third round
    music->Release();
}

TEST_F(MusicObjectTest, PauseTwiceGoesOnWhereItStoodAndPlayStartsOver) {
    WriteFile("theme.mid", TwoNotes());
    CMusic* music = Load("theme.mid");
    PlayAndWait(music, 1);
    Render(kQuarterSeconds / 2); // half way through A4

    PauseMusicObject(music);
    WaitMusicIdle();
    EXPECT_EQ(IsPlayMusic(music), 0);
    // This stretch must not move the paused music. If it did, the piece would stand at 0.55 s
    // instead of 0.25 s when it resumes.
    Render(0.3);

    PauseMusicObject(music);
    WaitMusicIdle();
    EXPECT_EQ(IsPlayMusic(music), 1);
    // The rest of A4, then A5 (from the start it would still be A4).
    const std::vector<float> resumed = Render(kQuarterSeconds);
    // With 0.25 s of A4 left, A5 sounds from 0.25 s of this rendering onwards, so the window from
    // 0.3 to 0.5 s lies wholly inside it.
    EXPECT_GT(Level(resumed, 880, 0.3, 0.5), 2 * Level(resumed, 440, 0.3, 0.5));

    // A play while paused starts from the beginning, and is not paused: the next Pause
    // pauses it.
    PauseMusicObject(music);
    PlayAndWait(music, 1);
    EXPECT_EQ(IsPlayMusic(music), 1);
    const std::vector<float> restarted = Render(kQuarterSeconds);
    EXPECT_GT(Level(restarted, 440, 0.05, 0.45), 4 * Level(restarted, 880, 0.05, 0.45));
    // Pause is a toggle, so this also checks that Play cleared the paused state; had it remained,
    // this call would resume the music and IsPlayMusic would stay 1.
    PauseMusicObject(music);
    WaitMusicIdle();
    EXPECT_EQ(IsPlayMusic(music), 0);
    music->Release();
}

TEST_F(MusicObjectTest, VolumeAndPanFollowTheSoundLaws) {
    WriteFile("theme.mid", OneNote(kA4));
    CMusic* music = Load("theme.mid");
    // Each measurement starts the piece over, so the same stretch of the note is compared every
    // time. The wait inside also covers a volume or pan posted just before, as commands run in
    // posting order.
    auto level = [&](int channel) {
        PlayAndWait(music, 1);
        const std::vector<float> stereo = Render(0.4);
        return Level(stereo, 440, 0.05, 0.4, channel);
    };
    const double full = level(0);
    struct Case {
        float volume;
        double gain; // 10^(hundredths of a dB / 2000)
    };
    // The gains come to about 0.406 for volume 72 and 0.056 for volume 50. The value 100.5 lies
    // above the full volume of 100 and must sound no louder than it.
    for (const Case& c : {Case{72, std::pow(10.0, -783 / 2000.0)},
                          Case{50, std::pow(10.0, -2499 / 2000.0)}, Case{100.5f, 1.0}}) {
        SetMusicVolume(music, c.volume);
        EXPECT_NEAR(level(0) / full, c.gain, 0.01) << c.volume;
    }
    SetMusicVolume(music, 100);
    SetMusicPan(music, 100); // right only
    EXPECT_LT(level(0), 0.001 * full);
    EXPECT_NEAR(level(1) / full, 1.0, 0.02);
    music->Release();
}

TEST_F(MusicObjectTest, AnEffectRestartsAPlayingMusicAndOnlySetsAStoppedOne) {
    WriteFile("theme.mid", TwoNotes());
    CMusic* music = Load("theme.mid");
    PlayAndWait(music, 1);
    Render(kQuarterSeconds * 1.5); // in A5
    SetMusicEcho(music);
    WaitMusicIdle();
    EXPECT_EQ(IsPlayMusic(music), 1);
    const std::vector<float> restarted = Render(2.5); // from A4 again, round and round
    EXPECT_GT(Level(restarted, 440, 0.05, 0.45), 2 * Level(restarted, 880, 0.05, 0.45));
    EXPECT_EQ(IsPlayMusic(music), 1);

    // One wait at the end is enough for the four commands: they run in order, so the effects meet
    // a music that has already stopped and must not start it.
    StopMusicObject(music);
    SetMusicReverb(music, DSFX_I3DL2_ENVIRONMENT_PRESET_CAVE);
    RemoveMusicFX(music);
    SetMusicGargle(music);
    WaitMusicIdle();
    EXPECT_EQ(IsPlayMusic(music), 0);
    music->Release();
}

TEST_F(MusicObjectTest, FailingLoadStepsStopWithZeroAndGiveBackWhatTheyMade) {
    WriteFile("theme.mid", OneNote(kA4));
    // `call` is used only when `fails` is set; the missing file needs no arranged failure and
    // leaves it empty.
    struct Case {
        const char* name;
        bool fails;
        dmusic_testing::Call call;
        const char* line;
    };
    const Case cases[] = {
        {"missing.mid", false, {}, "missing.mid / エラー : MIDIファイルの読み込みに失敗\n"},
        {"theme.mid", true, dmusic_testing::Call::CreatePerformance,
         "theme.mid / エラー : パフォーマンスオブジェクトの生成に失敗\n"},
        {"theme.mid", true, dmusic_testing::Call::InitAudio,
         "theme.mid / エラー : パフォーマンスオブジェクトの初期化に失敗\n"},
        {"theme.mid", true, dmusic_testing::Call::CreateStandardAudioPath,
         "theme.mid / エラー : オーディオパスの生成に失敗\n"},
        {"theme.mid", true, dmusic_testing::Call::GetPathBuffer,
         "theme.mid / エラー : DirectSoundバッファの取得に失敗\n"},
    };
    IDirectSound8* sound = GetMusicDirectSound();
    const ULONG references = References(sound);
    for (const Case& c : cases) {
        if (c.fails) {
            dmusic_testing::FailCall(c.call);
        }
        CMusic* music = Load(c.name);
        // Playing and changing the volume after the failed load must do no harm: the object exists
        // but has nothing to play.
        PlayAndWait(music, 1);
        SetMusicVolume(music, 50);
        WaitMusicIdle();
        EXPECT_EQ(IsPlayMusic(music), 0) << c.line;
        EXPECT_NE(LogText().find(c.line), std::string::npos) << c.line;
        // Nothing the failed load made holds the DirectSound object.
        EXPECT_EQ(References(sound), references) << c.line;
        music->Release();
        dmusic_testing::Reset();
    }
}

} // namespace
