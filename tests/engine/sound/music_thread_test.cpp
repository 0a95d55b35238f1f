#include "sound/music_thread.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "music_fixture.h"

namespace {

using music_test::kA4;
using music_test::OneNote;

class MusicThreadTest : public music_test::MusicTest {};

TEST_F(MusicThreadTest, CommandsRunInPostingOrderAndNoneIsLost) {
    ASSERT_EQ(InitializeDirectMusic(), 1);
    WriteFile("theme.mid", OneNote(kA4));
    // The load keeps the thread busy (it reads a SoundFont) while far more commands than the
    // ring has slots are posted behind it.
    CMusic* music = CreateMusicFromFile("theme.mid");
    PlayMusicObject(music, 1);
    constexpr int kPauses = 2 * kMusicRingSlots + 1;
    for (int i = 0; i < kPauses; ++i) {
        PauseMusicObject(music);
    }
    WaitMusicIdle();
    EXPECT_EQ(IsPlayMusic(music), 0); // an odd number of toggles: paused
    PauseMusicObject(music);
    WaitMusicIdle();
    EXPECT_EQ(IsPlayMusic(music), 1);
    music->Release();
}

TEST_F(MusicThreadTest, AMusicReleasedWithCommandsWaitingGoesAfterThem) {
    ASSERT_EQ(InitializeDirectMusic(), 1);
    WriteFile("theme.mid", OneNote(kA4));
    CMusic* released = CreateMusicFromFile("theme.mid");
    PlayMusicObject(released, 1);
    SetMusicVolume(released, 72);
    released->Release(); // the owner lets go at once
    CMusic* posted = CreateMusicFromFile("theme.mid");
    ReleaseMusicObject(posted); // on the music thread
    WaitMusicIdle();

    const std::string log = LogText();
    const std::size_t complete = log.find("Complete!\n");
    const std::size_t gone = log.find("● ReleaseMusic");
    ASSERT_NE(complete, std::string::npos);
    ASSERT_NE(gone, std::string::npos);
    EXPECT_LT(complete, gone);
    EXPECT_NE(log.find("● ReleaseMusic", gone + 1), std::string::npos);
    EXPECT_EQ(GetMusicList()->GetCount(), 0);
}

TEST_F(MusicThreadTest, QuitsLetGoOfEverythingAndLatePostsAreHarmless) {
    // Before the start: nothing is queued and nothing waits.
    CMusic* early = CreateMusicFromFile("theme.mid");
    ASSERT_NE(early, nullptr);
    PlayMusicObject(early, 1);
    WaitMusicIdle();
    EXPECT_EQ(IsPlayMusic(early), 0);
    QuitMusicThread();
    early->Release();

    ASSERT_EQ(InitializeDirectMusic(), 1);
    WriteFile("theme.mid", OneNote(kA4));
    IDirectSound8* sound = GetMusicDirectSound();
    ASSERT_NE(sound, nullptr);
    sound->AddRef();
    CMusic* kept = CreateMusicFromFile("theme.mid");
    kept->AddRef(); // the owner's second reference outlives the module
    CMusic* listed = CreateMusicFromFile("theme.mid");
    ASSERT_NE(listed, nullptr);
    PlayMusicObject(kept, 1);
    WaitMusicIdle();
    EXPECT_EQ(IsPlayMusic(kept), 1);

    DestroyDirectMusic();
    DestroyDirectMusic(); // a second quit does nothing
    EXPECT_EQ(GetMusicDirectSound(), nullptr);
    const std::string log = LogText();
    EXPECT_NE(log.find("  ■ DirectMusicPerformanceを解体 [参照カウント0]\n"), std::string::npos);
    EXPECT_NE(log.find("  ■ DirectMusicLoaderを解体 [参照カウント0]\n"), std::string::npos);
    // The kept music's own performance still holds the DirectMusic object.
    EXPECT_NE(log.find("  ■ DirectMusicObjectを解体 [参照カウント1]\n"), std::string::npos);

    // After the quit: posts are dropped and queries do not touch the music.
    PlayMusicObject(kept, 1);
    StopMusicObject(kept);
    WaitMusicIdle();
    EXPECT_EQ(IsPlayMusic(kept), 0);
    kept->Release(); // on this thread, after the module: still clean
    EXPECT_EQ(IsPlayMusic(nullptr), 0);
    // The module let go of its DirectSound object, and each music of its own.
    EXPECT_EQ(sound->Release(), 0u);
}

TEST_F(MusicThreadTest, NullMusicsAndUnfitNamesPostNothing) {
    ASSERT_EQ(InitializeDirectMusic(), 1);
    EXPECT_EQ(CreateMusicFromFile(nullptr), nullptr);
    EXPECT_EQ(CreateMusicFromFile(std::string(kMusicNameBytes, 'a').c_str()), nullptr);
    EXPECT_EQ(GetMusicList()->GetCount(), 0);
    PlayMusicObject(nullptr, 1);
    PauseMusicObject(nullptr);
    SetMusicVolume(nullptr, 50);
    SetMusicPan(nullptr, 50);
    SetMusicReverb(nullptr, 1);
    ReleaseMusicObject(nullptr);
    PostMusicCommand(nullptr);
    WaitMusicIdle();
    EXPECT_EQ(IsPlayMusic(nullptr), 0);
}

TEST_F(MusicThreadTest, WithoutDirectMusicTheThreadStillServesItsRing) {
    dmusic_testing::FailCall(dmusic_testing::Call::CreateLoader);
    ASSERT_EQ(InitializeDirectMusic(), 1);
    EXPECT_EQ(boxes_, std::vector<std::string>{
                          "DirectX8.1が正しくインストールされていない可能性があります"});
    CMusic* music = CreateMusicFromFile("theme.mid");
    WaitMusicIdle();
    EXPECT_EQ(IsPlayMusic(music), 0);
    music->Release();
    const std::string log = LogText();
    EXPECT_NE(log.find("  エラー : DirectMusicLoaderの生成に失敗\n"
                       "    [ DirectX8.1以降をインストールしてください。 ]\n"),
              std::string::npos);
    EXPECT_NE(log.find("theme.mid / エラー : MIDIファイルの読み込みに失敗\n"), std::string::npos);
}

TEST_F(MusicThreadTest, WithoutASoundFontLoadsFailCleanly) {
    dmusic_testing::SetSoundFontPath("");
    ASSERT_EQ(InitializeDirectMusic(), 1);
    EXPECT_EQ(GetMusicDirectSound(), nullptr);
    WriteFile("theme.mid", OneNote(kA4));
    CMusic* music = CreateMusicFromFile("theme.mid");
    PlayMusicObject(music, 1);
    WaitMusicIdle();
    EXPECT_EQ(IsPlayMusic(music), 0);
    music->Release();
    const std::string log = LogText();
    EXPECT_NE(log.find("  ■ パフォーマンスオブジェクトを生成\n"
                       "  エラー : パフォーマンスオブジェクトの初期化に失敗\n"),
              std::string::npos);
    EXPECT_NE(log.find("theme.mid / エラー : パフォーマンスオブジェクトの初期化に失敗\n"),
              std::string::npos);
    EXPECT_TRUE(boxes_.empty());
}

} // namespace
