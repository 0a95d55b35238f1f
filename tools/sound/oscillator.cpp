/*
 * Produces tones one sample at a time: each call computes a value from the stored phase and then
 * moves that phase on, wrapped into 0..1. Frequency may therefore change between calls without a
 * jump in phase. Square and saw add a correction around their steps, while sine, triangle and the
 * FM pair are computed directly.
 */
#include "sound/oscillator.h"

#include <cmath>

#include "sound/signal.h"

namespace velkan::sound {

namespace {

// Correction around a unit step at phase 0 for a phase increment dt.
double PolyBlep(double t, double dt) {
    // The correction runs from -1 at t = 0 up to 0 at t = dt, and from 0 up to 1 just before the
    // wrap. A square wave thus passes through -1 + 1 = 0 before its rising edge and 1 - 1 = 0
    // after it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wrap(double phase) {
    return phase - std::floor(phase);
}

} // namespace

Oscillator::Oscillator(Waveform wave, float duty, double phase)
    : wave_(wave), duty_(duty), phase_(Wrap(phase)) {}

float Oscillator::Next(double frequency) {
    // The cap of half a cycle keeps the correction windows before and after a step from
    // overlapping.
    const double dt = std::fmin(std::fabs(frequency) / kSampleRate, 0.5);
    const double t = phase_;
    double value = 0.0;
    switch (wave_) {
    case Waveform::Sine:
        value = std::sin(2.0 * kPi * t);
        break;
    case Waveform::Saw:
        value = 2.0 * t - 1.0 - PolyBlep(t, dt);
        break;
    case Waveform::Square: {
        const double duty = duty_;
        value = t < duty ? 1.0 : -1.0;
        value += PolyBlep(t, dt);
        value -= PolyBlep(Wrap(t - duty), dt);
        // At duty 0.25 the mean is 0.25 - 0.75 = -0.5, which equals 2 * 0.25 - 1.
        value -= 2.0 * duty - 1.0; // remove the DC of an uneven duty
        break;
    }
    case Waveform::Triangle:
        value = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
        break;
    }
    phase_ = Wrap(phase_ + frequency / kSampleRate);
    return static_cast<float>(value);
}

float FmOperator::Next(double frequency, float index) {
    const double mod = std::sin(2.0 * kPi * modulator_) * index;
    const float out = static_cast<float>(std::sin(2.0 * kPi * carrier_ + mod));
    carrier_ = Wrap(carrier_ + frequency / kSampleRate);
    modulator_ = Wrap(modulator_ + frequency * ratio_ / kSampleRate);
    return out;
}

} // namespace velkan::sound
