// Building blocks of the sound effects: swept tones, filtered noise bursts, bells and booms,
// each rendered from the first sample (no silent lead-in), and a mixer that lays them out.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "sound/filter.h"
#include "sound/oscillator.h"
#include "sound/signal.h"

namespace velkan::sound {

struct Tone {
    Waveform wave = Waveform::Sine;
    float duty = 0.5f;
    float from = 440.0f; // Hz at the start
    float to = 440.0f;   // Hz after the sweep
    float sweep = 0.1f;  // seconds of the (exponential) pitch sweep
    float attack = 0.002f;
    float tau = 0.1f; // decay time constant after the attack
    float length = 0.2f;
    float vibratoRate = 0.0f;  // Hz
    float vibratoDepth = 0.0f; // semitones
    float cutoff = 0.0f;       // low-pass in Hz, 0 = none
};
Mono RenderTone(const Tone& tone);

struct NoiseBurst {
    Biquad::Kind kind = Biquad::Kind::BandPass;
    float from = 1000.0f; // filter frequency at the start
    float to = 1000.0f;   // after the sweep
    float sweep = 0.1f;
    float q = 1.0f;
    float attack = 0.001f;
    float tau = 0.05f;
    float length = 0.2f;
    // Seconds at which a swelling envelope peaks (0 = plain attack and decay). The swell starts
    // at half level so that the sound is heard at once.
    float swellPeak = 0.0f;
    std::uint32_t seed = 1;
};
Mono RenderNoise(const NoiseBurst& burst);

// An FM bell: `index` of modulation falling with the amplitude.
Mono RenderBell(float frequency, float ratio, float index, float tau, float length);

// Explosion: a falling sub thump, a darkening noise roar and scattered crackles.
Mono RenderBoom(float length, float weight, std::uint32_t seed);

struct Layer {
    const Mono* signal;
    float at; // seconds
    float gain;
};
Mono MixLayers(std::initializer_list<Layer> layers);

} // namespace velkan::sound
