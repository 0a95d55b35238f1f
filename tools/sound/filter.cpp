/*
 * Computes filter coefficients when tuned and applies them one sample at a time; retuning leaves
 * the stored history alone, so a sweep carries on smoothly.
 */
#include "sound/filter.h"

#include <algorithm>
#include <cmath>

#include "sound/signal.h"

namespace velkan::sound {

void OnePole::SetCutoff(float cutoff) {
    const float f = std::clamp(cutoff, 1.0f, 0.45f * kSampleRate);
    // The result lies between 0 and 1, so LowPass moves towards its input without overshooting.
    coefficient_ = 1.0f - std::exp(-2.0f * static_cast<float>(kPi) * f / kSampleRate);
}

// HighPass also advances this state, so call just one of the two per input sample.
float OnePole::LowPass(float x) {
    state_ += coefficient_ * (x - state_);
    return state_;
}

void Biquad::Set(float frequency, float q) {
    const float f = std::clamp(frequency, 10.0f, 0.45f * kSampleRate);
    const float w = 2.0f * static_cast<float>(kPi) * f / kSampleRate;
    const float cosw = std::cos(w);
    const float alpha = std::sin(w) / (2.0f * std::max(q, 0.1f));
    const float a0 = 1.0f + alpha;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
    switch (kind_) {
    case Kind::LowPass:
        b1 = 1.0f - cosw;
        b0 = b2 = b1 / 2.0f;
        break;
    case Kind::HighPass:
        b0 = b2 = (1.0f + cosw) / 2.0f;
        b1 = -(1.0f + cosw);
        break;
    case Kind::BandPass: // 0 dB at the centre
        b0 = alpha;
        b1 = 0.0f;
        b2 = -alpha;
        break;
    }
    // Dividing by a0 lets Process omit it; for the low-pass it leaves a gain of 1 at 0 Hz.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0f * cosw / a0;
    a2_ = (1.0f - alpha) / a0;
}

float Biquad::Process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must shift before the newer ones are overwritten.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

} // namespace velkan::sound
