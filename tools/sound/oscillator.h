// Band-limited oscillators: the phase advances by frequency / sample rate per sample, and the
// steps of square and saw waves are smoothed (polynomial band-limited steps) against aliasing.
#pragma once

namespace velkan::sound {

enum class Waveform { Sine, Square, Saw, Triangle };

class Oscillator {
public:
    // `duty` is the high part of a square wave's cycle; `phase` in cycles, 0..1.
    explicit Oscillator(Waveform wave, float duty = 0.5f, double phase = 0.0);

    // The current sample in -1..1, then the phase moves on by one sample at `frequency` Hz.
    float Next(double frequency);
    void SetDuty(float duty) { duty_ = duty; }

private:
    Waveform wave_;
    float duty_;
    double phase_;
};

// Two-operator frequency modulation: a sine carrier whose phase is moved by a sine modulator at
// `ratio` times the carrier's frequency, by `index` radians. Gives bells, tines and metal.
class FmOperator {
public:
    explicit FmOperator(double ratio) : ratio_(ratio) {}
    float Next(double frequency, float index);

private:
    double ratio_;
    double carrier_ = 0.0;
    double modulator_ = 0.0;
};

} // namespace velkan::sound
