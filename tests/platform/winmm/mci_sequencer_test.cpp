// MIDI files played by the sequencer device through DirectMusic's synthesiser.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dmusic/dmusic_testing.h"
#include "dsound/dsound_stream.h"
#include "mci_fixture.h"
#include "support/midi_writer.h"

namespace {

using mci_test::MciTest;
using mci_test::Notification;

// Writes a two-note MIDI file, plays it through the sequencer device and judges the rendered sound
// by its strength at single frequencies. SetUp makes the file in the fixture's folder, and the
// tests open it by its Windows path. Because each note has its own pitch and lasts half a second,
// the frequency heard tells how far the piece has gone.
constexpr std::uint16_t kDivision = 96;
constexpr std::uint8_t kA4 = 69; // 440 Hz
constexpr std::uint8_t kA5 = 81; // 880 Hz

// The amplitude at `hertz` in the left channel (a single-bin DFT with a Hann window).
double Level(const std::vector<float>& stereo, double hertz) {
    // Correlates the left channel with a cosine and a sine, so the phase of the tone does not
    // matter. Twice the magnitude over the window's sum gives the amplitude: a steady sine of peak
    // 0.5 reads about 0.5. Pure silence gives exactly 0, while an empty buffer gives NaN, which
    // fails the greater-than checks.
    double re = 0;
    double im = 0;
    double windowSum = 0;
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t i = 0; i < frames; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                                              static_cast<double>(frames));
        const double phase =
            2 * std::numbers::pi * hertz * static_cast<double>(i) / mci_test::kRate;
        re += w * stereo[2 * i] * std::cos(phase);
        im += w * stereo[2 * i] * std::sin(phase);
        windowSum += w;
    }
    return 2 * std::sqrt(re * re + im * im) / windowSum;
}

class MciSequencerTest : public MciTest {
protected:
    void SetUp() override {
        MciTest::SetUp();
        ASSERT_FALSE(dmusic_testing::DefaultSoundFontPath().empty())
            << "no General MIDI SoundFont: install timgm6mb-soundfont (scripts/setup packages)";
        // A4 for a quarter (0.5 s at 120 per minute), then A5 for a quarter.
        using test_support::MidiTrack;
        test_support::WriteBytes(
            folder_.File("note.mid"),
            test_support::MidiFile(
                {MidiTrack().Note(0, kDivision, kA4).Note(kDivision, kDivision, kA5)}, kDivision));
        path_ = folder_.WindowsFile("note.mid");
    }
    void TearDown() override {
        // MCI and the sound output are reset before DirectMusic, whose synthesiser the sequencer
        // plays through.
        MciTest::TearDown();
        dmusic_testing::Reset();
    }

    std::string path_;
};

TEST_F(MciSequencerTest, PlaysTheFileOnTheSynthesizerLineAndReportsItsEnd) {
    ASSERT_EQ(Send("open \"" + path_ + "\" type sequencer alias midi"), 0u);
    ASSERT_EQ(Send("play midi notify"), 0u);
    EXPECT_EQ(Reply("status midi mode"), "playing");
    // 0.4 s stays inside the first note, which ends at 0.5 s, so A4 must stand out against 600 Hz,
    // which neither note has as its pitch.
    const std::vector<float> note = Render(0.4);
    const double heard = Level(note, 440);
    EXPECT_GT(heard, 0.01);
    EXPECT_GT(heard, 5 * Level(note, 600));
    EXPECT_TRUE(TakeNotifications().empty());

    // This makes 1.1 s in all, past the end of the second note at 1.0 s.
    Render(0.7);
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{MCI_NOTIFY_SUCCESSFUL, 1}}));
    EXPECT_EQ(Reply("status midi mode"), "stopped");
    // At its end a play is done at once; from the start it sounds again, on the synthesiser
    // line.
    ASSERT_EQ(Send("play midi notify"), 0u);
    // Nothing was rendered since the play, so the play command itself must have posted this
    // success.
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{MCI_NOTIFY_SUCCESSFUL, 1}}));
    ASSERT_EQ(Send("seek midi to start"), 0u);
    // With the line's gain at zero the output must be exactly silent, which shows that the
    // sequencer sounds on this line. The piece still advances: the 0.05 s rendered after the gain
    // returns covers 0.40 to 0.45 s, still within A4.
    dsound_stream::SetLineGain(dsound_stream::Line::Synthesizer, 0.0f);
    ASSERT_EQ(Send("play midi"), 0u);
    EXPECT_EQ(Level(Render(0.4), 440), 0.0);
    dsound_stream::SetLineGain(dsound_stream::Line::Synthesizer, 1.0f);
    EXPECT_GT(Level(Render(0.05), 440), 0.01);
}

TEST_F(MciSequencerTest, StopsPausesAndResumes) {
    ASSERT_EQ(Send("open \"" + path_ + "\" type sequencer alias midi"), 0u);
    ASSERT_EQ(Send("play midi notify"), 0u);
    Render(0.2);
    ASSERT_EQ(Send("pause midi"), 0u);
    EXPECT_EQ(Reply("status midi mode"), "paused");
    ASSERT_EQ(Send("resume midi notify"), 0u);
    EXPECT_EQ(Reply("status midi mode"), "playing");
    // The piece goes on where it was paused: its second note starts 0.3 s later.
    EXPECT_GT(Level(Render(0.5), 880), 0.01);
    ASSERT_EQ(Send("stop midi"), 0u);
    EXPECT_EQ(Reply("status midi mode"), "stopped");
    // One message answers the notify of the play and one that of the resume; neither got to the
    // end of the piece.
    EXPECT_EQ(TakeNotifications(),
              (std::vector<Notification>{{MCI_NOTIFY_ABORTED, 1}, {MCI_NOTIFY_ABORTED, 1}}));
    EXPECT_EQ(Send("seek midi to end"), MCIERR_UNSUPPORTED_FUNCTION);
    EXPECT_EQ(Send("play midi to 100"), MCIERR_UNSUPPORTED_FUNCTION);
    EXPECT_EQ(Send("status midi position"), MCIERR_UNSUPPORTED_FUNCTION);
}

TEST_F(MciSequencerTest, NeedsASynthesizer) {
    // Changed only after SetUp, which insists on a default SoundFont. The lack of a synthesiser
    // shows at the open, not at the first play.
    dmusic_testing::SetSoundFontPath("");
    EXPECT_EQ(Send("open \"" + path_ + "\" type sequencer alias midi"), MCIERR_SEQ_NOMIDIPRESENT);
    EXPECT_EQ(winmm_testing::PlaybackDirectSound(), nullptr);
}

} // namespace
