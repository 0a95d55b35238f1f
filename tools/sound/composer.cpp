/*
 * Writes a piece of music as timed notes from a style: an intro and a loop, built from sections of
 * a few bars. Compose chooses the length, chords, intensity and seed of each section and hands it
 * to Composer, which adds harmony, bass, drums, melody and arpeggio bar by bar. Times are in
 * beats, four to a bar, with 0 at the loop start, so the intro runs in negative beats. Random
 * choices are seeded from the style and the section's letter, so a letter that returns in the loop
 * brings its theme back. Notes are appended part by part, not sorted by time.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "sound/noise.h"
#include "sound/song.h"

namespace velkan::sound {

namespace {

// Semitones above the root for the seven degrees of each scale. The row is picked by the numeric
// value of the style's scale, so the rows must stay in the order of those values.
constexpr std::array<std::array<int, 7>, 6> kScales{{
    {0, 2, 4, 5, 7, 9, 11}, // major
    {0, 2, 3, 5, 7, 8, 10}, // natural minor
    {0, 2, 3, 5, 7, 9, 10}, // dorian
    {0, 2, 3, 5, 7, 8, 11}, // harmonic minor
    {0, 2, 4, 5, 7, 9, 10}, // mixolydian
    {0, 1, 3, 5, 7, 8, 10}, // phrygian
}};

// One-bar melody rhythms in sixteenths: 'x' starts a note, '-' holds it, '.' rests.
constexpr std::array<const char*, 5> kSparse{"x-------x-------", "x-----x-x-------",
                                             "x-------x---x---", "x--.x--.x-------",
                                             "x-----------x---"};
// Melody reads 16 characters of each string and draws one of 5 cells from whichever table it uses,
// so the strings must keep their length and the tables their size.
constexpr std::array<const char*, 5> kMedium{"x-x-x---x---x-x-", "x---x-x-x-------",
                                             "x-.xx-x-x---x---", "x--x--x-x-x-x---",
                                             "x-x---x-x-x-x---"};
constexpr std::array<const char*, 5> kBusy{"x-xxx-x-xxx-x-x-", "xxx-x-x-xxx-x---",
                                           "x-x-xxx-x-x-xxxx", "x.xxx.x.x-xxx-x-",
                                           "x-xxx-x-x-x-xxx-"};
// Closing bars, one chosen by the section seed modulo 3; the first falls silent for its last beat.
constexpr std::array<const char*, 3> kCadence{"x---x-------....", "x-x-x-----------",
                                              "x---------------"};

class Random {
public:
    explicit Random(std::uint32_t seed) : noise_(seed) {}
    float Uniform() { return 0.5f * (noise_.Next() + 1.0f); }
    int Below(int n) {
        // Should Uniform give exactly 1, n = 5 would yield 5; the min brings it back to 4.
        return std::min(n - 1, static_cast<int>(Uniform() * static_cast<float>(n)));
    }

private:
    Noise noise_;
};

struct Section {
    int startBar; // from the loop start; negative in the intro
    int bars;
    // Borrowed, not owned: scale degrees of the chords, one a bar, repeated from the start when
    // the section is longer. Must not be empty.
    const std::vector<int>* progression;
    int intensity; // 0 pad only, 1 light rhythm, 2 full with melody, 3 full with arpeggio
    std::uint32_t seed;
    bool crash; // cymbal on its first beat
    bool fill;  // drum fill in its last bar
};

// Keeps only a reference to the style, so the style must outlive it. Nothing changes between
// calls: a bar depends just on its section and the style.
class Composer {
public:
    explicit Composer(const TrackStyle& style) : style_(style) {}

    void Render(const Section& section, std::vector<NoteEvent>& out) const {
        for (int bar = 0; bar < section.bars; ++bar) {
            const auto& progression = *section.progression;
            const int chord = progression[static_cast<std::size_t>(bar) % progression.size()];
            // After the last bar this wraps to the first chord of the same progression, whatever
            // section follows; only the walking bass uses it.
            const int next = progression[static_cast<std::size_t>(bar + 1) % progression.size()];
            const double beat = 4.0 * (section.startBar + bar);
            const bool last = bar == section.bars - 1;
            Harmony(chord, beat, section.intensity, out);
            Bass(chord, next, beat, section.intensity, out);
            Drums(beat, section.intensity, bar == 0 && section.crash, last && section.fill,
                  static_cast<std::uint32_t>(bar), out);
            if (section.intensity >= 2) Melody(section, bar, chord, beat, last, out);
            // Level 1 has an arpeggio in place of a melody, level 2 the melody alone and level 3
            // both.
            if (section.intensity == 1 || section.intensity >= 3) Arpeggio(chord, beat, out);
        }
    }

private:
    int Pitch(int degree) const {
        const auto& scale = kScales[static_cast<std::size_t>(style_.scale)];
        // Rounds down for negative degrees too, so the index below stays within 0 to 6. In major,
        // degree -1 gives octave -1 and index 6, that is root + 11 - 12, one semitone under the
        // root; degree 9 gives octave 1 and index 2, root + 16.
        const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
        return style_.root + scale[static_cast<std::size_t>(degree - 7 * octave)] + 12 * octave;
    }

    // Folds a pitch into [low, low + 12).
    static int Fold(int pitch, int low) {
        while (pitch < low)
            pitch += 12;
        while (pitch >= low + 12)
            pitch -= 12;
        return pitch;
    }

    static void Add(std::vector<NoteEvent>& out, double beat, double length, int pitch,
                    float velocity, Instrument instrument, float pan, std::uint32_t seed = 1) {
        out.push_back({beat, length, static_cast<float>(pitch), velocity, instrument, pan, seed});
    }

    void Harmony(int chord, double beat, int intensity, std::vector<NoteEvent>& out) const {
        const std::array<int, 3> tones{Pitch(chord), Pitch(chord + 2), Pitch(chord + 4)};
        const std::array<float, 3> pans{-0.35f, 0.0f, 0.35f};
        const bool stabs =
            style_.harmony == Instrument::EPiano || style_.harmony == Instrument::Pluck;
        for (std::size_t i = 0; i < tones.size(); ++i) {
            // Folding each note on its own keeps successive chords in one octave by inverting
            // them: on a major root of 60, chord 4 is 67, 71, 74 and becomes 67, 59, 62.
            const int pitch = Fold(tones[i], style_.root - 4);
            if (!stabs || intensity == 0) {
                const Instrument held = stabs ? Instrument::Pad : style_.harmony;
                Add(out, beat, 3.9, pitch, 0.7f, held, pans[i]);
                continue;
            }
            for (double at : {0.0, 1.5, 2.5})
                Add(out, beat + at, 0.9, pitch, at == 0.0 ? 0.8f : 0.65f, style_.harmony, pans[i],
                    1 + static_cast<std::uint32_t>(i));
        }
    }

    void Bass(int chord, int next, double beat, int intensity, std::vector<NoteEvent>& out) const {
        // Both notes land between 33 and 44, each folded by itself, so the fifth can lie below the
        // root: 65 and 72 become 41 and 36.
        const int root = Fold(Pitch(chord), 33);
        const int fifth = Fold(Pitch(chord + 4), 33);
        const Instrument bass = style_.bass;
        const BassStyle kind = intensity == 0 ? BassStyle::Held : style_.bassStyle;
        switch (kind) {
        case BassStyle::Held:
            Add(out, beat, 3.8, root, 0.8f, bass, 0.0f);
            break;
        case BassStyle::Roots:
            Add(out, beat, 1.4, root, 0.9f, bass, 0.0f);
            Add(out, beat + 2.0, 0.9, root, 0.8f, bass, 0.0f);
            Add(out, beat + 3.0, 0.45, fifth, 0.75f, bass, 0.0f);
            Add(out, beat + 3.5, 0.45, root + 12, 0.7f, bass, 0.0f);
            break;
        case BassStyle::Eighths:
            for (int i = 0; i < 8; ++i)
                Add(out, beat + 0.5 * i, 0.42, i == 7 ? fifth : root, i % 2 == 0 ? 0.9f : 0.7f,
                    bass, 0.0f);
            break;
        case BassStyle::Pump:
            for (int i = 0; i < 8; ++i)
                Add(out, beat + 0.5 * i, 0.4, i % 2 == 0 ? root : root + 12,
                    i % 2 == 0 ? 0.9f : 0.7f, bass, 0.0f);
            break;
        case BassStyle::Walk: {
            // The last step lies a semitone from the next bar's root, on the side the fifth comes
            // from: fifth 36 and target 41 give 40, fifth 43 and target 38 give 39.
            const int target = Fold(Pitch(next), 33);
            const std::array<int, 4> walk{root, Fold(Pitch(chord + 2), 33), fifth,
                                          target + (target > fifth ? -1 : 1)};
            for (int i = 0; i < 4; ++i)
                Add(out, beat + i, 0.9, walk[static_cast<std::size_t>(i)], 0.85f, bass, 0.0f);
            break;
        }
        case BassStyle::Gallop:
            for (int i = 0; i < 4; ++i) {
                const int pitch = i == 3 ? fifth : root;
                Add(out, beat + i, 0.45, pitch, 0.9f, bass, 0.0f);
                Add(out, beat + i + 0.5, 0.22, pitch, 0.7f, bass, 0.0f);
                Add(out, beat + i + 0.75, 0.22, pitch, 0.75f, bass, 0.0f);
            }
            break;
        }
    }

    // Adds one bar of the style's pattern, thinned at level 1 and absent at level 0, then the fill
    // over its last beat.
    void Drums(double beat, int intensity, bool crash, bool fill, std::uint32_t bar,
               std::vector<NoteEvent>& out) const {
        if (intensity == 0) return;
        auto hit = [&](double at, Instrument drum, float velocity, float pan = 0.0f,
                       int pitch = 60) {
            // The fill owns the last beat, so pattern hits from 3.0 on are dropped.
            if (fill && at >= 3.0) return;
            // The seed runs through 1 to 3 with position and bar, so neighbouring hits differ in
            // it: in bar 0 the hits at 0, 0.5 and 1 get 1, 3 and 2.
            Add(out, beat + at, 0.1, pitch, velocity, drum, pan,
                1 + (bar + static_cast<std::uint32_t>(at * 4)) % 3);
        };
        if (crash) Add(out, beat, 0.1, 60, 0.8f, Instrument::Crash, 0.3f, 1);
        const bool light = intensity == 1;
        switch (style_.drums) {
        case DrumStyle::Rock:
            hit(0, Instrument::Kick, 1.0f);
            if (!light) {
                hit(2, Instrument::Kick, 0.9f);
                hit(2.5, Instrument::Kick, 0.7f);
                hit(1, Instrument::Snare, 0.9f);
                hit(3, Instrument::Snare, 0.9f);
            }
            for (int i = 0; i < 8; ++i)
                hit(0.5 * i, Instrument::ClosedHat, i % 2 ? 0.5f : 0.8f, 0.3f);
            break;
        case DrumStyle::Drive:
            hit(0, Instrument::Kick, 1.0f);
            if (!light) {
                hit(1.5, Instrument::Kick, 0.8f);
                hit(2, Instrument::Kick, 0.9f);
                hit(1, Instrument::Snare, 0.95f);
                hit(3, Instrument::Snare, 0.95f);
                hit(3.5, Instrument::OpenHat, 0.6f, 0.3f);
            }
            // Seven, not eight: the last eighth is left to the open hat.
            for (int i = 0; i < 7; ++i)
                hit(0.5 * i, Instrument::ClosedHat, i % 2 ? 0.55f : 0.8f, 0.3f);
            break;
        case DrumStyle::March:
            hit(0, Instrument::Kick, 1.0f);
            hit(2, Instrument::Kick, 0.9f);
            for (int i = 0; i < 16; ++i) {
                const bool accent = i == 4 || i == 12;
                if (light && !accent) continue;
                hit(0.25 * i, Instrument::Snare, accent ? 0.85f : (i % 2 ? 0.25f : 0.4f), -0.1f);
            }
            if (!light) hit(3.5, Instrument::Timpani, 0.6f, 0.0f, Pitch(0) - 24);
            break;
        case DrumStyle::HalfTime:
            hit(0, Instrument::Kick, 1.0f);
            if (!light) {
                hit(1.75, Instrument::Kick, 0.8f);
                hit(2.5, Instrument::Kick, 0.85f);
                hit(2, Instrument::Snare, 1.0f);
            }
            for (int i = 0; i < 16; ++i)
                hit(0.25 * i, Instrument::ClosedHat, i % 4 == 0 ? 0.8f : (i % 2 ? 0.35f : 0.55f),
                    0.3f);
            break;
        case DrumStyle::Dance:
            for (int i = 0; i < 4; ++i)
                hit(i, Instrument::Kick, 0.9f);
            if (!light) {
                hit(1, Instrument::Clap, 0.8f);
                hit(3, Instrument::Clap, 0.8f);
            }
            for (int i = 0; i < 4; ++i)
                hit(i + 0.5, Instrument::OpenHat, 0.45f, 0.3f);
            break;
        case DrumStyle::Ballad:
            hit(0, Instrument::Kick, 0.85f);
            if (!light) {
                hit(2.5, Instrument::Kick, 0.6f);
                hit(1, Instrument::Snare, 0.5f);
                hit(3, Instrument::Snare, 0.55f);
            }
            for (int i = 0; i < 8; ++i)
                hit(0.5 * i, Instrument::Shaker, i % 2 ? 0.5f : 0.75f, 0.35f);
            break;
        case DrumStyle::Boss:
            for (double at : {0.0, 0.75, 1.5, 2.0, 2.75, 3.5})
                hit(at, Instrument::Kick, at == 0.0 ? 1.0f : 0.8f);
            if (!light) {
                hit(1, Instrument::Snare, 1.0f);
                hit(3, Instrument::Snare, 1.0f);
            }
            // Together with the kicks above, these make a run of sixteenths from 2.0 to 2.75.
            if (intensity >= 3)
                for (double at : {2.25, 2.5, 3.25})
                    hit(at, Instrument::Kick, 0.7f);
            for (int i = 0; i < 16; ++i)
                hit(0.25 * i, Instrument::ClosedHat, i % 4 == 0 ? 0.8f : (i % 2 ? 0.35f : 0.55f),
                    0.3f);
            break;
        case DrumStyle::Light:
            hit(0, Instrument::Kick, 0.8f);
            hit(2, Instrument::Kick, 0.7f);
            if (!light) hit(3, Instrument::Clap, 0.5f);
            for (int i = 0; i < 8; ++i)
                hit(0.5 * i, Instrument::Shaker, i % 2 ? 0.45f : 0.7f, 0.35f);
            break;
        }
        // Four sixteenths on the last beat, added directly because hit would drop them: a snare
        // growing from 0.5 to 0.86, or toms falling in pitch while they move from left to right.
        if (fill) {
            const std::array<int, 4> toms{52, 48, 45, 41};
            for (int i = 0; i < 4; ++i) {
                const double at = beat + 3.0 + 0.25 * i;
                if (style_.drums == DrumStyle::March || style_.drums == DrumStyle::Ballad ||
                    intensity == 1)
                    Add(out, at, 0.1, 60, 0.5f + 0.12f * i, Instrument::Snare, 0.0f,
                        1 + static_cast<std::uint32_t>(i) % 3);
                else
                    Add(out, at, 0.1, toms[static_cast<std::size_t>(i)], 0.8f, Instrument::Tom,
                        -0.4f + 0.25f * i);
            }
        }
    }

    void Melody(const Section& section, int bar, int chord, double beat, bool last,
                std::vector<NoteEvent>& out) const {
        const auto& cells = style_.busyness == 0 ? kSparse : style_.busyness == 1 ? kMedium : kBusy;
        // Melody keeps nothing between bars. Seeding from the section each time makes every bar
        // draw the same three rhythms, which is what lets the bars of a phrase repeat.
        Random pick(section.seed);
        const std::array<int, 3> rhythmOf{pick.Below(5), pick.Below(5), pick.Below(5)};
        static constexpr std::array<int, 8> kPhrase{0, 1, 0, 2, 0, 1, 0, 3};
        // In eight bars, slot 0 returns every other bar and slot 3, the cadence, closes; the final
        // bar takes the cadence even in a shorter section.
        const int slot = last ? 3 : kPhrase[static_cast<std::size_t>(bar % 8)];
        const char* rhythm =
            slot == 3 ? kCadence[section.seed % kCadence.size()]
                      : cells[static_cast<std::size_t>(rhythmOf[static_cast<std::size_t>(slot)])];
        // A motif is a rhythm and a contour; over another chord it is the same shape moved to
        // that chord (a sequence), so the themes are recognisable wherever they recur.
        Random random(HashSeed(section.seed * 31u + static_cast<std::uint32_t>(slot * 7 + 100)));
        auto nearestChordTone = [&](int degree) {
            int best = degree, distance = 99;
            for (int tone = chord - 7; tone <= chord + 14; tone += 1) {
                const int rel = ((tone - chord) % 7 + 7) % 7;
                if (rel != 0 && rel != 2 && rel != 4) continue;
                // Strictly less, so a tie goes to the lower tone: over chord 0, degree 3 becomes
                // 2, not 4.
                if (std::abs(tone - degree) < distance) {
                    distance = std::abs(tone - degree);
                    best = tone;
                }
            }
            return best;
        };
        constexpr std::array<int, 3> kStarts{0, 2, 4};
        int degree = chord + kStarts[static_cast<std::size_t>(random.Below(3))];
        // Moves the start by octaves into degrees 2 to 9: chord 6 with start 4 is 10 and becomes
        // 3.
        while (degree < 2)
            degree += 7;
        while (degree > 9)
            degree -= 7;
        for (int pos = 0; pos < 16; ++pos) {
            if (rhythm[pos] != 'x') continue;
            int length = 1;
            while (pos + length < 16 && rhythm[pos + length] == '-')
                ++length;
            // The first note stays on its chord tone. Later ones move one degree 70 percent of the
            // time, otherwise two, up or down evenly.
            if (pos > 0) {
                const int step = random.Uniform() < 0.7f ? (random.Uniform() < 0.5f ? -1 : 1)
                                                         : (random.Uniform() < 0.5f ? -2 : 2);
                degree += step;
                // The third beat lands on a chord tone each time, the second and fourth about half
                // the time. The draws don't depend on the chord, so bars of one slot keep the same
                // steps.
                if (pos % 8 == 0 || (pos % 4 == 0 && random.Uniform() < 0.5f))
                    degree = nearestChordTone(degree);
                if (degree < 0) degree += 2;
                if (degree > 11) degree -= 2;
            }
            if (last && pos == 0) degree = nearestChordTone(degree);
            const float velocity = pos % 8 == 0 ? 0.9f : pos % 4 == 0 ? 0.8f : 0.7f;
            // The tonic of the melody's octave lies between E4 and A4.
            const int octave = style_.root + 12 <= 69 ? 12 : 0;
            // Sounding 92 percent of the written length separates the notes: a quarter note lasts
            // 0.92 beats.
            Add(out, beat + 0.25 * pos, 0.25 * length * 0.92, Pitch(degree) + octave, velocity,
                style_.lead, 0.05f);
        }
    }

    void Arpeggio(int chord, double beat, std::vector<NoteEvent>& out) const {
        const std::array<int, 4> tones{Pitch(chord) + 12, Pitch(chord + 2) + 12,
                                       Pitch(chord + 4) + 12, Pitch(chord + 7) + 12};
        // Indexes the tones above, up and back down; eight steps go through it once a bar, sixteen
        // twice.
        static constexpr std::array<int, 8> kOrder{0, 1, 2, 3, 2, 1, 2, 3};
        const int steps = style_.sixteenthArp ? 16 : 8;
        const double step = 4.0 / steps;
        for (int i = 0; i < steps; ++i) {
            const int pitch =
                tones[static_cast<std::size_t>(kOrder[static_cast<std::size_t>(i % 8)])];
            Add(out, beat + step * i, step * 0.8, pitch, i % 4 == 0 ? 0.8f : 0.6f, style_.arp,
                i % 2 ? 0.4f : -0.4f, 1);
        }
    }

    const TrackStyle& style_;
};

// Splits `bars` into sections of eight with the remainder as a four-bar and a shorter one.
std::vector<int> SectionLengths(int bars) {
    // 30 bars give 8, 8, 8, 4, 2, and 0 bars give no section. Only the last entry can be shorter
    // than 4.
    std::vector<int> lengths(static_cast<std::size_t>(bars / 8), 8);
    int rest = bars % 8;
    if (rest >= 4) {
        lengths.push_back(4);
        rest -= 4;
    }
    if (rest > 0) lengths.push_back(rest);
    return lengths;
}

} // namespace

// loopBars includes the two-bar turnaround. The style needs a form and at least one progression,
// since both are indexed modulo their size.
Song Compose(const TrackStyle& style, int loopBars, double introBeats) {
    Song song;
    song.loopBeats = 4.0 * loopBars;
    const Composer composer(style);
    const std::string form = style.form;
    auto progressionOf = [&](char label) {
        const std::size_t index = static_cast<std::size_t>(label - 'A') % style.progressions.size();
        return &style.progressions[index];
    };
    auto seedOf = [&](char label, std::uint32_t salt) {
        // The loop uses salt 0 and the intro 7, so a letter keeps one seed throughout the loop and
        // has another in the intro.
        return HashSeed(style.seed * 131u + static_cast<std::uint32_t>(label) + salt * 1009u);
    };

    // The loop: sections in the order of the form, then the two-bar turnaround.
    int bar = 0;
    std::size_t letter = 0;
    // Counts the 'A' sections alone, so they alternate between levels 2 and 3.
    int themes = 0;
    for (int length : SectionLengths(loopBars - 2)) {
        // Only the last section can be this short, and it takes no letter of the form.
        if (length < 4) {
            // A short bridge on the turnaround's chords leads into it.
            composer.Render({bar, length, &style.turnaround, 2, seedOf('R', 0), false, true},
                            song.loop);
            bar += length;
            continue;
        }
        const char label = form[letter++ % form.size()];
        // The main theme returns fuller every second time.
        const int intensity = label == 'C'                        ? 1
                              : label == 'B'                      ? 3
                              : label == 'A' && themes++ % 2 == 1 ? 3
                                                                  : 2;
        composer.Render(
            {bar, length, progressionOf(label), intensity, seedOf(label, 0), true, true},
            song.loop);
        bar += length;
    }
    composer.Render({bar, 2, &style.turnaround, 2, seedOf('T', 0), false, true}, song.loop);

    // The intro: a quiet opening that builds up, then the themes lighter than in the loop.
    const int fullBars = static_cast<int>(std::floor(introBeats / 4.0 + 1e-9));
    const int introBars = fullBars - 2;
    // 18 beats are 4 full bars and a pickup of 2, which the riser fills; under half a beat there
    // is no riser and the time stays silent.
    const double pickup = introBeats - 4.0 * fullBars;
    if (pickup >= 0.5)
        song.intro.push_back({-introBeats, pickup, 60.0f, 0.8f, Instrument::Riser, 0.0f, 5});
    bar = -fullBars;
    std::vector<int> lengths = SectionLengths(std::max(introBars, 0));
    std::reverse(lengths.begin(), lengths.end()); // the short sections open the piece
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const bool lastSection = i + 1 == lengths.size();
        // The opening borrows the form's last letter, so the form itself starts with the second
        // section.
        const char label = i == 0 ? form.back() : form[(i - 1) % form.size()];
        // The order of the tests matters: three or more sections start 0, 1 and end on 2 whatever
        // their letters; two give 0, 2, and a single one gets 2.
        const int intensity = i == 0 && lengths.size() > 1   ? 0
                              : i == 1 && lengths.size() > 2 ? 1
                              : lastSection                  ? 2
                              : label == 'C'                 ? 1
                              : label == 'B'                 ? 3
                                                             : 2;
        composer.Render({bar, lengths[i], progressionOf(label), intensity, seedOf(label, 7),
                         intensity >= 1, intensity >= 1},
                        song.intro);
        bar += lengths[i];
    }
    return song;
}

} // namespace velkan::sound
