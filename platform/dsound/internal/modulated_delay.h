// The swept delay of the chorus and the flanger: a delay of delay x (1 + depth x lfo), fed
// back into itself and mixed with the dry signal; the right channel's oscillator runs at a
// phase offset.
#pragma once

#include <cstddef>

#include "dsp.h"
#include "effect.h"

namespace dsound_internal {

struct SweepSettings {
    float wetDryMix; // % wet
    float depth;     // % of the delay
    float feedback;  // %
    float frequency; // Hz
    bool sine;       // else triangle
    float delay;     // ms
    long phase;      // 0..4: -180, -90, 0, 90, 180 degrees
};

class ModulatedDelay {
public:
    ModulatedDelay(const EffectFormat& format, float longestDelayMilliseconds);
    void Configure(const SweepSettings& settings);
    void Process(float* samples, std::size_t frames);

private:
    EffectFormat format_;
    DelayLine lines_[2];
    SweepSettings settings_{};
    float centreFrames_ = 1.0f;
    float phaseStep_ = 0.0f;
    float rightPhaseOffset_ = 0.0f;
    float phase_ = 0.0f;
};

} // namespace dsound_internal
