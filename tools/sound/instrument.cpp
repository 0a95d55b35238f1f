/*
 * Turns a note into a mono signal: RenderNote converts the pitch to a frequency and hands it to
 * the voice chosen by the instrument. The voices size their buffer first, usually adding a release
 * tail to the held time, then fill it from local oscillators, noise and filters shaped by
 * envelopes. Since that state is local, a note does not depend on notes rendered before it. Most
 * drum voices have fixed lengths and ignore the held time.
 */
#include "sound/instrument.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "sound/envelope.h"
#include "sound/filter.h"
#include "sound/noise.h"
#include "sound/oscillator.h"

namespace velkan::sound {

namespace {

constexpr float kTwoPi = 2.0f * static_cast<float>(kPi);

// Time is computed from the index rather than summed step by step, so rounding errors do not build
// up over a long note.
float Seconds(std::size_t i) {
    return static_cast<float>(i) / kSampleRate;
}

// Returns a frequency factor. The depth in semitones grows over 0.3 s once the delay has passed,
// and the sine is timed from the delay, so it starts at zero and the pitch does not jump. With
// depth 0.18 and delay 0.3, the swing at t = 0.45 is limited to 0.09 semitones.
float Vibrato(float t, float delay, float depth, float rate) {
    if (t < delay) return 1.0f;
    const float amount = depth * std::min((t - delay) / 0.3f, 1.0f);
    return std::exp2(amount * std::sin(kTwoPi * rate * (t - delay)) / 12.0f);
}

// The square variant layers a quarter-duty pulse with a quieter one an octave up; the other uses
// two saws detuned in opposite directions, 0.18 semitones apart, which beat slowly against each
// other.
Mono Lead(float f, float held, bool square) {
    const Adsr env = square ? Adsr{0.005f, 0.1f, 0.75f, 0.12f} : Adsr{0.008f, 0.25f, 0.7f, 0.18f};
    Mono out(SamplesFor(AdsrLength(env, held)));
    Oscillator a(square ? Waveform::Square : Waveform::Saw, 0.25f);
    Oscillator b(square ? Waveform::Square : Waveform::Saw, 0.5f, 0.37);
    Biquad tone(Biquad::Kind::LowPass, 4000.0f, 1.0f);
    const float detune = std::exp2(0.09f / 12.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        const float fv = f * Vibrato(t, 0.3f, 0.18f, 5.5f);
        // Retuning once per 16 samples avoids recomputing the coefficients for each one. Index 0
        // qualifies, so the constructor's cutoff is replaced before any sound passes. For f = 440
        // the cutoff starts at 3740 Hz and falls towards 1100 Hz.
        if ((i & 15) == 0)
            tone.Set(std::min(f * (2.5f + 6.0f * ExpDecay(t, 0.15f)), 8000.0f), 1.0f);
        const float s = square ? a.Next(fv) * 0.8f + b.Next(fv * 2.0f) * 0.2f
                               : 0.5f * (a.Next(fv * detune) + b.Next(fv / detune));
        out[i] = tone.Process(s) * AdsrLevel(env, t, held);
    }
    return out;
}

Mono Brass(float f, float held) {
    const Adsr env{0.03f, 0.2f, 0.8f, 0.2f};
    Mono out(SamplesFor(AdsrLength(env, held)));
    Oscillator a(Waveform::Saw), b(Waveform::Saw, 0.5f, 0.5);
    Biquad tone(Biquad::Kind::LowPass, 1000.0f, 0.9f);
    const float detune = std::exp2(0.06f / 12.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        // The filter opens over 60 ms and then eases back, giving a brightening onset. For f = 220
        // the cutoff starts at 264 Hz, peaks near 1314 Hz and settles towards 1089 Hz.
        const float open = std::min(t / 0.06f, 1.0f) * (0.75f + 0.25f * ExpDecay(t, 0.3f));
        if ((i & 15) == 0) tone.Set(std::min(f * (1.2f + 5.0f * open), 7000.0f), 0.9f);
        const float fv = f * Vibrato(t, 0.35f, 0.12f, 5.0f);
        out[i] = tone.Process(0.5f * (a.Next(fv * detune) + b.Next(fv / detune))) *
                 AdsrLevel(env, t, held);
    }
    return out;
}

// The modulation index fades with its own indexTau, so the timbre can mellow faster than the
// loudness falls. After held, the level is also multiplied by the square of a ramp that reaches 0
// at the end of the release.
Mono Fm(float f, float held, double ratio, float index, float indexTau, float tau, float release) {
    const float length = held + release;
    Mono out(SamplesFor(length));
    FmOperator fm(ratio);
    FmOperator tine(14.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        const float cut = t < held ? 1.0f : std::max(0.0f, 1.0f - (t - held) / release);
        const float level = AttackDecay(t, 0.002f, tau) * cut * cut;
        float s = fm.Next(f, index * ExpDecay(t, indexTau));
        // The exact comparison works because RenderNote passes the literal 1.0 for EPiano. The
        // extra operator dies away with a 20 ms time constant, so it colours only the strike.
        if (ratio == 1.0) s += 0.12f * tine.Next(f, 0.5f) * ExpDecay(t, 0.02f);
        out[i] = s * level;
    }
    return out;
}

// Needs at least one voice, because the mix is divided by their number. The filter is tuned once,
// to cutoff + f, and stays there for the whole note.
Mono Ensemble(float f, float held, const Adsr& env, float cutoff, float vibrato, int voices) {
    Mono out(SamplesFor(AdsrLength(env, held)));
    std::vector<Oscillator> saws;
    std::vector<float> ratios;
    for (int v = 0; v < voices; ++v) {
        saws.emplace_back(Waveform::Saw, 0.5f, 0.31 * v);
        // Spreads the voices evenly around the note, 0.12 semitones apart: three give -0.12, 0 and
        // +0.12, two give -0.06 and +0.06.
        ratios.push_back(std::exp2((static_cast<float>(v) - (voices - 1) / 2.0f) * 0.12f / 12.0f));
    }
    Biquad tone(Biquad::Kind::LowPass, std::min(cutoff + f, 8000.0f), 0.7f);
    const float norm = 1.0f / static_cast<float>(voices);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        const float fv = f * (vibrato > 0.0f ? Vibrato(t, 0.2f, vibrato, 5.0f) : 1.0f);
        float s = 0.0f;
        for (int v = 0; v < voices; ++v)
            s += saws[static_cast<std::size_t>(v)].Next(fv * ratios[static_cast<std::size_t>(v)]);
        out[i] = tone.Process(s * norm) * AdsrLevel(env, t, held);
    }
    return out;
}

// A saw at the note and a square an octave below share one low-pass. At f = 55 its cutoff drops
// from 660 Hz towards 110 Hz with an 80 ms time constant, which makes the pluck at the start.
Mono Bass(float f, float held) {
    const Adsr env{0.003f, 0.15f, 0.65f, 0.06f};
    Mono out(SamplesFor(AdsrLength(env, held)));
    Oscillator saw(Waveform::Saw), sub(Waveform::Square);
    Biquad tone(Biquad::Kind::LowPass, 1000.0f, 1.3f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        if ((i & 15) == 0)
            tone.Set(std::min(f * (2.0f + 10.0f * ExpDecay(t, 0.08f)), 5000.0f), 1.3f);
        out[i] =
            tone.Process(saw.Next(f) * 0.7f + sub.Next(f * 0.5f) * 0.4f) * AdsrLevel(env, t, held);
    }
    return out;
}

// The saturated sine peaks at tanh(1.5), about 0.91, so the 0.2 triangle stays well beneath it.
Mono SubBass(float f, float held) {
    const Adsr env{0.005f, 0.2f, 0.8f, 0.08f};
    Mono out(SamplesFor(AdsrLength(env, held)));
    Oscillator sine(Waveform::Sine), tri(Waveform::Triangle);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        // Saturating the sine alone keeps it symmetric (no offset); the octave adds presence.
        out[i] =
            (std::tanh(1.5f * sine.Next(f)) + 0.2f * tri.Next(2.0f * f)) * AdsrLevel(env, t, held);
    }
    return out;
}

// Plucked string made from a loop of noise one period long. The sound fades by itself as the loop
// is averaged, and the length is capped at 1.6 s however long the note is held.
Mono Pluck(float f, float held, std::uint32_t seed) {
    const float length = std::min(held + 0.25f, 1.6f);
    Mono out(SamplesFor(length));
    // The loop holds a whole number of samples, so the period is rounded down: 440 Hz at 22050 Hz
    // gives 50. The minimum of 2 ensures that a sample has a separate neighbour to average with.
    const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(kSampleRate / f));
    std::vector<float> line(period);
    Noise noise(seed);
    OnePole soften(f * 6.0f);
    for (float& s : line)
        s = soften.LowPass(noise.Next());
    std::size_t index = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        const std::size_t next = index + 1 == period ? 0 : index + 1;
        const float s = line[index];
        // Averaging neighbours damps high partials faster than low ones. The two weights add up to
        // 0.996, so even the slowest part loses a little on each pass round the loop.
        line[index] = 0.498f * (s + line[next]);
        index = next;
        out[i] = s * Fade(t, length, 0.0f, std::min(0.15f, length - held)) * 1.6f;
    }
    return out;
}

// The level decays from the start even while the note is held; the closing fade covers just the
// 0.08 s added after held.
Mono Arp(float f, float held) {
    const float length = held + 0.08f;
    Mono out(SamplesFor(length));
    Oscillator pulse(Waveform::Square, 0.3f);
    Biquad tone(Biquad::Kind::LowPass, 4000.0f, 1.5f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        if ((i & 15) == 0)
            tone.Set(std::min(f * (3.0f + 6.0f * ExpDecay(t, 0.05f)), 8000.0f), 1.5f);
        out[i] = tone.Process(pulse.Next(f)) * AttackDecay(t, 0.002f, 0.14f) *
                 Fade(t, length, 0.0f, 0.08f);
    }
    return out;
}

Mono Organ(float f, float held) {
    const Adsr env{0.01f, 0.05f, 0.9f, 0.08f};
    Mono out(SamplesFor(AdsrLength(env, held)));
    constexpr float kHarmonics[] = {1.0f, 2.0f, 3.0f, 4.0f, 6.0f};
    constexpr float kLevels[] = {1.0f, 0.7f, 0.5f, 0.35f, 0.25f};
    // One oscillator per harmonic, as each keeps its own phase. The count 5 here and in the loop
    // must match the lengths of both tables.
    std::vector<Oscillator> sines(5, Oscillator(Waveform::Sine));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        float s = 0.0f;
        for (std::size_t h = 0; h < 5; ++h)
            s += sines[h].Next(f * kHarmonics[h]) * kLevels[h];
        // Swings the loudness by 8 percent either way, six times a second.
        const float rotor = 1.0f + 0.08f * std::sin(kTwoPi * 6.0f * t);
        out[i] = s * 0.45f * rotor * AdsrLevel(env, t, held);
    }
    return out;
}

Mono Kick() {
    Mono out(SamplesFor(0.45f));
    Oscillator body(Waveform::Sine);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        const float click = t < 0.003f ? (1.0f - t / 0.003f) * 0.5f : 0.0f;
        // The envelope is applied inside tanh, so the saturation is strongest at the hit and eases
        // as the drum decays. The click is added outside and keeps its sharp edge.
        out[i] = std::tanh(1.4f * body.Next(ExpSweep(t, 0.06f, 150.0f, 48.0f)) *
                           AttackDecay(t, 0.001f, 0.16f)) +
                 click;
    }
    return out;
}

Mono NoiseHit(std::uint32_t seed, float length, float highPass, float bandCentre, float bandQ,
              float tau, float bandLevel) {
    Mono out(SamplesFor(length));
    Noise noise(seed);
    Biquad high(Biquad::Kind::HighPass, highPass, 0.7f);
    Biquad band(Biquad::Kind::BandPass, bandCentre, bandQ);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        const float n = noise.Next();
        out[i] = (high.Process(n) + bandLevel * band.Process(n)) * AttackDecay(t, 0.0008f, tau) *
                 Fade(t, length, 0.0f, 0.02f);
    }
    return out;
}

Mono Snare(std::uint32_t seed) {
    Mono out = NoiseHit(seed, 0.35f, 5000.0f, 1900.0f, 0.7f, 0.11f, 1.2f);
    Oscillator tone(Waveform::Sine);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        // Mixes the drum tone into the noise in place. Its 50 ms decay is shorter than the noise's
        // 110 ms, so the noise forms the tail.
        out[i] = out[i] * 0.8f + 0.6f * tone.Next(ExpSweep(t, 0.03f, 240.0f, 185.0f)) *
                                     AttackDecay(t, 0.001f, 0.05f);
    }
    return out;
}

Mono Clap(std::uint32_t seed) {
    Mono out(SamplesFor(0.3f));
    Noise noise(seed);
    Biquad band(Biquad::Kind::BandPass, 1200.0f, 1.2f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        float level = ExpDecay(t - 0.02f, 0.09f) * (t >= 0.02f ? 1.0f : 0.0f);
        // Three 8 ms bursts, 10 ms apart, imitate several hands. The last starts together with the
        // longer tail, so the level there is 2.
        for (float at : {0.0f, 0.01f, 0.02f})
            level += (t >= at && t < at + 0.008f) ? ExpDecay(t - at, 0.004f) : 0.0f;
        out[i] = band.Process(noise.Next()) * level * 2.5f * Fade(t, 0.3f, 0.0f, 0.02f);
    }
    return out;
}

// Both drums fall to f within 80 ms, the timpani from 1.1 f and the tom from 1.6 f. The noise seed
// is fixed, so the seed given to RenderNote has no effect here.
Mono Tom(float f, bool timpani) {
    const float length = timpani ? 1.2f : 0.5f;
    Mono out(SamplesFor(length));
    FmOperator body(timpani ? 1.5 : 1.0);
    Noise noise(77);
    OnePole skin(1500.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        const float pitch = ExpSweep(t, 0.08f, f * (timpani ? 1.1f : 1.6f), f);
        const float tone = body.Next(pitch, timpani ? 0.6f * ExpDecay(t, 0.2f) : 0.0f) *
                           AttackDecay(t, 0.002f, timpani ? 0.55f : 0.18f);
        out[i] = (tone + 0.3f * skin.LowPass(noise.Next()) * ExpDecay(t, 0.03f)) *
                 Fade(t, length, 0.0f, 0.05f);
    }
    return out;
}

Mono Riser(float held, std::uint32_t seed) {
    // The minimum keeps the divisions by length valid when held is zero.
    const float length = std::max(held, 0.05f);
    Mono out(SamplesFor(length));
    Noise noise(seed);
    Biquad band(Biquad::Kind::BandPass, 400.0f, 1.5f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        if ((i & 15) == 0) band.Set(ExpSweep(t, length, 300.0f, 6000.0f), 1.5f);
        const float x = t / length;
        // The level follows the square of the progress, 0.25 at the halfway point, where the band
        // is near 1342 Hz. It is loudest at the end, so the 10 ms fade is needed to avoid a hard
        // cut.
        out[i] = band.Process(noise.Next()) * 2.0f * x * x * Fade(t, length, 0.0f, 0.01f);
    }
    return out;
}

} // namespace

Mono RenderNote(Instrument instrument, float pitch, float held, std::uint32_t seed) {
    const float f = NoteFrequency(pitch);
    switch (instrument) {
    case Instrument::Lead:
        return Lead(f, held, false);
    case Instrument::SquareLead:
        return Lead(f, held, true);
    case Instrument::Brass:
        return Brass(f, held);
    case Instrument::Bell:
        // The values after held are ratio, index, indexTau, tau and release.
        return Fm(f, held, 3.5, 2.0f, 0.25f, 0.5f, 0.4f);
    case Instrument::EPiano:
        return Fm(f, held, 1.0, 1.3f, 0.35f, 1.1f, 0.25f);
    case Instrument::Pad:
        return Ensemble(f, held, {0.25f, 0.4f, 0.8f, 0.5f}, 1300.0f, 0.0f, 3);
    case Instrument::Strings:
        return Ensemble(f, held, {0.12f, 0.3f, 0.85f, 0.35f}, 2600.0f, 0.12f, 2);
    case Instrument::Bass:
        return Bass(f, held);
    case Instrument::SubBass:
        return SubBass(f, held);
    case Instrument::Pluck:
        return Pluck(f, held, seed);
    case Instrument::Arp:
        return Arp(f, held);
    case Instrument::Organ:
        return Organ(f, held);
    case Instrument::Kick:
        return Kick();
    case Instrument::Snare:
        return Snare(seed);
    case Instrument::ClosedHat:
        return NoiseHit(seed, 0.12f, 7000.0f, 10000.0f, 1.0f, 0.025f, 0.5f);
    case Instrument::OpenHat:
        return NoiseHit(seed, 0.45f, 6500.0f, 9000.0f, 1.0f, 0.16f, 0.5f);
    case Instrument::Crash:
        return NoiseHit(seed, 1.6f, 4000.0f, 6000.0f, 0.8f, 0.6f, 0.8f);
    case Instrument::Tom:
        return Tom(f, false);
    case Instrument::Clap:
        return Clap(seed);
    case Instrument::Shaker:
        return NoiseHit(seed, 0.12f, 5000.0f, 7000.0f, 1.0f, 0.035f, 0.8f);
    case Instrument::Timpani:
        return Tom(f, true);
    case Instrument::Riser:
        return Riser(held, seed);
    }
    // Reached only for a value outside the listed instruments, which yields an empty signal.
    return {};
}

} // namespace velkan::sound
