/*
 * Computes levels and sweeps from time alone, with no stored state, so callers may evaluate any t
 * in any order.
 */
#include "sound/envelope.h"

#include <algorithm>
#include <cmath>

namespace velkan::sound {

namespace {

float HeldLevel(const Adsr& env, float t) {
    if (t < env.attack) return t / env.attack;
    const float d = t - env.attack;
    if (d < env.decay) return 1.0f - (1.0f - env.sustain) * (d / env.decay);
    return env.sustain;
}

} // namespace

float AdsrLevel(const Adsr& env, float t, float held) {
    if (t < 0.0f) return 0.0f;
    if (t < held) return HeldLevel(env, t);
    const float r = t - held;
    if (r >= env.release) return 0.0f;
    // The release starts from the level actually reached, so a short note does not jump. With
    // attack 0.03 and held 0.015 it starts at 0.5, and halfway through the release it is at 0.125.
    const float fromLevel = HeldLevel(env, held);
    // Exponential-looking release that still reaches 0 at its end.
    const float x = 1.0f - r / env.release;
    return fromLevel * x * x;
}

float AdsrLength(const Adsr& env, float held) {
    return held + env.release;
}

float ExpDecay(float t, float tau) {
    return t < 0.0f ? 0.0f : std::exp(-t / tau);
}

float AttackDecay(float t, float attack, float tau) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// Both ends must be nonzero with the same sign, and duration above zero. From 110 to 32, the
// halfway value is about 59.3, the geometric mean.
float ExpSweep(float t, float duration, float from, float to) {
    const float x = std::clamp(t / duration, 0.0f, 1.0f);
    return from * std::pow(to / from, x);
}

float LinearSweep(float t, float duration, float from, float to) {
    const float x = std::clamp(t / duration, 0.0f, 1.0f);
    return from + (to - from) * x;
}

float Fade(float t, float length, float in, float out) {
    float level = 1.0f;
    if (in > 0.0f && t < in) level = t / in;
    // The inner max keeps times past the end at 0 instead of going negative.
    if (out > 0.0f && t > length - out) level = std::min(level, std::max(0.0f, (length - t) / out));
    return level;
}

} // namespace velkan::sound
