/*
 * Renders effect layers sample by sample: a length in seconds becomes a sample count, time is
 * derived from the sample index, and a source is multiplied by an envelope and a short closing
 * fade. Oscillators, filters and noise sources are locals, so their history starts afresh with
 * each call. MixLayers works on finished signals, so the layers have to be rendered first.
 */
#include "sound/effect_voices.h"

#include <cmath>

#include "sound/envelope.h"
#include "sound/noise.h"

namespace velkan::sound {

Mono RenderTone(const Tone& tone) {
    const std::size_t n = SamplesFor(tone.length);
    Mono out(n);
    Oscillator osc(tone.wave, tone.duty);
    // With cutoff 0 the 10000 Hz only gives the constructor a value, since Process is then not
    // called.
    Biquad lowPass(Biquad::Kind::LowPass, tone.cutoff > 0.0f ? tone.cutoff : 10000.0f, 0.707f);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        float frequency = ExpSweep(t, tone.sweep, tone.from, tone.to);
        if (tone.vibratoDepth > 0.0f) {
            const float wobble = std::sin(2.0f * static_cast<float>(kPi) * tone.vibratoRate * t);
            // Twelve semitones make a doubling, so a depth of 1 peaks at 2^(1/12), about 1.059
            // times the swept frequency.
            frequency *= std::exp2(tone.vibratoDepth * wobble / 12.0f);
        }
        float s = osc.Next(frequency);
        if (tone.cutoff > 0.0f) s = lowPass.Process(s);
        out[i] = s * AttackDecay(t, tone.attack, tone.tau) * Fade(t, tone.length, 0.0f, 0.004f);
    }
    return out;
}

Mono RenderNoise(const NoiseBurst& burst) {
    const std::size_t n = SamplesFor(burst.length);
    Mono out(n);
    Noise noise(burst.seed);
    Biquad filter(burst.kind, burst.from, burst.q);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        if ((i & 7) == 0) filter.Set(ExpSweep(t, burst.sweep, burst.from, burst.to), burst.q);
        float level = 0.0f;
        if (burst.swellPeak > 0.0f) {
            // With attack 0.01 and swellPeak 0.11, t = 0.06 gives 0.75. The middle division is
            // reached only when attack <= t < swellPeak, so its divisor is positive.
            level = t < burst.attack ? 0.5f * t / burst.attack
                    : t < burst.swellPeak
                        ? 0.5f + 0.5f * (t - burst.attack) / (burst.swellPeak - burst.attack)
                        : ExpDecay(t - burst.swellPeak, burst.tau);
        } else {
            level = AttackDecay(t, burst.attack, burst.tau);
        }
        // A narrower band passes less noise, its amplitude falling roughly as 1 / sqrt(q), so the
        // gain rises to match: 1.5 at q 1, 3 at q 4.
        const float gain = burst.kind == Biquad::Kind::BandPass ? std::sqrt(burst.q) * 1.5f : 1.0f;
        out[i] = filter.Process(noise.Next()) * level * gain * Fade(t, burst.length, 0.0f, 0.004f);
    }
    return out;
}

Mono RenderBell(float frequency, float ratio, float index, float tau, float length) {
    const std::size_t n = SamplesFor(length);
    Mono out(n);
    FmOperator fm(ratio);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float level = AttackDecay(t, 0.001f, tau);
        out[i] = fm.Next(frequency, index * level) * level * Fade(t, length, 0.0f, 0.004f);
    }
    return out;
}

Mono RenderBoom(float length, float weight, std::uint32_t seed) {
    const std::size_t n = SamplesFor(length);
    Mono out(n);
    Oscillator sub(Waveform::Sine);
    Noise noise(seed);
    Noise crackle(HashSeed(seed));
    Biquad roar(Biquad::Kind::LowPass, 3000.0f, 0.8f);
    OnePole crackleTone(2500.0f);
    const float tau = length * 0.28f;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        if ((i & 7) == 0) roar.Set(ExpSweep(t, length * 0.6f, 4000.0f, 120.0f), 0.9f);
        const float thump = sub.Next(ExpSweep(t, 0.25f, 110.0f * weight, 32.0f)) *
                            AttackDecay(t, 0.002f, 0.12f + 0.25f * tau);
        const float body = roar.Process(noise.Next()) * AttackDecay(t, 0.003f, tau);
        // Sparse pops thin out as the blast fades.
        const float chance = 0.02f * ExpDecay(t, tau * 0.8f);
        // The first draw decides whether a pop occurs; a second, taken only then, sets its height
        // and sign.
        const float pop = crackle.Next() * 0.5f + 0.5f < chance ? crackle.Next() : 0.0f;
        const float pops = crackleTone.HighPass(pop) * 3.0f;
        out[i] = (0.9f * thump + 1.1f * body + pops) * Fade(t, length, 0.0f, 0.05f);
    }
    return out;
}

// The signals are borrowed through pointers, so they must be non-null and stay alive during the
// call.
Mono MixLayers(std::initializer_list<Layer> layers) {
    Mono out;
    for (const Layer& layer : layers)
        MixInto(out, *layer.signal, SamplesFor(layer.at), layer.gain);
    return out;
}

} // namespace velkan::sound
