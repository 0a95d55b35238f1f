// CSound's play state, effects and loop points, through the sound thread and DirectSound's
// memory output (44100 Hz: sounds at that rate render sample for sample).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sound/sound_fixture.h"

namespace {

using sound_test::Pack;
using sound_test::Pcm16;
using sound_test::SoundModule;

const WAVEFORMATEX kMono44 = Pcm16(44100, 1);
const WAVEFORMATEX kStereo44 = Pcm16(44100, 2);
constexpr std::size_t kFrames = 44100; // one second

DWORD PlayCursor(CSound* sound) {
    DWORD play = 0xFFFFFFFF;
    sound->GetBuffer()->GetCurrentPosition(&play, nullptr);
    return play;
}

DWORD Status(CSound* sound) {
    DWORD status = 0;
    sound->GetBuffer()->GetStatus(&status);
    return status;
}

bool IsSet(HANDLE event) {
    return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

class SoundTest : public testing::Test {
protected:
    SoundTest() {
        module_.Start();
        module_.WriteFile("s.qwx", Pack()
                                       .Entry("mono", kMono44, sound_test::AsBytes(Mono()))
                                       .Entry("tiny", kStereo44, sound_test::AsBytes(Tiny()))
                                       .Data());
    }
    static std::vector<std::int16_t> Mono() { return sound_test::Samples(kFrames, 1); }
    static std::vector<std::int16_t> Tiny() { return sound_test::Samples(882, 2); } // 10 ms

    CSound* Load(const char* entry) { return module_.LoadFromPack("s.qwx", entry); }
    void Post(void (*post)(CSound*), CSound* sound) {
        post(sound);
        WaitSoundIdle();
    }
    // The next `frames` output frames equal the mono samples from `from` on.
    void ExpectMonoFrom(std::size_t from, std::size_t frames, const char* what) {
        sound_test::ExpectFrames(module_.Render(frames),
                                 sound_test::Expected(Mono(), 1, 0, frames, from), what);
    }
    void ExpectSilence(std::size_t frames, const char* what) {
        for (float sample : module_.Render(frames)) {
            ASSERT_EQ(sample, 0.0f) << what;
        }
    }

    SoundModule module_;
};

TEST_F(SoundTest, IsPlayFollowsPlayStopAndTheEndOfAOneShotSound) {
    CSound* sound = Load("mono");
    EXPECT_EQ(IsPlaySound(sound), 0);
    PlaySoundObject(sound, 0);
    WaitSoundIdle();
    EXPECT_EQ(IsPlaySound(sound), 1);
    Post(StopSound, sound);
    EXPECT_EQ(IsPlaySound(sound), 0);
    EXPECT_EQ(PlayCursor(sound), 0u); // Stop rewinds
    // A one-shot sound runs to its end and reads 0, though its playing flag stays set.
    PlaySoundObject(sound, 0);
    WaitSoundIdle();
    module_.Render(kFrames + 1);
    EXPECT_EQ(IsPlaySound(sound), 0);
    // Unloaded sounds report 0 and ignore every command.
    CSound* missing = Load("none");
    PlaySoundObject(missing, 1);
    Post(PauseSound, missing);
    EXPECT_EQ(IsPlaySound(missing), 0);
    missing->Release();
    sound->Release();
}

TEST_F(SoundTest, PlayRestartsAPlayingSoundFromTheBeginning) {
    CSound* sound = Load("mono");
    PlaySoundObject(sound, 1);
    WaitSoundIdle();
    module_.Render(1000);
    PlaySoundObject(sound, 1);
    WaitSoundIdle();
    ExpectMonoFrom(0, 64, "replayed");
    EXPECT_NE(Status(sound) & DSBSTATUS_LOOPING, 0u);
    sound->Release();
}

TEST_F(SoundTest, PauseTogglesInPlaceAndAPlayAfterItIsNotPaused) {
    CSound* sound = Load("mono");
    Post(PauseSound, sound); // not playing: nothing
    EXPECT_EQ(sound->IsPaused(), 0);
    PlaySoundObject(sound, 1);
    WaitSoundIdle();
    module_.Render(1000);
    Post(PauseSound, sound);
    EXPECT_EQ(IsPlaySound(sound), 0);
    ExpectSilence(100, "paused");
    Post(PauseSound, sound);
    EXPECT_EQ(IsPlaySound(sound), 1);
    EXPECT_NE(Status(sound) & DSBSTATUS_LOOPING, 0u); // the loop flag of the last Play
    ExpectMonoFrom(1000, 64, "resumed");
    // A Play after a Pause plays from the start, and the next Pause pauses it.
    Post(PauseSound, sound);
    PlaySoundObject(sound, 0);
    WaitSoundIdle();
    EXPECT_EQ(sound->IsPaused(), 0);
    ExpectMonoFrom(0, 64, "played after a pause");
    Post(PauseSound, sound);
    EXPECT_EQ(IsPlaySound(sound), 0);
    ExpectSilence(64, "paused again");
    sound->Release();
}

// Each effect operation sets its one effect; a sound that plays restarts from the beginning
// with its loop flag, a stopped one only gets the effect.
TEST_F(SoundTest, EffectsReplaceEachOtherAndRestartOnlyASoundThatPlays) {
    struct EffectCase {
        const char* name;
        void (*post)(CSound*);
        const GUID& interfaceId;
    };
    const EffectCase cases[] = {
        {"reverb", [](CSound* s) { SetSoundReverb(s, DSFX_I3DL2_ENVIRONMENT_PRESET_CAVE); },
         IID_IDirectSoundFXI3DL2Reverb8},
        {"echo", SetSoundEcho, IID_IDirectSoundFXEcho8},
        {"chorus", SetSoundChorus, IID_IDirectSoundFXChorus8},
        {"compressor", SetSoundCompressor, IID_IDirectSoundFXCompressor8},
        {"distortion", SetSoundDistortion, IID_IDirectSoundFXDistortion8},
        {"flanger", SetSoundFlanger, IID_IDirectSoundFXFlanger8},
        {"gargle", SetSoundGargle, IID_IDirectSoundFXGargle8},
        {"parametric equaliser", SetSoundParamEq, IID_IDirectSoundFXParamEq8},
    };
    CSound* sound = Load("mono");
    const auto effectThere = [&](const GUID& interfaceId) {
        IUnknown* effect = nullptr;
        const HRESULT found = sound->GetBuffer()->GetObjectInPath(
            GUID_All_Objects, 0, interfaceId, reinterpret_cast<LPVOID*>(&effect));
        if (effect != nullptr) {
            effect->Release();
        }
        return SUCCEEDED(found);
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlaySoundObject(sound, 1);
        WaitSoundIdle();
        module_.Render(500);
        Post(c.post, sound);
        EXPECT_TRUE(effectThere(c.interfaceId));
        EXPECT_EQ(IsPlaySound(sound), 1);
        EXPECT_EQ(PlayCursor(sound), 0u);
        EXPECT_NE(Status(sound) & DSBSTATUS_LOOPING, 0u);
        Post(StopSound, sound);
        Post(c.post, sound);
        EXPECT_TRUE(effectThere(c.interfaceId));
        EXPECT_EQ(IsPlaySound(sound), 0);
    }
    // The reverb's preset reached it.
    IDirectSoundFXI3DL2Reverb8* reverb = nullptr;
    Post([](CSound* s) { SetSoundReverb(s, DSFX_I3DL2_ENVIRONMENT_PRESET_CAVE); }, sound);
    ASSERT_TRUE(SUCCEEDED(sound->GetBuffer()->GetObjectInPath(
        GUID_All_Objects, 0, IID_IDirectSoundFXI3DL2Reverb8, reinterpret_cast<LPVOID*>(&reverb))));
    DWORD preset = 0;
    reverb->GetPreset(&preset);
    reverb->Release();
    EXPECT_EQ(preset, static_cast<DWORD>(DSFX_I3DL2_ENVIRONMENT_PRESET_CAVE));
    // RemoveFX takes it off and restarts a playing sound, keeping its loop flag.
    PlaySoundObject(sound, 1);
    WaitSoundIdle();
    module_.Render(500);
    Post(RemoveSoundFX, sound);
    EXPECT_FALSE(effectThere(IID_IDirectSoundFXI3DL2Reverb8));
    EXPECT_EQ(PlayCursor(sound), 0u);
    EXPECT_NE(Status(sound) & DSBSTATUS_LOOPING, 0u);
    ExpectMonoFrom(0, 64, "without its effect");
    sound->Release();
}

// A one-shot sound that has ended keeps its playing flag; an effect does not start it again.
TEST_F(SoundTest, AnEffectOnAOneShotSoundThatEndedLeavesItSilent) {
    CSound* sound = Load("mono");
    PlaySoundObject(sound, 0);
    WaitSoundIdle();
    module_.Render(kFrames + 1);
    Post(SetSoundEcho, sound);
    EXPECT_EQ(IsPlaySound(sound), 0);
    ExpectSilence(256, "after the effect");
    Post(RemoveSoundFX, sound);
    ExpectSilence(256, "after the removal");
    sound->Release();
}

// The notification falls on frame count x seconds (in float, truncated) times the block
// align: 46.523 s at 44.1 kHz 16-bit stereo is byte 8206656, frame 2051664; the seek to
// 11.681 s lands on frame 515132.
TEST_F(SoundTest, LoopPointsFallOnTheFramesOfTheirSeconds) {
    const auto long_ = sound_test::Samples((2051664 + 441) * 2, 3); // stereo
    module_.WriteFile("long.qwx",
                      Pack().Entry("long", kStereo44, sound_test::AsBytes(long_)).Data());
    CSound* sound = module_.LoadFromPack("long.qwx", "long");
    ASSERT_EQ(sound->IsLoaded(), 1);
    HANDLE notified = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    LockSoundQueue(); // as the sound thread calls them
    sound->SetLoopNotify(46.523f, notified);
    UnlockSoundQueue();
    sound->GetBuffer()->SetCurrentPosition((2051664 - 100) * 4);
    PlaySoundObject(sound, 1);
    WaitSoundIdle();
    module_.Render(99);
    EXPECT_FALSE(IsSet(notified));
    module_.Render(1);
    EXPECT_TRUE(IsSet(notified));
    LockSoundQueue();
    sound->SeekLoopStart(11.681f);
    UnlockSoundQueue();
    EXPECT_EQ(PlayCursor(sound), 515132u * 4);
    sound_test::ExpectFrames(module_.Render(8), sound_test::Expected(long_, 2, 0, 8, 515132),
                             "after the seek");

    // On a playing sound SetLoopNotify does nothing.
    ResetEvent(notified);
    LockSoundQueue();
    sound->SetLoopNotify(0.5f, notified);
    UnlockSoundQueue();
    sound->GetBuffer()->SetCurrentPosition(22000 * 4);
    module_.Render(100);
    EXPECT_FALSE(IsSet(notified));
    sound->Release();
    CloseHandle(notified);
}

// End 0 stands for the end of the data, inside a buffer padded to 150 ms.
TEST_F(SoundTest, ALoopEndOfZeroIsTheEndOfTheData) {
    CSound* sound = Load("tiny");
    HANDLE notified = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    LockSoundQueue();
    sound->SetLoopNotify(0.0f, notified);
    UnlockSoundQueue();
    PlaySoundObject(sound, 1);
    WaitSoundIdle();
    module_.Render(440);
    EXPECT_FALSE(IsSet(notified));
    module_.Render(1);
    EXPECT_TRUE(IsSet(notified));
    sound->Release();
    CloseHandle(notified);
}

// Through the thread: SetSoundLoop registers the points, the mixer signals the end and the
// thread moves the cursor back; the frames after the seam are those after the loop start.
TEST_F(SoundTest, ALoopingSoundJumpsFromItsLoopEndToItsLoopStartToTheSample) {
    CSound* sound = Load("mono");
    SetSoundLoop(sound, 0.2f, 0.5f); // frames 8820 and 22050
    WaitSoundIdle();
    PlaySoundObject(sound, 1);
    WaitSoundIdle();
    ExpectMonoFrom(0, 22050, "up to the loop end");
    sound_test::WaitSoundThreadServed();
    ASSERT_EQ(PlayCursor(sound), 8820u * 2);
    ExpectMonoFrom(8820, 256, "after the seam");
    sound->Release();
}

} // namespace
