// Filters: a one-pole low/high-pass for gentle tone shaping and a biquad (the usual
// second-order sections) for resonant low-pass, high-pass and band-pass. Both may be retuned
// every sample for sweeps.
#pragma once

namespace velkan::sound {

class OnePole {
public:
    explicit OnePole(float cutoff) { SetCutoff(cutoff); }
    void SetCutoff(float cutoff);
    float LowPass(float x);
    // Input minus its low-passed part.
    float HighPass(float x) { return x - LowPass(x); }

private:
    float coefficient_ = 0.0f;
    float state_ = 0.0f;
};

class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };

    Biquad(Kind kind, float frequency, float q) : kind_(kind) { Set(frequency, q); }
    // Frequencies are clamped into 10 Hz .. 0.45 x sample rate; q above 0.1.
    void Set(float frequency, float q);
    float Process(float x);

private:
    Kind kind_;
    float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
    float x1_ = 0.0f, x2_ = 0.0f, y1_ = 0.0f, y2_ = 0.0f;
};

} // namespace velkan::sound
