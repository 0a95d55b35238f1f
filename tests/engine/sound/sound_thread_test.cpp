// The sound module: the thread's start and stop, its log lines, and the ring as the game uses
// it. Where a test needs commands to pile up it holds the queue lock, which the thread takes
// for every command (posts below the ring's size do not wait, so the holder never blocks).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/sound/sound_fixture.h"
#include "support/child_process.h"

namespace {

using sound_test::Bytes;
using sound_test::Pack;
using sound_test::Pcm16;
using sound_test::SoundModule;

const WAVEFORMATEX kMono44 = Pcm16(44100, 1);
constexpr std::size_t kEntryFrames = 8000; // > 150 ms at 44100 Hz

// The 49 effect keys of the game, in load order.
const char* const kEffectKeys[] = {
    "a1_02040",     "a1_02043",      "a1_04071",     "a1_04074",     "a1_04079",     "a1_05101",
    "a1_08151",     "a1_13227",      "a1_14239",     "a1_14243",     "a1_15250",     "a1_16263",
    "a1_16267",     "a1_18278",      "a1_19288",     "a1_19289",     "a1_20300",     "a5_01013",
    "a5_01015",     "a5_02035",      "a5_02056",     "a5_03072",     "a5_04110",     "a5_04112",
    "a5_04127",     "a5_12387",      "a5_13401",     "a5_13410",     "a5_13419",     "a5_14442",
    "b9_06090",     "battle_fx_10",  "battle_fx_12", "battle_fx_17", "battle_fx_21", "battle_fx_30",
    "battle_fx_31", "battle_fx_33",  "battle_fx_39", "battle_fx_8",  "battle_fx_9",  "bom30",
    "a1_12219",     "electronic_27", "hit38_r",      "hit40_a",      "swing30_a",    "b9_05076",
    "b9_08119",
};
constexpr int kEffects = 49;
static_assert(std::size(kEffectKeys) == kEffects);

class SoundThreadTest : public testing::Test {
protected:
    // A pack of the 49 keys at 44100 Hz mono (the output's rate: frames render unchanged),
    // each with samples of its own.
    void WriteEffectPack() {
        Pack pack;
        for (int i = 0; i < kEffects; ++i) {
            pack.Entry(kEffectKeys[i], kMono44, sound_test::AsBytes(Samples(i)));
        }
        module_.WriteFile("fx.qwx", pack.Data());
    }
    static std::vector<std::int16_t> Samples(int seed) {
        return sound_test::Samples(kEntryFrames, seed);
    }

    // Plays the sound alone and checks its first frames against its samples at `millibels`.
    void ExpectPlays(CSound* sound, int seed, LONG millibels, const char* what) {
        PlaySoundObject(sound, 0);
        WaitSoundIdle();
        sound_test::ExpectFrames(module_.Render(256),
                                 sound_test::Expected(Samples(seed), 1, millibels, 256), what);
        StopSound(sound);
        WaitSoundIdle();
    }

    SoundModule module_;
};

TEST_F(SoundThreadTest, ACreatedSoundComesBackUnloadedAndAPlayPostedAtOncePlaysItsData) {
    module_.Start();
    WriteEffectPack();
    LockSoundQueue(); // the thread waits: the load cannot have run when the call returns
    CSound* sound = CreateSoundFromPack("fx.qwx", "hit40_a");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->IsLoaded(), 0);
    PlaySoundObject(sound, 0);
    UnlockSoundQueue();
    WaitSoundIdle();
    EXPECT_EQ(IsPlaySound(sound), 1);
    sound_test::ExpectFrames(module_.Render(256), sound_test::Expected(Samples(45), 1, 0, 256),
                             "hit40_a");
    sound->Release();
}

// The game's burst: 49 loads, each followed by its volume of 72. The first 60 commands pile up
// while the thread waits, so the write index wraps past commands not yet carried out.
TEST_F(SoundThreadTest, TheGamesBurstOfLoadsAndVolumesIsCarriedOutInOrder) {
    module_.Start();
    WriteEffectPack();
    std::vector<CSound*> sounds;
    LockSoundQueue();
    for (int i = 0; i < kEffects; ++i) {
        if (i == 30) {
            UnlockSoundQueue(); // 60 commands wait; the rest follow while the thread works
        }
        sounds.push_back(CreateSoundFromPack("fx.qwx", kEffectKeys[i]));
        SetSoundVolume(sounds.back(), 72.0f);
    }
    WaitSoundIdle();
    for (int i = 0; i < kEffects; ++i) {
        ASSERT_EQ(sounds[i]->IsLoaded(), 1) << kEffectKeys[i];
        ExpectPlays(sounds[i], i, -783, kEffectKeys[i]);
    }
    for (CSound* sound : sounds) {
        sound->Release();
    }
    EXPECT_EQ(GetSoundList()->GetCount(), 0);
}

TEST_F(SoundThreadTest, WaitSoundIdleReturnsOnlyOnceTheLastCommandIsDone) {
    WaitSoundIdle(); // no thread: nothing to wait for
    module_.Start();
    WaitSoundIdle(); // nothing posted yet
    WriteEffectPack();
    LockSoundQueue();
    CSound* sound = CreateSoundFromPack("fx.qwx", "bom30");
    SetSoundVolume(sound, 50.0f);
    PlaySoundObject(sound, 1);
    UnlockSoundQueue();
    WaitSoundIdle();
    EXPECT_EQ(sound->IsLoaded(), 1);
    EXPECT_EQ(IsPlaySound(sound), 1);
    sound_test::ExpectFrames(module_.Render(64), sound_test::Expected(Samples(41), 1, -2499, 64),
                             "bom30");
    sound->Release();
}

TEST_F(SoundThreadTest, NullSoundsQuitsTwiceAndPostsAfterTheQuitAreHarmless) {
    QuitSoundThread(); // before the start
    EXPECT_EQ(IsPlaySound(nullptr), 0);
    EXPECT_EQ(GetDirectSound(), nullptr);
    module_.Start();
    module_.Start(); // a second start keeps the running thread
    WriteEffectPack();
    // Null sounds and null names post nothing.
    PlaySoundObject(nullptr, 1);
    SetSoundVolume(nullptr, 10.0f);
    SetSoundLoop(nullptr, 1.0f, 2.0f);
    EXPECT_EQ(CreateSoundFromPack(nullptr, "a"), nullptr);
    EXPECT_EQ(CreateSoundFromFile(nullptr), nullptr);
    // A name that does not fit its half of the parameters makes no sound (a cut name would
    // load another entry).
    EXPECT_EQ(CreateSoundFromPack("fx.qwx", std::string(128, 'k').c_str()), nullptr);
    EXPECT_EQ(CreateSoundFromFile(std::string(256, 'f').c_str()), nullptr);

    CSound* kept = module_.LoadFromPack("fx.qwx", "bom30");
    // A code above the quit is taken and ignored; its hold on the sound goes with it.
    SoundCommand unknown;
    unknown.code = kSoundQuit + 1;
    unknown.target = kept;
    PostSoundCommand(&unknown);
    PlaySoundObject(kept, 1);
    WaitSoundIdle();
    EXPECT_EQ(kept->GetRefCount(), 1);
    EXPECT_EQ(IsPlaySound(kept), 1);
    EXPECT_EQ(GetSoundList()->GetCount(), 1);

    QuitSoundThread();
    QuitSoundThread();
    // The thread released the sound it still listed. It is not touched again: queries give
    // 0 and posts are dropped, whatever the pointer holds now.
    EXPECT_EQ(GetSoundList()->GetCount(), 0);
    EXPECT_EQ(IsPlaySound(kept), 0);
    PlaySoundObject(kept, 0);
    StopSound(kept);
    WaitSoundIdle();
    EXPECT_EQ(GetDirectSound(), nullptr);
    const std::string log = module_.LogText();
    EXPECT_NE(log.find("● ReleaseSound / ID"), std::string::npos);
    EXPECT_NE(log.find("  ■ DirectSoundBufferを解体 [参照カウント0]\n"
                       "  ■ DirectSoundを解体 [参照カウント0]\n"),
              std::string::npos);
    // And the module starts again.
    module_.Start();
    CSound* again = module_.LoadFromPack("fx.qwx", "bom30");
    EXPECT_EQ(again->IsLoaded(), 1);
    again->Release();
}

// The owner releases a sound while a play for it waits: the command holds it, plays it and
// lets it go (ASan would see a use after free).
TEST_F(SoundThreadTest, ASoundReleasedWhileItsCommandsWaitIsFreedAfterThem) {
    module_.Start();
    WriteEffectPack();
    CSound* sound = module_.LoadFromPack("fx.qwx", "bom30");
    LockSoundQueue();
    PlaySoundObject(sound, 1);
    SetSoundVolume(sound, 72.0f);
    EXPECT_EQ(sound->Release(), 2);
    EXPECT_EQ(GetSoundList()->GetCount(), 1);
    UnlockSoundQueue();
    WaitSoundIdle();
    EXPECT_EQ(GetSoundList()->GetCount(), 0);
    const std::string log = module_.LogText();
    EXPECT_NE(log.find("● ReleaseSound / ID"), std::string::npos);
    // Released through the ring as well: code 2 drops the owner's reference there.
    CSound* other = module_.LoadFromPack("fx.qwx", "hit38_r");
    ReleaseSoundObject(other);
    WaitSoundIdle();
    EXPECT_EQ(GetSoundList()->GetCount(), 0);
}

// A loop registration does not outlive its sound: the loop notify is pending while the owner
// releases the sound; the thread then finds no loop sound to move.
TEST_F(SoundThreadTest, ALoopNotifyPendingWhenItsSoundIsReleasedMovesNothing) {
    module_.Start();
    WriteEffectPack();
    CSound* sound = module_.LoadFromPack("fx.qwx", "bom30");
    SetSoundLoop(sound, 0.01f, 0.1f);
    WaitSoundIdle();
    PlaySoundObject(sound, 1);
    WaitSoundIdle();
    LockSoundQueue();
    module_.Render(4410 + 10); // past the loop end: the notify is set, the thread waits
    sound->Release();
    UnlockSoundQueue();
    // Another sound plays on undisturbed.
    CSound* other = module_.LoadFromPack("fx.qwx", "hit38_r");
    PlaySoundObject(other, 0);
    WaitSoundIdle();
    sound_test::ExpectFrames(module_.Render(64), sound_test::Expected(Samples(44), 1, 0, 64),
                             "hit38_r");
    other->Release();
}

// The creation steps as a table of failures, each with the whole start-up log it writes.
struct StartupCase {
    const char* name;
    std::vector<dsound_testing::Call> failures;
    const char* log; // after the banner
    bool box;
    bool loads; // a pack sound loads afterwards
};

const char kBanner[] = "\n============================================== Initialize DirectSound\n";

const StartupCase kStartupCases[] = {
    {"AllSucceed",
     {},
     "  ■ DirectSoundオブジェクトを生成\n"
     "  ■ DirectSoundオブジェクトを初期化\n"
     "  ■ 協調レベルを 優先レベル に設定\n"
     "  ■ メモリのコンパクションを実行\n"
     "  ■ プライマリサウンドバッファを生成\n"
     "     プライマリサウンドバッファのフォーマットを設定\n",
     false,
     true},
    {"NoObject",
     {dsound_testing::Call::CoCreateInstance},
     "  エラー : DirectSoundオブジェクトの生成に失敗\n"
     "    [ DirectX8.1以降をインストールしてください。 ]\n",
     true,
     false},
    {"NoDevice",
     {dsound_testing::Call::Initialize},
     "  ■ DirectSoundオブジェクトを生成\n"
     "  エラー : DirectSoundオブジェクトの生成に失敗\n",
     false,
     false},
    {"NormalLevel",
     {dsound_testing::Call::SetCooperativeLevelPriority},
     "  ■ DirectSoundオブジェクトを生成\n"
     "  ■ DirectSoundオブジェクトを初期化\n"
     "  ■ 協調レベルを 通常レベル に設定\n"
     "  エラー : メモリのコンパクションに失敗\n"
     "  ■ プライマリサウンドバッファを生成\n",
     false,
     true},
    {"NoLevel",
     {dsound_testing::Call::SetCooperativeLevelPriority,
      dsound_testing::Call::SetCooperativeLevelNormal},
     "  ■ DirectSoundオブジェクトを生成\n"
     "  ■ DirectSoundオブジェクトを初期化\n"
     "  エラー : 協調レベルの設定に失敗\n",
     false,
     true},
    {"NoPrimary",
     {dsound_testing::Call::CreatePrimaryBuffer},
     "  ■ DirectSoundオブジェクトを生成\n"
     "  ■ DirectSoundオブジェクトを初期化\n"
     "  ■ 協調レベルを 優先レベル に設定\n"
     "  ■ メモリのコンパクションを実行\n"
     "  エラー : プライマリサウンドバッファの生成に失敗\n",
     false,
     true},
    {"NoFormat",
     {dsound_testing::Call::SetFormat},
     "  ■ DirectSoundオブジェクトを生成\n"
     "  ■ DirectSoundオブジェクトを初期化\n"
     "  ■ 協調レベルを 優先レベル に設定\n"
     "  ■ メモリのコンパクションを実行\n"
     "  ■ プライマリサウンドバッファを生成\n",
     false,
     true},
};

// Test names and failure messages show the row by its name.
void PrintTo(const StartupCase& row, std::ostream* out) {
    *out << row.name;
}

class SoundStartupTest : public testing::TestWithParam<StartupCase> {};

TEST_P(SoundStartupTest, LogsEachStepAndServesTheRingWhateverFailed) {
    const StartupCase& row = GetParam();
    SoundModule module;
    for (dsound_testing::Call call : row.failures) {
        dsound_testing::FailCall(call);
    }
    module.Start();
    EXPECT_EQ(module.LogText(), std::string(kBanner) + row.log);
    ASSERT_EQ(module.boxes.size(), row.box ? 1u : 0u);
    if (row.box) {
        EXPECT_EQ(module.boxes[0].text,
                  "DirectX8.1が正しくインストールされていない可能性があります");
        EXPECT_EQ(module.boxes[0].caption, "Error");
        EXPECT_EQ(module.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
    }
    // The ring is served all the same; without a usable object the load fails at its buffer.
    module.WriteFile(
        "p.qwx",
        Pack().Entry("e", kMono44, sound_test::AsBytes(sound_test::Samples(8000, 1))).Data());
    CSound* sound = module.LoadFromPack("p.qwx", "e");
    EXPECT_EQ(sound->IsLoaded(), row.loads ? 1 : 0);
    if (!row.loads) {
        EXPECT_NE(module.LogText().find("e in p.qwx /   エラー : サウンドバッファの生成に失敗\n"),
                  std::string::npos);
    }
    sound->Release();
}

INSTANTIATE_TEST_SUITE_P(Failures, SoundStartupTest, testing::ValuesIn(kStartupCases),
                         [](const testing::TestParamInfo<StartupCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(SoundModuleEntryTest, StartsAndStopsTheThread) {
    EXPECT_STREQ(kDirectSoundModule.name, "DirectSound");
    SoundModule module;
    EXPECT_EQ(kDirectSoundModule.start(), 1);
    EXPECT_NE(GetDirectSound(), nullptr);
    kDirectSoundModule.stop();
    kDirectSoundModule.stop();
    EXPECT_EQ(GetDirectSound(), nullptr);
    const std::string log = module.LogText();
    EXPECT_NE(log.find("\n============================================== Destroy DirectSound\n"),
              std::string::npos);
}

} // namespace
