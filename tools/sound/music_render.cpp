#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "sound/mastering.h"
#include "sound/music_tracks.h"
#include "sound/reverb.h"
#include "sound/sound_lists.h"

namespace velkan::sound {

namespace {

struct ChannelMix {
    float gain;
    float reverbSend;
    float echoSend;
};

// Levels of the instruments in the mix, in the order of Instrument.
constexpr std::array<ChannelMix, kInstrumentCount> kMix{{
    {0.36f, 0.25f, 0.25f}, // Lead
    {0.27f, 0.20f, 0.25f}, // SquareLead
    {0.34f, 0.30f, 0.10f}, // Brass
    {0.38f, 0.35f, 0.20f}, // Bell
    {0.30f, 0.25f, 0.00f}, // EPiano
    {0.14f, 0.40f, 0.00f}, // Pad
    {0.19f, 0.40f, 0.00f}, // Strings
    {0.32f, 0.05f, 0.00f}, // Bass
    {0.20f, 0.00f, 0.00f}, // SubBass
    {0.30f, 0.30f, 0.15f}, // Pluck
    {0.12f, 0.25f, 0.20f}, // Arp
    {0.18f, 0.30f, 0.00f}, // Organ
    {0.55f, 0.05f, 0.00f}, // Kick
    {0.40f, 0.20f, 0.00f}, // Snare
    {0.18f, 0.05f, 0.00f}, // ClosedHat
    {0.14f, 0.10f, 0.00f}, // OpenHat
    {0.16f, 0.20f, 0.00f}, // Crash
    {0.36f, 0.20f, 0.00f}, // Tom
    {0.32f, 0.25f, 0.00f}, // Clap
    {0.15f, 0.10f, 0.00f}, // Shaker
    {0.40f, 0.30f, 0.00f}, // Timpani
    {0.16f, 0.30f, 0.00f}, // Riser
}};

// Removes any constant offset (a first-order high-pass near 5 Hz).
void BlockOffset(Mono& signal) {
    float previousIn = 0.0f, previousOut = 0.0f;
    for (float& s : signal) {
        const float out = s - previousIn + 0.9985f * previousOut;
        previousIn = s;
        previousOut = out;
        s = out;
    }
}

class Mixer {
public:
    Mixer(std::size_t frames, double framesPerBeat)
        : dry_(frames), reverb_(frames), echo_(frames), frames_(frames),
          framesPerBeat_(framesPerBeat) {}

    // Places `note` at `base` + its beat; nothing that would start outside the track.
    void Place(const NoteEvent& note, std::int64_t base) {
        const std::int64_t start = base + std::llround(note.beat * framesPerBeat_);
        if (start < 0 || start >= static_cast<std::int64_t>(frames_)) return;
        const Mono& samples = Samples(note);
        const ChannelMix& mix = kMix[static_cast<std::size_t>(note.instrument)];
        const std::size_t at = static_cast<std::size_t>(start);
        const float gain = mix.gain * note.velocity;
        MixPanned(dry_, samples, at, gain, note.pan);
        if (mix.reverbSend > 0.0f) MixPanned(reverb_, samples, at, gain * mix.reverbSend, note.pan);
        if (mix.echoSend > 0.0f) MixPanned(echo_, samples, at, gain * mix.echoSend, note.pan);
    }

    Stereo Finish(const TrackStyle& style, double beatSeconds) {
        // Notes near the end may have grown the buses; the track ends at its planned length.
        for (Stereo* bus : {&dry_, &reverb_, &echo_}) {
            bus->left.resize(frames_);
            bus->right.resize(frames_);
        }
        const Stereo wet = Reverberate(reverb_, {0.78f, 0.45f});
        const Stereo echoes = PingPongEchoes(echo_, beatSeconds * 0.75, 0.35f);
        Stereo out(frames_);
        for (std::size_t i = 0; i < frames_; ++i) {
            out.left[i] = dry_.left[i] + style.reverb * wet.left[i] + style.echo * echoes.left[i];
            out.right[i] =
                dry_.right[i] + style.reverb * wet.right[i] + style.echo * echoes.right[i];
        }
        BlockOffset(out.left);
        BlockOffset(out.right);
        return out;
    }

private:
    // Notes repeat a great deal (every bar of drums, every repeat of a theme): render each
    // distinct note once.
    const Mono& Samples(const NoteEvent& note) {
        const auto held = static_cast<std::int64_t>(std::llround(note.length * framesPerBeat_));
        const auto key =
            std::make_tuple(static_cast<int>(note.instrument),
                            static_cast<int>(std::lround(note.pitch * 16.0f)), held, note.seed);
        auto found = cache_.find(key);
        if (found == cache_.end()) {
            found = cache_
                        .emplace(key, RenderNote(note.instrument, note.pitch,
                                                 static_cast<float>(held) / kSampleRate, note.seed))
                        .first;
        }
        return found->second;
    }

    Stereo dry_;
    Stereo reverb_;
    Stereo echo_;
    std::size_t frames_;
    double framesPerBeat_;
    std::map<std::tuple<int, int, std::int64_t, std::uint32_t>, Mono> cache_;
};

} // namespace

RenderedTrack RenderTrack(int track) {
    const TrackLoop& loop = kTracks[static_cast<std::size_t>(track)];
    const TrackStyle& style = TrackStyleFor(track);
    RenderedTrack result{Stereo(), LoopSample(kSampleRate, loop.loopStart),
                         LoopSample(kSampleRate, loop.loopEnd)};
    const std::int64_t start = result.loopStart;
    const std::int64_t period = static_cast<std::int64_t>(result.loopEnd) - start;
    // The tempo is set so that the loop's bars fill exactly the loop's whole frames; every
    // repeat of the loop then lands on the same samples, shifted by whole frames.
    const double framesPerBeat = static_cast<double>(period) / (4.0 * loop.bars);
    const Song song = Compose(style, loop.bars, static_cast<double>(start) / framesPerBeat);
    const std::size_t frames = result.loopEnd + SamplesFor(kTailSeconds);

    Mixer mixer(frames, framesPerBeat);
    for (const NoteEvent& note : song.intro)
        mixer.Place(note, start);
    for (const NoteEvent& note : song.loop) {
        // The loop's end also leads into its first pass: what rings on into the loop start is
        // then the same whether it is reached from the intro or from the loop end.
        if (note.beat >= song.loopBeats - song.turnaroundBeats) mixer.Place(note, start - period);
        mixer.Place(note, start);
        mixer.Place(note, start + period);
    }
    result.audio = mixer.Finish(style, framesPerBeat / kSampleRate);

    // The house loudness over the loop, true peaks under the ceiling; the limiter forgets
    // within a fraction of a second, so the repeats stay identical.
    MasterTrack(result.audio, result.loopStart, result.loopEnd);
    const std::size_t fade = SamplesFor(0.3);
    for (std::size_t i = 0; i < fade; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(fade);
        result.audio.left[frames - 1 - i] *= gain;
        result.audio.right[frames - 1 - i] *= gain;
    }
    return result;
}

} // namespace velkan::sound
