/*
 * Plays short MIDI pieces through a performance and judges the result from the rendered samples,
 * the seek of the segment state and the status of the path's buffer. Time passes only as a test
 * renders frames, so at 44100 frames and two quarters per second every position can be worked out
 * beforehand. Most tests use a piece two quarters long, one second, with an A4 in its first half.
 * The later tests cover who owns the sound and music objects, what a missing SoundFont does, and
 * what a performance refuses after CloseDown.
 */
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dmusic_fixture.h"
#include "support/midi_writer.h"
#include "support/temp_dir.h"

namespace {

using dmusic_test::Frames;
using dmusic_test::kDivision;
using dmusic_test::kFramesPerQuarter;
using dmusic_test::Peak;
using dmusic_test::ToneAmplitude;
using test_support::MidiFile;
using test_support::MidiTrack;

constexpr std::uint8_t kA4 = 69; // 440 Hz
// Music time counts 768 to the quarter and the MIDI ticks of the pieces 96, so one tick is 8 units
// of music time.
constexpr MUSIC_TIME kQuarter = DMUS_PPQ;

// A4 for the first quarter of a piece two quarters long.
std::vector<std::uint8_t> TwoQuarterPiece() {
    // The note takes ticks 0 to 96 and the end is at tick 192, which makes the piece 1536 units of
    // music time or 44100 frames long.
    return MidiFile({MidiTrack().Note(0, kDivision, kA4).End(2 * kDivision)}, kDivision);
}

// Adds nothing to MusicTest; it gives the tests below their suite name.
class PerformanceTest : public dmusic_test::MusicTest {};

TEST_F(PerformanceTest, ANotePlaysAtItsPitchThroughTheMixer) {
    IDirectMusicSegment8* segment = Segment(TwoQuarterPiece());
    ASSERT_NE(segment, nullptr);
    // The path is active but nothing has been played, so the samples must be exactly 0 and not
    // merely quiet.
    EXPECT_EQ(Peak(Render(Frames(0.1))), 0.0f); // nothing before the play
    EXPECT_FALSE(BufferPlays());

    Play(segment);
    EXPECT_TRUE(BufferPlays());
    const std::vector<float> stereo = Render(Frames(0.45));
    // The note lasts 0.5 s, so 0.05 to 0.45 s leaves out its attack and its end. A range of 0.4 s
    // has bins 2.5 Hz apart, and the main lobe of the window reaches 5 Hz either side. The
    // semitones at 415.30 and 466.16 Hz are about 25 Hz away, so the note itself hardly shows
    // there.
    const double atPitch = ToneAmplitude(stereo, 440.0, Frames(0.05), Frames(0.45));
    EXPECT_GT(atPitch, 0.005);
    // A semitone either side holds far less.
    EXPECT_GT(atPitch, 4 * ToneAmplitude(stereo, 415.30, Frames(0.05), Frames(0.45)));
    EXPECT_GT(atPitch, 4 * ToneAmplitude(stereo, 466.16, Frames(0.05), Frames(0.45)));
}

TEST_F(PerformanceTest, RepeatsGoRoundAndAOneShotFallsSilent) {
    struct Case {
        DWORD repeats;
        double rounds; // rendered, in lengths of the piece
        MUSIC_TIME seek;
        bool playing;
    };
    // `repeats` counts the extra rounds, so 1 plays the piece twice. After 1.5 rounds the second
    // one is half done: 0.5 * 2 quarters gives a seek of one quarter. After 2.2 rounds the music
    // is over and the seek stays at the end, two quarters. The infinite piece is also halfway
    // through a round after 3.5.
    const Case cases[] = {
        {0, 1.2, 2 * kQuarter, false},
        {1, 1.5, kQuarter, true},
        {1, 2.2, 2 * kQuarter, false},
        {DMUS_SEG_REPEAT_INFINITE, 3.5, kQuarter, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "repeats " << c.repeats << ", rounds " << c.rounds);
        IDirectMusicSegment8* segment = Segment(TwoQuarterPiece());
        ASSERT_EQ(segment->SetRepeats(c.repeats), S_OK);
        IDirectMusicSegmentState* state = Play(segment);
        // For 1.5 rounds this is 1.5 * 2 * 22050 = 66150 frames.
        const auto frames = static_cast<std::size_t>(c.rounds * 2 * kFramesPerQuarter);
        const std::vector<float> stereo = Render(frames);
        // The seek may be off by 2 units, which leaves room for rounding between frames and music
        // time.
        EXPECT_NEAR(Seek(state), c.seek, 2);
        // The integer division below finds the start of the current round: 66150 / 44100 = 1, so
        // the round began at frame 44100. Measuring from there on shows that this round sounds and
        // not just the first one.
        if (c.playing) {
            EXPECT_TRUE(BufferPlays());
            // The note sounds again at the start of the round under way.
            const std::size_t round = (frames / (2 * kFramesPerQuarter)) * 2 * kFramesPerQuarter;
            EXPECT_GT(ToneAmplitude(stereo, 440.0, round + Frames(0.02), frames), 0.005);
        } else {
            // The buffer reports the end at once; the last notes ring out within the limit.
            EXPECT_FALSE(BufferPlays());
            Render(Frames(2.0));
            EXPECT_EQ(Peak(Render(Frames(0.05))), 0.0f);
        }
        // Null for both stops everything. The 2.5 s rendered next let the tail die away, so no
        // sound is carried into the next case.
        performance_->Stop(nullptr, nullptr, 0, 0);
        Render(Frames(2.5));
    }
}

TEST_F(PerformanceTest, StopFreezesTheSeekAndAPlayFromThereGoesOn) {
    IDirectMusicSegment8* segment = Segment(TwoQuarterPiece());
    segment->SetRepeats(DMUS_SEG_REPEAT_INFINITE);
    IDirectMusicSegmentState* state = Play(segment);
    Render(Frames(0.3));
    // Comes to 0.3 * 2 * 768 = 460.8, cut to 460.
    const MUSIC_TIME reached = static_cast<MUSIC_TIME>(0.3 * 2 * kQuarter); // 0.3 s = 0.6 quarter
    EXPECT_NEAR(Seek(state), reached, 2);

    ASSERT_EQ(performance_->Stop(segment, state, 0, 0), S_OK);
    EXPECT_FALSE(BufferPlays());
    // Rendering goes on after the stop to show that the seek no longer follows the output.
    Render(Frames(0.2));
    const MUSIC_TIME stopped = Seek(state);
    EXPECT_NEAR(stopped, reached, 2);

    // Pausing as the engine does: the seek becomes the start point of the next play.
    ASSERT_EQ(segment->SetStartPoint(stopped), S_OK);
    IDirectMusicSegmentState* resumed = Play(segment);
    // Checked before any frame is rendered, so the new state must begin exactly at the start
    // point.
    EXPECT_EQ(Seek(resumed), stopped);
    EXPECT_EQ(Seek(state), stopped); // the old state stays where it stopped
    // Another 0.1 s is 0.2 quarter, or 153 units after the cut, counted from the start point and
    // not from 0.
    Render(Frames(0.1));
    EXPECT_NEAR(Seek(resumed), stopped + static_cast<MUSIC_TIME>(0.2 * kQuarter), 2);

    // Stopping by segment alone, and then everything, each leaves the state where it was.
    ASSERT_EQ(performance_->Stop(segment, nullptr, 0, 0), S_OK);
    const MUSIC_TIME atStop = Seek(resumed);
    Render(Frames(0.1));
    EXPECT_EQ(Seek(resumed), atStop);
}

// A start in the middle skips events that set up the channel, so these have to be sent before the
// first note. Otherwise the muted piece would be heard.
TEST_F(PerformanceTest, APlayFromALaterStartSendsWhatWasSetBefore) {
    // Channel volume 0 at the start, then (in the second piece) back to full before the
    // start point; the note comes after the start point.
    const MidiTrack muted = MidiTrack().Add(0, {0xB0, 7, 0}).Note(48, 48, kA4);
    // A copy of the muted track with volume 127 added at tick 12. Both volumes lie before the
    // start at tick 24, so the later one has to win.
    const MidiTrack restored = MidiTrack(muted).Add(12, {0xB0, 7, 127});
    struct Case {
        const MidiTrack* track;
        bool audible;
    };
    // The muted piece goes first, so it leaves nothing ringing that could make the second case
    // pass.
    for (const Case& c : {Case{&muted, false}, Case{&restored, true}}) {
        IDirectMusicSegment8* segment = Segment(MidiFile({*c.track}, kDivision));
        ASSERT_EQ(segment->SetStartPoint(kQuarter / 4), S_OK); // tick 24 of 96
        Play(segment);
        const std::vector<float> stereo = Render(Frames(0.4)); // the note from 0.125 s
        // The note starts at tick 48, which is 24 ticks or 0.125 s after the start point.
        // Measuring from 0.15 s leaves out its attack.
        const double atPitch = ToneAmplitude(stereo, 440.0, Frames(0.15), Frames(0.4));
        if (c.audible) {
            EXPECT_GT(atPitch, 0.005);
        } else {
            EXPECT_LT(atPitch, 1e-5);
        }
        performance_->Stop(nullptr, nullptr, 0, 0);
    }
}

TEST_F(PerformanceTest, ThePathBufferTakesVolumeAndEffectsOnceStopped) {
    IDirectMusicSegment8* segment = Segment(TwoQuarterPiece());
    // Plays the piece from its start, measures the note and stops. Each call plays the same notes,
    // so the ratio of two levels shows what changed on the buffer in between.
    auto level = [&] {
        Play(segment);
        const double amplitude =
            ToneAmplitude(Render(Frames(0.3)), 440.0, Frames(0.05), Frames(0.3));
        performance_->Stop(segment, nullptr, 0, 0);
        return amplitude;
    };
    const double full = level();
    ASSERT_EQ(buffer_->SetVolume(-600), DS_OK); // -6 dB
    // Volume is in hundredths of a decibel, so -600 scales the amplitude by 10 ^ (-600 / 2000),
    // about 0.501.
    EXPECT_NEAR(level() / full, std::pow(10.0, -600.0 / 2000.0), 0.01);
    ASSERT_EQ(buffer_->SetVolume(0), DS_OK);

    DSEFFECTDESC echo{sizeof(DSEFFECTDESC), 0, GUID_DSFX_STANDARD_ECHO, 0, 0};
    Play(segment);
    Render(Frames(0.1));
    // Effects are refused while a segment is playing, so a caller has to stop the music first.
    EXPECT_EQ(buffer_->SetFX(1, &echo, nullptr), DSERR_INVALIDCALL); // while music plays
    performance_->Stop(segment, nullptr, 0, 0);
    Render(Frames(0.01)); // the released note still rings
    // The stop is enough: the call need not wait until the released note has died away.
    EXPECT_EQ(buffer_->SetFX(1, &echo, nullptr), DS_OK);
    IDirectSoundFXEcho8* effect = nullptr;
    // Fetching the echo from the buffer proves that SetFX really put it there, beyond returning
    // DS_OK.
    ASSERT_EQ(buffer_->GetObjectInPath(GUID_All_Objects, 0, IID_IDirectSoundFXEcho8,
                                       reinterpret_cast<LPVOID*>(&effect)),
              DS_OK);
    effect->Release();
    // Setting the effects must not start the buffer again.
    EXPECT_FALSE(BufferPlays());
}

TEST_F(PerformanceTest, OnlyThePathBufferIsInThePath) {
    struct Case {
        DWORD channel;
        DWORD stage;
        DWORD buffer;
        GUID object;
        DWORD index;
        GUID interfaceId;
        HRESULT result;
    };
    // The first two rows succeed: any channel of the path will do, and both GUID_NULL and
    // GUID_All_Objects match the buffer. Each other row changes one argument. The path was made
    // with 64 channels, 0 to 63, so channel 64 is the first one outside. An interface the buffer
    // lacks gives E_NOINTERFACE, as the object itself was found.
    const Case cases[] = {
        {DMUS_PCHANNEL_ALL, DMUS_PATH_BUFFER, 0, GUID_NULL, 0, IID_IDirectSoundBuffer8, S_OK},
        {3, DMUS_PATH_BUFFER, 0, GUID_All_Objects, 0, IID_IDirectSoundBuffer, S_OK},
        {64, DMUS_PATH_BUFFER, 0, GUID_NULL, 0, IID_IDirectSoundBuffer8, DMUS_E_NOT_FOUND},
        {DMUS_PCHANNEL_ALL, 0x3000, 0, GUID_NULL, 0, IID_IDirectSoundBuffer8, DMUS_E_NOT_FOUND},
        {DMUS_PCHANNEL_ALL, DMUS_PATH_BUFFER, 1, GUID_NULL, 0, IID_IDirectSoundBuffer8,
         DMUS_E_NOT_FOUND},
        {DMUS_PCHANNEL_ALL, DMUS_PATH_BUFFER, 0, GUID_NULL, 1, IID_IDirectSoundBuffer8,
         DMUS_E_NOT_FOUND},
        {DMUS_PCHANNEL_ALL, DMUS_PATH_BUFFER, 0, GUID_DSFX_STANDARD_ECHO, 0,
         IID_IDirectSoundBuffer8, DMUS_E_NOT_FOUND},
        {DMUS_PCHANNEL_ALL, DMUS_PATH_BUFFER, 0, GUID_NULL, 0, IID_IDirectSoundNotify,
         E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        IUnknown* object = nullptr;
        EXPECT_EQ(path_->GetObjectInPath(c.channel, c.stage, c.buffer, c.object, c.index,
                                         c.interfaceId, reinterpret_cast<void**>(&object)),
                  c.result);
        if (object != nullptr) {
            // Both buffer interfaces have to lead to the one buffer the fixture holds. The
            // addresses are compared as raw pointers, and the reference from the call is then
            // given back.
            EXPECT_EQ(static_cast<void*>(object), static_cast<void*>(buffer_));
            object->Release();
        }
    }
}

TEST_F(PerformanceTest, InitAudioSharesWhatItIsGivenAndCloseDownLetsGo) {
    IDirectMusicPerformance8* second = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_ALL,
                               IID_IDirectMusicPerformance8, reinterpret_cast<LPVOID*>(&second)),
              S_OK);
    // Reads the reference count without changing it: after AddRef, Release returns the count as it
    // was before.
    auto references = [](IUnknown* object) {
        object->AddRef();
        return object->Release();
    };
    const ULONG soundBefore = references(sound_);
    const ULONG musicBefore = references(music_);
    IDirectSound8* sound = sound_;
    IDirectMusic* music = music_;
    // The pointers going in are not null, so InitAudio must use these objects and leave the
    // pointers alone. It takes one reference on each, which the counts below confirm.
    ASSERT_EQ(second->InitAudio(&music, &sound, nullptr, DMUS_APATH_SHARED_STEREOPLUSREVERB, 64,
                                DMUS_AUDIOF_ALL, nullptr),
              S_OK);
    EXPECT_EQ(sound, sound_);
    EXPECT_EQ(music, music_);
    EXPECT_EQ(references(sound_), soundBefore + 1);
    EXPECT_EQ(references(music_), musicBefore + 1);
    // The performance has been set up already, so a second InitAudio is refused even with the same
    // objects.
    EXPECT_EQ(second->InitAudio(&music, &sound, nullptr, 0, 64, 0, nullptr), DMUS_E_ALREADY_INITED);

    // The default path is made on the first play without a path.
    IDirectMusicSegment8* segment = Segment(TwoQuarterPiece());
    IDirectMusicSegmentState* state = nullptr;
    ASSERT_EQ(second->PlaySegmentEx(segment, nullptr, nullptr, 0, 0, &state, nullptr, nullptr),
              S_OK);
    // The second performance plays on the fixture's device, so the fixture's Render moves its
    // music on too.
    Render(Frames(0.1));
    EXPECT_GT(Seek(state), 0);
    // The fixture's path belongs to the other performance.
    EXPECT_EQ(second->PlaySegmentEx(segment, nullptr, nullptr, 0, 0, nullptr, nullptr, path_),
              E_INVALIDARG);

    // CloseDown gives back the two references at once, without waiting for the last Release of the
    // performance.
    ASSERT_EQ(second->CloseDown(), S_OK);
    EXPECT_EQ(references(sound_), soundBefore);
    EXPECT_EQ(references(music_), musicBefore);
    EXPECT_EQ(second->PlaySegmentEx(segment, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr),
              DMUS_E_NOT_INIT);
    // Downloading needs a target that is set up: the closed performance is refused, while the
    // fixture's performance and its path still accept the same segment.
    EXPECT_EQ(segment->Download(second), DMUS_E_NOT_INIT);
    EXPECT_EQ(segment->Download(performance_), S_OK);
    EXPECT_EQ(segment->Download(path_), S_OK);
    EXPECT_EQ(segment->Download(nullptr), E_INVALIDARG);
    state->Release();
    second->Release();
}

// The opposite of the test before: with null pointers going in, InitAudio makes the objects and
// returns them.
TEST_F(PerformanceTest, MadeObjectsComeBackWithAReferenceForTheCaller) {
    IDirectMusicPerformance8* second = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_ALL,
                               IID_IDirectMusicPerformance8, reinterpret_cast<LPVOID*>(&second)),
              S_OK);
    IDirectSound8* sound = nullptr;
    IDirectMusic* music = nullptr;
    ASSERT_EQ(second->InitAudio(&music, &sound, nullptr, 0, 16, 0, nullptr), S_OK);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_NE(sound, sound_);
    second->CloseDown();
    second->Release();
    // Only the caller's references are left.
    EXPECT_EQ(sound->Release(), 0u);
    EXPECT_EQ(music->Release(), 0u);
}

// InitAudio finds out whether a SoundFont file is there, but not whether it can be used. An empty
// or missing path fails at once, while a broken file gets past it and fails at the first path.
TEST_F(PerformanceTest, WithoutASoundFontNothingIsMadeAndNothingPlays) {
    test_support::TempDir temp;
    const std::string notASoundFont = temp.File("broken.sf2");
    // The stream is a temporary, so the text is written and the file closed before the path is
    // used.
    std::ofstream(notASoundFont) << "RIFF, but not a SoundFont";
    struct Case {
        std::string soundFont;
        HRESULT initAudio;
    };
    const Case cases[] = {{"", DMUS_E_SYNTHNOTCONFIGURED},
                          {temp.File("missing.sf2"), DMUS_E_SYNTHNOTCONFIGURED},
                          {notASoundFont, S_OK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soundFont);
        // Set before the performance is created, so that all its calls see this path. The fixture
        // was set up with the default SoundFont and resets the hooks in the end.
        dmusic_testing::SetSoundFontPath(c.soundFont);
        IDirectMusicPerformance8* performance = nullptr;
        ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_ALL,
                                   IID_IDirectMusicPerformance8,
                                   reinterpret_cast<LPVOID*>(&performance)),
                  S_OK);
        IDirectSound8* sound = nullptr;
        IDirectMusic* music = nullptr;
        EXPECT_EQ(performance->InitAudio(&music, &sound, nullptr, DMUS_APATH_DYNAMIC_STEREO, 64,
                                         DMUS_AUDIOF_ALL, nullptr),
                  c.initAudio);
        // A failed InitAudio must leave no sound object behind, and a successful one must return
        // it.
        EXPECT_EQ(sound == nullptr, FAILED(c.initAudio));
        // A file that is no SoundFont fails where it is read: when a path is made.
        IDirectMusicAudioPath* path = nullptr;
        // After a failed InitAudio the performance is not set up, so this call reports that. With
        // the broken file it is set up, and the SoundFont is the reason given.
        EXPECT_EQ(performance->CreateStandardAudioPath(DMUS_APATH_DYNAMIC_STEREO, 64, TRUE, &path),
                  FAILED(c.initAudio) ? DMUS_E_NOT_INIT : DMUS_E_SYNTHNOTCONFIGURED);
        EXPECT_EQ(path, nullptr);
        // CloseDown also has to cope with a performance whose InitAudio failed.
        performance->CloseDown();
        performance->Release();
        if (sound != nullptr) sound->Release();
        if (music != nullptr) music->Release();
    }
}

TEST_F(PerformanceTest, CloseDownSilencesThePaths) {
    IDirectMusicSegment8* segment = Segment(TwoQuarterPiece());
    // The piece would go on for ever, so the silence below can come only from CloseDown.
    segment->SetRepeats(DMUS_SEG_REPEAT_INFINITE);
    Play(segment);
    Render(Frames(0.1));
    ASSERT_EQ(performance_->CloseDown(), S_OK);
    EXPECT_FALSE(BufferPlays());
    // Checked right after closing, with no time allowed for a tail: unlike Stop, CloseDown leaves
    // no released notes ringing.
    EXPECT_EQ(Peak(Render(Frames(0.1))), 0.0f);
    // The fixture still holds the path, but a path does not make a closed performance usable
    // again.
    EXPECT_EQ(performance_->PlaySegmentEx(segment, nullptr, nullptr, 0, 0, nullptr, nullptr, path_),
              DMUS_E_NOT_INIT);
    IDirectMusicAudioPath* path = nullptr;
    EXPECT_EQ(performance_->CreateStandardAudioPath(DMUS_APATH_DYNAMIC_STEREO, 64, TRUE, &path),
              DMUS_E_NOT_INIT);
}

TEST_F(PerformanceTest, StartPointsOutsideThePieceAreRefused) {
    IDirectMusicSegment8* segment = Segment(TwoQuarterPiece());
    EXPECT_EQ(segment->SetStartPoint(-1), DMUS_E_OUT_OF_RANGE);
    // The piece is 2 * 768 = 1536 units long, so its valid start points are 0 to 1535. The length
    // itself is the first value refused, and the one before it is accepted.
    EXPECT_EQ(segment->SetStartPoint(2 * kQuarter), DMUS_E_OUT_OF_RANGE);
    EXPECT_EQ(segment->SetStartPoint(2 * kQuarter - 1), S_OK);
    IDirectMusicAudioPath* path = nullptr;
    EXPECT_EQ(performance_->CreateStandardAudioPath(6, 64, TRUE, &path), DMUS_E_TYPE_UNSUPPORTED);
    // FALSE leaves the path inactive. It can be made like this, but playing on it is refused until
    // something activates it.
    ASSERT_EQ(performance_->CreateStandardAudioPath(DMUS_APATH_DYNAMIC_STEREO, 16, FALSE, &path),
              S_OK);
    EXPECT_EQ(performance_->PlaySegmentEx(segment, nullptr, nullptr, 0, 0, nullptr, nullptr, path),
              DMUS_E_AUDIOPATH_INACTIVE);
    path->Release();
}

} // namespace
