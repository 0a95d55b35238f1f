// Gargle: the signal's amplitude swept by a triangle or square wave.

#include <cstddef>
#include <memory>

#include "dsp.h"
#include "effect.h"

namespace dsound_internal {
namespace {

// Multiplies each frame by a gain read from a wave whose position, phase_, runs from 0 to 1 over
// one period. SetParameters sets how far the phase moves per frame, and Process carries it from
// one call to the next, so block boundaries are not heard. A parameter change keeps the phase and
// goes on from there.
class Gargle final : public StandardEffect<Gargle, IDirectSoundFXGargle8> {
public:
    using Parameters = DSFXGargle;
    static constexpr const GUID& kInterface = IID_IDirectSoundFXGargle8;

    static bool IsValid(const DSFXGargle& p) {
        return p.dwRateHz >= 1 && p.dwRateHz <= 1000 &&
               (p.dwWaveShape == DSFXGARGLE_WAVE_TRIANGLE ||
                p.dwWaveShape == DSFXGARGLE_WAVE_SQUARE);
    }

    explicit Gargle(const EffectFormat& format) : format_(format) {
        SetParameters({20, DSFXGARGLE_WAVE_TRIANGLE});
    }

    void SetParameters(const DSFXGargle& p) {
        parameters_ = p;
        // Periods per frame: 20 Hz at 44100 Hz is about 0.00045, or 2205 frames to a period. The
        // constructor must have set format_ by now.
        step_ = static_cast<float>(p.dwRateHz) / format_.rate;
    }
    const DSFXGargle& GetParameters() const { return parameters_; }

    void Process(float* samples, std::size_t frames) override {
        const bool square = parameters_.dwWaveShape == DSFXGARGLE_WAVE_SQUARE;
        for (std::size_t i = 0; i < frames; ++i) {
            // 0 -> 1 -> 0 over one period (square: on for the first half).
            const float gain =
                square ? (phase_ < 0.5f ? 1.0f : 0.0f) : 0.5f + 0.5f * TriangleWave(phase_);
            for (int c = 0; c < format_.channels; ++c) {
                samples[i * format_.channels + c] *= gain;
            }
            // Advanced once per frame, not per sample, so both channels get the same gain and
            // stereo does not double the rate.
            phase_ = WrapPhase(phase_ + step_);
        }
    }

private:
    EffectFormat format_;
    DSFXGargle parameters_{};
    float step_ = 0.0f;
    float phase_ = 0.0f;
};

} // namespace

std::shared_ptr<Effect> CreateGargle(const EffectFormat& format) {
    return std::make_shared<Gargle>(format);
}

} // namespace dsound_internal
