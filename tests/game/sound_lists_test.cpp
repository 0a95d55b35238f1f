// The game's sound lists on the engine's sound thread (DirectSound's memory output), with
// packs of the game's keys written by the test.

#include "game/sound_lists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/sound/sound_fixture.h"
#include "game/state.h"
#include "sound/volume_law.h"

namespace {

using sound_test::Pack;
using sound_test::Pcm16;
using sound_test::Samples;

// The test's own list of the effect keys, so that a changed key in the game fails here.
const char* const kEffectKeys[kEffects] = {
    "a1_02040",     "a1_02043",      "a1_04071",     "a1_04074",     "a1_04079",     "a1_05101",
    "a1_08151",     "a1_13227",      "a1_14239",     "a1_14243",     "a1_15250",     "a1_16263",
    "a1_16267",     "a1_18278",      "a1_19288",     "a1_19289",     "a1_20300",     "a5_01013",
    "a5_01015",     "a5_02035",      "a5_02056",     "a5_03072",     "a5_04110",     "a5_04112",
    "a5_04127",     "a5_12387",      "a5_13401",     "a5_13410",     "a5_13419",     "a5_14442",
    "b9_06090",     "battle_fx_10",  "battle_fx_12", "battle_fx_17", "battle_fx_21", "battle_fx_30",
    "battle_fx_31", "battle_fx_33",  "battle_fx_39", "battle_fx_8",  "battle_fx_9",  "bom30",
    "a1_12219",     "electronic_27", "hit38_r",      "hit40_a",      "swing30_a",    "b9_05076",
    "b9_08119"};

constexpr DWORD kRate = 44100; // the memory output's rate: no resampling

// Entry i of a pack: long enough for the engine's minimum, a length of its own.
std::size_t FramesOf(int i) {
    return 8000 + 16 * static_cast<std::size_t>(i);
}

class SoundListsTest : public testing::Test {
protected:
    void SetUp() override {
        game.Reset();
        std::filesystem::create_directory(sound_.folder.File("sound"));
        std::filesystem::create_directory(sound_.folder.File("music"));
        Pack effects;
        for (int i = 0; i < kEffects; ++i) {
            effects.Entry(kEffectKeys[i], Pcm16(kRate, 1),
                          sound_test::AsBytes(Samples(FramesOf(i), i)));
        }
        sound_.WriteFile("sound/sound_p.qwx", effects.Data());
        Pack music;
        for (int i = 0; i < kMusicTracks; ++i) {
            char key[3] = {static_cast<char>('0' + (i + 1) / 10),
                           static_cast<char>('0' + (i + 1) % 10), 0};
            music.Entry(key, Pcm16(kRate, 1),
                        sound_test::AsBytes(Samples(FramesOf(100 + i), 100 + i)));
        }
        sound_.WriteFile("music/music.qwx", music.Data());
        sound_.Start();
    }
    void TearDown() override {
        DeleteSoundLists();
        SetSoundWaitLimit(3000);
        game.Reset();
    }

    static int ListedSounds() {
        LockSoundQueue();
        const int count = GetSoundList()->GetCount();
        UnlockSoundQueue();
        return count;
    }
    std::vector<float> Render(std::size_t frames) { return sound_.Render(frames); }
    std::string LogText() const { return sound_.LogText(); }

    sound_test::SoundModule sound_;
};

TEST_F(SoundListsTest, EveryEffectLoadsInOrderAtVolume72AndNoTrackYet) {
    ASSERT_TRUE(CreateSoundLists());
    WaitSoundIdle();
    ASSERT_NE(game.effectList, nullptr);
    EXPECT_EQ(game.effectList->count, kEffects);
    for (int i = 0; i < kEffects; ++i) {
        SCOPED_TRACE(kEffectKeys[i]);
        ASSERT_NE(game.effectList->sounds[i], nullptr);
        EXPECT_EQ(game.effectList->sounds[i]->IsLoaded(), 1);
        EXPECT_EQ(game.effectList->sounds[i]->GetDataSize(), FramesOf(i) * 2);
    }
    EXPECT_EQ(ListedSounds(), kEffects);
    EXPECT_EQ(game.musicList->current, -1);
    EXPECT_EQ(game.musicList->sound, nullptr);

    // Played once at 72: -783 hundredths of a decibel.
    ASSERT_TRUE(PlayEffect(18));
    WaitSoundIdle();
    sound_test::ExpectFrames(
        Render(256), sound_test::Expected(Samples(FramesOf(18), 18), 1, VolumeLaw(72.0f), 256),
        "effect 18");
    DWORD status = 0;
    game.effectList->sounds[18]->GetBuffer()->GetStatus(&status);
    EXPECT_EQ(status & DSBSTATUS_LOOPING, 0u);
}

TEST_F(SoundListsTest, NumbersOutsideTheListsAreRefusedWithoutACall) {
    ASSERT_TRUE(CreateSoundLists());
    WaitSoundIdle();
    for (int n : {kEffects, -1, 1 << 30}) {
        EXPECT_FALSE(PlayEffect(n)) << n;
    }
    for (int n : {kMusicTracks, -1}) {
        EXPECT_FALSE(PlayMusic(n)) << n;
    }
    WaitSoundIdle();
    EXPECT_EQ(ListedSounds(), kEffects);
    EXPECT_EQ(game.musicList->current, -1);
    for (int i = 0; i < kEffects; ++i) {
        EXPECT_EQ(IsPlaySound(game.effectList->sounds[i]), 0) << i;
    }
}

TEST_F(SoundListsTest, ATrackLoadsOnceAndTheCurrentOneOnlyPlaysAgain) {
    ASSERT_TRUE(CreateSoundLists());
    ASSERT_TRUE(PlayMusic(3));
    WaitSoundIdle();
    CSound* track = game.musicList->sound;
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(game.musicList->current, 3);
    EXPECT_EQ(track->GetDataSize(), FramesOf(103) * 2) << "the entry \"04\"";
    EXPECT_EQ(IsPlaySound(track), 1);
    DWORD status = 0;
    track->GetBuffer()->GetStatus(&status);
    EXPECT_NE(status & DSBSTATUS_LOOPING, 0u);
    // Volume 100: no attenuation.
    sound_test::ExpectFrames(
        Render(256), sound_test::Expected(Samples(FramesOf(103), 103), 1, 0, 256), "track 3");

    ASSERT_TRUE(PlayMusic(3));
    ASSERT_TRUE(StopMusic());
    WaitSoundIdle();
    EXPECT_EQ(IsPlaySound(track), 0);
    ASSERT_TRUE(PlayMusic(3));
    WaitSoundIdle();
    EXPECT_EQ(game.musicList->sound, track) << "no reload";
    EXPECT_EQ(IsPlaySound(track), 1);
    EXPECT_EQ(ListedSounds(), kEffects + 1);

    ASSERT_TRUE(PlayMusic(4));
    WaitSoundIdle();
    EXPECT_EQ(game.musicList->current, 4);
    EXPECT_EQ(game.musicList->sound->GetDataSize(), FramesOf(104) * 2);
    EXPECT_EQ(ListedSounds(), kEffects + 1) << "the old track is gone";
    EXPECT_EQ(LogText().find("error"), std::string::npos) << LogText();
}

// A stalled sound thread (here: its lock held) costs a track change no more than the wait
// limit, logged for each of the two waits; the old track released meanwhile, with its load,
// volume, loop and play still queued, is used by nothing after it is gone.
TEST_F(SoundListsTest, AStalledSoundThreadDelaysNothingAndQueuedSoundsSurviveTheirRelease) {
    ASSERT_TRUE(CreateSoundLists());
    WaitSoundIdle();
    SetSoundWaitLimit(0);
    LockSoundQueue();
    EXPECT_TRUE(PlayMusic(3));
    EXPECT_TRUE(PlayMusic(5)); // releases "04" with its commands still queued
    EXPECT_TRUE(StopMusic());
    EXPECT_TRUE(PlayMusic(5));
    UnlockSoundQueue();
    WaitSoundIdle();
    EXPECT_EQ(game.musicList->current, 5);
    EXPECT_EQ(game.musicList->sound->GetDataSize(), FramesOf(105) * 2);
    EXPECT_EQ(IsPlaySound(game.musicList->sound), 1);
    EXPECT_EQ(ListedSounds(), kEffects + 1);
    const std::string log = LogText();
    const std::string line =
        "error: MirelSound : the sound thread did not work off its queue in 0 ms\n";
    std::size_t count = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 4u) << "two waits for each of the two track changes\n" << log;
}

// An entry whose sound cannot be made (its key does not fit a load command) leaves a null
// slot or no current track, each with its log line; the next PlayMusic tries again.
TEST_F(SoundListsTest, EntriesWithoutASoundAreLoggedAndSkipped) {
    const std::string longKey(200, 'k');
    const SoundEntry effects[2] = {{".\\sound\\sound_p.qwx", longKey.c_str()},
                                   {".\\sound\\sound_p.qwx", "a1_02040"}};
    WaveStoredSound effectList(2, effects, kEffectVolume);
    EXPECT_EQ(effectList.sounds[0], nullptr);
    EXPECT_FALSE(effectList.Play(0));
    EXPECT_FALSE(effectList.Stop(0));
    EXPECT_TRUE(effectList.Play(1));

    const SoundEntry tracks[1] = {{".\\music\\music.qwx", longKey.c_str()}};
    const LoopPoints loops[1] = {{1.0f, 2.0f}};
    BGMusic music(1, tracks, loops);
    EXPECT_FALSE(music.Play(0, 1.0f, 2.0f));
    EXPECT_EQ(music.current, -1);
    EXPECT_FALSE(music.Play(0, 1.0f, 2.0f));
    WaitSoundIdle();
    const std::string log = LogText();
    EXPECT_NE(log.find("error:  MirelSound::Load((.\\sound\\sound_p.qwx," + longKey + ")\n"),
              std::string::npos)
        << log;
    const std::string trackLine = "error: MirelSound::Load()\n";
    const std::size_t first = log.find(trackLine);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(trackLine, first + 1), std::string::npos) << "the second try logs again";
}

// Deleting the lists releases every sound once, also right after the start-up burst, while
// the loads of the 49 effects are still being worked off.
TEST_F(SoundListsTest, DeletingTheListsReleasesEverySoundOnce) {
    ASSERT_TRUE(CreateSoundLists());
    ASSERT_TRUE(PlayMusic(0));
    DeleteSoundLists();
    EXPECT_EQ(game.effectList, nullptr);
    EXPECT_EQ(game.musicList, nullptr);
    WaitSoundIdle();
    EXPECT_EQ(ListedSounds(), 0);
    EXPECT_FALSE(PlayEffect(0)) << "without the lists";
    EXPECT_FALSE(PlayMusic(0));
    EXPECT_TRUE(StopMusic());
}

} // namespace
