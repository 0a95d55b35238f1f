// The chorus's and the flanger's swept delay line.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "modulated_delay.h"

namespace dsound_internal {

ModulatedDelay::ModulatedDelay(const EffectFormat& format, float longestDelayMilliseconds)
    : format_(format) {
    // The sweep reaches twice the delay at full depth.
    const auto longest =
        static_cast<std::size_t>(std::ceil(2 * longestDelayMilliseconds * format.rate / 1000)) + 2;
    for (DelayLine& line : lines_) {
        line.Allocate(longest);
    }
}

void ModulatedDelay::Configure(const SweepSettings& settings) {
    settings_ = settings;
    centreFrames_ = settings.delay * format_.rate / 1000;
    phaseStep_ = settings.frequency / format_.rate;
    rightPhaseOffset_ = static_cast<float>(settings.phase - 2) * 0.25f;
}

void ModulatedDelay::Process(float* samples, std::size_t frames) {
    const float wet = settings_.wetDryMix / 100;
    const float dry = 1 - wet;
    const float depth = settings_.depth / 100;
    const float feedback = settings_.feedback / 100;
    const int channels = format_.channels;
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const float phase = c == 0 ? phase_ : WrapPhase(phase_ + rightPhaseOffset_);
            const float lfo = settings_.sine ? SineWave(phase) : TriangleWave(phase);
            // At least one whole frame back: the line is read before this frame is pushed.
            const float age = std::max(centreFrames_ * (1 + depth * lfo), 1.0f) - 1;
            float& sample = samples[i * channels + c];
            const float delayed = lines_[c].TapFractional(age);
            lines_[c].Push(sample + feedback * delayed);
            sample = dry * sample + wet * delayed;
        }
        phase_ = WrapPhase(phase_ + phaseStep_);
    }
}

} // namespace dsound_internal
